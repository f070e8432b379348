// Where the work table and its head find rows, columns and borders, how
// they scroll by whole columns and rows, and where the navigation keys take
// the current cell, on a real outline without a window.

#include <gtest/gtest.h>

#include <vector>

#include "charts/WorkTableGeometry.h"
#include "model/Column.h"
#include "platform/ui/Messages.h"
#include "tests/charts/WorkTableFixture.h"

namespace {

using charttest::TableProject;

// Works on the default project of three works. Geometries are built straight from the document
// state, a scroll position and a client size, so no pane has to be shown.
class WorkTableGeometryTest : public ::testing::Test, public TableProject {
protected:
    // The scroll positions go in as given, even ones no scroll bar would reach, such as 100000.
    // The default client of 600 by 300 is larger than the table of 380 by 48, so nothing is cut
    // off unless a test passes a smaller size.
    CWorkTableGeometry At(int nHPos = 0, int nVPos = 0, CSize client = CSize(600, 300))
    {
        return CWorkTableGeometry(State(), nHPos, nVPos, client);
    }
};

TEST_F(WorkTableGeometryTest, RowsOfSixteenPixelsLieFromYOne)
{
    const CWorkTableGeometry g = At();
    struct Case {
        int y;
        int row;
    };
    // Row r starts at 1 + 16 * r, so the rows cover 1 to 16, 17 to 32 and 33 to 48. Both y 0 above
    // them and y 49 below them give -1.
    const std::vector<Case> cases = {{0, -1}, {1, 0}, {16, 0}, {17, 1}, {32, 1}, {33, 2}, {48, 2}, {49, -1}, {-5, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y);
        EXPECT_EQ(g.HitTest(50, c.y, FALSE).nRow, c.row);
    }
    // A row rectangle spans the client width of 600, not the 380 pixels of the columns, and its
    // bottom is exclusive: row 0 ends on pixel 16.
    EXPECT_EQ(g.GetRowRect(0), CRect(0, 1, 600, 17));
    EXPECT_EQ(g.GetRowRect(2), CRect(0, 33, 600, 49));

    // Scrolled down by one row, row 1 stands at the top.
    const CWorkTableGeometry down = At(0, 16);
    EXPECT_EQ(down.GetFirstVisibleRow(), 1);
    EXPECT_EQ(down.HitTest(50, 1, FALSE).nRow, 1);
    // A row scrolled out still has a rectangle, shifted up by the position: 1 - 16 = -15.
    EXPECT_EQ(down.GetRowRect(0), CRect(0, -15, 600, 1));
}

TEST_F(WorkTableGeometryTest, ColumnsAreFoundInTheFixedAndTheScrolledPart)
{
    // Frozen "代码" 0..39; scrolled "名称" 40..189, "计划时长" 190..219,
    // "最早开始" 220..299, "最早结束" 300..379.
    const CWorkTableGeometry g = At();
    ASSERT_EQ(g.GetFixedWidth(), 40);
    struct Case {
        int x;
        int withFixed;
        int withoutFixed;
    };
    // With the second argument FALSE the frozen part is not searched, so x 0 to 39 give -1 there
    // and column 0 otherwise. From 40 on both ways agree.
    const std::vector<Case> cases = {
        {-1, -1, -1}, {0, 0, -1},  {39, 0, -1},  {40, 1, 1},   {189, 1, 1},
        {190, 2, 2},  {219, 2, 2}, {220, 3, 3},  {379, 4, 4},  {380, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x);
        EXPECT_EQ(g.HitTestColumn(c.x, TRUE), c.withFixed);
        EXPECT_EQ(g.HitTestColumn(c.x, FALSE), c.withoutFixed);
    }
    EXPECT_EQ(g.GetColumnLeft(0), 0);
    EXPECT_EQ(g.GetColumnLeft(3), 220);

    // One column to the right: "计划时长" follows the fixed part, which stays.
    const CWorkTableGeometry right = At(150);
    EXPECT_EQ(right.GetFirstScrolledColumn(), 2);
    EXPECT_EQ(right.HitTestColumn(40, FALSE), 2);
    EXPECT_EQ(right.HitTestColumn(10, TRUE), 0);
    EXPECT_EQ(right.GetColumnLeft(2), 40);
    // Scrolled columns shift by the position, 40 - 150 = -110, while the frozen column keeps its
    // place at 0. Column 1 thus has a left edge under or beyond the frozen part, where hit tests
    // do not find it.
    EXPECT_EQ(right.GetColumnLeft(1), -110);
    EXPECT_EQ(right.GetColumnLeft(0), 0);
    // Positions inside a column count as past it; never past the last one.
    EXPECT_EQ(At(1).GetFirstScrolledColumn(), 2);
    // Index 4 is the last of the five columns, so there is a first scrolled column even at a
    // position far beyond the drawing.
    EXPECT_EQ(At(100000).GetFirstScrolledColumn(), 4);
}

// The lower border is grabbed on a row's last three pixels, 30 to 32 for row 1. The move area is
// 20 to 29: the three pixels at the top, 17 to 19, belong to neither, and no point is in both.
TEST_F(WorkTableGeometryTest, RowBordersAndMoveAreasLieInTheFixedPartBelowTheFirstRow)
{
    const CWorkTableGeometry g = At();
    struct Case {
        int x;
        int y;
        bool border;
        bool move;
    };
    // Row 1 covers 17..32 with its lower border on 32.
    const std::vector<Case> cases = {
        {10, 32, true, false},  {10, 31, true, false},  {10, 30, true, false}, {10, 29, false, true},
        {10, 20, false, true},  {10, 19, false, false}, {10, 17, false, false},
        // Not in the fixed part.
        {40, 31, false, false}, {40, 25, false, false}, {-1, 31, false, false},
        // Row 0 is neither resized nor moved.
        {10, 15, false, false}, {10, 8, false, false},
        // Below the rows.
        {10, 60, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        // The geometry answers with a BOOL; comparing it with FALSE first turns any nonzero value
        // into true, to match the bool in the case.
        EXPECT_EQ(g.IsOnRowBorder(CPoint(c.x, c.y)) != FALSE, c.border);
        EXPECT_EQ(g.IsInRowMoveArea(CPoint(c.x, c.y)) != FALSE, c.move);
    }
}

TEST_F(WorkTableGeometryTest, TheHeadGrabsABorderJustLeftOfAColumnsEndAndATitleWellInside)
{
    const CWorkTableGeometry g = At();
    // The height of the head's drawing, which the geometry does not know and has to be told. Valid
    // y values end at 41, so the points at y 42 hit neither a border nor a title.
    const int height = 42;
    struct Case {
        int x;
        int y;
        bool border;
        bool title;
    };
    // "名称" runs 40..189 and ends at 190.
    const std::vector<Case> cases = {
        {188, 5, true, false},  {189, 5, true, false},  {190, 5, false, false}, {191, 5, false, false},
        {192, 5, false, false}, {193, 5, false, false}, {187, 5, false, false}, {186, 5, false, true},
        {43, 5, false, false},  {44, 5, false, true},   {100, 5, false, true},
        // The frozen column resizes but has no title to move.
        {38, 5, true, false},   {37, 5, false, false},   {20, 5, false, false},
        // The last column's end and the space past it.
        {378, 5, true, false},  {380, 5, false, false},
        // Not above the drawing's bottom.
        {189, 42, false, false}, {100, 42, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(g.IsOnColumnBorder(CPoint(c.x, c.y), height) != FALSE, c.border);
        EXPECT_EQ(g.IsInColumnTitle(CPoint(c.x, c.y), height) != FALSE, c.title);
    }
}

TEST_F(WorkTableGeometryTest, ScrollStepsAreWholeColumnsAndRows)
{
    struct Case {
        const char* name;
        int hPos;
        UINT code;
        int thumb;
        // The change is relative to the current position, not a new position: the thumb at 40 from
        // position 150 gives -110.
        long long change;
    };
    const std::vector<Case> cases = {
        {"line right from 0: the first scrolled column", 0, SB_LINERIGHT, 0, 150},
        {"line right from one column on", 150, SB_LINERIGHT, 0, 30},
        {"line left at 0", 0, SB_LINELEFT, 0, 0},
        {"line left back over the previous column", 180, SB_LINELEFT, 0, -30},
        {"page right: client less the fixed part", 0, SB_PAGERIGHT, 0, 560},
        {"page left", 300, SB_PAGELEFT, 0, -560},
        {"thumb", 150, SB_THUMBPOSITION, 40, -110},
        {"left end", 180, SB_LEFT, 0, -180},
        {"right end", 180, SB_RIGHT, 0, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument, 380, is the full width of the columns, and the right end is reached
        // from 180 by 380 - 180 = 200. A page is 600 - 40 = 560. Page left from 300 still gives
        // -560, so the result is not limited to the valid range.
        EXPECT_EQ(At(c.hPos).GetHScrollChange(c.code, c.thumb, 380), c.change);
    }
    // 48 is the height of all the rows, 3 * 16. Steps up and down are the height of a row, 16.
    EXPECT_EQ(At(0, 16).GetVScrollChange(SB_LINEDOWN, 0, 48), 16);
    EXPECT_EQ(At(0, 16).GetVScrollChange(SB_LINEUP, 0, 48), -16);
    EXPECT_EQ(At(0, 0).GetVScrollChange(SB_LINEUP, 0, 48), -16) << "the height of row 0, clamped by the view";
}

TEST_F(WorkTableGeometryTest, VisibleCellsLieWhollyInsideTheClientArea)
{
    // The client ends inside row 2, which covers 33 to 48, and inside column 2, which covers 190
    // to 219.
    const CWorkTableGeometry g = At(0, 0, CSize(200, 40));
    int firstRow, lastRow, firstColumn, lastColumn;
    // The range also takes in a row or column that is cut off, so its last cells can fail
    // IsCellVisible, which wants the whole cell inside. The columns start at 1, as the frozen one
    // is left out.
    g.GetVisibleRange(firstRow, lastRow, firstColumn, lastColumn);
    EXPECT_EQ(firstRow, 0);
    EXPECT_EQ(lastRow, 2) << "row 2 starts at 33, inside the 40 pixels";
    EXPECT_EQ(firstColumn, 1);
    EXPECT_EQ(lastColumn, 2);
    EXPECT_TRUE(g.IsCellVisible(1, 1));
    EXPECT_FALSE(g.IsCellVisible(2, 1)) << "cut at the bottom";
    EXPECT_FALSE(g.IsCellVisible(0, 2)) << "cut at the right";
    EXPECT_FALSE(g.IsCellVisible(3, 1)) << "no such row";
    // At position 150 column 1 covers -110 to 39, which ends just where the scrolled part begins.
    EXPECT_FALSE(At(150, 0, CSize(200, 40)).IsCellVisible(0, 1)) << "scrolled out to the left";
    EXPECT_EQ(g.GetCellOrigin(1, 1), CPoint(40, 17));
}

TEST_F(WorkTableGeometryTest, KeysMoveTheCurrentCellWithinTheScrolledColumns)
{
    // 3 rows x 4 columns, one of them frozen.
    EditTable([](CWorkTableSetting& s) { s.RemoveColumn(5); });
    const CWorkTableGeometry g = At();
    // The cases take column 3 and row 2 as the last ones, so a different size stops the test here
    // instead of failing case after case.
    ASSERT_EQ(g.GetColumnCount(), 4);
    ASSERT_EQ(g.GetRowCount(), 3);
    struct Case {
        const char* name;
        UINT key;
        bool shift;
        bool ctrl;
        CTableCell from;
        bool moves;
        CTableCell to;
        // The steps tell which way the cell went by one column or row. A wrapping Tab reports one
        // row down and no column step, although the column jumps from 3 back to 1. Home and End,
        // with or without Ctrl, move the cell but report 0, 0.
        int stepX;
        int stepY;
    };
    const std::vector<Case> cases = {
        {"Tab", VK_TAB, false, false, {0, 1}, true, {0, 2}, 1, 0},
        {"Tab wraps to the next row's first scrolled cell", VK_TAB, false, false, {0, 3}, true, {1, 1}, 0, 1},
        {"Tab at the last cell", VK_TAB, false, false, {2, 3}, false, {}, 0, 0},
        {"Shift+Tab", VK_TAB, true, false, {1, 3}, true, {1, 2}, -1, 0},
        {"Shift+Tab wraps to the previous row's last cell", VK_TAB, true, false, {1, 1}, true, {0, 3}, 0, -1},
        {"Shift+Tab at the first scrolled cell of row 0", VK_TAB, true, false, {0, 1}, false, {}, 0, 0},
        {"Right", VK_RIGHT, false, false, {0, 2}, true, {0, 3}, 1, 0},
        {"Right at the last column", VK_RIGHT, false, false, {0, 3}, false, {}, 0, 0},
        {"Left", VK_LEFT, false, false, {0, 2}, true, {0, 1}, -1, 0},
        {"Left stops at the first scrolled column", VK_LEFT, false, false, {0, 1}, false, {}, 0, 0},
        {"Down", VK_DOWN, false, false, {1, 2}, true, {2, 2}, 0, 1},
        {"Down at the last row", VK_DOWN, false, false, {2, 2}, false, {}, 0, 0},
        {"Up", VK_UP, false, false, {1, 2}, true, {0, 2}, 0, -1},
        {"Up at row 0", VK_UP, false, false, {0, 2}, false, {}, 0, 0},
        {"Home", VK_HOME, false, false, {2, 3}, true, {2, 1}, 0, 0},
        {"End", VK_END, false, false, {1, 1}, true, {1, 3}, 0, 0},
        {"Ctrl+Home", VK_HOME, false, true, {2, 3}, true, {0, 1}, 0, 0},
        {"Ctrl+End", VK_END, false, true, {0, 1}, true, {2, 3}, 0, 0},
        {"Ctrl+Home without a current cell", VK_HOME, false, true, {-1, -1}, true, {0, 1}, 0, 0},
        {"Down without a current cell", VK_DOWN, false, false, {-1, -1}, false, {}, 0, 0},
        {"Delete", VK_DELETE, false, false, {1, 1}, false, {}, 0, 0},
        {"F2", VK_F1 + 1, false, false, {1, 1}, false, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shift and Ctrl are passed in, so the result does not depend on keys held on the real
        // keyboard. A cell of -1, -1 stands for no current cell: Ctrl+Home still finds its target
        // from there, Down does not.
        const CTableKeyMove move = g.GetKeyMove(c.key, c.shift, c.ctrl, c.from);
        EXPECT_EQ(move.bMoves, c.moves);
        // The target cell is compared only when the key moves; the empty cell in the other cases
        // is just a filler. The steps are checked either way and must be 0 when nothing moves.
        if (c.moves) {
            EXPECT_EQ(move.cell.nRow, c.to.nRow);
            EXPECT_EQ(move.cell.nColumn, c.to.nColumn);
        }
        EXPECT_EQ(move.nStepX, c.stepX);
        EXPECT_EQ(move.nStepY, c.stepY);
    }
}

} // namespace
