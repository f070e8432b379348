// The grid control inside a dialog: the order of its cell events, whether a
// user or code moves the current cell, its twip sizes, its cells and colours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SystemMetrics.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/SyntheticInput.h"

namespace {

constexpr UINT kGridDialog = 9101;
constexpr int kGrid = 2001;

// One logged event with the cell that was current when it fired. Comparing whole vectors of these
// checks names, order and cells at once.
struct Event {
    std::string name;
    long row;
    long col;
    // Compares all three members, which the vector comparisons in the tests rely on.
    bool operator==(const Event&) const = default;
};

// Lets gtest print a failed comparison as readable events, for example LeaveCell(1,0).
std::ostream& operator<<(std::ostream& os, const Event& e) { return os << e.name << "(" << e.row << "," << e.col << ")"; }

[[maybe_unused]] const bool kGridRegistered =
    AfxRegisterDialogTemplate(kGridDialog, dlg::Dialog("grid", {dlg::Grid(kGrid).At(0, 0)}).MinSize(400, 300));

class FlexGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.CreateDialogWindow());
        dialog.ShowWindow(SW_SHOW);
        grid = dynamic_cast<CFlexGrid*>(dialog.GetDlgItem(kGrid));
        ASSERT_NE(grid, nullptr);
        // Five rows and three columns: row 0 is the header and rows 1 to 4 hold data. The handlers
        // are attached only afterwards, so nothing that happens during sizing gets into the log.
        grid->SetRows(5);
        grid->SetCols(3);
        grid->m_events.LeaveCell = [this] { Log("LeaveCell"); };
        grid->m_events.RowColChange = [this] { Log("RowColChange"); };
        grid->m_events.SelChange = [this] { Log("SelChange"); };
        // The button number becomes part of the name, so a left click is logged as MouseDown1 and
        // a right click as MouseDown2.
        grid->m_events.MouseDown = [this](short button, short, long, long) { Log("MouseDown" + std::to_string(button)); };
    }

    // Asks the grid for its current cell at the moment of the event. This is how the log shows
    // that LeaveCell still sees the old cell and RowColChange already sees the new one.
    void Log(const std::string& name) { events.push_back(Event{name, grid->GetRow(), grid->GetCol()}); }

    CDialog dialog{kGridDialog};
    CFlexGrid* grid = nullptr;
    std::vector<Event> events;
};

