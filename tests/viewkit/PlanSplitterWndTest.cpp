// The frames' splitter: scroll bars laid along the panes that own them,
// lockable dividers that the hit test ignores, and the row that takes the
// spare height.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/SystemMetrics.h"
#include "platform/ui/SyntheticInput.h"
#include "viewkit/NetPlanView.h"
#include "viewkit/PlanSplitterWnd.h"

namespace {

// Drives a real 3-by-2 splitter on a visible host window and checks pane, bar and divider
// positions after changes to ownership, divider locks or size. The fixture fixes the ideal row
// heights and the first column's width, then each test changes the splitter, usually calls
// RecalcLayout, and reads the result back as child rectangles in splitter client coordinates. The
// panes record the scroll codes they receive, which shows how far a bar's message travels. One
// test outside the fixture repeats the height sharing with four rows.
class ScrolledPane : public CNetPlanView {
    DECLARE_DYNCREATE(ScrolledPane)
public:
    std::vector<UINT> hscrolls;
    void OnHScroll(UINT nSBCode, UINT, CScrollBar*) override { hscrolls.push_back(nSBCode); }
};
// CreateView is given only a runtime class, so the pane type needs dynamic creation to be built
// from it.
IMPLEMENT_DYNCREATE(ScrolledPane, CNetPlanView)

constexpr int kGap = 4;

class PlanSplitterWndTest : public ::testing::Test {
protected:
    // Ideal sizes go in before MoveWindow, so its layout already uses them. At 500 high with
    // 4-pixel dividers, row 0 spans y 0 to 40, row 1 spans 44 to 244, and row 2 gets the remaining
    // 252 instead of its ideal 60. Column 0 spans x 0 to 100, so column 1 starts at 104. Several
    // tests rely on these coordinates.
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, RECT{50, 50, 650, 550}, nullptr, 0));
        ASSERT_TRUE(splitter.CreateStatic(&host, 3, 2));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                ASSERT_TRUE(splitter.CreateView(r, c, RUNTIME_CLASS(ScrolledPane), SIZE{100, 50}, nullptr));
        splitter.SetRowInfo(0, 40, 0);
        splitter.SetRowInfo(1, 200, 0);
        splitter.SetRowInfo(2, 60, 0);
        splitter.SetColumnInfo(0, 100, 0);
        splitter.MoveWindow(0, 0, 600, 500);
    }
    // Destroying the host takes the child windows with it while the C++ members are still alive.
    void TearDown() override { host.DestroyWindow(); }

    // The cast holds because SetUp creates all six panes from ScrolledPane.
    ScrolledPane* Pane(int r, int c) { return static_cast<ScrolledPane*>(splitter.GetPane(r, c)); }
    // A child's rectangle in the splitter's client coordinates.
    CRect RectOf(const CWnd* wnd) const
    {
        RECT r;
        wnd->GetWindowRect(&r);
        splitter.ScreenToClient(&r);
        return CRect(r);
    }
    // Counts direct children by ID, which reveals a duplicate that GetDlgItem would hide by
    // returning a single window.
    int CountChildren(int id) const
    {
        int n = 0;
        for (int i = 0; i < splitter.GetChildCount(); ++i)
            if (splitter.GetChild(i)->GetDlgCtrlID() == id)
                ++n;
        return n;
    }
    int RowHeight(int row) const
    {
        int cur = 0, min = 0;
        splitter.GetRowInfo(row, cur, min);
        return cur;
    }

    CWnd host;
    CPlanSplitterWnd splitter;
};

