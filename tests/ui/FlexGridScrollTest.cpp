// A grid larger than its window: the bars, the wheel, the keys and code move
// one scroll position; painting visits only the cells in view; typed
// characters reach KeyPress whole.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/core/SystemMetrics.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RecordingDC.h"
#include "platform/ui/SyntheticInput.h"

namespace {

// The dialog's number for the template, shared by the fixture and by the dialog class with a grid
// member at the end of the file.
constexpr UINT kBigGridDialog = 9103;
constexpr int kGrid = 2001;
constexpr int kRowPixels = 16; // the default row height
constexpr int kColPixels = 64; // the default column width

// The grid is the only item, so the dialog's least size decides how much of it shows. 200 rows of
// 16 pixels need 3200 and 12 columns of 64 need 768, far more than 400 by 300, so both bars are
// needed.
[[maybe_unused]] const bool kBigGridRegistered =
    AfxRegisterDialogTemplate(kBigGridDialog, dlg::Dialog("grid", {dlg::Grid(kGrid).At(0, 0)}).MinSize(400, 300));

// Gives each test a shown dialog with a grid of 200 rows and 12 columns. Row 0 is the header and
// rows 1 to 199 hold data. The expected numbers are worked out from the measured client area, so
// they follow the size of the scroll bars.
class FlexGridScrollTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.CreateDialogWindow());
        dialog.ShowWindow(SW_SHOW);
        grid = dynamic_cast<CFlexGrid*>(dialog.GetDlgItem(kGrid));
        ASSERT_NE(grid, nullptr);
        grid->SetCols(12);
        grid->SetRows(200);
        // Each cell holds its own name, such as r150c0, so a text found among the drawing calls
        // tells which cell was painted.
        for (long r = 0; r < 200; ++r)
            for (long c = 0; c < 12; ++c)
                grid->SetTextMatrix(r, c, Name(r, c));
        grid->GetClientRect(&client);
        // The bars take their strips from the right and bottom of the client area; what remains is
        // where cells can be seen.
        cells = CRect(0, 0, client.Width() - GetSystemMetrics(SM_CXVSCROLL),
                      client.Height() - GetSystemMetrics(SM_CYHSCROLL));
        // The header is taken off first, and the division drops a row that is only partly visible.
        // With a bar 16 pixels high, for example, 284 - 16 = 268 pixels are left, and (268 - 16) /
        // 16 gives 15 rows.
        shown = (cells.Height() - kRowPixels) / kRowPixels;
    }

    static CString Name(long r, long c)
    {
        CString s;
        s.Format("r%ldc%ld", r, c);
        return s;
    }

    // The row is wholly inside the cells' part of the window, under the
    // header row.
    bool RowInView(long row) const
    {
        const CRect r = grid->GetCellRect(row, 0);
        // A row scrolled up too far lies beneath the header, so its top must be at least one row
        // height and not merely zero.
        return r.top >= kRowPixels && r.bottom <= cells.bottom;
    }

    CDialog dialog{kBigGridDialog};
    CFlexGrid* grid = nullptr;
    CRect client;
    CRect cells;
    long shown = 0; // data rows wholly in view
};

TEST_F(FlexGridScrollTest, TheBarsAppearAndSettingRowBringsItIntoView)
{
    ASSERT_EQ(client.Height(), 300 - 16); // the dialog's margins
    CScrollBar* vert = grid->GetScrollBarCtrl(SB_VERT);
    CScrollBar* horz = grid->GetScrollBarCtrl(SB_HORZ);
    ASSERT_NE(vert, nullptr);
    ASSERT_NE(horz, nullptr);
    EXPECT_TRUE(vert->IsWindowVisible());
    EXPECT_TRUE(horz->IsWindowVisible());
    EXPECT_FALSE(RowInView(150));

    // Row 150 becomes the last whole row. With 15 rows shown, the top row is 150 - 15 + 1 = 136,
    // and rows 136 to 150 are in view.
    grid->SetRow(150);
    EXPECT_TRUE(RowInView(150));
    // Scrolled no further than needed: row 150 is the last one shown.
    EXPECT_EQ(grid->GetTopRow(), 150 - shown + 1);
    // The bar counts in rows, not in pixels, so its position can be compared with the top row
    // directly.
    EXPECT_EQ(vert->GetScrollPos(), grid->GetTopRow());

    // What the screen shows: the current cell's colour where row 150 is now.
    grid->SetCellBackColor(0x800000);
    grid->UpdateWindow();
    CBitmap picture;
    ASSERT_TRUE(GrabWindow(grid, picture));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&picture);
    const CRect cell = grid->GetCellRect(150, 0);
    // Five pixels in from the corner keeps the sample off the cell's edge.
    EXPECT_EQ(dc.GetPixel(cell.left + 5, cell.top + 5), 0x800000u);
    EXPECT_EQ(dc.GetPixel(5, 5), GetSysColor(COLOR_BTNFACE)); // the header stays on top
    dc.SelectObject(old);

    // Column 11 is the last one. Moving to it must scroll sideways until the whole cell lies left
    // of the vertical bar, and the horizontal bar counts in columns.
    grid->SetCol(11);
    const CRect last = grid->GetCellRect(150, 11);
    EXPECT_GE(last.left, 0);
    EXPECT_LE(last.right, cells.right);
    EXPECT_EQ(horz->GetScrollPos(), grid->GetLeftCol());
    EXPECT_GT(grid->GetLeftCol(), 0);
}

