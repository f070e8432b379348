// Scrolling of a diagram view by its own scroll bars: codes, keys, the
// navigation map's request, edge scrolling during a drag, the hook that
// lets a view take its drag feedback along, and a partial repaint that
// shows what a whole repaint would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagrams/DiagramScrollView.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SyntheticInput.h"
#include "tests/support/gui/PixelProbe.h"

namespace diagramscrolltest {

// A drawing of 2000 x 3000 pixels in coloured bands that tell every
// 7-pixel row and every 11-pixel column of the drawing apart.
class BandsView : public CDiagramScrollView {
    // The frame creates the view from its runtime class, so the class needs dynamic creation and a
    // default constructor.
    DECLARE_DYNCREATE(BandsView)
public:
    // One call of the gesture hook, together with the origin at that moment, so that tests can
    // tell whether the hook ran before or after the move.
    struct Shift {
        int bar;
        int change;
        CPoint originBefore;
    };

    CSize GetDrawingSize() override { return CSize(2000, 3000); }
    // TRUE sends the view back to the origin. FALSE keeps the position as far as the new range
    // allows.
    void Fill(BOOL bToOrigin) { SetScrollRanges(GetDrawingSize(), bToOrigin); }
    void Fill(CSize size, BOOL bToOrigin) { SetScrollRanges(size, bToOrigin); }
    void Edge(CPoint point, BOOL h, BOOL v) { ScrollAtEdge(point, h, v); }
    // The origin used for drawing and the scroll bar positions are separate fields that must stay
    // equal, so tests read both.
    CPoint Origin() const { return m_ptOrigin; }
    CPoint Positions() const { return CPoint(m_nHScrollPos, m_nVScrollPos); }
    CPoint Maxima() const { return CPoint(m_nHScrollMax, m_nVScrollMax); }

    void OnDraw(CDC* pDC) override
    {
        CRect clip;
        pDC->GetClipBox(&clip);
        // Rounds down to a band's start in drawing coordinates, not window coordinates, so a strip
        // gets the same colours as a whole paint. With origin y 30 and clip top 0 the first band
        // starts at 28 and is drawn from window y -2.
        const int top = (clip.top + m_ptOrigin.y) / 7 * 7;
        for (int y = top; y - m_ptOrigin.y < clip.bottom; y += 7) {
            const int band = y / 7;
            pDC->FillSolidRect(clip.left, y - m_ptOrigin.y, clip.Width(), 7,
                               RGB(band * 37 % 256, band * 91 % 256, 60));
        }
        const int left = (clip.left + m_ptOrigin.x) / 11 * 11;
        // The column lines go over the bands, so they must be drawn second. With origin x 100 and
        // clip left 0 the first line belongs to drawing x 99 and falls at -1, just outside the
        // clip.
        for (int x = left; x - m_ptOrigin.x < clip.right; x += 11)
            pDC->FillSolidRect(x - m_ptOrigin.x, clip.top, 1, clip.Height(), RGB(0, 0, x / 11 * 53 % 256));
    }

    std::vector<Shift> shifts;

protected:
    // Only records the call. The origin stored is the one before the scroll, as long as the base
    // class calls the hook before it moves the content.
    void ShiftGesture(int nBar, int nChange) override { shifts.push_back({nBar, nChange, m_ptOrigin}); }
};
IMPLEMENT_DYNCREATE(BandsView, CDiagramScrollView)

namespace {

// Each test gets a fresh frame with a BandsView inside, scrolled to the origin. The services stub
// is declared before the frame, so it exists before the window is made and outlives it.
class DiagramScrollViewTest : public ::testing::Test {
protected:
    DiagramScrollViewTest()
    {
        // The frame is a member of the fixture, so it must not delete itself when its window is
        // destroyed.
        frame.m_bAutoDelete = FALSE;
        EXPECT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 500, 400}));
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(BandsView);
        view = static_cast<BandsView*>(frame.CreateView(&context, AFX_IDW_PANE_FIRST));
        view->MoveWindow(0, 0, 420, 320);
        view->Fill(TRUE);
        // Read after the move and after the ranges are set, since the scroll bars take room from
        // the client area. The page and edge tests calculate with this rectangle.
        view->GetClientRect(&client);
    }
    ~DiagramScrollViewTest() override
    {
        // Destroying the frame window destroys the child view's window with it, so the view needs
        // no step of its own.
        if (frame.GetSafeHwnd() != nullptr)
            frame.DestroyWindow();
    }

    // Sets absolute positions through the thumb codes, across first and then down. It passes
    // through the gesture hook like any other scroll, so a test that counts shifts must clear them
    // afterwards.
    void ScrollTo(int x, int y)
    {
        view->OnHScroll(SB_THUMBPOSITION, static_cast<UINT>(x), nullptr);
        view->OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(y), nullptr);
    }
    void Key(UINT nKey, bool bCtrl)
    {
        // Synthetic keys go to the window with the focus, so the view must have it first. Ctrl is
        // held around the whole key press and released again, or it would still be down for the
        // next key.
        view->SetFocus();
        if (bCtrl)
            SynthKeyDown(VK_CONTROL);
        SynthKeyDown(nKey);
        SynthKeyUp(nKey);
        if (bCtrl)
            SynthKeyUp(VK_CONTROL);
    }
    std::vector<COLORREF> Picture()
    {
        // Carries out the pending paint before the surface is read. Only the invalid area is
        // painted, which is what lets a test look at a partial repaint.
        view->UpdateWindow();
        return PixelProbe(*view->GetSurface()).Snapshot();
    }
    std::vector<COLORREF> RepaintedWhole()
    {
        view->Invalidate(TRUE);
        return Picture();
    }

    CMainFrameServicesStub services;
    CFrameWnd frame;
    BandsView* view = nullptr;
    CRect client;
};

