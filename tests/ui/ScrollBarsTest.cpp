// A window's own scroll bars on the screen: shown by style, by ShowScrollBar
// and by a range that leaves something to scroll, outside the client area;
// the user's actions on them arrive as WM_HSCROLL / WM_VSCROLL with 32-bit
// positions. The scroll view shows the bars its drawing needs and scrolls
// by its bars, its page and the wheel.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <vector>

#include "platform/core/SystemMetrics.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/SyntheticInput.h"
#include "platform/ui/View.h"
#include "platform/ui/WindowSurface.h"
#include "platform/ui/WndPrivate.h"

namespace {

// Checks a window's own scroll bars from both sides: the state and messages the window sees, and
// the Qt widgets that stand for the bars. A recording window keeps scroll calls, sizes and presses
// in order of arrival, so a test can compare whole sequences. A scroll view in a frame then covers
// which bars a drawing needs and how page, wheel and bar actions move it. Expected client sizes
// are computed from the system's bar thickness rather than written as fixed numbers.
const int kBarWidth = GetSystemMetrics(SM_CXVSCROLL);
const int kBarHeight = GetSystemMetrics(SM_CYHSCROLL);

// One recorded scroll call. withBar tells whether a scroll bar object came with it; a window's own
// bars pass none, so the expected entries hold false.
struct Scroll {
    UINT message;
    UINT code;
    UINT pos;
    bool withBar;
    bool operator==(const Scroll&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Scroll.
// Without it a mismatch would print raw bytes.
void PrintTo(const Scroll& s, std::ostream* os)
{
    *os << "{" << s.message << ", code " << s.code << ", pos " << s.pos << (s.withBar ? ", bar" : "") << "}";
}

class BarsWnd : public CWnd {
public:
    std::vector<Scroll> scrolls;
    std::vector<CSize> sizes;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* p) override
    {
        scrolls.push_back({WM_HSCROLL, nSBCode, nPos, p != nullptr});
    }
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* p) override
    {
        scrolls.push_back({WM_VSCROLL, nSBCode, nPos, p != nullptr});
    }
    // Records each client size the window is told of, so a test can look at the first one as well
    // as the last.
    void OnSize(UINT, int cx, int cy) override { sizes.emplace_back(cx, cy); }
    void OnLButtonDown(UINT, CPoint point) override { presses.push_back(point); }
    std::vector<CPoint> presses;
};

// May return null when the window has no such bar, so callers check it or first make sure that the
// bar exists.
QScrollBar* BarOf(CWnd& w, int nBar) { return w.m_hWnd->bars[nBar]; }
// isHidden reports the bar's own state, so a bar can count as shown while its window is not on the
// screen.
bool Shows(CWnd& w, int nBar) { return BarOf(w, nBar) && !BarOf(w, nBar)->isHidden(); }
CSize ClientOf(const CWnd& w)
{
    RECT r;
    w.GetClientRect(&r);
    return CSize(r.right, r.bottom);
}

TEST(ScrollBarsTest, AWindowCreatedWithBarsShowsThemOutsideItsClientArea)
{
    BarsWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "bars", WS_OVERLAPPED | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
                           RECT{10, 10, 310, 210}, nullptr, 0));
    EXPECT_TRUE(Shows(w, SB_HORZ));
    EXPECT_TRUE(Shows(w, SB_VERT));
    // The window rectangle runs from 10 to 310 and from 10 to 210, which is 300 x 200; each bar
    // takes its thickness off one side.
    EXPECT_EQ(ClientOf(w), CSize(300 - kBarWidth, 200 - kBarHeight));
    ASSERT_FALSE(w.sizes.empty());
    EXPECT_EQ(w.sizes.front(), CSize(300 - kBarWidth, 200 - kBarHeight)) << "the first WM_SIZE already";
    RECT window;
    w.GetWindowRect(&window);
    EXPECT_EQ(CRect(window).Size(), CSize(300, 200));
    // The bars lie along the right and bottom edges.
    EXPECT_EQ(BarOf(w, SB_VERT)->geometry(), QRect(300 - kBarWidth, 0, kBarWidth, 200 - kBarHeight));
    // Each bar stops where the other begins, so the corner between them belongs to neither.
    EXPECT_EQ(BarOf(w, SB_HORZ)->geometry(), QRect(0, 200 - kBarHeight, 300 - kBarWidth, kBarHeight));
    // A press on a bar is the bar's, not the client area's.
    POINT onBar{300 - kBarWidth / 2, 50};
    POINT inside{50, 50};
    w.ClientToScreen(&onBar);
    w.ClientToScreen(&inside);
    SynthClick(MouseButton::Left, onBar);
    SynthClick(MouseButton::Left, inside);
    // Only the second click is recorded, in client coordinates; the first landed in the middle of
    // the vertical bar.
    EXPECT_EQ(w.presses, (std::vector<CPoint>{CPoint(50, 50)}));
}

