// Windows and their messages: the order of mouse messages and WM_SETCURSOR,
// capture, cursor confinement, key state, synchronous and posted messages,
// the application's filter, timers, painting and scrolling of the back
// image, and scroll-bar state.

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/SyntheticInput.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowSurface.h"
#include "platform/ui/Wnd.h"

namespace {

// Lies in the range from WM_USER up, which is left to private use, so it cannot collide with a
// system message that the window handles by default.
constexpr UINT WM_TEST_QUERY = WM_USER + 101;

// One record shape serves all logged messages, so a test can compare a whole sequence at once.
// Fields that a message does not carry stay zero, and expected lists must fill them the same way.
struct Logged {
    UINT message;
    UINT flags; // mouse flags, or the message of WM_SETCURSOR
    CPoint point;
    UINT hitTest;

    // Memberwise equality is what lets EXPECT_EQ compare two vectors of records, position and
    // flags included.
    bool operator==(const Logged&) const = default;
};

// A window that records its input and answers a private message.
class LogWnd : public CWnd {
    DECLARE_MESSAGE_MAP()
public:
    std::vector<Logged> log;
    bool captureOnPress = false;
    int timerCalls = 0;
    int paints = 0;
    COLORREF paintColour = RGB(255, 0, 0);
    // Holds the window on which the click fell, which is a child when the message was passed up
    // from one.
    CWnd* contextWnd = nullptr;
    CPoint contextPos;
    int contextMenus = 0;

    BOOL Open(int x, int y, int cx, int cy, CWnd* parent = nullptr, UINT id = 0)
    {
        // The arguments are a position and a size, while the rectangle wants edges. For a child
        // they are relative to the parent's client area, otherwise to the screen.
        const RECT r{x, y, x + cx, y + cy};
        if (parent)
            return Create(nullptr, "log", WS_CHILD | WS_VISIBLE, r, parent, id);
        return CreateEx(0, nullptr, "log", WS_OVERLAPPED | WS_VISIBLE, r, nullptr, id);
    }
    std::vector<UINT> Messages() const
    {
        std::vector<UINT> m;
        for (const Logged& l : log)
            m.push_back(l.message);
        return m;
    }

    // Gives each argument its own decimal digits, so that a lost or swapped argument changes the
    // result: 12 and 34 give 12034, the reverse would give 34012.
    LRESULT OnQuery(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam * 1000 + lParam); }

    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override
    {
        // Logged before the base class runs, so the entry stands ahead of anything the default
        // handling sets off.
        log.push_back({WM_SETCURSOR, message, CPoint(), nHitTest});
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    }
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) override
    {
        log.push_back({WM_MOUSEACTIVATE, message, CPoint(), nHitTest});
        return CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    }
    void OnMouseMove(UINT nFlags, CPoint point) override { log.push_back({WM_MOUSEMOVE, nFlags, point, 0}); }
    void OnLButtonDown(UINT nFlags, CPoint point) override
    {
        log.push_back({WM_LBUTTONDOWN, nFlags, point, 0});
        if (captureOnPress)
            SetCapture();
    }
    void OnLButtonUp(UINT nFlags, CPoint point) override
    {
        log.push_back({WM_LBUTTONUP, nFlags, point, 0});
        // Release only a capture this window holds. The release comes after the log entry, which
        // is why WM_CAPTURECHANGED follows WM_LBUTTONUP in the expected order.
        if (GetCapture() == this)
            ReleaseCapture();
    }
    void OnLButtonDblClk(UINT nFlags, CPoint point) override { log.push_back({WM_LBUTTONDBLCLK, nFlags, point, 0}); }
    void OnCaptureChanged(CWnd* pWnd) override { log.push_back({WM_CAPTURECHANGED, 0, CPoint(), 0}); }
    void OnTimer(UINT_PTR nIDEvent) override
    {
        // Counts timer 7 alone, the id that the timer test sets.
        if (nIDEvent == 7)
            ++timerCalls;
    }
    void OnContextMenu(CWnd* pWnd, CPoint pos) override
    {
        // A child records nothing and lets the default pass the message on, with pWnd still naming
        // the window clicked. Only a window without WS_CHILD counts it.
        if (GetStyle() & WS_CHILD) {
            CWnd::OnContextMenu(pWnd, pos); // default: on to the parent
            return;
        }
        ++contextMenus;
        contextWnd = pWnd;
        contextPos = pos;
    }
    void OnPaint() override
    {
        ++paints;
        // The paint context validates the update region and clips to it. The fill below names the
        // whole client area, yet only the invalid part changes colour.
        CPaintDC dc(this);
        RECT r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, paintColour);
    }
};

