// The wheel over a project view scrolls as the view's line scrolling does:
// through the splitter's shared bar, so every pane of the row (or, across,
// of the column) follows; a view with bars of its own scrolls itself; a
// view with nothing to scroll along an axis is left alone.

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/SyntheticInput.h"
#include "viewkit/NetPlanView.h"
#include "viewkit/PlanSplitterWnd.h"

namespace {

// Sends synthetic wheel input over panes and compares the scroll messages they record. In the
// fixture a 2 x 2 splitter has shared bars for row 1 and column 1, so a turn over one pane must
// reach its neighbour along the same bar. A separate test uses a view with its own bars and no
// splitter. The recorded bar pointer tells the two routes apart: it is the shared bar in the first
// case and null in the second.
struct Scroll {
    UINT message;
    UINT code;
    const CScrollBar* bar;
    bool operator==(const Scroll&) const = default;
};

// The test framework finds this overload by the argument's type and uses it to print records when
// a comparison fails.
void PrintTo(const Scroll& s, std::ostream* os) { *os << "{" << s.message << ", " << s.code << ", " << s.bar << "}"; }

class WheelPane : public CNetPlanView {
    DECLARE_DYNCREATE(WheelPane)
public:
    std::vector<Scroll> scrolls;
    void OnHScroll(UINT nSBCode, UINT, CScrollBar* p) override { scrolls.push_back({WM_HSCROLL, nSBCode, p}); }
    void OnVScroll(UINT nSBCode, UINT, CScrollBar* p) override { scrolls.push_back({WM_VSCROLL, nSBCode, p}); }
};
IMPLEMENT_DYNCREATE(WheelPane, CNetPlanView)

std::vector<Scroll> Times(int n, Scroll s) { return std::vector<Scroll>(static_cast<std::size_t>(n), s); }

// Gives the screen position of a point 20 pixels inside the window, since the wheel input is aimed
// in screen coordinates.
POINT Over(CWnd* w)
{
    POINT p{20, 20};
    w->ClientToScreen(&p);
    return p;
}

class NetPlanViewWheelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, RECT{50, 50, 650, 450}, nullptr, 0));
        ASSERT_TRUE(splitter.CreateStatic(&host, 2, 2));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                ASSERT_TRUE(splitter.CreateView(r, c, RUNTIME_CLASS(WheelPane), SIZE{150, 100}, nullptr));
        // The shared bars are created here, so this must come before HorzBar and VertBar are used
        // in the loop below.
        splitter.SetPaneScrollBars(1, 1, TRUE, TRUE);
        splitter.MoveWindow(0, 0, 600, 400);
        for (CScrollBar* bar : {HorzBar(), VertBar()}) {
            // A range of 5000 with a page of 200 gives both axes something to scroll; without it
            // the wheel would have no effect.
            SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 5000, 200, 0, 0};
            bar->SetScrollInfo(&si);
        }
    }
    void TearDown() override { host.DestroyWindow(); }

    WheelPane* Pane(int r, int c) { return static_cast<WheelPane*>(splitter.GetPane(r, c)); }
    // The offset from the first identifier is the column for a horizontal bar and the row for a
    // vertical one, so both helpers find the bars with index 1.
    CScrollBar* HorzBar() { return dynamic_cast<CScrollBar*>(splitter.GetDlgItem(AFX_IDW_HSCROLL_FIRST + 1)); }
    CScrollBar* VertBar() { return dynamic_cast<CScrollBar*>(splitter.GetDlgItem(AFX_IDW_VSCROLL_FIRST + 1)); }
    void Clear()
    {
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                Pane(r, c)->scrolls.clear();
    }

    CWnd host;
    CPlanSplitterWnd splitter;
};