TEST(ScrollBarsTest, RangesShowAndHideTheBarsAndResizeTheClientArea)
{
    BarsWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "bars", WS_OVERLAPPED | WS_VISIBLE, RECT{10, 10, 310, 210}, nullptr, 0));
    EXPECT_FALSE(Shows(w, SB_VERT));
    EXPECT_EQ(ClientOf(w), CSize(300, 200));

    struct Step {
        const char* name;
        UINT mask;
        int max;
        UINT page;
        bool shown;
        bool enabled;
    };
    // The steps run in order on one window, so each starts from the state the last one left; the
    // empty range, for instance, keeps the page of 0 set before it. There is something to scroll
    // when the maximum less (page - 1) is above the minimum: 999 - 199 = 800 shows the bar, 199 -
    // 199 = 0 hides it. SIF_DISABLENOSCROLL keeps such a bar visible but disabled.
    const Step steps[] = {
        {"more than a page", SIF_RANGE | SIF_PAGE, 999, 200, true, true},
        {"exactly a page", SIF_RANGE | SIF_PAGE, 199, 200, false, false},
        {"a range without a page", SIF_RANGE | SIF_PAGE, 50, 0, true, true},
        {"an empty range", SIF_RANGE, 0, 0, false, false},
        {"kept, disabled, when asked", SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 100, 200, true, false},
        {"scrolling again", SIF_RANGE | SIF_PAGE, 400000, 200, true, true},
    };
    for (const Step& s : steps) {
        // Drops the sizes of earlier steps, so the check of the last size further down cannot be
        // met by an old entry.
        w.sizes.clear();
        SCROLLINFO si{sizeof(SCROLLINFO), s.mask, 0, s.max, s.page, 0, 0};
        w.SetScrollInfo(SB_VERT, &si);
        EXPECT_EQ(Shows(w, SB_VERT), s.shown) << s.name;
        EXPECT_EQ((w.GetStyle() & WS_VSCROLL) != 0, s.shown) << s.name;
        if (s.shown) {
            EXPECT_EQ(BarOf(w, SB_VERT)->isEnabled(), s.enabled) << s.name;
        }
        EXPECT_EQ(ClientOf(w), CSize(s.shown ? 300 - kBarWidth : 300, 200)) << s.name;
    }
    // The bar shows the window's state, 32 bits wide.
    w.SetScrollPos(SB_VERT, 300000);
    EXPECT_EQ(BarOf(w, SB_VERT)->value(), 300000);
    // A Qt bar's maximum is the last position it can take, not the end of the range: 400000 - (200
    // - 1) = 399801.
    EXPECT_EQ(BarOf(w, SB_VERT)->maximum(), 400000 - 199);

    // An explicit hide wins even though the range still leaves something to scroll.
    w.ShowScrollBar(SB_BOTH, FALSE);
    EXPECT_FALSE(Shows(w, SB_VERT));
    EXPECT_EQ(w.sizes.back(), CSize(300, 200));
    // This bar never got a range; asking for it is enough to show it and take its height from the
    // client area.
    w.ShowScrollBar(SB_HORZ, TRUE);
    EXPECT_EQ(ClientOf(w), CSize(300, 200 - kBarHeight));
}

TEST(ScrollBarsTest, ABarShownWhileTheWindowIsCreatedSizesItsClientAreaFromTheStart)
{
    struct RangeOnCreate : BarsWnd {
        int OnCreate(LPCREATESTRUCT cs) override
        {
            // Shows the vertical bar while creation is still under way. A range of 0 to 1000
            // without a page leaves something to scroll.
            SetScrollRange(SB_VERT, 0, 1000);
            return BarsWnd::OnCreate(cs);
        }
    } w;
    // Hidden, so that showing it does not correct the size afterwards.
    ASSERT_TRUE(w.CreateEx(0, nullptr, "bars", WS_OVERLAPPED, RECT{10, 10, 310, 210}, nullptr, 0));
    EXPECT_FALSE(BarOf(w, SB_VERT)->isHidden());
    EXPECT_EQ(w.sizes.back(), CSize(300 - kBarWidth, 200));
    // The back image must match the client area too, not just the size reported to the window.
    EXPECT_EQ(w.GetSurface()->GetSize(), CSize(300 - kBarWidth, 200));
}

