// Cutting the printed bar-chart sheet into pages: the page bodies the
// furniture leaves, whole rows per page row, and the page columns.

#include <gtest/gtest.h>

#include <vector>

#include "charts/GantPagination.h"

namespace {

// Margins (0, 0, 1000, 1000), outline 4 on every page, a title 40 high,
// table and chart with rulers 42 high top and bottom on every page, the
// title block on the last page, no page numbers.
CGantPageFurniture Standard()
{
    // The height of the title block and of the page number line are left at their defaults. The
    // expected bodies below depend on them: the block takes 954 - 874 = 80 and the page numbers
    // take 954 - 936 = 18.
    CGantPageFurniture f;
    f.rcMargin = CRect(0, 0, 1000, 1000);
    f.nFrameWidth = 4;
    f.bBorderEveryPage = TRUE;
    f.bScaleEveryPage = TRUE;
    f.nTitleHeight = 40;
    f.bPrintTable = TRUE;
    f.bPrintChart = TRUE;
    // With 2 the rulers stand at the top and the bottom; a case below uses 1 for the bottom alone.
    f.nScalePosition = 2;
    f.nRulerHeight = 42;
    // The cases below use 0 for the first page, 1 for the last, 2 for every page and 3 for no
    // title block.
    f.nBriefPlace = 1;
    f.bPageNumbers = FALSE;
    return f;
}

// The default keepTogether of INT_MAX lies beyond every row index, so no rows are tied together
// unless a test asks for it.
std::vector<CGantPageRec> Paginate(const CGantPageBodies& bodies, const std::vector<int>& heights, int top = 0,
                                   int keepTogether = INT_MAX)
{
    // The lambda borrows the heights by reference, which holds because the caller's vector
    // outlives this call.
    return PaginateGantRows(
        bodies, top, static_cast<int>(heights.size()), [&heights](int k) { return heights[static_cast<size_t>(k)]; },
        keepTogether);
}

// The rows height of each page row.
std::vector<int> Heights(const std::vector<CGantPageRec>& pages)
{
    std::vector<int> heights;
    for (const CGantPageRec& page : pages)
        heights.push_back(page.nRowsHeight);
    return heights;
}

std::vector<int> Rows(int n, int height)
{
    return std::vector<int>(static_cast<size_t>(n), height);
}

// Each case changes one or two settings of the standard furniture. In the standard case the first
// body starts at 4 + 40 + 42 = 86 (outline, title, ruler) and ends at 1000 - 4 - 42 = 954. Later
// pages drop the title and start at 46, and the last page gives up 80 more for the title block.
// With the outline around the sheet only, its 4 pixels count at the top of the first page and the
// bottom of the last, so the middle body runs from 42 to 958.
TEST(GantPaginationTest, FurnitureLeavesTheFirstMiddleAndLastBodies)
{
    // The rectangles a, b and c are the expected first, middle and last bodies. With rulers on the
    // sheet's ends, a printed table still takes 42 at the top of the middle pages; without the
    // table they start right below the outline, at 4. The bottom ruler then appears on the last
    // page alone: 996 - 42 - 80 = 874.
    const struct {
        const char* name;
        void (*change)(CGantPageFurniture&);
        CRect a, b, c;
    } cases[] = {
        {"standard", [](CGantPageFurniture&) {}, CRect(4, 86, 996, 954), CRect(4, 46, 996, 954),
         CRect(4, 46, 996, 874)},
        {"outline around the sheet only", [](CGantPageFurniture& f) { f.bBorderEveryPage = FALSE; },
         CRect(0, 86, 1000, 958), CRect(0, 42, 1000, 958), CRect(0, 42, 1000, 874)},
        {"no title, page numbers", [](CGantPageFurniture& f) { f.nTitleHeight = 0, f.bPageNumbers = TRUE; },
         CRect(4, 46, 996, 936), CRect(4, 46, 996, 936), CRect(4, 46, 996, 856)},
        {"title block on every page", [](CGantPageFurniture& f) { f.nBriefPlace = 2; }, CRect(4, 86, 996, 874),
         CRect(4, 46, 996, 874), CRect(4, 46, 996, 874)},
        {"title block on the first page", [](CGantPageFurniture& f) { f.nBriefPlace = 0; },
         CRect(4, 86, 996, 874), CRect(4, 46, 996, 954), CRect(4, 46, 996, 954)},
        {"title block not printed", [](CGantPageFurniture& f) { f.nBriefPlace = 3; }, CRect(4, 86, 996, 954),
         CRect(4, 46, 996, 954), CRect(4, 46, 996, 954)},
        {"rulers on the sheet's ends, table printed",
         [](CGantPageFurniture& f) { f.bScaleEveryPage = FALSE; }, CRect(4, 86, 996, 996), CRect(4, 46, 996, 996),
         CRect(4, 46, 996, 874)},
        {"rulers on the sheet's ends, no table",
         [](CGantPageFurniture& f) { f.bScaleEveryPage = FALSE, f.bPrintTable = FALSE; }, CRect(4, 86, 996, 996),
         CRect(4, 4, 996, 996), CRect(4, 4, 996, 874)},
        {"no table, rulers on every page at the bottom",
         [](CGantPageFurniture& f) { f.bPrintTable = FALSE, f.nScalePosition = 1; }, CRect(4, 44, 996, 954),
         CRect(4, 4, 996, 954), CRect(4, 4, 996, 874)},
        {"table without the chart: no bottom ruler", [](CGantPageFurniture& f) { f.bPrintChart = FALSE; },
         CRect(4, 86, 996, 996), CRect(4, 46, 996, 996), CRect(4, 46, 996, 916)},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one case's change from leaking into the next.
        CGantPageFurniture f = Standard();
        c.change(f);
        const CGantPageBodies bodies = GantPageBodies(f);
        EXPECT_EQ(bodies.rcFirst, c.a) << c.name;
        EXPECT_EQ(bodies.rcMiddle, c.b) << c.name;
        EXPECT_EQ(bodies.rcLast, c.c) << c.name;
    }
}

// The first body is 868 high and holds 54 rows of 16, which is 864. The other 46 rows need 736,
// which fits the last body's 828, so the second page is already the last one and no middle page is
// made.
TEST(GantPaginationTest, HundredRowsFillTheFirstPageAndEndOnTheLastPageBody)
{
    const CGantPageBodies bodies = GantPageBodies(Standard());
    const std::vector<CGantPageRec> pages = Paginate(bodies, Rows(100, 16));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].rcBody, CRect(4, 86, 996, 954));
    EXPECT_EQ(pages[0].nRowsHeight, 864);
    EXPECT_EQ(pages[0].nTopOffset, 86);
    EXPECT_EQ(pages[1].rcBody, CRect(4, 46, 996, 874));
    EXPECT_EQ(pages[1].nRowsHeight, 736);
    EXPECT_EQ(pages[1].nTopOffset, 46);

    // The top offset is measured from the margin's top.
    CGantPageFurniture moved = Standard();
    // The bodies move down by 100 and the same 100 is passed as the top, so the offset stays 186 -
    // 100 = 86.
    moved.rcMargin.OffsetRect(0, 100);
    const std::vector<CGantPageRec> lower = Paginate(GantPageBodies(moved), Rows(100, 16), 100);
    ASSERT_EQ(lower.size(), 2u);
    EXPECT_EQ(lower[0].nTopOffset, 86);
}

