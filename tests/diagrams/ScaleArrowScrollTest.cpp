// Scrolling the time-scaled diagram in its splitter below a time-scale
// ruler: the keys, the navigation map's scroll-to message, thumb tracking
// during a drag, and a drag's feedback that stays on the drawing while
// the view scrolls under it. Also the view's tip and the navigation bar
// over the view's life.

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "tests/diagrams/ScaleArrowInput.h"
#include "tests/support/gui/PixelProbe.h"
#include "viewkit/CalandarView.h"
#include "viewkit/PlanSplitterWnd.h"

namespace scalearrowtest {

// The view with its rubber band in sight.
class BandView : public CScaleArrowView {
    DECLARE_DYNCREATE(BandView)
public:
    CRect RubberBand() const { return m_rectRubberBand; }
};
IMPLEMENT_DYNCREATE(BandView, CScaleArrowView)

namespace {

class ScaleArrowScrollTest : public ScaleArrowInput {
protected:
    ~ScaleArrowScrollTest() override
    {
        if (host.GetSafeHwnd() != nullptr)
            host.DestroyWindow();
    }

    // Twelve works of 30 days one below the other, wider and higher than
    // the pane.
    void BuildLargeProject()
    {
        DayScale(20);
        Arrows().SetStaggerNodes(FALSE);
        for (int i = 0; i < 12; ++i)
            builder.Add("W" + std::to_string(i), 30);
    }

    // The diagram in pane (1, 1) of a splitter, below a ruler, owning the
    // column's horizontal and the row's vertical bar.
    BandView& OpenInSplitter()
    {
        host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, RECT{50, 50, 650, 450}, nullptr, 0);
        splitter.CreateStatic(&host, 2, 2);
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        splitter.CreateView(0, 0, RUNTIME_CLASS(CNetPlanView), SIZE{100, 42}, &context);
        splitter.CreateView(0, 1, RUNTIME_CLASS(CCalandarView), SIZE{400, 42}, &context);
        splitter.CreateView(1, 0, RUNTIME_CLASS(CNetPlanView), SIZE{100, 300}, &context);
        splitter.CreateView(1, 1, RUNTIME_CLASS(BandView), SIZE{400, 300}, &context);
        splitter.SetColumnInfo(0, 100, 0);
        splitter.SetRowInfo(0, 42, 0);
        splitter.SetPaneScrollBars(1, 1, TRUE, TRUE);
        splitter.MoveWindow(0, 0, 600, 400);
        splitter.RecalcLayout();
        ruler = static_cast<CCalandarView*>(splitter.GetPane(0, 1));
        view = static_cast<CScaleArrowView*>(splitter.GetPane(1, 1));
        ruler->OnInitialUpdate();
        view->OnInitialUpdate();
        return static_cast<BandView&>(*view);
    }

    static CPoint TopLeft(const CNetPlanView& pane)
    {
        CRect rect;
        pane.GetViewRect(&rect);
        return rect.TopLeft();
    }
    void Key(UINT nKey, bool bCtrl)
    {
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
        view->UpdateWindow();
        return PixelProbe(*view->GetSurface()).Snapshot();
    }

