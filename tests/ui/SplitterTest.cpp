// The static splitter: shared scroll bars per column and row, DoScroll,
// hiding and showing rows and columns with renumbered panes, layout, and
// divider drags.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/SystemMetrics.h"
#include "platform/ui/SplitterWnd.h"
#include "platform/ui/SyntheticInput.h"
#include "platform/ui/WindowSurface.h"

namespace {

// A pane that records the scroll messages and scroll requests it gets.
class PaneView : public CView {
    // CreateView is given a runtime class, not an object, so the pane type must be creatable
    // dynamically.
    DECLARE_DYNCREATE(PaneView)
public:
    struct Scroll {
        UINT message;
        UINT code;
        int barPosBefore; // the shared bar's position when the message arrived
    };
    std::vector<Scroll> scrolls;
    std::vector<UINT> onScrollCodes;

    void OnDraw(CDC*) override {}
    void OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar) override { Record(WM_HSCROLL, nSBCode, pScrollBar); }
    void OnVScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar) override { Record(WM_VSCROLL, nSBCode, pScrollBar); }
    BOOL OnScroll(UINT nScrollCode, UINT, BOOL) override
    {
        // The packed request is stored unsplit, so a test can tell which axis was masked out for
        // this pane.
        onScrollCodes.push_back(nScrollCode);
        return TRUE;
    }

private:
    void Record(UINT message, UINT code, CScrollBar* bar)
    {
        // The position is logged before the bar moves below. With the bar at 40, a pane logs 40
        // and leaves it at 50; a pane that follows logs 50 unless the splitter has put the bar
        // back first. A missing bar is logged as -1.
        scrolls.push_back({message, code, bar ? bar->GetScrollPos() : -1});
        // Each pane moves the bar as a scrolling view does.
        if (bar && code == SB_LINEDOWN)
            bar->SetScrollPos(bar->GetScrollPos() + 10);
    }
};

IMPLEMENT_DYNCREATE(PaneView, CView)

class SplitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, RECT{50, 50, 650, 550}, nullptr, 0));
        // Four rows by two columns, with both scroll styles so that the columns share horizontal
        // bars and the rows vertical ones.
        ASSERT_TRUE(splitter.CreateStatic(&host, 4, 2, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 2; ++c) {
                ASSERT_TRUE(splitter.CreateView(r, c, RUNTIME_CLASS(PaneView), SIZE{100, 50}, nullptr));
                // Taken while nothing is hidden, so a pane's index here stays its starting row and
                // column.
                original[r][c] = Pane(r, c);
            }
        // Sizing comes after all eight panes exist, as the layout has to place each of them.
        splitter.MoveWindow(0, 0, 600, 500);
    }
    void TearDown() override
    {
        splitter.DestroyWindow();
        host.DestroyWindow();
    }
    // Gives null both when the splitter has no such pane and when the pane is of another class.
    // The row and column are the current numbers, which shift while something is hidden.
    PaneView* Pane(int r, int c) const { return dynamic_cast<PaneView*>(splitter.GetPane(r, c)); }
    void ClearLogs()
    {
        // Walks the saved pointers instead of asking the splitter, so a hidden pane's log is
        // cleared too and renumbering does not matter.
        for (auto& row : original)
            for (PaneView* p : row) {
                p->scrolls.clear();
                p->onScrollCodes.clear();
            }
    }

    CWnd host;
    CSplitterWnd splitter;
    // The panes by their starting row and column. Hiding and showing do not touch this table, so
    // tests compare it with Pane() to see how the numbers moved. The splitter's windows are only
    // pointed at, not owned.
    PaneView* original[4][2]{};
};

TEST_F(SplitterTest, PanesAreAddressedByRowAndColumn)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c) {
            ASSERT_NE(Pane(r, c), nullptr);
            // Starting at -1, which is no valid row or column, shows that IsChildPane really
            // filled both in.
            int row = -1, col = -1;
            EXPECT_TRUE(splitter.IsChildPane(Pane(r, c), &row, &col));
            EXPECT_EQ(row, r);
            EXPECT_EQ(col, c);
            EXPECT_EQ(Pane(r, c)->GetDlgCtrlID(), splitter.IdFromRowCol(r, c));
        }
    // Rows run from 0 to 3, so 4 is the first index past the end and gives null instead of a pane.
    EXPECT_EQ(splitter.GetPane(4, 0), nullptr);
}

