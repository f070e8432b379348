// Cutting the sheet into page rows: the room the furniture takes on the
// first, middle and last page rows, and strips of whole diagram rows.

#include <gtest/gtest.h>

#include "diagrams/PageStrips.h"
#include "tests/support/GeometryPrinters.h"

namespace {

// A 1000 x 700 margin rectangle with a 4-pixel outline on every page, a
// title 40 high, rulers of 42 above and below on every page, the title
// block on the last page and rows 50 apart.
CPageFurnitureRoom SheetWithEverything()
{
    CPageFurnitureRoom room;
    room.rcMargin = CRect(0, 0, 1000, 700);
    room.nFrameWidth = 4;
    room.bOutlineEveryPage = TRUE;
    room.nTitleHeight = 40;
    room.nTopBand = 42;
    room.nBottomBand = 42;
    room.bBandsEveryPage = TRUE;
    room.nBlockHeight = 80;
    room.nBlockPlace = 1;
    return room;
}

CPageStripInput StripsOf(const CPageFurnitureRoom& room, int drawingHeight, int rowUnit)
{
    CPageStripInput in;
    ReserveFurniture(room, in.rcFirst, in.rcMiddle, in.rcLast);
    in.nMarginTop = room.rcMargin.top;
    in.nDrawingHeight = drawingHeight;
    in.nRowUnit = rowUnit;
    in.nFirstLead = rowUnit / 2;
    return in;
}

TEST(PageStripsTest, FurnitureTakesItsRoomFromFirstMiddleAndLastPageRows)
{
    CRect first, middle, last;
    ReserveFurniture(SheetWithEverything(), first, middle, last);
    EXPECT_EQ(first, CRect(4, 86, 996, 654));
    EXPECT_EQ(middle, CRect(4, 46, 996, 654));
    EXPECT_EQ(last, CRect(4, 46, 996, 574));

    // Without the per-page outline and bands, the sheet's outline and the
    // rulers stand only at the top of the first and the bottom of the last
    // page row; the title block on every page and the page numbers cut all.
    CPageFurnitureRoom room = SheetWithEverything();
    room.bOutlineEveryPage = FALSE;
    room.bBandsEveryPage = FALSE;
    room.nBlockPlace = 2;
    room.nPageNumberHeight = 18;
    ReserveFurniture(room, first, middle, last);
    EXPECT_EQ(first, CRect(0, 86, 1000, 602));
    EXPECT_EQ(middle, CRect(0, 0, 1000, 602));
    EXPECT_EQ(last, CRect(0, 0, 1000, 556));
}

TEST(PageStripsTest, StripsKeepWholeRowsAndBoundariesFallBetweenRows)
{
    const std::vector<CScaleArrowPageRec> pages = CutIntoStrips(StripsOf(SheetWithEverything(), 2000, 50));
    ASSERT_EQ(pages.size(), 4u);
    const struct {
        CRect rc;
        int strip;
        int topOffset;
    } expected[] = {
        {CRect(4, 86, 996, 654), 525, 86},
        {CRect(4, 46, 996, 654), 600, 46},
        {CRect(4, 46, 996, 654), 600, 46},
        {CRect(4, 46, 996, 574), 300, 46},
    };
    int boundary = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].rcPage, expected[i].rc) << "page row " << i;
        EXPECT_EQ(pages[i].nStripHeight, expected[i].strip) << "page row " << i;
        EXPECT_EQ(pages[i].nTopOffset, expected[i].topOffset) << "page row " << i;
        boundary += pages[i].nStripHeight;
        // Rows are centred on multiples of the row unit; a boundary lies
        // half-way between two of them.
        if (i + 1 < pages.size()) {
            EXPECT_EQ(boundary % 50, 25) << "boundary below page row " << i;
        }
    }
    EXPECT_GE(boundary, 2000);
}

TEST(PageStripsTest, EdgeCasesEndAndKeepTheLastFurnitureOnTheLastPage)
{
    struct Case {
        const char* name;
        CRect first, middle, last;
        int drawing, unit;
        std::vector<int> strips;
        int tail = 0; // the labour band
    };
    const Case cases[] = {
        {"everything on one page", CRect(0, 0, 100, 500), CRect(0, 0, 100, 500), CRect(0, 0, 100, 400), 300, 50,
         {325}},
        {"empty diagram", CRect(0, 0, 100, 500), CRect(0, 0, 100, 500), CRect(0, 0, 100, 400), 0, 50, {25}},
        // The rows fit the first page only without the last page's room:
        // a page row of the furniture alone follows.
        {"rows run out on a middle page", CRect(0, 0, 100, 500), CRect(0, 0, 100, 500), CRect(0, 0, 100, 300), 400, 50,
         {425, 25}},
        // Pages lower than a row still take one row each.
        {"pages lower than a row", CRect(0, 0, 100, 10), CRect(0, 0, 100, 10), CRect(0, 0, 100, 10), 150, 50,
         {75, 50, 50, 25}},
        {"row unit of 0", CRect(0, 0, 100, 5), CRect(0, 0, 100, 5), CRect(0, 0, 100, 5), 7, 0, {5, 2}},
        // The band stays whole under the rows of the last page row.
        {"band under the rows", CRect(0, 0, 100, 500), CRect(0, 0, 100, 500), CRect(0, 0, 100, 400), 200, 50,
         {325}, 100},
        // The rows would fit the last page, but not with the band under
        // them: the band goes to a page row of its own.
        {"band after the rows", CRect(0, 0, 100, 500), CRect(0, 0, 100, 500), CRect(0, 0, 100, 400), 300, 50,
         {325, 125}, 100},
        // A band taller than the last page's room is squeezed into it.
        {"band taller than the page", CRect(0, 0, 100, 500), CRect(0, 0, 100, 500), CRect(0, 0, 100, 150), 100, 50,
         {125, 150}, 200},
        // Pages the band never fits still fill with rows.
        {"band taller than every page", CRect(0, 0, 100, 200), CRect(0, 0, 100, 200), CRect(0, 0, 100, 200), 500, 50,
         {175, 200, 150, 200}, 300},
    };
    for (const Case& c : cases) {
        CPageStripInput in;
        in.rcFirst = c.first;
        in.rcMiddle = c.middle;
        in.rcLast = c.last;
        in.nDrawingHeight = c.drawing;
        in.nRowUnit = c.unit;
        in.nFirstLead = c.unit / 2;
        in.nTailHeight = c.tail;
        const std::vector<CScaleArrowPageRec> pages = CutIntoStrips(in);
        std::vector<int> strips;
        for (const CScaleArrowPageRec& page : pages)
            strips.push_back(page.nStripHeight);
        EXPECT_EQ(strips, c.strips) << c.name;
        EXPECT_EQ(pages.back().rcPage.bottom, c.last.bottom) << c.name << ": the last page row has the last room";
    }
}

TEST(PageStripsTest, PageColumnsCoverTheSheetAndANonPositivePageWidthIsOneColumn)
{
    EXPECT_EQ(CountColumnsFor(2000, 1000), 2);
    EXPECT_EQ(CountColumnsFor(2001, 1000), 3);
    EXPECT_EQ(CountColumnsFor(0, 1000), 1);
    EXPECT_EQ(CountColumnsFor(2000, 0), 1);
    EXPECT_EQ(CountColumnsFor(2000, -40), 1);
}

} // namespace