TEST_F(FlexGridTest, SimulatedCellChangeFiresLeaveCellOnTheOldCellThenRowColChangeThenSelChange)
{
    ASSERT_EQ(grid->GetRow(), 1);
    ASSERT_EQ(grid->GetCol(), 0);
    // The click moves the cell from (1, 0) to (3, 2) in one step, so there is one set of change
    // events, not one each for row and column. MouseDown comes last and already finds the new
    // cell.
    grid->ClickCell(3, 2);
    const std::vector<Event> expected = {
        {"LeaveCell", 1, 0}, {"RowColChange", 3, 2}, {"SelChange", 3, 2}, {"MouseDown1", 3, 2}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(CWnd::GetFocus(), grid);
}

TEST_F(FlexGridTest, SettingRowOrColByCodeFiresTheSameEventsButNotForTheSameCell)
{
    // Row and column set by code are two separate moves, each with its own three events and with
    // (4, 0) as the cell between them. The third call names the row that is already current and
    // adds nothing.
    grid->SetRow(4);
    grid->SetCol(1);
    grid->SetRow(4);
    const std::vector<Event> expected = {{"LeaveCell", 1, 0}, {"RowColChange", 4, 0}, {"SelChange", 4, 0},
                                         {"LeaveCell", 4, 0}, {"RowColChange", 4, 1}, {"SelChange", 4, 1}};
    EXPECT_EQ(events, expected);
}

TEST_F(FlexGridTest, CodeMayPutTheCurrentCellOnTheHeaderRowButAClickThereDoesNot)
{
    grid->SetRow(0);
    EXPECT_EQ(grid->GetRow(), 0);
    grid->SetRow(2);
    events.clear();
    // The log shows (2, 0), the current cell, not the clicked (0, 1): the mouse event still fires,
    // but the cell stays.
    grid->ClickCell(0, 1);
    EXPECT_EQ(grid->GetRow(), 2);
    EXPECT_EQ(events, (std::vector<Event>{{"MouseDown1", 2, 0}}));
}

TEST_F(FlexGridTest, RightClickReportsButtonTwoWithoutMovingTheCell)
{
    // The third argument is the button; the unchanged (1, 0) in the log shows that the cell did
    // not move.
    grid->ClickCell(3, 1, 2);
    EXPECT_EQ(events, (std::vector<Event>{{"MouseDown2", 1, 0}}));
}

TEST_F(FlexGridTest, OutOfRangeRowOrColIsRefusedWithoutEvents)
{
    // Valid rows are 0 to 4 and valid columns 0 to 2, so this is one past the end and one before
    // the beginning.
    grid->SetRow(5);
    grid->SetCol(-1);
    EXPECT_EQ(grid->GetRow(), 1);
    EXPECT_EQ(grid->GetCol(), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(FlexGridTest, RealMouseClickTakesTheSameRoad)
{
    dialog.UpdateWindow();
    const CRect cell = grid->GetCellRect(2, 1);
    POINT p = cell.CenterPoint();
    // The synthetic click takes a screen point, so the middle of the cell is converted from client
    // coordinates first.
    grid->ClientToScreen(&p);
    SynthClick(MouseButton::Left, p);
    // Only the first three events are compared, in order; more may follow. The assertion also
    // protects the indexing below when fewer arrive.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], (Event{"LeaveCell", 1, 0}));
    EXPECT_EQ(events[1], (Event{"RowColChange", 2, 1}));
    EXPECT_EQ(events[2], (Event{"SelChange", 2, 1}));
}

TEST_F(FlexGridTest, KeyDownMaySwallowTheKeyElseArrowsMoveTheCell)
{
    bool swallow = true;
    // The key comes by pointer, so the handler can change it. Setting it to 0 tells the grid to do
    // nothing with it; left alone, the arrow moves the cell after the handler returns.
    grid->m_events.KeyDown = [&](short* key, short) {
        Log("KeyDown");
        if (swallow)
            *key = 0;
    };
    grid->SetFocus();
    SynthKeyDown(VK_DOWN);
    SynthKeyUp(VK_DOWN);
    EXPECT_EQ(events, (std::vector<Event>{{"KeyDown", 1, 0}}));
    swallow = false;
    events.clear();
    SynthKeyDown(VK_DOWN);
    SynthKeyUp(VK_DOWN);
    const std::vector<Event> expected = {
        {"KeyDown", 1, 0}, {"LeaveCell", 1, 0}, {"RowColChange", 2, 0}, {"SelChange", 2, 0}};
    EXPECT_EQ(events, expected);
}

TEST(FlexGridTwips, ConvertAt96DotsPerInch)
{
    // An inch has 1440 twips, so at 96 dots per inch one pixel is 15 twips and 900 twips are 60
    // pixels. 8 / 15 is just over a half and rounds to 1, 7 / 15 is just under and rounds to 0.
    const struct {
        const char* name;
        long twips;
        int pixels;
    } cases[] = {
        {"900 twips", 900, 60}, {"one pixel", 15, 1}, {"zero", 0, 0}, {"rounds half up", 8, 1},
        {"rounds down", 7, 0},  {"wide column", 2400, 160},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TwipsToPixels(c.twips), c.pixels) << c.name;
}

TEST_F(FlexGridTest, ColumnWidthsInTwipsPlaceTheCells)
{
    grid->SetColWidth(0, 900);
    grid->SetColWidth(1, 1500);
    grid->SetRowHeight(0, 300);
    EXPECT_EQ(grid->GetColWidth(0), 900);
    // Column 0 is 900 / 15 = 60 pixels wide, so column 1 starts at 60 and, with 1500 / 15 = 100,
    // ends at 160. The header is 300 / 15 = 20 pixels high, so row 1 starts at 20. The hit test
    // then uses a point one pixel inside that corner.
    EXPECT_EQ(grid->GetCellRect(1, 1), CRect(60, 20, 160, 20 + TwipsToPixels(grid->GetRowHeight(1))));
    long row = 0;
    long col = 0;
    ASSERT_TRUE(grid->HitTest(CPoint(61, 21), row, col));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
}

TEST_F(FlexGridTest, TextMatrixTextArrayAndTextNameTheSameCells)
{
    // The text array numbers the cells row by row, as row * columns + column. With three columns,
    // index 1 is (0, 1), and 2 * 3 + 2 = 8 is (2, 2).
    grid->SetTextArray(1, "caption");
    grid->SetTextMatrix(2, 2, "x");
    grid->SetRow(2);
    grid->SetCol(2);
    EXPECT_EQ(grid->GetTextMatrix(0, 1), CString("caption"));
    EXPECT_EQ(grid->GetTextArray(2 * 3 + 2), CString("x"));
    EXPECT_EQ(grid->GetText(), CString("x"));
    grid->SetText("y");
    EXPECT_EQ(grid->GetTextMatrix(2, 2), CString("y"));
    // A cell outside the grid is ignored when written and gives an empty string when read.
    grid->SetTextMatrix(9, 9, "ignored");
    EXPECT_EQ(grid->GetTextMatrix(9, 9), CString());
}

TEST_F(FlexGridTest, RemoveItemShiftsRowsUpAndRefusesTheHeaderRow)
{
    // Rows 1 to 4 get a, b, c and d. Removing row 2 takes out b, so c moves up to row 2 and d to
    // row 3.
    for (long r = 1; r < 5; ++r)
        grid->SetTextMatrix(r, 0, CString(static_cast<char>('a' + r - 1)));
    EXPECT_TRUE(grid->RemoveItem(2));
    EXPECT_EQ(grid->GetRows(), 4);
    EXPECT_EQ(grid->GetTextMatrix(2, 0), CString("c"));
    EXPECT_EQ(grid->GetTextMatrix(3, 0), CString("d"));
    EXPECT_FALSE(grid->RemoveItem(0));
    // Only rows 0 to 3 are left after the first removal, so row 4, valid before it, is now out of
    // range.
    EXPECT_FALSE(grid->RemoveItem(4));
    EXPECT_EQ(grid->GetRows(), 4);
}

TEST_F(FlexGridTest, ShrinkingKeepsTheCellsThatStillFitAndTheCurrentRowInside)
{
    grid->SetTextMatrix(1, 1, "kept");
    grid->SetRow(4);
    events.clear();
    grid->SetRows(3);
    EXPECT_EQ(grid->GetTextMatrix(1, 1), CString("kept"));
    // Row 4 no longer exists among three rows, so the current row falls back to 2, the last one
    // left.
    EXPECT_EQ(grid->GetRow(), 2);
    grid->SetRows(5);
    EXPECT_EQ(grid->GetTextMatrix(4, 1), CString());
}

TEST_F(FlexGridTest, CellColourZeroMeansTheStandardColourAndClearResetsIt)
{
    grid->SetRow(2);
    grid->SetCellBackColor(0x800000);
    grid->SetCellForeColor(0xFFFFFF);
    EXPECT_EQ(grid->GetCellDrawBackColor(2, 0), 0x800000u);
    EXPECT_EQ(grid->GetCellDrawForeColor(2, 0), 0xFFFFFFu);
    // Zero takes the cell's own colour away, so the cell returns to the standard white. Black as a
    // background therefore cannot be asked for with 0.
    grid->SetCellBackColor(0);
    EXPECT_EQ(grid->GetCellDrawBackColor(2, 0), 0xFFFFFFu);
    EXPECT_EQ(grid->GetCellDrawBackColor(0, 0), GetSysColor(COLOR_BTNFACE));
    // Changes the standard colour for data cells without a colour of their own, such as (3, 1).
    grid->SetBackColor(RGB(1, 2, 3));
    EXPECT_EQ(grid->GetCellDrawBackColor(3, 1), RGB(1, 2, 3));
    grid->SetCellForeColor(0x00FF00);
    grid->SetTextMatrix(2, 0, "t");
    // Clear removes the text and the cell's own text colour together; the standard text colour is
    // 0, black.
    grid->Clear();
    EXPECT_EQ(grid->GetCellDrawForeColor(2, 0), 0u);
    EXPECT_EQ(grid->GetTextMatrix(2, 0), CString());
}

TEST_F(FlexGridTest, PaintedCellShowsItsBackColour)
{
    grid->SetRow(1);
    grid->SetCellBackColor(0x800000);
    grid->Refresh();
    const CRect cell = grid->GetCellRect(1, 0);
    CBitmap picture;
    ASSERT_TRUE(GrabWindow(grid, picture));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&picture);
    EXPECT_EQ(dc.GetPixel(cell.left + 3, cell.top + 3), 0x800000u);
    // Three pixels below the cell's bottom lies the next row of the same column. White there shows
    // that the colour fills one cell and does not run over.
    EXPECT_EQ(dc.GetPixel(cell.left + 3, cell.bottom + 3), 0xFFFFFFu);
    dc.SelectObject(old);
}

} // namespace