TEST_F(FlexGridScrollTest, PageKeysMoveTheRowAndTheTopByTheRowsShown)
{
    grid->SetFocus();
    // The steps build on one another, each starting where the last one ended. With 15 rows shown,
    // the row goes 16, 31, 16, then 199 with top row 185, where a further page down changes
    // nothing; then back to 1, where page up changes nothing.
    const struct {
        const char* name;
        UINT key;
        bool ctrl;
        long row;
        long top;
    } steps[] = {
        {"page down from the top", VK_NEXT, false, 1 + shown, 1 + shown},
        {"page down again", VK_NEXT, false, 1 + 2 * shown, 1 + 2 * shown},
        {"page up", VK_PRIOR, false, 1 + shown, 1 + shown},
        {"ctrl+end: last row", VK_END, true, 199, 200 - shown},
        {"page down at the end stays", VK_NEXT, false, 199, 200 - shown},
        {"ctrl+home: first data row", VK_HOME, true, 1, 1},
        {"page up at the top stays", VK_PRIOR, false, 1, 1},
    };
    for (const auto& s : steps) {
        // Ctrl is pressed and released around the one key, so that it is not still down in the
        // next step.
        if (s.ctrl)
            SynthKeyDown(VK_CONTROL);
        SynthKeyDown(s.key);
        SynthKeyUp(s.key);
        if (s.ctrl)
            SynthKeyUp(VK_CONTROL);
        EXPECT_EQ(grid->GetRow(), s.row) << s.name;
        EXPECT_EQ(grid->GetTopRow(), s.top) << s.name;
        EXPECT_TRUE(RowInView(grid->GetRow())) << s.name;
    }
}

TEST_F(FlexGridScrollTest, TheWheelScrollsThreeRowsANotchAndLeavesTheCurrentCell)
{
    grid->SetFocus();
    POINT over = cells.CenterPoint();
    // The wheel is turned at a point on the screen, so the middle of the cells has to be converted
    // from the grid's client coordinates.
    grid->ClientToScreen(&over);
    // A notch is 120 and moves three rows; a positive delta scrolls up. From top row 1 the turns
    // give 4, 10 and 7. The first -60 moves nothing but is remembered, and the second completes a
    // notch and gives 10. 1200 would go 30 rows up and stops at 1, the first row below the header.
    const struct {
        const char* name;
        int delta;
        long top;
    } turns[] = {
        {"one notch down", -120, 4}, {"two notches down", -240, 10}, {"one notch up", 120, 7},
        {"half a notch", -60, 7},    {"the other half", -60, 10},    {"far up stops at the top", 1200, 1},
    };
    for (const auto& t : turns) {
        SynthWheel(over, t.delta);
        EXPECT_EQ(grid->GetTopRow(), t.top) << t.name;
    }
    // The wheel moves the view alone: the current row is still the one from the start, though it
    // was out of view in between.
    EXPECT_EQ(grid->GetRow(), 1);
}