// Checks that one bar serves a whole column and that each pane handles the message as if it were
// alone with the bar. The test relies on Record moving the bar on SB_LINEDOWN.
TEST_F(SplitterTest, AColumnsBarReachesEveryPaneOfThatColumnFromTheSamePosition)
{
    CScrollBar* bar = Pane(2, 0)->GetScrollBarCtrl(SB_HORZ);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetDlgCtrlID(), static_cast<int>(AFX_IDW_HSCROLL_FIRST));
    EXPECT_EQ(Pane(0, 0)->GetScrollBarCtrl(SB_HORZ), bar);
    EXPECT_NE(Pane(2, 1)->GetScrollBarCtrl(SB_HORZ), bar);
    EXPECT_EQ(Pane(2, 1)->GetScrollBarCtrl(SB_VERT), Pane(2, 0)->GetScrollBarCtrl(SB_VERT));

    // Range 0 to 1000, page 100, position 40. The mask leaves out the last field, the track
    // position.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 1000, 100, 40, 0};
    bar->SetScrollInfo(&si);
    bar->Notify(SB_LINEDOWN, 0);
    for (int r = 0; r < 4; ++r) {
        ASSERT_EQ(Pane(r, 0)->scrolls.size(), 1u) << "row " << r;
        EXPECT_EQ(Pane(r, 0)->scrolls[0].message, WM_HSCROLL);
        EXPECT_EQ(Pane(r, 0)->scrolls[0].code, SB_LINEDOWN);
        // Row 0's handler has already moved the bar to 50 when row 1 is told, yet row 1 must see
        // 40. The splitter therefore has to restore the old position between panes, or the rows
        // would scroll by different amounts.
        EXPECT_EQ(Pane(r, 0)->scrolls[0].barPosBefore, 40) << "row " << r;
        EXPECT_TRUE(Pane(r, 1)->scrolls.empty()) << "row " << r;
    }
    // One step in total: 40 + 10 = 50. Adding up the four panes' moves would give 80.
    EXPECT_EQ(bar->GetScrollPos(), 50);

    // A row's bar reaches the panes of that row only.
    ClearLogs();
    // The bar is reached through column 1, but it belongs to row 3 as a whole, so the pane in
    // column 0 gets the message as well.
    Pane(3, 1)->GetScrollBarCtrl(SB_VERT)->Notify(SB_PAGEUP, 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(Pane(r, c)->scrolls.size(), r == 3 ? 1u : 0u) << r << "," << c;
    EXPECT_EQ(Pane(3, 0)->scrolls[0].message, WM_VSCROLL);
}

TEST_F(SplitterTest, DoScrollMovesTheViewsRowAndColumn)
{
    // The low byte is the horizontal request and the high byte the vertical one; 0xFF in a byte
    // means no scrolling on that axis. This code is 0x0301, the row's other pane gets 0x03FF and
    // the column's other panes get 0xFF01.
    const UINT code = SB_LINEDOWN | (SB_PAGEDOWN << 8);
    EXPECT_TRUE(splitter.DoScroll(Pane(1, 0), code, TRUE));
    EXPECT_EQ(Pane(1, 0)->onScrollCodes, (std::vector<UINT>{code}));
    // Its row moves vertically only, its column horizontally only.
    EXPECT_EQ(Pane(1, 1)->onScrollCodes, (std::vector<UINT>{0x00FFu | (SB_PAGEDOWN << 8)}));
    for (int r : {0, 2, 3})
        EXPECT_EQ(Pane(r, 0)->onScrollCodes, (std::vector<UINT>{0xFF00u | SB_LINEDOWN})) << r;
    // These panes share neither row nor column with the scrolled view, so no request may reach
    // them.
    for (int r : {0, 2, 3})
        EXPECT_TRUE(Pane(r, 1)->onScrollCodes.empty()) << r;

    // A request on one axis leaves the other axis's panes alone.
    ClearLogs();
    // The vertical byte is 0xFF, so only column 1 moves and the neighbour in row 2 must hear
    // nothing.
    splitter.DoScroll(Pane(2, 1), 0xFF00u | SB_LINEUP, TRUE);
    EXPECT_TRUE(Pane(2, 0)->onScrollCodes.empty());
    EXPECT_EQ(Pane(0, 1)->onScrollCodes.size(), 1u);
}