BEGIN_MESSAGE_MAP(LogWnd, CWnd)
    ON_MESSAGE(WM_TEST_QUERY, OnQuery)
END_MESSAGE_MAP()

CPoint Screen(const CWnd& w, int x, int y)
{
    POINT p{x, y};
    w.ClientToScreen(&p);
    return p;
}

// Cursor confinement, capture and key state belong to the process and not to one window. They are
// reset after each test, also when a failed ASSERT has left the test early, so that none leaks
// into the next.
class WndMessageTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ClipCursor(nullptr);
        ReleaseCapture();
        for (UINT vk : {VK_SHIFT, VK_CONTROL, VK_MENU})
            SynthKeyUp(vk);
    }
};

TEST_F(WndMessageTest, SetCursorComesBeforeEveryMoveAndPressButNotWhileCaptured)
{
    LogWnd w;
    ASSERT_TRUE(w.Open(100, 100, 200, 150));
    w.captureOnPress = true;

    SynthMouseMove(Screen(w, 10, 10));
    SynthButtonDown(MouseButton::Left, Screen(w, 11, 10));
    // The move brings WM_SETCURSOR and then itself. The press first asks about activation, then
    // about the cursor, and only then arrives, with its own button already in the flags.
    const std::vector<Logged> beforeCapture = {
        {WM_SETCURSOR, WM_MOUSEMOVE, CPoint(), HTCLIENT},
        {WM_MOUSEMOVE, 0, CPoint(10, 10), 0},
        {WM_MOUSEACTIVATE, WM_LBUTTONDOWN, CPoint(), HTCLIENT},
        {WM_SETCURSOR, WM_LBUTTONDOWN, CPoint(), HTCLIENT},
        {WM_LBUTTONDOWN, MK_LBUTTON, CPoint(11, 10), 0},
    };
    EXPECT_EQ(w.log, beforeCapture);
    ASSERT_EQ(CWnd::GetCapture(), &w);

    // Dropping the first phase lets the indices below count from the first captured move.
    w.log.clear();
    SynthMouseMove(Screen(w, 20, 12));
    SynthMouseMove(Screen(w, 30, 14));
    SynthButtonUp(MouseButton::Left, Screen(w, 30, 14));
    EXPECT_EQ(w.Messages(), (std::vector<UINT>{WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONUP, WM_CAPTURECHANGED}));
    EXPECT_EQ(w.log[0].flags, MK_LBUTTON);
    // The flags of a release describe the state after it, so the left button is no longer among
    // them.
    EXPECT_EQ(w.log[2].flags, 0u);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    // With the capture gone, a plain move is preceded by WM_SETCURSOR again.
    w.log.clear();
    SynthMouseMove(Screen(w, 31, 14));
    EXPECT_EQ(w.Messages(), (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE}));
}