TEST_F(PlanSplitterWndTest, HorizontalBarMovesToItsNewOwnerAlongThePaneBottom)
{
    // The layout gives a bar one pixel less than the system metric, so both expected thicknesses
    // subtract 1.
    const int b = GetSystemMetrics(SM_CXVSCROLL) - 1;
    const int t = GetSystemMetrics(SM_CYHSCROLL) - 1;
    splitter.SetPaneScrollBars(1, 1, TRUE, FALSE);
    splitter.RecalcLayout();
    EXPECT_EQ(RectOf(Pane(1, 1)).Height(), 200 - t);

    // A column has one horizontal bar, so granting it to row 2 takes it from row 1. The child
    // count below proves that the same bar moved and that no second one was created.
    splitter.SetPaneScrollBars(2, 1, TRUE, FALSE);
    splitter.RecalcLayout();
    EXPECT_FALSE(splitter.OwnsHorzScrollBar(1, 1));
    EXPECT_TRUE(splitter.OwnsHorzScrollBar(2, 1));
    ASSERT_EQ(CountChildren(0xEA01), 1);
    CWnd* bar = splitter.GetDlgItem(0xEA01);
    EXPECT_TRUE(bar->IsWindowVisible());
    const CRect pane21 = RectOf(Pane(2, 1));
    EXPECT_EQ(RectOf(bar), CRect(pane21.left, pane21.bottom, pane21.right, pane21.bottom + t));
    EXPECT_EQ(pane21.Height() + t, RowHeight(2));
    EXPECT_EQ(RectOf(Pane(1, 1)).Height(), 200) << "the former owner gets its whole pane back";
    // The row's vertical bar exists but has no owner.
    ASSERT_NE(splitter.GetDlgItem(0xEA12), nullptr);
    EXPECT_FALSE(splitter.GetDlgItem(0xEA12)->IsWindowVisible());
    // The panes of the column find the bar as theirs, and its scrolling
    // reaches every pane of the column.
    auto* hbar = Pane(0, 1)->GetScrollBarCtrl(SB_HORZ);
    ASSERT_EQ(hbar, bar);
    // Called directly with the bar as the sender, so the splitter has to find the column from the
    // bar alone. Column 0 must stay untouched.
    splitter.OnHScroll(SB_LINERIGHT, 0, hbar);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(Pane(r, 1)->hscrolls, std::vector<UINT>{SB_LINERIGHT}) << "row " << r;
        EXPECT_TRUE(Pane(r, 0)->hscrolls.empty()) << "row " << r;
    }

    // Owning both bars adds the size box in the corner; giving one up
    // removes it.
    splitter.SetPaneScrollBars(1, 1, TRUE, TRUE);
    splitter.RecalcLayout();
    // Size boxes are numbered by pane, two to a row, so pane (1,1) has 0xEA20 + 3.
    const int boxId = 0xEA20 + 2 * 1 + 1;
    CWnd* box = splitter.GetDlgItem(boxId);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsWindowVisible());
    EXPECT_FALSE(box->IsWindowEnabled());
    const CRect pane11 = RectOf(Pane(1, 1));
    EXPECT_EQ(RectOf(box), CRect(pane11.right, pane11.bottom, pane11.right + b, pane11.bottom + t));
    EXPECT_EQ(RectOf(splitter.GetDlgItem(0xEA11)), CRect(pane11.right, pane11.top, pane11.right + b, pane11.bottom));
    EXPECT_EQ(RectOf(bar), CRect(pane11.left, pane11.bottom, pane11.right, pane11.bottom + t));
    // No RecalcLayout follows, so giving up the bar must remove the box and hide the bar at once.
    splitter.SetPaneScrollBars(1, 1, FALSE, TRUE);
    EXPECT_EQ(splitter.GetDlgItem(boxId), nullptr);
    EXPECT_FALSE(bar->IsWindowVisible()) << "no pane of column 1 owns its bar any more";
}

TEST_F(PlanSplitterWndTest, PaneNoLargerThanABarHidesItsBarsAndKeepsItsArea)
{
    const int t = GetSystemMetrics(SM_CYHSCROLL) - 1;
    // The boundary case: a row exactly as high as the bar would leave the pane nothing, so the bar
    // is hidden and the pane keeps all t pixels.
    splitter.SetRowInfo(0, t, 0);
    splitter.SetPaneScrollBars(0, 1, TRUE, FALSE);
    splitter.RecalcLayout();
    EXPECT_FALSE(splitter.GetDlgItem(0xEA01)->IsWindowVisible());
    EXPECT_EQ(RectOf(Pane(0, 1)).Height(), t);
}

TEST_F(PlanSplitterWndTest, HiddenColumnTakesItsBarAlong)
{
    splitter.SetPaneScrollBars(1, 1, TRUE, FALSE);
    splitter.RecalcLayout();
    ASSERT_TRUE(splitter.GetDlgItem(0xEA01)->IsWindowVisible());
    // The bar must vanish within HideColumn itself, as no layout is requested afterwards.
    splitter.HideColumn(1);
    EXPECT_FALSE(splitter.GetDlgItem(0xEA01)->IsWindowVisible());
    EXPECT_EQ(RectOf(Pane(1, 0)).Height(), 200) << "the remaining pane owns no bar";
}

// Two dividers take 8 pixels. With the bottom one movable, the last row gets 500 - 40 - 200 - 8 =
// 252. With it locked, the last row keeps 60 and the middle one absorbs the change: 392 at height
// 500, 592 at 700, and 92 at 200, well under its ideal of 200.
TEST_F(PlanSplitterWndTest, SpareHeightGoesToTheLastRowOrWithALockedBottomToTheRowAboveIt)
{
    struct Row {
        const char* name;
        BOOL bottomMovable;
        int height;
        int rows[3];
    };
    const Row rows[] = {
        {"movable bottom divider", TRUE, 500, {40, 200, 500 - 40 - 200 - 2 * kGap}},
        {"locked bottom divider", FALSE, 500, {40, 500 - 40 - 60 - 2 * kGap, 60}},
        {"locked, frame grown", FALSE, 700, {40, 700 - 40 - 60 - 2 * kGap, 60}},
        {"locked, frame shrunk below the ideal middle row", FALSE, 200, {40, 200 - 40 - 60 - 2 * kGap, 60}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        splitter.EnableBottomDivider(row.bottomMovable);
        splitter.MoveWindow(0, 0, 600, row.height);
        splitter.RecalcLayout();
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(RowHeight(r), row.rows[r]) << "row " << r;
            EXPECT_EQ(RectOf(Pane(r, 0)).Height(), row.rows[r]) << "row " << r;
        }
        EXPECT_EQ(RectOf(Pane(2, 0)).bottom, row.height) << "the rows fill the splitter";
    }
}