TEST_F(DiagramScrollViewTest, ScrollCodesMoveThePositionAndTheOriginWithinTheRange)
{
    EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL));
    EXPECT_EQ(view->Maxima(), CPoint(2000, 3000));
    const int page = client.Height();
    struct Case {
        const char* name;
        int bar;
        UINT code;
        UINT pos;
        int start;
        int expected;
    };
    // The horizontal cases use the vertical names because Windows gives both the same values, for
    // example SB_LINEDOWN and SB_LINERIGHT. A line is 30 pixels on both axes, while a page is the
    // client height down but a fixed 180 across. Results are held within 0 and the drawing size:
    // 2990 + 30 stops at 3000, and 100 - 180 stops at 0.
    const std::vector<Case> cases = {
        {"down a line", SB_VERT, SB_LINEDOWN, 0, 100, 130},
        {"up a line", SB_VERT, SB_LINEUP, 0, 100, 70},
        {"up a line stops at the top", SB_VERT, SB_LINEUP, 0, 10, 0},
        {"down a page is the client height", SB_VERT, SB_PAGEDOWN, 0, 100, 100 + page},
        {"up a page", SB_VERT, SB_PAGEUP, 0, 1000, 1000 - page},
        {"thumb", SB_VERT, SB_THUMBPOSITION, 777, 100, 777},
        {"thumb past the end stops at the range", SB_VERT, SB_THUMBPOSITION, 9999, 100, 3000},
        {"bottom", SB_VERT, SB_BOTTOM, 0, 100, 3000},
        {"top", SB_VERT, SB_TOP, 0, 100, 0},
        {"down a line stops at the bottom", SB_VERT, SB_LINEDOWN, 0, 2990, 3000},
        {"thumb tracking scrolls nothing", SB_VERT, SB_THUMBTRACK, 500, 100, 100},
        {"right a line", SB_HORZ, SB_LINEDOWN, 0, 100, 130},
        {"left a line", SB_HORZ, SB_LINEUP, 0, 100, 70},
        {"right a page is 180", SB_HORZ, SB_PAGEDOWN, 0, 100, 280},
        {"left a page stops at 0", SB_HORZ, SB_PAGEUP, 0, 100, 0},
        {"right end", SB_HORZ, SB_BOTTOM, 0, 100, 2000},
        {"thumb across", SB_HORZ, SB_THUMBPOSITION, 1234, 100, 1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts both axes at 100 so that the axis not under test has a known value, then the
        // scrolled axis goes to the case's own start.
        ScrollTo(100, 100);
        if (c.bar == SB_HORZ)
            view->OnHScroll(SB_THUMBPOSITION, static_cast<UINT>(c.start), nullptr);
        else
            view->OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(c.start), nullptr);
        if (c.bar == SB_HORZ)
            view->OnHScroll(c.code, c.pos, nullptr);
        else
            view->OnVScroll(c.code, c.pos, nullptr);
        const CPoint expected = c.bar == SB_HORZ ? CPoint(c.expected, 100) : CPoint(100, c.expected);
        EXPECT_EQ(view->Positions(), expected);
        EXPECT_EQ(view->Origin(), expected);
        EXPECT_EQ(view->GetScrollPos(c.bar), c.expected);
    }
}