TEST_F(WndMessageTest, DoubleClickArrivesAsDownUpDoubleClickUp)
{
    LogWnd w;
    ASSERT_TRUE(w.Open(100, 100, 200, 150));
    w.SetFocus(); // a focused window is not activated by a click
    SynthDoubleClick(MouseButton::Left, Screen(w, 40, 50));
    const CPoint p(40, 50);
    // The second press arrives as WM_LBUTTONDBLCLK in place of another WM_LBUTTONDOWN, and each of
    // the four messages has its own WM_SETCURSOR. No WM_MOUSEACTIVATE appears because the window
    // already has the focus.
    const std::vector<Logged> expected = {
        {WM_SETCURSOR, WM_LBUTTONDOWN, CPoint(), HTCLIENT},   {WM_LBUTTONDOWN, MK_LBUTTON, p, 0},
        {WM_SETCURSOR, WM_LBUTTONUP, CPoint(), HTCLIENT},     {WM_LBUTTONUP, 0, p, 0},
        {WM_SETCURSOR, WM_LBUTTONDBLCLK, CPoint(), HTCLIENT}, {WM_LBUTTONDBLCLK, MK_LBUTTON, p, 0},
        {WM_SETCURSOR, WM_LBUTTONUP, CPoint(), HTCLIENT},     {WM_LBUTTONUP, 0, p, 0},
    };
    EXPECT_EQ(w.log, expected);
}

TEST_F(WndMessageTest, MouseFlagsAndKeyStateFollowShiftAndControl)
{
    LogWnd w;
    ASSERT_TRUE(w.Open(100, 100, 200, 150));
    struct Case {
        const char* name;
        std::vector<UINT> keys;
        UINT flags;
    };
    const Case cases[] = {
        {"none", {}, 0},
        {"control", {VK_CONTROL}, MK_CONTROL},
        {"shift", {VK_SHIFT}, MK_SHIFT},
        {"both", {VK_SHIFT, VK_CONTROL}, MK_SHIFT | MK_CONTROL},
    };
    for (const Case& c : cases) {
        for (UINT vk : c.keys)
            SynthKeyDown(vk);
        w.log.clear();
        SynthMouseMove(Screen(w, 5, 5));
        // Exactly WM_SETCURSOR and the move are expected. The size must hold before index 1 is
        // read.
        ASSERT_EQ(w.log.size(), 2u) << c.name;
        EXPECT_EQ(w.log[1].flags, c.flags) << c.name;
        // GetKeyState sets the high bit of its short result while a key is down, hence the test
        // for a negative value.
        EXPECT_EQ(GetKeyState(VK_CONTROL) < 0, (c.flags & MK_CONTROL) != 0) << c.name;
        EXPECT_EQ(GetKeyState(VK_SHIFT) < 0, (c.flags & MK_SHIFT) != 0) << c.name;
        // Released in the loop, or the keys of one case would still be held in the next.
        for (UINT vk : c.keys)
            SynthKeyUp(vk);
    }
}

TEST_F(WndMessageTest, ClipCursorClampsEveryDeliveredPosition)
{
    LogWnd w;
    ASSERT_TRUE(w.Open(100, 100, 200, 150));
    // Given in client coordinates and then moved to the screen, because ClipCursor works in screen
    // coordinates. Right and bottom are excluded, so the reachable points are 0 to 49 across and 0
    // to 39 down.
    RECT clip{0, 0, 50, 40};
    w.ClientToScreen(&clip);
    ClipCursor(&clip);
    RECT got{};
    ASSERT_TRUE(GetClipCursor(&got));
    EXPECT_EQ(CRect(got), CRect(clip));

    struct Case {
        const char* name;
        CPoint client; // where the synthetic move aims
        CPoint delivered;
    };
    // Each axis is clamped by itself: 150 becomes 50 - 1 = 49 and 120 becomes 40 - 1 = 39, while
    // in the last case x changes and y stays 20.
    const Case cases[] = {
        {"inside", {10, 10}, {10, 10}},
        {"past the right and bottom edges", {150, 120}, {49, 39}},
        {"left of and above the window", {-30, -5}, {0, 0}},
        {"on the excluded right edge", {50, 20}, {49, 20}},
    };
    for (const Case& c : cases) {
        w.log.clear();
        SynthMouseMove(Screen(w, c.client.x, c.client.y));
        ASSERT_FALSE(w.log.empty()) << c.name;
        // The last entry is the move; the WM_SETCURSOR before it carries no point.
        EXPECT_EQ(w.log.back().point, c.delivered) << c.name;
        POINT cursor;
        GetCursorPos(&cursor);
        // The cursor itself must be held back, not just the position in the message.
        EXPECT_EQ(CPoint(cursor), Screen(w, c.delivered.x, c.delivered.y)) << c.name;
    }
    // A null rectangle lifts the confinement. GetClipCursor then reports FALSE, and the aim that
    // was clamped before is delivered as given.
    ClipCursor(nullptr);
    EXPECT_FALSE(GetClipCursor(&got));
    w.log.clear();
    SynthMouseMove(Screen(w, 150, 120));
    EXPECT_EQ(w.log.back().point, CPoint(150, 120));
}