TEST(ScrollBarsTest, TheUsersActionsOnABarArriveWithThirtyTwoBitPositions)
{
    BarsWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "bars", WS_OVERLAPPED | WS_VISIBLE, RECT{10, 10, 310, 210}, nullptr, 0));
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 300000, 100, 0, 0};
    w.SetScrollInfo(SB_HORZ, &si);
    QScrollBar* bar = BarOf(w, SB_HORZ);
    ASSERT_NE(bar, nullptr);

    // Each action gives its own scroll code followed by SB_ENDSCROLL. The window only records them
    // and never sets a new position.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    // Dragging the thumb tracks, and the release sets the position.
    bar->setSliderDown(true);
    bar->setSliderPosition(150000);
    bar->setSliderDown(false);
    // The horizontal codes have the same values as the vertical names used here, so SB_PAGEDOWN
    // also means a page to the right. Only the two thumb codes carry a position, and 150000 would
    // not fit in the 16 bits of a packed message parameter.
    const std::vector<Scroll> expected = {
        {WM_HSCROLL, SB_PAGEDOWN, 0, false},      {WM_HSCROLL, SB_ENDSCROLL, 0, false},
        {WM_HSCROLL, SB_LINEUP, 0, false},        {WM_HSCROLL, SB_ENDSCROLL, 0, false},
        {WM_HSCROLL, SB_BOTTOM, 0, false},        {WM_HSCROLL, SB_ENDSCROLL, 0, false},
        {WM_HSCROLL, SB_THUMBTRACK, 150000, false}, {WM_HSCROLL, SB_THUMBPOSITION, 150000, false},
        {WM_HSCROLL, SB_ENDSCROLL, 0, false},
    };
    EXPECT_EQ(w.scrolls, expected);
    // Names only the size and the mask; the other fields start at zero, so the 150000 must come
    // from the call.
    SCROLLINFO track{sizeof(SCROLLINFO), SIF_TRACKPOS};
    w.GetScrollInfo(SB_HORZ, &track, SIF_TRACKPOS);
    EXPECT_EQ(track.nTrackPos, 150000);
    // The window did not move: the bar shows its position again.
    EXPECT_EQ(bar->value(), 0);
}

// A drawing of 4000 x 3000 pixels.
class LargeView : public CScrollView {
    DECLARE_DYNCREATE(LargeView)
public:
    void OnDraw(CDC*) override {}
    // The base version deletes the view when its window goes. The fixture deletes it itself, so
    // without this override it would be freed twice.
    void PostNcDestroy() override {}
};
IMPLEMENT_DYNCREATE(LargeView, CScrollView)

class ScrollViewBarsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame is a member of the fixture and must not delete itself when its window is
        // destroyed.
        frame.m_bAutoDelete = FALSE;
        ASSERT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 900, 700}));
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(LargeView);
        view = static_cast<LargeView*>(frame.CreateView(&context, AFX_IDW_PANE_FIRST));
        ASSERT_NE(view, nullptr);
        // Fixes the view at 800 x 600, the size all expected numbers in these tests build on.
        view->MoveWindow(0, 0, 800, 600);
    }
    void TearDown() override
    {
        // The window goes first and takes the view's window with it; only then is the view object
        // freed.
        frame.DestroyWindow();
        delete view;
    }
    // A point inside the client area and clear of both bars, turned into the screen coordinates
    // that the synthetic wheel takes.
    POINT Centre() const
    {
        POINT p{300, 300};
        view->ClientToScreen(&p);
        return p;
    }

    CFrameWnd frame;
    LargeView* view = nullptr;
};