TEST_F(SplitterTest, HidingARowRenumbersThePanesBelowIt)
{
    splitter.HideRow(1);
    EXPECT_EQ(splitter.GetRowCount(), 3);
    EXPECT_EQ(splitter.GetHiddenRow(), 1);
    EXPECT_FALSE(original[1][0]->IsWindowVisible());
    struct Case {
        int fromRow; // row before hiding
        int nowRow;
    };
    // Rows above the hidden one keep their number and rows below move up by one, so 2 becomes 1
    // and 3 becomes 2.
    for (const Case c : {Case{0, 0}, Case{2, 1}, Case{3, 2}})
        for (int col = 0; col < 2; ++col) {
            EXPECT_EQ(Pane(c.nowRow, col), original[c.fromRow][col]) << c.fromRow << "," << col;
            int row = -1;
            // The column is not wanted here; a null pointer for it is accepted.
            EXPECT_TRUE(splitter.IsChildPane(original[c.fromRow][col], &row, nullptr));
            EXPECT_EQ(row, c.nowRow);
        }
    EXPECT_EQ(splitter.GetPane(3, 0), nullptr);
    // A hidden pane still exists as a window but has no row or column, so it does not count as a
    // child pane until it is shown again.
    EXPECT_FALSE(splitter.IsChildPane(original[1][0], nullptr, nullptr));

    // The bar of a renumbered pane is that of its new row.
    EXPECT_EQ(original[2][0]->GetScrollBarCtrl(SB_VERT)->GetDlgCtrlID(), static_cast<int>(AFX_IDW_VSCROLL_FIRST) + 1);
    // This is now the bar of row 1, the number the hidden row had. The message must go to the
    // panes that hold the number now, not to those that held it before.
    original[2][0]->GetScrollBarCtrl(SB_VERT)->Notify(SB_LINEUP, 0);
    EXPECT_EQ(original[2][1]->scrolls.size(), 1u);
    EXPECT_TRUE(original[1][1]->scrolls.empty());

    splitter.ShowRow();
    EXPECT_EQ(splitter.GetRowCount(), 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(Pane(r, c), original[r][c]) << r << "," << c;
    EXPECT_TRUE(original[1][0]->IsWindowVisible());

    // Showing with nothing hidden changes nothing.
    splitter.ShowRow();
    EXPECT_EQ(splitter.GetRowCount(), 4);
    EXPECT_EQ(Pane(3, 1), original[3][1]);
}

TEST_F(SplitterTest, ARowAndAColumnCanBeHiddenTogether)
{
    splitter.HideRow(2);
    splitter.HideColumn(0);
    EXPECT_EQ(splitter.GetRowCount(), 3);
    EXPECT_EQ(splitter.GetColumnCount(), 1);
    // Rows 0, 1 and 3 remain as 0, 1 and 2, and column 1 has become column 0. So (1, 0) is the old
    // (1, 1) and (2, 0) is the old (3, 1).
    EXPECT_EQ(Pane(1, 0), original[1][1]);
    EXPECT_EQ(Pane(2, 0), original[3][1]);
    EXPECT_EQ(splitter.GetPane(0, 1), nullptr);
    // A second hide of the same kind is refused while one is hidden.
    splitter.HideRow(0);
    EXPECT_EQ(splitter.GetRowCount(), 3);

    // The column comes back while the row is still hidden, so each restore has to work with the
    // other axis still renumbered.
    splitter.ShowColumn();
    splitter.ShowRow();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(Pane(r, c), original[r][c]) << r << "," << c;
}

TEST_F(SplitterTest, RowsTakeTheirIdealSizesAndTheLastTakesTheRest)
{
    splitter.SetRowInfo(0, 30, 0);
    splitter.SetRowInfo(1, 200, 0);
    splitter.SetRowInfo(2, 10, 20); // below its minimum: not shown
    splitter.SetColumnInfo(0, 120, 0);
    splitter.RecalcLayout();
    RECT client;
    splitter.GetClientRect(&client);
    const int bar = GetSystemMetrics(SM_CYHSCROLL);
    struct Case {
        int row;
        int height;
    };
    const int gap = 4;
    // The bottom row gets what is left after the shared horizontal bar, the other rows and three
    // dividers. Row 2 counts as 0 high but keeps its divider. A client 500 high with a bar of 16
    // would leave 500 - 16 - 230 - 12 = 242.
    const int rest = client.bottom - bar - (30 + 200 + 0) - 3 * gap;
    for (const Case c : {Case{0, 30}, Case{1, 200}, Case{2, 0}, Case{3, rest}}) {
        int cur = -1, min = -1;
        splitter.GetRowInfo(c.row, cur, min);
        EXPECT_EQ(cur, c.height) << "row " << c.row;
        RECT r;
        Pane(c.row, 0)->GetClientRect(&r);
        // A client rectangle starts at 0, so its bottom is the height. This checks the real window
        // and not just the stored row size.
        EXPECT_EQ(r.bottom, c.height) << "row " << c.row;
    }
    RECT r;
    Pane(0, 1)->GetWindowRect(&r);
    RECT s;
    splitter.GetWindowRect(&s);
    // Both rectangles are in screen coordinates, so the splitter's own left edge is subtracted.
    // Column 1 starts at 120 + 4 = 124 and reaches to the shared vertical bars.
    EXPECT_EQ(r.left - s.left, 120 + gap);
    EXPECT_EQ(r.right - s.left, client.right - GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(SplitterTest, DividersHitAndDragResizesTheRowAbove)
{
    splitter.SetRowInfo(0, 60, 0);
    splitter.SetColumnInfo(0, 150, 0);
    splitter.RecalcLayout();
    struct Case {
        const char* name;
        CPoint pt;
        int ht;
    };
    // Row 0 is 60 high and column 0 is 150 wide, so with dividers of 4 the row divider covers y 60
    // to 63 and the column divider x 150 to 153. A point in both bands is a crossing.
    const Case cases[] = {
        {"inside a pane", {10, 10}, CSplitterWnd::noHit},
        {"row divider", {20, 61}, CSplitterWnd::vSplitterBar1},
        {"column divider", {152, 10}, CSplitterWnd::hSplitterBar1},
        {"crossing", {152, 61}, CSplitterWnd::splitterIntersection1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitter.HitTest(c.pt), c.ht) << c.name;

    POINT at{20, 61};
    // The synthetic mouse works in screen coordinates, while the points of this test are the
    // splitter's own.
    splitter.ClientToScreen(&at);
    // A move with no button down must already show the resize cursor, before any drag starts.
    SynthMouseMove(at);
    EXPECT_EQ(AfxCursorId(GetCursor()), IDC_SIZENS);
    SynthButtonDown(MouseButton::Left, at);
    // The capture keeps the drag with the splitter even when the pointer passes over a pane; it
    // has to be given back on release.
    EXPECT_EQ(CWnd::GetCapture(), &splitter);
    POINT to{20, 101};
    splitter.ClientToScreen(&to);
    SynthMouseMove(to);
    SynthButtonUp(MouseButton::Left, to);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    int cur = 0, min = 0;
    splitter.GetRowInfo(0, cur, min);
    // The row ends where the pointer was let go, at y 101. It is not the old height plus the
    // distance moved, which would be 60 + 40 = 100.
    EXPECT_EQ(cur, 101);
}

TEST_F(SplitterTest, DividersAreFlatInTheButtonFace)
{
    splitter.SetRowInfo(0, 60, 0);
    splitter.SetColumnInfo(0, 150, 0);
    splitter.RecalcLayout();
    // The pixels are read straight from the surface, so pending painting has to be done first.
    splitter.UpdateWindow();
    const CWindowSurface& surface = *splitter.GetSurface();
    // The last two points lie on the first pixel line of each divider, where a raised edge would
    // show a colour other than the face.
    for (const CPoint pt : {CPoint(20, 61), CPoint(152, 10), CPoint(152, 61), CPoint(20, 60), CPoint(150, 10)}) {
        // Makes sure the point lies on a divider, so that a matching colour says something about
        // dividers.
        ASSERT_NE(splitter.HitTest(pt), CSplitterWnd::noHit) << pt.x << "," << pt.y;
        EXPECT_EQ(surface.GetPixel(pt.x, pt.y), GetSysColor(COLOR_BTNFACE)) << pt.x << "," << pt.y;
    }
}

} // namespace