TEST_F(WndMessageTest, CaptureDeliversMovesOutsideTheWindow)
{
    LogWnd a, b;
    ASSERT_TRUE(a.Open(100, 100, 100, 100));
    ASSERT_TRUE(b.Open(300, 100, 100, 100));
    // Taken directly and without a button press, so that capture alone accounts for the routing.
    a.SetCapture();
    SynthMouseMove(Screen(b, 10, 10)); // over the other window
    SynthMouseMove(Screen(a, -40, 250)); // over no window at all
    EXPECT_TRUE(b.log.empty());
    ASSERT_EQ(a.Messages(), (std::vector<UINT>{WM_MOUSEMOVE, WM_MOUSEMOVE}));
    // Positions stay relative to the capturing window even outside it. The windows stand 200
    // apart, so 10 in b is 210 in a; negative values pass unchanged.
    EXPECT_EQ(a.log[0].point, CPoint(210, 10));
    EXPECT_EQ(a.log[1].point, CPoint(-40, 250));

    // Capture taken by another window tells the one that had it.
    a.log.clear();
    b.SetCapture();
    EXPECT_EQ(a.Messages(), (std::vector<UINT>{WM_CAPTURECHANGED}));
    EXPECT_EQ(CWnd::GetCapture(), &b);
    ReleaseCapture();
}

TEST_F(WndMessageTest, SendMessageReturnsTheHandlersResultAndPostMessageWaitsForTheLoop)
{
    LogWnd w;
    ASSERT_TRUE(w.Open(100, 100, 50, 50));
    EXPECT_EQ(w.SendMessage(WM_TEST_QUERY, 12, 34), 12034);
    // A message nobody maps gets the default answer.
    EXPECT_EQ(w.SendMessage(WM_USER + 555, 1, 2), 0);

    int calls = 0;
    // A local class cannot use the automatic variables of its function, so the counter is reached
    // through a pointer that must be set before the message arrives.
    struct Counting : LogWnd {
        int* calls;
        BOOL OnWndMsg(UINT m, WPARAM wp, LPARAM lp, LRESULT* r) override
        {
            if (m == WM_USER + 7)
                ++*calls;
            // Everything goes on to the base, so the message map and the log keep working as in
            // LogWnd.
            return LogWnd::OnWndMsg(m, wp, lp, r);
        }
    } c;
    c.calls = &calls;
    ASSERT_TRUE(c.Open(100, 100, 50, 50));
    ASSERT_TRUE(c.PostMessage(WM_USER + 7));
    // Posting only queues the message; the handler runs when the loop is pumped.
    EXPECT_EQ(calls, 0);
    AfxPumpMessages(20);
    EXPECT_EQ(calls, 1);

    // A message posted to a window that is gone by then is dropped.
    c.PostMessage(WM_USER + 7);
    c.DestroyWindow();
    AfxPumpMessages(20);
    EXPECT_EQ(calls, 1);
}

// Notes each message before deciding about it, so swallowed ones appear in seen too. Returning
// TRUE for F5 ends its journey before the window gets it.
class FilteringApp : public CWinApp {
public:
    std::vector<UINT> seen;
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        seen.push_back(pMsg->message);
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5)
            return TRUE;
        return CWinApp::PreTranslateMessage(pMsg);
    }
};