TEST_F(DiagramScrollViewTest, KeysScrollUpAndDownOrSidewaysWithCtrl)
{
    struct Step {
        const char* name;
        UINT key;
        bool ctrl;
        CPoint expected;
    };
    const int page = client.Height();
    // The steps build on each other: each starts where the one before stopped, so their order
    // cannot change. Ctrl+Page Down, for example, keeps the page already scrolled down and adds
    // 180 across.
    const std::vector<Step> steps = {
        {"Page Down", VK_NEXT, false, CPoint(0, page)},
        {"Ctrl+Page Down", VK_NEXT, true, CPoint(180, page)},
        {"Page Up", VK_PRIOR, false, CPoint(180, 0)},
        {"Ctrl+Page Up", VK_PRIOR, true, CPoint(0, 0)},
        {"End", VK_END, false, CPoint(0, 3000)},
        {"Ctrl+End", VK_END, true, CPoint(2000, 3000)},
        {"Home", VK_HOME, false, CPoint(2000, 0)},
        {"Ctrl+Home", VK_HOME, true, CPoint(0, 0)},
        {"Down", VK_DOWN, false, CPoint(0, 30)},
        {"Right", VK_RIGHT, false, CPoint(30, 30)},
        {"Up", VK_UP, false, CPoint(30, 0)},
        {"Left", VK_LEFT, false, CPoint(0, 0)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Key(s.key, s.ctrl);
        EXPECT_EQ(view->Origin(), s.expected);
    }
}

TEST_F(DiagramScrollViewTest, TheNavigationMapsRequestScrollsAcrossFirstAndIsClamped)
{
    // WPARAM is the y position and LPARAM the x position. Exactly two shifts are expected, so
    // setting the range in the fixture, with the view already at the origin, must not have called
    // the hook.
    EXPECT_EQ(view->SendMessage(WM_DIAGRAM_SCROLLTO, 400, 250), 0);
    EXPECT_EQ(view->Origin(), CPoint(250, 400));
    ASSERT_EQ(view->shifts.size(), 2u);
    EXPECT_EQ(view->shifts[0].bar, SB_HORZ);
    EXPECT_EQ(view->shifts[0].change, 250);
    EXPECT_EQ(view->shifts[1].bar, SB_VERT);
    EXPECT_EQ(view->shifts[1].change, 400);

    // The negative x only clamps to 0 if LPARAM is read as a signed number; read as unsigned it
    // would run to the far right.
    EXPECT_EQ(view->SendMessage(WM_DIAGRAM_SCROLLTO, 99999, static_cast<LPARAM>(-5)), 0);
    EXPECT_EQ(view->Origin(), CPoint(0, 3000));
}

TEST_F(DiagramScrollViewTest, TheGestureHookRunsBeforeTheContentMovesAndOnlyWhenItMoves)
{
    ScrollTo(300, 300);
    // Drops the two shifts that ScrollTo itself caused.
    view->shifts.clear();
    view->OnVScroll(SB_LINEDOWN, 0, nullptr);
    view->OnHScroll(SB_PAGEUP, 0, nullptr);
    view->OnVScroll(SB_THUMBPOSITION, 330, nullptr); // already there
    ASSERT_EQ(view->shifts.size(), 2u);
    EXPECT_EQ(view->shifts[0].bar, SB_VERT);
    // The change is signed and in pixels: 300 to 330 gives 30, and a page left from 300 to 120
    // gives -180. The third scroll asks for 330, where the view already stands, so it adds no
    // entry.
    EXPECT_EQ(view->shifts[0].change, 30);
    EXPECT_EQ(view->shifts[0].originBefore, CPoint(300, 300));
    EXPECT_EQ(view->shifts[1].bar, SB_HORZ);
    EXPECT_EQ(view->shifts[1].change, -180);
    // The y of 330 shows that the first scroll was complete before the second one called the hook.
    EXPECT_EQ(view->shifts[1].originBefore, CPoint(300, 330));
}

TEST_F(DiagramScrollViewTest, ADragNearAnEdgeScrollsALineOnTheAxesAsked)
{
    struct Case {
        const char* name;
        CPoint point;
        BOOL h;
        BOOL v;
        CPoint expected;
    };
    const int r = client.right;
    const int b = client.bottom;
    // The limits are strict: the margin is 2 pixels, and a point exactly on it does not scroll.
    // Any point beyond it moves one line of 30, and the two flags choose the axes independently.
    const std::vector<Case> cases = {
        {"past the right edge less 2", CPoint(r - 1, 100), TRUE, TRUE, CPoint(330, 300)},
        {"at the right edge less 2 stays", CPoint(r - 2, 100), TRUE, TRUE, CPoint(300, 300)},
        {"before the left edge plus 2", CPoint(1, 100), TRUE, TRUE, CPoint(270, 300)},
        {"at the left edge plus 2 stays", CPoint(2, 100), TRUE, TRUE, CPoint(300, 300)},
        {"past the bottom less 2", CPoint(100, b - 1), TRUE, TRUE, CPoint(300, 330)},
        {"above the top plus 2", CPoint(100, 0), TRUE, TRUE, CPoint(300, 270)},
        {"a corner scrolls both ways", CPoint(0, b), TRUE, TRUE, CPoint(270, 330)},
        {"vertical only leaves x", CPoint(0, b), FALSE, TRUE, CPoint(300, 330)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollTo(300, 300);
        view->Edge(c.point, c.h, c.v);
        EXPECT_EQ(view->Origin(), c.expected);
    }
}

TEST_F(DiagramScrollViewTest, APartialRepaintAfterScrollingShowsWhatAWholeRepaintShows)
{
    ScrollTo(100, 200);
    // Paints everything that is pending, so that later pictures repaint no more than the scrolls
    // expose.
    Picture();
    struct Step {
        const char* name;
        int bar;
        UINT code;
    };
    // The distances do not fit the pattern, so content moved by a wrong amount shows up: 30 leaves
    // 2 over a 7-pixel band and 8 over an 11-pixel column. The last step starts at x 130 and is
    // stopped at 0, so it moves 130 pixels, not a full page of 180.
    const std::vector<Step> steps = {
        {"a line down", SB_VERT, SB_LINEDOWN},
        {"a line up", SB_VERT, SB_LINEUP},
        {"a page down", SB_VERT, SB_PAGEDOWN},
        {"a line right", SB_HORZ, SB_LINEDOWN},
        {"a page left", SB_HORZ, SB_PAGEUP},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.bar == SB_HORZ)
            view->OnHScroll(s.code, 0, nullptr);
        else
            view->OnVScroll(s.code, 0, nullptr);
        // This picture must be taken before the whole repaint, which would paint over any wrong
        // pixels. The whole repaint also gives the next step a correct start.
        const std::vector<COLORREF> scrolled = Picture();
        EXPECT_TRUE(scrolled == RepaintedWhole());
    }
}

TEST_F(DiagramScrollViewTest, TheNavigationMapFollowsOnlyWhenShownAndAsked)
{
    view->OnVScroll(SB_LINEDOWN, 0, nullptr);
    EXPECT_EQ(services.m_nViewRectUpdates, 0) << "map hidden";
    services.m_bNavigatorVisible = TRUE;
    view->OnVScroll(SB_LINEDOWN, 0, nullptr);
    view->OnHScroll(SB_LINEDOWN, 0, nullptr);
    EXPECT_EQ(services.m_nViewRectUpdates, 2);
    // With the flag off the view still scrolls but leaves the map alone, even though the map is
    // visible; otherwise a scroll started by the map would come back to it.
    view->m_bUpdateNavigator = FALSE;
    view->OnHScroll(SB_LINEDOWN, 0, nullptr);
    EXPECT_EQ(services.m_nViewRectUpdates, 2) << "the map is scrolling the view itself";
}

TEST_F(DiagramScrollViewTest, ARangeThatShrinksPullsThePositionAndTheOriginBack)
{
    ScrollTo(1500, 2500);
    // Only x is pulled back, from 1500 to the new limit of 1000; y 2500 still lies within 3000 and
    // stays.
    view->Fill(CSize(1000, 3000), FALSE);
    EXPECT_EQ(view->Positions(), CPoint(1000, 2500));
    EXPECT_EQ(view->Origin(), CPoint(1000, 2500));
    view->Fill(CSize(1000, 3000), TRUE);
    EXPECT_EQ(view->Origin(), CPoint(0, 0));
    EXPECT_EQ(view->GetScrollPos(SB_VERT), 0);
}

} // namespace
} // namespace diagramscrolltest
