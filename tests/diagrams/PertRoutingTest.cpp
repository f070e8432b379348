// The precedence diagram's grid and link routes with the default template
// (101 x 76) and spacings of 30: column pitch 151, row pitch 106, the box in
// column 0 of row 1 centred on (80, 68).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagrams/LinkRoute.h"
#include "diagrams/PertGrid.h"
#include "diagrams/PertLinkRouting.h"
#include "model/PreRelat.h"
#include "tests/support/GeometryPrinters.h"

namespace {

// These four sizes fix the expected numbers below: a row pitch of 76 + 30 = 106, and a column
// pitch of 101 + 30 plus 20 for the tabs on both sides of a box, which makes 151.
CPertGrid DefaultGrid()
{
    CPertGrid grid;
    grid.cx = 101;
    grid.cy = 76;
    grid.nColumnGap = 30;
    grid.nRowGap = 30;
    return grid;
}

// Writes out four points even where a straight route repeats its start, so an expected string also
// shows whether the bends collapsed onto p0.
std::string Points(const CLinkRoute& r)
{
    std::string out;
    for (const CPoint& p : {r.p0, r.p1, r.p2, r.p3})
        out += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return out;
}

TEST(PertGrid, PitchesBoxAndTabsOfTheDefaultTemplate)
{
    const CPertGrid grid = DefaultGrid();
    EXPECT_EQ(grid.ColumnPitch(), 151);
    EXPECT_EQ(grid.RowPitch(), 106);
    // Columns count from 0 and rows from 1: row 1 has its centre at 30 + 76 / 2 = 68, without a
    // row pitch added.
    const CPoint centre = grid.Centre(0, 1);
    EXPECT_EQ(centre, CPoint(80, 68));
    EXPECT_EQ(grid.Box(centre), CRect(30, 30, 131, 106));
    // Each tab shares one pixel column with the box: the left tab ends at 31 where the box starts
    // at 30, and the right tab starts at 130 where the box ends at 131.
    EXPECT_EQ(grid.LeftTab(centre), CRect(21, 30, 31, 106));
    EXPECT_EQ(grid.RightTab(centre), CRect(130, 30, 140, 106));
    EXPECT_EQ(grid.Centre(2, 2), CPoint(382, 174));
    // Rows a damaged file may hold stay where sums of a few pitches fit.
    const CPoint far = grid.Centre(3, 2000000000);
    // 2000000000 x 106 does not fit an int, so the row has to be limited before it is multiplied.
    // The upper bound of 1 << 29 leaves room to add further offsets without overflow.
    EXPECT_GT(far.y, 100000000);
    EXPECT_LT(far.y, 1 << 29);
}

TEST(PertLinkRouting, RoutesByStyleTypeAndPlace)
{
    const CPertGrid grid = DefaultGrid();
    // The left tab's outer edge of a column: column x 151 + 30 - 10.
    const auto left = [](int column) { return column * 151 + 20; };
    const int row1 = 68;
    // The channel at y 121 in the bent routes lies midway between the two rows: 68 + 106 / 2, or
    // 15 below the boxes of row 1, which end at 106.
    const int row2 = 174;
    struct Case {
        const char* name;
        int style;
        int type;
        CPoint from;
        int toColumn;
        int toY;
        // The answer the callback gives. It matters on a shared row; the case one row down in
        // style 0 answers true and still expects a straight link.
        bool boxBetween;
        const char* route;
    };
    // Bends stand half a gap from the ends: 140 + 15 = 155 and 322 - 15 = 307. A finish end in
    // column 2 is at 433, the right edge of the box centred on 382, so its bend is at 418.
    const std::vector<Case> cases = {
        {"FS to the next column", 0, relationFS, {80, row1}, 1, row1, false, "(140,68)(140,68)(140,68)(171,68)"},
        {"FS past a box dips below the row", 0, relationFS, {80, row1}, 2, row1, true,
         "(140,68)(155,121)(307,121)(322,68)"},
        {"FS past no box stays straight", 0, relationFS, {80, row1}, 2, row1, false,
         "(140,68)(140,68)(140,68)(322,68)"},
        {"FS one row down stays straight", 0, relationFS, {80, row1}, 2, row2, true,
         "(140,68)(140,68)(140,68)(322,174)"},
        {"SF on one row runs in the gap below", 0, relationSF, {80, row1}, 2, row1, false,
         "(29,106)(44,121)(418,121)(433,106)"},
        {"FF on one row runs in the gap below", 0, relationFF, {80, row1}, 2, row1, false,
         "(140,68)(155,121)(418,121)(433,106)"},
        {"SS to a box below leaves the bottom edge", 0, relationSS, {80, row1}, 2, row2, false,
         "(29,106)(29,106)(29,106)(322,174)"},
        {"SS to a box above leaves the top edge", 0, relationSS, {80, row2}, 2, row1, false,
         "(29,136)(29,136)(29,136)(322,68)"},
        {"FF to a box below enters its top edge", 0, relationFF, {80, row1}, 2, row2, false,
         "(140,68)(140,68)(140,68)(433,136)"},
        {"shared: FS one row down, two columns on", 1, relationFS, {80, row1}, 2, row2, false,
         "(140,68)(155,121)(307,121)(322,174)"},
        {"separate: FS one row down, two columns on", 2, relationFS, {80, row1}, 2, row2, false,
         "(140,68)(155,121)(307,121)(322,174)"},
        {"shared: FS one row up, two columns on", 1, relationFS, {80, row2}, 2, row1, false,
         "(140,174)(155,121)(307,121)(322,68)"},
        {"shared: FS to the next column", 1, relationFS, {80, row1}, 1, row2, false,
         "(140,68)(140,68)(140,68)(171,174)"},
        {"shared: FS past a box on its row", 1, relationFS, {80, row1}, 2, row1, true,
         "(140,68)(155,121)(307,121)(322,68)"},
        {"shared: FS past no box on its row", 1, relationFS, {80, row1}, 2, row1, false,
         "(140,68)(140,68)(140,68)(322,68)"},
        // k = 30 x 30 / 212 = 4.
        {"shared: SS one row down slants from the edge", 1, relationSS, {80, row1}, 2, row2, false,
         "(29,106)(33,121)(307,121)(322,174)"},
        {"shared: FF one row down meets the top edge", 1, relationFF, {80, row1}, 2, row2, false,
         "(140,68)(155,121)(429,121)(433,136)"},
        {"shared: FF one row up", 1, relationFF, {80, row2}, 2, row1, false,
         "(140,174)(155,121)(429,121)(433,106)"},
        {"an unknown style is straight", 5, relationFS, {80, row1}, 2, row2, true,
         "(140,68)(140,68)(140,68)(322,174)"},
    };
    for (const Case& c : cases) {
        const CLinkRoute route =
            RoutePertLink(grid, c.style, c.type, c.from, left(c.toColumn), c.toY, [&](const CLinkRoute& straight) {
                // The router hands over the straight candidate, recognised by p1 lying on p0, and
                // chooses the bent route from the answer.
                EXPECT_EQ(straight.p1, straight.p0) << c.name;
                return c.boxBetween;
            });
        EXPECT_EQ(Points(route), c.route) << c.name;
    }
}

TEST(LinkRoute, ArrowheadBaseAndHitTest)
{
    struct Case {
        const char* name;
        CPoint from;
        CPoint tip;
        CPoint first;
        CPoint second;
    };
    // The head is 6 long and 2 to either side, and the first base point lies to the left of the
    // direction of travel. For the 3 : 4 slant the base centre is (30 - 3.6, 40 - 4.8) = (26.4,
    // 35.2); adding and subtracting (1.6, -1.2) gives (28, 34) and (24.8, 36.4), rounded to (25,
    // 36).
    const std::vector<Case> cases = {
        {"running right", {140, 68}, {171, 68}, {165, 66}, {165, 70}},
        {"running left", {200, 10}, {100, 10}, {106, 12}, {106, 8}},
        {"running down", {100, 50}, {100, 100}, {102, 94}, {98, 94}},
        {"running up", {100, 100}, {100, 50}, {98, 56}, {102, 56}},
        {"slanted 3 : 4", {0, 0}, {30, 40}, {28, 34}, {25, 36}},
    };
    for (const Case& c : cases) {
        CPoint first;
        CPoint second;
        ASSERT_TRUE(GetArrowheadBase(c.from, c.tip, 2.0, 6.0, first, second)) << c.name;
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(second, c.second) << c.name;
    }
    CPoint first;
    CPoint second;
    // A line of no length has no direction to lay a head along, so the call reports failure.
    EXPECT_FALSE(GetArrowheadBase(CPoint(5, 5), CPoint(5, 5), 2.0, 6.0, first, second));

    // The points tried are 2 and 4 pixels from the channel at y 121, which puts the tolerance
    // between the two. At y 93 the first leg is at x 140 + 15 x 25 / 53 = 147.
    const CLinkRoute bent(CPoint(140, 68), CPoint(155, 121), CPoint(307, 121), CPoint(322, 68));
    EXPECT_TRUE(bent.HitTest(200, 123));  // on the channel
    EXPECT_TRUE(bent.HitTest(147, 93));   // on the first leg
    EXPECT_FALSE(bent.HitTest(200, 68));  // where a straight link would run
    EXPECT_FALSE(bent.HitTest(200, 125)); // 4 below the channel
}

} // namespace