TEST(GantPaginationTest, RowsThatFillTheRoomExactlyStayAndOnePixelMoreMovesOn)
{
    // One body of 100: rows of 50 + 50 fill it, 50 + 51 do not.
    CGantPageBodies bodies;
    // Equal bodies take the choice between first, middle and last page out of the test, leaving
    // just the fit of the rows.
    bodies.rcFirst = bodies.rcMiddle = bodies.rcLast = CRect(0, 0, 100, 100);
    // Without rows there is still one page row, of height 0, so the sheet's furniture has a page
    // to stand on.
    const struct {
        const char* name;
        std::vector<int> heights;
        std::vector<int> pageRows; // rows height per page row
    } cases[] = {
        {"exact fill", {50, 50}, {100}},
        {"one pixel over", {50, 51}, {50, 51}},
        {"exact fill then more", {50, 50, 30}, {100, 30}},
        {"nothing to place", {}, {0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Heights(Paginate(bodies, c.heights)), c.pageRows) << c.name;
    }
}

// A single page is first and last at once: it takes the first body's top and the last body's
// bottom, leaving 874 - 86 = 788. 49 rows need 784 and fit. 50 rows need 800, which is too much
// for 788 but not for the first body's 868, so a second page without rows follows.
TEST(GantPaginationTest, TheLastPageFurnitureNeverSharesAPageWithRowsThatNeedItsRoom)
{
    // Rows that fit above the last page's title block make a single page;
    // rows that fit the first page only below that line fill it, and the
    // title block follows on a page of its own.
    CGantPageFurniture f = Standard();
    const CGantPageBodies bodies = GantPageBodies(f);
    const std::vector<CGantPageRec> fits = Paginate(bodies, Rows(49, 16));
    ASSERT_EQ(fits.size(), 1u);
    EXPECT_EQ(fits[0].rcBody, CRect(4, 86, 996, 874)) << "the single page ends above the title block";

    const std::vector<CGantPageRec> spills = Paginate(bodies, Rows(50, 16));
    ASSERT_EQ(spills.size(), 2u);
    EXPECT_EQ(spills[0].nRowsHeight, 800);
    EXPECT_EQ(spills[1].nRowsHeight, 0) << "the last page carries only its furniture";
}

// The first body loses the title block's 80 and holds 49 rows in 788. Later bodies are 908 high
// and hold 56 rows (896), since a 57th would need 912. 300 rows are enough to make the second page
// a full one.
TEST(GantPaginationTest, WithTheTitleBlockOnTheFirstPageLaterPagesHoldMoreRows)
{
    CGantPageFurniture f = Standard();
    f.nBriefPlace = 0;
    const std::vector<CGantPageRec> pages = Paginate(GantPageBodies(f), Rows(300, 16));
    ASSERT_GE(pages.size(), 3u);
    EXPECT_EQ(pages[0].nRowsHeight, 49 * 16);
    EXPECT_EQ(pages[1].nRowsHeight, 56 * 16);
    EXPECT_GT(pages[1].nRowsHeight, pages[0].nRowsHeight);
}

// A page row takes at least one row even when nothing fits, otherwise the paging could not
// advance. When the final row does not fit the last body either, an empty page row follows for the
// last page's furniture; this is the closing 0 in the two cases without usable height.
TEST(GantPaginationTest, ARowHigherThanEveryBodyTakesAPageRowOfItsOwn)
{
    const struct {
        const char* name;
        CRect body;
        std::vector<int> heights;
        std::vector<int> pageRows;
    } cases[] = {
        {"row higher than the body", CRect(0, 0, 100, 100), {30, 250, 30}, {30, 250, 30}},
        {"bodies without height", CRect(0, 50, 100, 40), {10, 10}, {10, 10, 0}},
        {"body of no height at all", CRect(0, 50, 100, 50), {10}, {10, 0}},
    };
    for (const auto& c : cases) {
        CGantPageBodies bodies;
        bodies.rcFirst = bodies.rcMiddle = bodies.rcLast = c.body;
        EXPECT_EQ(Heights(Paginate(bodies, c.heights)), c.pageRows) << c.name;
    }
}

// The labour curve's rows (from index 3 here) move on whole to the next
// page row rather than split, and take a page row of their own, higher than
// the body, when none holds them.
TEST(GantPaginationTest, TheLabourRowsStayTogetherOnOnePageRow)
{
    // Index 3 is passed as keepTogether. 60 + 32 = 92 fits one page, but 60 + 48 = 108 does not,
    // so the whole block of 48 moves on. A block of 120 is not split even on a page row of its
    // own, and because it overruns the last body an empty page row follows.
    CGantPageBodies bodies;
    bodies.rcFirst = bodies.rcMiddle = bodies.rcLast = CRect(0, 0, 100, 100);
    const struct {
        const char* name;
        std::vector<int> heights;
        std::vector<int> pageRows;
    } cases[] = {
        {"all on one page", {20, 20, 20, 16, 16}, {92}},
        {"split moves on", {20, 20, 20, 16, 16, 16}, {60, 48}},
        {"block higher than a page", {20, 20, 20, 60, 60}, {60, 120, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Heights(Paginate(bodies, c.heights, 0, 3)), c.pageRows) << c.name;
}

// The body is the margin width less the outline on both sides when every page has one: 1000 - 8 =
// 992. Otherwise the sheet grows by those 8 instead. Columns round up, so 992 gives one and 993
// gives two.
TEST(GantPaginationTest, PageColumnsCountTheSheetAcrossBodyWidths)
{
    // A width that would come out negative, -20 - 8, is raised to 1, so the division by the body
    // width stays valid. An empty sheet still counts as one column.
    const struct {
        const char* name;
        int margin, frame;
        BOOL every;
        int table, chart;
        int body, sheet, columns;
    } cases[] = {
        {"table and chart", 1000, 4, TRUE, 300, 1500, 992, 1800, 2},
        {"outline around the sheet adds 2w", 1000, 4, FALSE, 300, 1500, 1000, 1808, 2},
        {"exactly one page", 1000, 4, TRUE, 292, 700, 992, 992, 1},
        {"one pixel over", 1000, 4, TRUE, 293, 700, 992, 993, 2},
        {"margins wider than the paper", -20, 4, TRUE, 300, 1500, 1, 1800, 1800},
        {"nothing printed", 1000, 4, TRUE, 0, 0, 992, 0, 1},
    };
    for (const auto& c : cases) {
        const int body = GantPageBodyWidth(c.margin, c.frame, c.every);
        const int sheet = GantSheetWidth(c.table, c.chart, c.frame, c.every);
        EXPECT_EQ(body, c.body) << c.name;
        EXPECT_EQ(sheet, c.sheet) << c.name;
        EXPECT_EQ(GantPageColumns(sheet, body), c.columns) << c.name;
    }
}

} // namespace