TEST_F(ScrollViewBarsTest, ALargeDrawingShowsBothBarsAndScrollsByPageAndWheel)
{
    view->SetScrollSizes(MM_TEXT, CSize(4000, 3000));
    EXPECT_TRUE(Shows(*view, SB_HORZ));
    EXPECT_TRUE(Shows(*view, SB_VERT));
    EXPECT_EQ(ClientOf(*view), CSize(800 - kBarWidth, 600 - kBarHeight));
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL};
    view->GetScrollInfo(SB_VERT, &si);
    EXPECT_EQ(si.nPage, static_cast<UINT>(600 - kBarHeight)) << "a bar's page is what the client area shows";
    // Positions count from 0, so a drawing 3000 high ends at 2999.
    EXPECT_EQ(si.nMax, 2999);

    // The default page is a tenth of the drawing, the line a tenth of that.
    view->SendMessage(WM_VSCROLL, MakeScrollWParam(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 300));
    SynthWheel(Centre(), -WHEEL_DELTA);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 300 + GetWheelScrollLines() * 30));
    // Starts one notch below 300 and ends one notch above it. With three lines a notch that is 390
    // - 2 * 90 = 210.
    SynthWheel(Centre(), 2 * WHEEL_DELTA);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 300 - GetWheelScrollLines() * 30)) << "two notches up";
    // Half notches add up.
    SynthWheel(Centre(), -WHEEL_DELTA / 2);
    // Half a notch moves nothing yet but is remembered; the second half completes the notch and
    // brings the view back to 300.
    EXPECT_EQ(view->GetScrollPosition().y, 300 - GetWheelScrollLines() * 30);
    SynthWheel(Centre(), -WHEEL_DELTA / 2);
    EXPECT_EQ(view->GetScrollPosition().y, 300);
    // Shift turns the wheel across.
    SynthKeyDown(VK_SHIFT);
    SynthWheel(Centre(), -WHEEL_DELTA);
    SynthKeyUp(VK_SHIFT);
    // Across, a line is a hundredth of the width: 4000 / 100 = 40.
    EXPECT_EQ(view->GetScrollPosition(), CPoint(GetWheelScrollLines() * 40, 300));
    // The wheel over a bar scrolls the view, across over the horizontal one.
    for (int nBar : {SB_VERT, SB_HORZ}) {
        const CPoint before = view->GetScrollPosition();
        QScrollBar* bar = BarOf(*view, nBar);
        const QPointF inside(bar->width() / 2.0, bar->height() / 2.0);
        // The event goes straight to the bar with a plain vertical turn and no modifier, so moving
        // across can only come from which bar it hit.
        QWheelEvent turn(inside, bar->mapToGlobal(inside), QPoint(), QPoint(0, -WHEEL_DELTA), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(bar, &turn);
        const CPoint after = view->GetScrollPosition();
        EXPECT_EQ(nBar == SB_VERT ? after.y - before.y : after.x - before.x,
                  GetWheelScrollLines() * (nBar == SB_VERT ? 30 : 40))
            << nBar;
    }
    // The user's bar reaches the view as its own scroll message.
    BarOf(*view, SB_VERT)->triggerAction(QAbstractSlider::SliderToMaximum);
    // The furthest position leaves the last client height of the drawing in view.
    EXPECT_EQ(view->GetScrollPosition().y, 3000 - (600 - kBarHeight));
    EXPECT_EQ(BarOf(*view, SB_VERT)->value(), 3000 - (600 - kBarHeight));
}

TEST_F(ScrollViewBarsTest, OnlyTheBarsTheDrawingNeedsShow)
{
    struct Case {
        const char* name;
        CSize total;
        bool horz;
        bool vert;
    };
    // The view is 800 x 600 without bars. In the last two cases one bar is needed outright and its
    // thickness makes the other necessary: 595 fits in 600, but not once the horizontal bar has
    // taken its height. All cases use the same view, so bars from an earlier case must also
    // disappear.
    const Case cases[] = {
        {"fits", CSize(800, 600), false, false},
        {"wider only", CSize(1200, 500), true, false},
        {"taller only", CSize(700, 2000), false, true},
        {"wider, and then too tall for what the bar leaves", CSize(1200, 595), true, true},
        {"taller, and then too wide for what the bar leaves", CSize(795, 2000), true, true},
    };
    for (const Case& c : cases) {
        view->SetScrollSizes(MM_TEXT, c.total);
        EXPECT_EQ(Shows(*view, SB_HORZ), c.horz) << c.name;
        EXPECT_EQ(Shows(*view, SB_VERT), c.vert) << c.name;
        EXPECT_EQ(ClientOf(*view), CSize(800 - (c.vert ? kBarWidth : 0), 600 - (c.horz ? kBarHeight : 0))) << c.name;
    }
    // Without a vertical bar the wheel scrolls across.
    view->SetScrollSizes(MM_TEXT, CSize(1200, 500));
    SynthWheel(Centre(), -WHEEL_DELTA);
    // A line across is 1200 / 100 = 12 here. The view is still at 0 because the cases above only
    // changed sizes.
    EXPECT_EQ(view->GetScrollPosition(), CPoint(GetWheelScrollLines() * 12, 0));
}

} // namespace