TEST_F(FlexGridScrollTest, TheBarsCodesMoveTheSameTopRow)
{
    CScrollBar* vert = grid->GetScrollBarCtrl(SB_VERT);
    ASSERT_NE(vert, nullptr);
    // The largest top row that still fills the view. With 15 rows shown it is 185, and rows 185 to
    // 199 are visible.
    const long last = 200 - shown;
    // The actions run in sequence on one grid. The position counts only for the two thumb codes;
    // the others pass 0. A thumb position of 500 lies past the end and has to come out as the last
    // top row.
    const struct {
        const char* name;
        UINT code;
        int pos;
        long top;
    } actions[] = {
        {"line down", SB_LINEDOWN, 0, 2},
        {"page down", SB_PAGEDOWN, 0, 2 + shown},
        {"thumb", SB_THUMBTRACK, 100, 100},
        {"bottom", SB_BOTTOM, 0, last},
        {"line down at the bottom", SB_LINEDOWN, 0, last},
        {"thumb past the end", SB_THUMBPOSITION, 500, last},
        {"top", SB_TOP, 0, 1},
        {"line up at the top", SB_LINEUP, 0, 1},
    };
    for (const auto& a : actions) {
        vert->Notify(a.code, a.pos);
        EXPECT_EQ(grid->GetTopRow(), a.top) << a.name;
        // Grid and bar are compared with the same number, so a bar left at a refused position such
        // as 500 would show here.
        EXPECT_EQ(vert->GetScrollPos(), a.top) << a.name;
    }
    EXPECT_EQ(grid->GetRow(), 1);
    // The last top row still shows the last row whole.
    grid->SetTopRow(199);
    EXPECT_EQ(grid->GetTopRow(), last);
    EXPECT_TRUE(RowInView(199));
}

TEST_F(FlexGridScrollTest, PaintingVisitsOnlyTheCellsInView)
{
    grid->SetRow(150);
    CRecordingDC dc(client.Width(), client.Height());
    // Fixed text metrics make the drawing independent of the fonts on the machine.
    dc.SetTextMetricsForTest(6, 12, 12, 10);
    grid->Draw(&dc);
    const long top = grid->GetTopRow();
    // Rounds up, because a row that is only partly visible is painted too, while the shown field
    // rounds down. With 268 pixels of cells, (252 + 15) / 16 gives 16 painted rows against 15
    // whole ones.
    const long rowsPainted = (cells.Height() - kRowPixels + kRowPixels - 1) / kRowPixels;
    const long colsPainted = (cells.Width() + kColPixels - 1) / kColPixels;
    std::set<std::string> expected;
    // Columns count from 0, since setting the row does not scroll sideways. The header row is
    // expected in addition to the rows from the top row on.
    for (long c = 0; c < colsPainted; ++c) {
        expected.insert(std::string(Name(0, c)));
        for (long r = top; r < top + rowsPainted; ++r)
            expected.insert(std::string(Name(r, c)));
    }
    std::set<std::string> painted;
    for (const std::string& call : dc.FindCalls("DrawText(\"")) {
        // The searched beginning, up to and including the quote, is 10 characters long, so the
        // cell's text starts at index 10 and runs to the next quote.
        const std::size_t end = call.find('"', 10);
        painted.insert(call.substr(10, end - 10));
    }
    EXPECT_EQ(painted, expected);
    // The set hides repeated texts. Comparing the number of calls as well shows that no cell was
    // drawn twice.
    EXPECT_EQ(dc.FindCalls("DrawText(").size(), expected.size());
    EXPECT_TRUE(painted.count("r150c0"));

    // A paint of one cell's strip visits that strip alone.
    const CRect strip = grid->GetCellRect(150, 1);
    CRecordingDC part(client.Width(), client.Height());
    part.SetTextMetricsForTest(6, 12, 12, 10);
    part.IntersectClipRect(&strip);
    // Forgets what was recorded while the clip was set up, so that only the calls made by Draw
    // remain.
    part.ClearCalls();
    grid->Draw(&part);
    const std::vector<std::string> texts = part.FindCalls("DrawText(");
    ASSERT_EQ(texts.size(), 1u);
    // Searching backwards from position 0 finds the text only at the very start, so this is a test
    // for the beginning of the call.
    EXPECT_EQ(texts[0].rfind("DrawText(\"r150c1\"", 0), 0u);
}

TEST_F(FlexGridScrollTest, AClickOnACellOutOfViewScrollsToItFirst)
{
    grid->ClickCell(180, 2);
    EXPECT_EQ(grid->GetRow(), 180);
    EXPECT_EQ(grid->GetCol(), 2);
    EXPECT_TRUE(RowInView(180));
    long row = 0;
    long col = 0;
    // The point is one pixel below the top of the first row under the header. After scrolling that
    // is the top row and no longer row 1, whereas a point in the header still gives row 0.
    ASSERT_TRUE(grid->HitTest(CPoint(5, kRowPixels + 1), row, col));
    EXPECT_EQ(row, grid->GetTopRow());
    ASSERT_TRUE(grid->HitTest(CPoint(5, 1), row, col));
    EXPECT_EQ(row, 0);
    EXPECT_FALSE(grid->HitTest(CPoint(cells.right + 2, 20), row, col)); // on the bar
}