TEST_F(WndMessageTest, ApplicationFilterSeesInputAndPostedMessagesFirst)
{
    // Constructing the object is enough to make it the current application; it must live as long
    // as messages are sent through the filter.
    FilteringApp app;
    struct Keys : LogWnd {
        std::vector<UINT> keys;
        void OnKeyDown(UINT nChar, UINT, UINT) override { keys.push_back(nChar); }
    } w;
    ASSERT_TRUE(w.Open(100, 100, 50, 50));
    // Keyboard input goes to the window with the focus, so without this no key would reach
    // OnKeyDown.
    w.SetFocus();
    SynthKeyDown(VK_F5);
    SynthKeyUp(VK_F5);
    SynthKeyDown(VK_DOWN);
    SynthKeyUp(VK_DOWN);
    EXPECT_EQ(w.keys, (std::vector<UINT>{VK_DOWN}));
    // The key messages above went through the filter as well; they are dropped so that the posted
    // message stands alone.
    app.seen.clear();
    w.PostMessage(WM_TEST_QUERY, 1, 1);
    AfxPumpMessages(20);
    EXPECT_EQ(app.seen, (std::vector<UINT>{WM_TEST_QUERY}));
}

TEST_F(WndMessageTest, TimersReachOnTimerUntilKilled)
{
    LogWnd w;
    ASSERT_TRUE(w.Open(100, 100, 50, 50));
    EXPECT_EQ(w.SetTimer(7, 5), 7u);
    // A loaded machine may run the first ticks late: pump until two have
    // come, within a generous bound, rather than for one fixed span.
    for (int waited = 0; w.timerCalls < 2 && waited < 5000; waited += 20)
        AfxPumpMessages(20);
    // The count is taken from what really came, since a slow machine and a fast one may deliver
    // different numbers of ticks.
    const int fired = w.timerCalls;
    EXPECT_GE(fired, 2);
    EXPECT_TRUE(w.KillTimer(7));
    // The first call removed the timer, so a second finds none and says so.
    EXPECT_FALSE(w.KillTimer(7));
    // Much longer than the interval of 5, so a timer that survived would have raised the count.
    AfxPumpMessages(40);
    EXPECT_EQ(w.timerCalls, fired);
}

TEST_F(WndMessageTest, RightClickRaisesTheContextMenuMessageUpToTheTopWindow)
{
    LogWnd top, child;
    ASSERT_TRUE(top.Open(100, 100, 200, 200));
    ASSERT_TRUE(child.Open(20, 30, 100, 100, &top, 0x101));
    const CPoint at = Screen(child, 5, 6);
    SynthClick(MouseButton::Right, at);
    EXPECT_EQ(top.contextMenus, 1);
    EXPECT_EQ(top.contextWnd, &child);
    EXPECT_EQ(top.contextPos, at);
    EXPECT_EQ(child.contextMenus, 0);
}