TEST(PlanSplitterWnd, FourRowsWithLockedBottomFillTheHeightExactly)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 300, 600}, nullptr, 0));
    CPlanSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(&host, 4, 1));
    for (int r = 0; r < 4; ++r)
        ASSERT_TRUE(splitter.CreateView(r, 0, RUNTIME_CLASS(ScrolledPane), SIZE{100, 50}, nullptr));
    const int ideal[4] = {40, 300, 80, 50};
    for (int r = 0; r < 4; ++r)
        splitter.SetRowInfo(r, ideal[r], 0);
    splitter.EnableTopDivider(FALSE);
    splitter.EnableBottomDivider(FALSE);
    // The resize alone has to lay out the rows, since they are read back without a RecalcLayout.
    // Row 2 takes up the slack: 600 - 40 - 300 - 50 - 12 = 198 rather than its ideal 80.
    splitter.MoveWindow(0, 0, 300, 600);
    int cur[4], min = 0;
    for (int r = 0; r < 4; ++r)
        splitter.GetRowInfo(r, cur[r], min);
    EXPECT_EQ(cur[0], 40);
    EXPECT_EQ(cur[1], 300);
    EXPECT_EQ(cur[2], 600 - 40 - 300 - 50 - 3 * kGap);
    EXPECT_EQ(cur[3], 50);
    RECT last;
    splitter.GetPane(3, 0)->GetWindowRect(&last);
    splitter.ScreenToClient(&last);
    EXPECT_EQ(last.bottom, 600);
    host.DestroyWindow();
}

// At a crossing, a locked row divider drops out and the column divider is hit instead of nothing.
// Crossing codes advance by 15 per row divider, so the second row divider meets the first column
// divider at splitterIntersection1 + 15.
TEST_F(PlanSplitterWndTest, HitTestIgnoresLockedDividers)
{
    using S = CSplitterWnd;
    struct Row {
        const char* name;
        BOOL topMovable;
        BOOL bottomMovable;
        int top, topCrossing, bottom, bottomCrossing, column;
    };
    const Row rows[] = {
        {"both movable", TRUE, TRUE, S::vSplitterBar1, S::splitterIntersection1, S::vSplitterBar1 + 1,
         S::splitterIntersection1 + 15, S::hSplitterBar1},
        {"top locked", FALSE, TRUE, S::noHit, S::hSplitterBar1, S::vSplitterBar1 + 1, S::splitterIntersection1 + 15,
         S::hSplitterBar1},
        {"bottom locked", TRUE, FALSE, S::vSplitterBar1, S::splitterIntersection1, S::noHit, S::hSplitterBar1,
         S::hSplitterBar1},
        {"both locked", FALSE, FALSE, S::noHit, S::hSplitterBar1, S::noHit, S::hSplitterBar1, S::hSplitterBar1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        splitter.EnableTopDivider(row.topMovable);
        splitter.EnableBottomDivider(row.bottomMovable);
        splitter.RecalcLayout();
        const int topY = RowHeight(0) + 1;
        // Computed from current heights because locking the bottom divider moves it: y is 245 when
        // it is movable and 437 when the middle row has grown to 392. The x of 101 lies inside the
        // column divider, which covers 100 to 103.
        const int bottomY = RowHeight(0) + kGap + RowHeight(1) + 1;
        EXPECT_EQ(splitter.HitTest(CPoint(20, topY)), row.top);
        EXPECT_EQ(splitter.HitTest(CPoint(101, topY)), row.topCrossing);
        EXPECT_EQ(splitter.HitTest(CPoint(20, bottomY)), row.bottom);
        EXPECT_EQ(splitter.HitTest(CPoint(101, bottomY)), row.bottomCrossing);
        EXPECT_EQ(splitter.HitTest(CPoint(101, 100)), row.column);
    }
}

TEST_F(PlanSplitterWndTest, LockedTopDividerShowsNoSizingCursorAndCannotBeDragged)
{
    splitter.EnableTopDivider(FALSE);
    splitter.RecalcLayout();
    // Row 0 is 40 high, so y 41 lies on the locked divider. Dragging to y 90 would enlarge the row
    // if the divider could be caught.
    POINT divider{20, 41};
    splitter.ClientToScreen(&divider);
    SynthMouseMove(divider);
    EXPECT_NE(AfxCursorId(GetCursor()), IDC_SIZENS);
    SynthButtonDown(MouseButton::Left, divider);
    POINT to{20, 90};
    splitter.ClientToScreen(&to);
    SynthMouseMove(to);
    SynthButtonUp(MouseButton::Left, to);
    EXPECT_EQ(RowHeight(0), 40);

    POINT crossing{101, 41};
    splitter.ClientToScreen(&crossing);
    SynthMouseMove(crossing);
    EXPECT_EQ(AfxCursorId(GetCursor()), IDC_SIZEWE) << "the column divider next to it still moves";
}

} // namespace
