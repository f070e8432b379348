// Where a point lies on a bar or a relation link of the bar chart.

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "charts/BarHitZones.h"
#include "charts/GantHitInfo.h"

namespace {

TEST(BarHitZones, ABarFromHundredToSixtyHundredIsCutIntoEndsSixthsAndMiddle)
{
    // s = ((160 - 4) - (100 + 4)) / 6 = 8.
    struct Case {
        int x;
        int y;
        int kind;
    };
    // The points straddle the zone borders. The zones are half open: start edge 96 to 103, first
    // sixth 104 to 111, middle 112 to 147, last sixth 148 to 155, finish edge 156 to 163.
    // Vertically, a bar at y 50 takes 46 to 53.
    const std::vector<Case> cases = {
        {95, 50, BAR_NOTHING},       {96, 50, BAR_START_EDGE},    {103, 50, BAR_START_EDGE},
        {104, 50, BAR_FIRST_SIXTH},  {111, 50, BAR_FIRST_SIXTH},  {112, 50, BAR_MIDDLE},
        {147, 50, BAR_MIDDLE},       {148, 50, BAR_LAST_SIXTH},   {155, 50, BAR_LAST_SIXTH},
        {156, 50, BAR_FINISH_EDGE},  {163, 50, BAR_FINISH_EDGE},  {164, 50, BAR_NOTHING},
        {130, 45, BAR_NOTHING},      {130, 46, BAR_MIDDLE},       {130, 53, BAR_MIDDLE},
        {130, 54, BAR_NOTHING},      {96, 46, BAR_START_EDGE},    {163, 53, BAR_FINISH_EDGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        // The -1 values are a marker: a hit must overwrite them with the body between the two end
        // zones, even when the point lies on an edge, and a miss must leave them alone.
        RECT bar{-1, -1, -1, -1};
        EXPECT_EQ(FindBarHitKind(100, 160, 50, nullptr, POINT{c.x, c.y}, bar), c.kind);
        if (c.kind != BAR_NOTHING)
            EXPECT_EQ(CRect(bar), CRect(104, 46, 156, 54));
        else
            EXPECT_EQ(CRect(bar), CRect(-1, -1, -1, -1)) << "a miss leaves the rectangle";
    }
}

TEST(BarHitZones, ShortBarsOverlappingEndsAndFrontPoints)
{
    struct Case {
        const char* name;
        int xs;
        int xf;
        int frontX;   // the front point's x; 0 for none
        int x;
        int kind;
    };
    // End zones reach four pixels either side of xs and xf, and the start is tested before the
    // finish. At 100 to 106 they cover 96 to 103 and 102 to 109, so 103 is the start and 104 the
    // finish. Sixths use whole division: 13 px gives (109 - 104) / 6 = 0 and no sixths, 14 px
    // gives (110 - 104) / 6 = 1, a single pixel at 104 and at 109. The front point is tested
    // before both ends.
    const std::vector<Case> cases = {
        {"zero length: the start edge only", 100, 100, 0, 103, BAR_START_EDGE},
        {"zero length, left of it", 100, 100, 0, 96, BAR_START_EDGE},
        {"zero length, right of it", 100, 100, 0, 104, BAR_NOTHING},
        {"6 px: the ends overlap as the start", 100, 106, 0, 103, BAR_START_EDGE},
        {"6 px: the finish beyond the start zone", 100, 106, 0, 104, BAR_FINISH_EDGE},
        {"13 px: no sixths, all middle", 100, 113, 0, 104, BAR_MIDDLE},
        {"13 px: middle up to the finish zone", 100, 113, 0, 108, BAR_MIDDLE},
        {"14 px: a one-pixel first sixth", 100, 114, 0, 104, BAR_FIRST_SIXTH},
        {"14 px: the middle after it", 100, 114, 0, 105, BAR_MIDDLE},
        {"14 px: a one-pixel last sixth", 100, 114, 0, 109, BAR_LAST_SIXTH},
        {"the front point over the body", 100, 160, 130, 130, BAR_FRONT_POINT},
        {"the front point is two pixels wide", 100, 160, 130, 131, BAR_FRONT_POINT},
        {"and not three", 100, 160, 130, 132, BAR_MIDDLE},
        {"the front point wins over the start edge", 100, 160, 100, 101, BAR_FRONT_POINT},
        {"and the start edge keeps the rest", 100, 160, 100, 102, BAR_START_EDGE},
        {"the front point wins over the finish edge", 100, 160, 160, 160, BAR_FRONT_POINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built for each case, but passed only when frontX is not 0; otherwise the call gets a
        // null pointer, meaning a bar without a front point.
        const POINT front{c.frontX, 50};
        RECT bar{};
        EXPECT_EQ(FindBarHitKind(c.xs, c.xf, 50, c.frontX != 0 ? &front : nullptr, POINT{c.x, 50}, bar), c.kind);
    }
    RECT bar{};
    const POINT front{130, 50};
    // The point is four pixels above the front's own y, so the front zone spans the bar's height
    // from its top row. The rectangle's right side becomes 160 + 4 = 164 instead of 160 - 4 = 156.
    ASSERT_EQ(FindBarHitKind(100, 160, 50, &front, POINT{130, 46}, bar), BAR_FRONT_POINT);
    EXPECT_EQ(CRect(bar), CRect(104, 46, 164, 54)) << "a front point's drag reaches the finish zone's far side";
}

TEST(BarHitZones, FarOffDatesDoNotWrap)
{
    RECT bar{};
    // The start zone's far side would be INT_MAX + 2 and the finish zone's INT_MAX + 4, neither of
    // which fits an int. The point lies in both zones and the start wins, as on short bars.
    EXPECT_EQ(FindBarHitKind(INT_MAX - 2, INT_MAX, 50, nullptr, POINT{INT_MAX - 1, 50}, bar), BAR_START_EDGE);
    EXPECT_EQ(bar.right, INT_MAX - 4);
    // Here the near side, INT_MIN - 4, is what does not fit; a point at 0 is far right of the bar
    // and must miss.
    EXPECT_EQ(FindBarHitKind(INT_MIN, INT_MIN, 50, nullptr, POINT{0, 50}, bar), BAR_NOTHING);
}

TEST(BarHitZones, LinksAreHitWithinThreePixelsOfEachPiece)
{
    struct Case {
        const char* name;
        POINT from;
        POINT to;
        POINT pt;
        bool near;
    };
    // The reach of three pixels counts across a piece, not past its ends: on the upright from y 8
    // to 24, x 107 and 113 hit, but y 7 and 25 miss. From (110, 8) to (60, 40) the pieces are a
    // stub down to y 18, a run to x 60 and an upright to y 40. So (85, 21) hits the run, while
    // (56, 18) is past its end and four pixels from the upright.
    const std::vector<Case> cases = {
        // Straight down from (110, 8) to (110, 24): one upright.
        {"upright, left reach", {110, 8}, {110, 24}, {107, 15}, true},
        {"upright, right reach", {110, 8}, {110, 24}, {113, 15}, true},
        {"upright, beyond the reach", {110, 8}, {110, 24}, {114, 15}, false},
        {"upright, its top end", {110, 8}, {110, 24}, {110, 8}, true},
        {"upright, above it", {110, 8}, {110, 24}, {110, 7}, false},
        {"upright, below it", {110, 8}, {110, 24}, {110, 25}, false},
        // Down and back: a 10-pixel stub, the run left at y 18, down to 40.
        {"stub", {110, 8}, {60, 40}, {111, 12}, true},
        {"run across", {110, 8}, {60, 40}, {85, 21}, true},
        {"run across, beyond the reach", {110, 8}, {60, 40}, {85, 22}, false},
        {"run across, past its end", {110, 8}, {60, 40}, {56, 18}, false},
        {"down to the end", {110, 8}, {60, 40}, {58, 35}, true},
        // Upward: the stub turns at y1 - 10.
        {"upward run", {60, 40}, {110, 8}, {85, 30}, true},
        {"upward, the end upright", {60, 40}, {110, 8}, {110, 12}, true},
        // Rows closer than the stub: the run stays at the predecessor's y.
        {"close rows", {60, 40}, {110, 45}, {85, 40}, true},
        {"close rows, not at the stub's end", {60, 40}, {110, 45}, {85, 50}, false},
        // Same row: no stub.
        {"same row", {60, 40}, {110, 40}, {80, 43}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPointNearGantLink(c.from, c.to, c.pt), c.near);
    }
}

} // namespace