TEST_F(WndMessageTest, UpdateWindowPaintsOnlyTheInvalidPartAndOnlyOnce)
{
    LogWnd w;
    ASSERT_TRUE(w.Open(100, 100, 60, 40));
    // Creation leaves the window invalid. Painting it now and resetting the count makes the later
    // figures depend on the test's own rectangle alone.
    w.UpdateWindow(); // the first paint after creation
    w.paints = 0;
    CWindowSurface* s = w.GetSurface();
    {
        // A client context draws outside the paint cycle: it neither calls OnPaint nor marks
        // anything invalid. The blue it leaves shows later which pixels OnPaint did not touch.
        CClientDC dc(&w);
        RECT all{0, 0, 60, 40};
        dc.FillSolidRect(&all, RGB(0, 0, 255));
    }
    RECT part{10, 10, 20, 15};
    w.InvalidateRect(&part, FALSE);
    RECT update;
    ASSERT_TRUE(w.GetUpdateRect(&update));
    EXPECT_EQ(CRect(update), CRect(part));
    w.UpdateWindow();
    EXPECT_EQ(w.paints, 1);
    // The part covers x 10 to 19 and y 10 to 14. Two of its corners must be red, and the
    // neighbours at x 20 and x 9 must still be blue.
    EXPECT_EQ(s->GetPixel(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(s->GetPixel(19, 14), RGB(255, 0, 0));
    EXPECT_EQ(s->GetPixel(20, 14), RGB(0, 0, 255));
    EXPECT_EQ(s->GetPixel(9, 10), RGB(0, 0, 255));
    EXPECT_FALSE(w.GetUpdateRect(&update));
    // Nothing is invalid any more, so this call must not paint.
    w.UpdateWindow();
    EXPECT_EQ(w.paints, 1);
}

TEST_F(WndMessageTest, ScrollWindowMovesPixelsAndInvalidatesTheUncoveredStrip)
{
    LogWnd w;
    ASSERT_TRUE(w.Open(100, 100, 60, 40));
    w.UpdateWindow();
    {
        CClientDC dc(&w);
        RECT all{0, 0, 60, 40};
        dc.FillSolidRect(&all, RGB(255, 255, 255));
        dc.SetPixel(30, 25, RGB(0, 128, 0));
    }
    // Negative amounts move the contents left and up, so the pixel at (30,25) lands on (25,15).
    w.ScrollWindow(-5, -10);
    CWindowSurface* s = w.GetSurface();
    EXPECT_EQ(s->GetPixel(25, 15), RGB(0, 128, 0));
    RECT update;
    ASSERT_TRUE(w.GetUpdateRect(&update));
    // The right strip and the bottom strip are uncovered.
    EXPECT_EQ(CRect(update), CRect(0, 0, 60, 40));
    // Uncovered are the last 5 columns, from 60 - 5 = 55, and the last 10 rows, from 40 - 10 = 30.
    // Validating just these empties the region, which shows that the full rectangle above was only
    // the bounding box of the two strips.
    CRect right(55, 0, 60, 40), bottom(0, 30, 60, 40);
    w.ValidateRect(&right);
    w.ValidateRect(&bottom);
    EXPECT_FALSE(w.GetUpdateRect(&update));
}

TEST_F(WndMessageTest, ChildIdsParentsAndScreenPositions)
{
    // Locals are destroyed in reverse order, so declaring the parents first means that each child
    // goes before its parent.
    LogWnd top, child, grandChild;
    ASSERT_TRUE(top.Open(100, 100, 200, 200));
    ASSERT_TRUE(child.Open(20, 30, 100, 100, &top, 0x101));
    ASSERT_TRUE(grandChild.Open(5, 5, 10, 10, &child, 0x202));
    EXPECT_EQ(top.GetDlgItem(0x101), &child);
    EXPECT_EQ(top.GetDlgItem(0x202), nullptr); // only direct children
    EXPECT_EQ(child.GetDlgItem(0x202), &grandChild);
    EXPECT_EQ(grandChild.GetParent(), &child);
    EXPECT_EQ(grandChild.GetTopLevelParent(), &top);
    EXPECT_TRUE(top.IsChild(&grandChild));
    EXPECT_EQ(CWnd::FromHandle(child.m_hWnd), &child);
    RECT r;
    grandChild.GetWindowRect(&r);
    RECT topRect;
    top.GetWindowRect(&topRect);
    // Offsets add up through the levels: 20 + 5 across and 30 + 5 down.
    EXPECT_EQ(r.left - topRect.left, 25);
    EXPECT_EQ(r.top - topRect.top, 35);
    EXPECT_EQ(r.right - r.left, 10);

    // A point over the grandchild belongs to it.
    EXPECT_EQ(CWnd::WindowFromPoint(Screen(grandChild, 2, 2)), &grandChild);
    EXPECT_EQ(CWnd::WindowFromPoint(Screen(child, 50, 50)), &child);
    // Hiding the child takes its own child out of the hit test too. The point (30,40) of the top
    // window is (10,10) in the child, which lies over the grandchild, and still the top window is
    // found.
    child.ShowWindow(SW_HIDE);
    EXPECT_EQ(CWnd::WindowFromPoint(Screen(top, 30, 40)), &top);

    LogWnd owned;
    // A popup given another window gets it as owner and not as parent, so it is no child of it.
    ASSERT_TRUE(owned.CreateEx(0, nullptr, "owned", WS_POPUP, RECT{0, 0, 10, 10}, &top, 0));
    EXPECT_EQ(owned.GetOwner(), &top);
    EXPECT_FALSE(top.IsChild(&owned));
}

TEST_F(WndMessageTest, ScrollInfoKeepsThePositionWithinRangeAndPage)
{
    LogWnd w;
    ASSERT_TRUE(w.Open(100, 100, 60, 40));
    struct Case {
        const char* name;
        int min, max;
        UINT page;
        int pos;
        int expected;
    };
    // The highest position is max - page + 1, here 100 - 10 + 1 = 91, and the maximum itself when
    // there is no page. A page that exceeds the range leaves only the minimum.
    const Case cases[] = {
        {"inside", 0, 100, 10, 50, 50},
        {"past the last page", 0, 100, 10, 95, 91},
        {"below the minimum", 10, 100, 0, 3, 10},
        {"no page", 0, 100, 0, 100, 100},
        {"large drawing", 0, 200000, 500, 150000, 150000},
        {"page larger than the range", 0, 9, 50, 5, 0},
    };
    for (const Case& c : cases) {
        // Range, page and position go in together, so the position is checked against this case's
        // limits and not those left by the case before.
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, c.min, c.max, c.page, c.pos, 0};
        w.SetScrollInfo(SB_HORZ, &si);
        EXPECT_EQ(w.GetScrollPos(SB_HORZ), c.expected) << c.name;
    }
}

TEST_F(WndMessageTest, ScrollBarControlSendsItsCodesToTheParentWithThirtyTwoBitPositions)
{
    struct Scrolls : LogWnd {
        // Kept apart by direction, so that a horizontal bar reporting through the vertical handler
        // would be noticed.
        std::vector<std::pair<UINT, UINT>> h, v;
        CScrollBar* bar = nullptr;
        void OnHScroll(UINT code, UINT pos, CScrollBar* p) override
        {
            h.emplace_back(code, pos);
            bar = p;
        }
        void OnVScroll(UINT code, UINT pos, CScrollBar*) override { v.emplace_back(code, pos); }
    } parent;
    ASSERT_TRUE(parent.Open(100, 100, 200, 200));
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(SBS_HORZ | WS_VISIBLE, RECT{0, 180, 200, 196}, &parent, 0xEA00));
    // The range goes past 65535, the most that sixteen bits can hold, and so does the tracked
    // position 123456 below; a shortened position would not compare equal.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 300000, 100, 0, 0};
    bar.SetScrollInfo(&si);
    bar.Notify(SB_LINEDOWN, 0);
    bar.Notify(SB_THUMBTRACK, 123456);
    bar.Notify(SB_ENDSCROLL, 0);
    EXPECT_EQ(parent.h, (std::vector<std::pair<UINT, UINT>>{{SB_LINEDOWN, 0}, {SB_THUMBTRACK, 123456}, {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(parent.bar, &bar);
    EXPECT_TRUE(parent.v.empty());
    // The bar itself does not move until its owner sets the position.
    EXPECT_EQ(bar.GetScrollPos(), 0);
    bar.SetScrollPos(250000);
    EXPECT_EQ(bar.GetScrollPos(), 250000);
    // The limit allows for the page: 300000 - 100 + 1 = 299901. The position 250000 lies below it
    // and is kept as set.
    EXPECT_EQ(bar.GetScrollLimit(), 299901);
}

} // namespace