TEST_F(NetPlanViewWheelTest, ANotchScrollsEveryPaneOfTheRowByTheDesktopsLines)
{
    // The number of lines per notch is a desktop setting, so it is read rather than assumed.
    const int lines = GetWheelScrollLines();
    // A negative delta turns the wheel towards the user, which scrolls down.
    SynthWheel(Over(Pane(1, 0)), -WHEEL_DELTA);
    const auto down = Times(lines, {WM_VSCROLL, SB_LINEDOWN, VertBar()});
    EXPECT_EQ(Pane(1, 0)->scrolls, down);
    EXPECT_EQ(Pane(1, 1)->scrolls, down);
    EXPECT_TRUE(Pane(0, 0)->scrolls.empty());
    EXPECT_TRUE(Pane(0, 1)->scrolls.empty());

    Clear();
    SynthWheel(Over(Pane(1, 1)), WHEEL_DELTA);
    // The pointer is over pane (1,1), but the check is on (1,0), which follows through the shared
    // bar.
    EXPECT_EQ(Pane(1, 0)->scrolls, Times(lines, {WM_VSCROLL, SB_LINEUP, VertBar()}));

    // Shift scrolls the column across.
    Clear();
    // The key has to be down while the wheel turns, and is released at once so that it does not
    // affect later input.
    SynthKeyDown(VK_SHIFT);
    SynthWheel(Over(Pane(1, 1)), -WHEEL_DELTA);
    SynthKeyUp(VK_SHIFT);
    // SB_LINEDOWN has the same value as SB_LINERIGHT, so with WM_HSCROLL it means one step to the
    // right.
    const auto right = Times(lines, {WM_HSCROLL, SB_LINEDOWN, HorzBar()});
    EXPECT_EQ(Pane(0, 1)->scrolls, right);
    EXPECT_EQ(Pane(1, 1)->scrolls, right);
    EXPECT_TRUE(Pane(1, 0)->scrolls.empty());
}

TEST_F(NetPlanViewWheelTest, PanesWithoutBarsAndCtrlWithTheWheelScrollNothing)
{
    // Row 0 has no vertical bar and column 0 no horizontal one.
    SynthWheel(Over(Pane(0, 0)), -WHEEL_DELTA);
    SynthKeyDown(VK_CONTROL);
    SynthWheel(Over(Pane(1, 1)), -WHEEL_DELTA);
    SynthKeyUp(VK_CONTROL);
    // One check covers both turns: a message from either of them, in any of the four panes, would
    // show here.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_TRUE(Pane(r, c)->scrolls.empty()) << r << "," << c;
}

TEST(NetPlanViewOwnBarsTest, AViewWithBarsOfItsOwnScrollsItself)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, RECT{50, 50, 450, 350}, nullptr, 0));
    // A view deletes itself once its window is destroyed, so it is created with new and released
    // by destroying the host at the end.
    auto* view = new WheelPane;
    ASSERT_TRUE(view->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, &host, AFX_IDW_PANE_FIRST));
    // Setting a range that is not empty makes the window show its own vertical bar, which the
    // style check confirms.
    view->SetScrollRange(SB_VERT, 0, 3000);
    ASSERT_TRUE(view->GetStyle() & WS_VSCROLL);
    SynthWheel(Over(view), -WHEEL_DELTA);
    EXPECT_EQ(view->scrolls, Times(GetWheelScrollLines(), {WM_VSCROLL, SB_LINEDOWN, nullptr}));
    // Nothing to scroll down: the wheel goes across.
    view->scrolls.clear();
    // An empty range takes the vertical bar away, and the next call gives the view a horizontal
    // one instead. Turning the wheel up then arrives as a line to the left, without Shift.
    view->SetScrollRange(SB_VERT, 0, 0);
    view->SetScrollRange(SB_HORZ, 0, 3000);
    SynthWheel(Over(view), WHEEL_DELTA);
    EXPECT_EQ(view->scrolls, Times(GetWheelScrollLines(), {WM_HSCROLL, SB_LINEUP, nullptr}));
    host.DestroyWindow();
}

} // namespace