TEST_F(FlexGridScrollTest, WhenEverythingFitsTheBarsGoAndTheTopComesBack)
{
    // The grid is scrolled down first, so that shrinking has a top row to bring back. Five rows
    // need 80 pixels and three columns 192, which fits without bars. The bar objects still exist
    // and are only hidden.
    grid->SetRow(150);
    grid->SetRows(5);
    grid->SetCols(3);
    EXPECT_FALSE(grid->GetScrollBarCtrl(SB_VERT)->IsWindowVisible());
    EXPECT_FALSE(grid->GetScrollBarCtrl(SB_HORZ)->IsWindowVisible());
    EXPECT_EQ(grid->GetTopRow(), 1);
    EXPECT_EQ(grid->GetCellRect(1, 0).top, kRowPixels);
}

TEST_F(FlexGridScrollTest, WithoutAHeaderRowEveryRowScrolls)
{
    grid->SetFixedRows(0);
    EXPECT_EQ(grid->GetTopRow(), 0);
    EXPECT_EQ(grid->GetCellRect(0, 0).top, 0);
    grid->SetRow(199);
    // Without a header the whole height belongs to scrolling rows. With 268 pixels, 268 / 16 gives
    // 16 whole rows, and the top row is 184.
    EXPECT_EQ(grid->GetTopRow(), 200 - (cells.Height() / kRowPixels));
    EXPECT_LE(grid->GetCellRect(199, 0).bottom, cells.bottom);
    grid->SetRow(0);
    EXPECT_EQ(grid->GetTopRow(), 0);
}

TEST_F(FlexGridScrollTest, TypedCharactersFireKeyPressATwoByteCharacterOnce)
{
    // A two-byte character arrives as two messages, lead byte first, and is reported as one value:
    // 0xB4 and 0xFA become 0xB4FA. That does not fit a positive short, hence the casts. A carriage
    // return cannot be a trail byte, so the lead byte before it is reported alone and the return
    // follows.
    const struct {
        const char* name;
        std::vector<UINT> chars;
        std::vector<short> presses;
    } cases[] = {
        {"a letter", {'A'}, {'A'}},
        {"a two-byte character", {0xB4, 0xFA}, {static_cast<short>(0xB4FA)}},
        {"typing 代码A", {0xB4, 0xFA, 0xC2, 0xEB, 'A'}, {static_cast<short>(0xB4FA), static_cast<short>(0xC2EB), 'A'}},
        {"a lead byte without its trail", {0xB4, '\r'}, {0xB4, '\r'}},
    };
    for (const auto& c : cases) {
        std::vector<short> presses;
        // The handler refers to a vector that lives for one turn of the loop, so a new handler is
        // set in each turn and once more for the keyboard part below.
        grid->m_events.KeyPress = [&](short* key) { presses.push_back(*key); };
        for (UINT ch : c.chars)
            grid->SendMessage(WM_CHAR, ch, 1);
        EXPECT_EQ(presses, c.presses) << c.name;
    }
    // The same from the keyboard and the input method.
    std::vector<short> typed;
    grid->m_events.KeyPress = [&](short* key) { typed.push_back(*key); };
    grid->SetFocus();
    SynthTypeText("代码A");
    EXPECT_EQ(typed, (std::vector<short>{static_cast<short>(0xB4FA), static_cast<short>(0xC2EB), 'A'}));
}

// Grid dialogs bind the template's grid to a member of their own.
class BoundGridDialog : public CDialog {
public:
    BoundGridDialog() : CDialog(kBigGridDialog) {}
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kGrid, grid); }
    CFlexGrid grid;
};

TEST(FlexGridBinding, AGridBoundToAMemberScrollsWithTheTemplatesBars)
{
    BoundGridDialog dialog;
    ASSERT_TRUE(dialog.CreateDialogWindow());
    dialog.ShowWindow(SW_SHOW);
    // Runs the data exchange, which binds the member in place of the grid made from the template.
    // Only after that does it make sense to fill the member.
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    ASSERT_EQ(dialog.GetDlgItem(kGrid), &dialog.grid);
    dialog.grid.SetRows(200);
    EXPECT_EQ(dialog.grid.GetChildCount(), 2); // the bars, not a second pair
    ASSERT_NE(dialog.grid.GetScrollBarCtrl(SB_VERT), nullptr);
    EXPECT_TRUE(dialog.grid.GetScrollBarCtrl(SB_VERT)->IsWindowVisible());
    dialog.grid.SetRow(150);
    // A loose bound is enough: the exact top row depends on the window's height, and the tests
    // above check it.
    EXPECT_GT(dialog.grid.GetTopRow(), 100);
    EXPECT_EQ(dialog.grid.GetScrollBarCtrl(SB_VERT)->GetScrollPos(), dialog.grid.GetTopRow());
}

} // namespace