    CWnd host;
    CPlanSplitterWnd splitter;
    CCalandarView* ruler = nullptr;
};

TEST_F(ScaleArrowScrollTest, KeysAndTheScrollToMessageMoveTheDiagramWithItsRuler)
{
    BuildLargeProject();
    OpenInSplitter();
    struct Step {
        const char* name;
        UINT key;
        bool ctrl;
        bool atLeft;
        bool atTop;
    };
    const std::vector<Step> steps = {
        {"End: down to the bottom", VK_END, false, true, false},
        {"Ctrl+End: across to the right end", VK_END, true, false, false},
        {"Home: up to the top", VK_HOME, false, false, true},
        {"Ctrl+Home: back to the left end", VK_HOME, true, true, true},
        {"Right: a line across", VK_RIGHT, false, false, true},
        {"Ctrl+Left: a line back", VK_LEFT, true, true, true},
        {"Down: a line down", VK_DOWN, false, true, false},
        {"Ctrl+Up: a line up", VK_UP, true, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Key(s.key, s.ctrl);
        const CPoint at = TopLeft(*view);
        EXPECT_EQ(at.x == 0, s.atLeft) << at.x;
        EXPECT_EQ(at.y == 0, s.atTop) << at.y;
        EXPECT_EQ(TopLeft(*ruler).x, at.x) << "the ruler follows";
    }

    EXPECT_EQ(view->SendMessage(WM_DIAGRAM_SCROLLTO, 100, 150), 0);
    EXPECT_EQ(TopLeft(*view), CPoint(150, 100));
    EXPECT_EQ(TopLeft(*ruler).x, 150);
    EXPECT_EQ(view->SendMessage(WM_DIAGRAM_SCROLLTO, 0, 0), 0);
    EXPECT_EQ(TopLeft(*view), CPoint(0, 0));
    EXPECT_EQ(TopLeft(*ruler).x, 0);
}

TEST_F(ScaleArrowScrollTest, ThumbTrackingDuringADragScrollsNothing)
{
    BuildLargeProject();
    OpenInSplitter();
    Mode(CNetPlanDoc::modeDelete);
    Press(300, 250);
    ASSERT_TRUE(view->IsDragActive());
    splitter.OnHScroll(SB_THUMBTRACK, 120, view->GetScrollBarCtrl(SB_HORZ));
    splitter.OnVScroll(SB_THUMBTRACK, 120, view->GetScrollBarCtrl(SB_VERT));
    EXPECT_EQ(TopLeft(*view), CPoint(0, 0));
    EXPECT_EQ(TopLeft(*ruler).x, 0);
    ScriptedDialogs dialogs;
    Release(300, 250);
}

TEST_F(ScaleArrowScrollTest, AScrollDuringAnAddDragKeepsTheRubberLineOnItsWork)
{
    BuildLargeProject();
    BandView& band = OpenInSplitter();
    Mode(CNetPlanDoc::modeAdd);
    struct Case {
        const char* name;
        int bar;
        CPoint press; // W0 runs on row 1 from x 69 on, W1 on row 2
    };
    const std::vector<Case> cases = {
        {"across by the splitter's shared bar", SB_HORZ, {300, 50}},
        {"down by the row's bar", SB_VERT, {300, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(c.press.x, c.press.y);
        ASSERT_TRUE(view->IsDragActive());
        const CWork* pressed = view->GetHitState().m_pPressWork;
        ASSERT_NE(pressed, nullptr);
        MoveTo(350, 120);
        const CPoint before = TopLeft(*view);
        if (c.bar == SB_HORZ)
            splitter.OnHScroll(SB_LINERIGHT, 0, view->GetScrollBarCtrl(SB_HORZ));
        else
            splitter.OnVScroll(SB_LINEDOWN, 0, view->GetScrollBarCtrl(SB_VERT));
        const CPoint moved(TopLeft(*view).x - before.x, TopLeft(*view).y - before.y);
        ASSERT_NE(moved, CPoint(0, 0));
        // The start moved with the drawing and still lies on the pressed
        // work; the line starts again from there.
        const CRect rubber = band.RubberBand();
        EXPECT_EQ(rubber.TopLeft(), CPoint(c.press.x - moved.x, c.press.y - moved.y));
        EXPECT_EQ(rubber.BottomRight(), rubber.TopLeft());
        CHitState probe;
        probe.Reset();
        view->HitTest(rubber.left, rubber.top, probe);
        EXPECT_EQ(probe.m_pWork, pressed);
        MoveTo(320, 175);
        // Released between the rows: nothing added and, after a sideways
        // scroll that repaints the whole view, no figure left behind.
        CScriptedDialogRunner runner;
        ScriptedDialogs dialogs;
        Release(320, 175);
        EXPECT_TRUE(runner.GetShown().empty());
        EXPECT_EQ(dialogs.CountRuns(IDD_WORK_INFO), 0);
        if (c.bar == SB_HORZ) {
            const std::vector<COLORREF> after = Picture();
            view->Invalidate(TRUE);
            EXPECT_EQ(after, Picture());
        }
    }
}

TEST_F(ScaleArrowScrollTest, AHandleDragStaysHeldByTheBarsEndsWhileTheViewScrolls)
{
    // S, 10 days after the finished P, drawn from x 100 to 300 on row 2
    // with 2 days done (its progress handle at x 140), above works wide
    // enough to scroll.
    DayScale(20);
    Arrows().SetStaggerNodes(FALSE);
    builder.Add("P", 2);
    builder.Add("S", 10, {{"P"}});
    for (int i = 1; i < 12; ++i)
        builder.Add("W" + std::to_string(i), 30);
    Progress("P", 2);
    Progress("S", 2);
    OpenInSplitter();
    Mode(CNetPlanDoc::modeEdit);
    CRect client;
    view->GetClientRect(&client);
    struct Case {
        const char* name;
        CPoint press;
        int kind;
        UINT code;
        UINT pos;
        CRect held;     // client coordinates
        CPoint pulled;  // the cursor pulled there...
        int heldX;      // ...stays at this x
    };
    // A line is 30 pixels.
    const std::vector<Case> cases = {
        {"start handle, a line across: up to the end", {102, 100}, 0, SB_LINERIGHT, 0,
         CRect(0, 0, 271, client.bottom), {400, 100}, 270},
        {"start handle, its end out of sight: free", {102, 100}, 0, SB_THUMBPOSITION, 350, client, {400, 100}, 400},
        {"end handle, a line across: down to the start", {298, 100}, 1, SB_LINERIGHT, 0,
         CRect(70, 0, client.right, client.bottom), {0, 100}, 70},
        {"progress handle, a line across: between both ends", {140, 100}, 2, SB_LINERIGHT, 0,
         CRect(70, 0, 271, client.bottom), {400, 100}, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->SendMessage(WM_DIAGRAM_SCROLLTO, 0, 0);
        const int steps = Project().m_nUndoIndex;
        Press(c.press.x, c.press.y);
        ASSERT_TRUE(view->IsDragActive());
        ASSERT_EQ(view->GetHitState().m_nKind, c.kind);
        splitter.OnHScroll(c.code, c.pos, view->GetScrollBarCtrl(SB_HORZ));
        ASSERT_NE(TopLeft(*view).x, 0);
        CRect clip;
        ASSERT_TRUE(GetClipCursor(&clip));
        CRect held = c.held;
        view->ClientToScreen(&held);
        EXPECT_EQ(clip, held);
        MoveTo(c.pulled.x, c.pulled.y);
        CPoint cursor;
        GetCursorPos(&cursor);
        EXPECT_EQ(cursor, Screen(c.heldX, c.pulled.y));
        Release(c.heldX, c.pulled.y);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        if (Project().m_nUndoIndex != steps) {
            ASSERT_TRUE(Project().StepUndo(-1));
            doc.UpdateAllViews(nullptr);
        }
    }
}

TEST_F(ScaleArrowScrollTest, ADragAtTheViewsEdgesScrollsTheFrame)
{
    BuildLargeProject();
    OpenInSplitter();
    CRect client;
    view->GetClientRect(&client);
    struct Case {
        int mode;
        CPoint edge;
        CPoint moved; // the view's change: one line step
    };
    // Delete-mode bands scroll both ways; adjust mode only up and down,
    // edit mode only across.
    const std::vector<Case> cases = {
        {CNetPlanDoc::modeDelete, {client.right - 1, 200}, {30, 0}},
        {CNetPlanDoc::modeDelete, {200, client.bottom - 1}, {0, 30}},
        {CNetPlanDoc::modeAdjust, {client.right - 1, 50}, {0, 0}},
        {CNetPlanDoc::modeAdjust, {200, client.bottom - 1}, {0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " to " << c.edge.x << "," << c.edge.y);
        view->SendMessage(WM_DIAGRAM_SCROLLTO, 0, 0);
        Mode(c.mode);
        ScriptedDialogs dialogs;
        Press(200, 50);
        ASSERT_TRUE(view->IsDragActive());
        MoveTo(c.edge.x, c.edge.y);
        EXPECT_EQ(TopLeft(*view), c.moved);
        EXPECT_EQ(TopLeft(*ruler).x, c.moved.x) << "the ruler follows";
        Release(c.edge.x, c.edge.y);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
    }
}

TEST_F(ScaleArrowScrollTest, TheViewMakesItsTipAndItsEndHidesTheNavigationBar)
{
    BuildLargeProject();
    OpenInSplitter();
    EXPECT_NE(view->GetToolTip().GetSafeHwnd(), nullptr);
    EXPECT_FALSE(view->GetToolTip().IsShown());
    services.m_bNavigatorVisible = TRUE;
    host.DestroyWindow();
    view = nullptr;
    EXPECT_FALSE(services.m_bNavigatorVisible);
}

} // namespace
} // namespace scalearrowtest
