// The bar chart as a pane: what its updates bind and rebuild, the total
// duration in status pane 5, its size, scrolling by rows and pixels with
// the other panes of its splitter, and the work table's scroll-to-row.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/Calendar.h"
#include "model/SuperNodes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Messages.h"
#include "tests/charts/ChartFixture.h"

namespace {

using charttest::Day;

// A chart in the middle of a drag, as a press of the mouse leaves it.
class DraggingChart : public CGantView {
    // ShowChart creates the view from its runtime class, so the derived chart needs dynamic
    // creation of its own.
    DECLARE_DYNCREATE(DraggingChart)
public:
    // Puts the view straight into the state of a running drag, without mouse messages.
    void StartDrag(CPoint origin, int nHitKind, const RECT& bar)
    {
        m_bDragging = TRUE;
        m_ptDragOrigin = origin;
        // The last point differs from the origin on purpose: a test can then tell that scrolling
        // sets it back to the moved origin.
        m_ptDragLast = origin + CPoint(20, 5);
        m_hit.nKind = nHitKind;
        m_hit.rcBar = bar;
    }
    CPoint Origin() const { return m_ptDragOrigin; }
    CPoint Last() const { return m_ptDragLast; }
};
IMPLEMENT_DYNCREATE(DraggingChart, CGantView)

class GantViewTest : public ::testing::Test, public charttest::QProject {
protected:
    CScrollBar* HorzBar() { return view->GetScrollBarCtrl(SB_HORZ); }
    CScrollBar* VertBar() { return view->GetScrollBarCtrl(SB_VERT); }
    // The left edge of the ruler's view rectangle is its scroll offset, which must equal the
    // chart's horizontal position.
    int RulerOrigin() const
    {
        RECT r;
        ruler->GetViewRect(&r);
        return r.left;
    }
};

// The fixture's project has two linked works of 5 days: two rows of 16 make the height of 32, and
// the chain makes the total of 10 days.
TEST_F(GantViewTest, TheFirstUpdateBindsSizesAndWritesTheTotalDuration)
{
    ShowChart();
    EXPECT_EQ(view->GetProject(), &Project());
    EXPECT_EQ(view->GetGantDoc(), &Project().GetGantViewDoc());
    EXPECT_EQ(view->GetDrawingSize(), CSize(Project().GetTimeScale()->GetScaleSize(FALSE).cx, 32));
    EXPECT_EQ(Pane5(), "总工期:10天");

    SCROLLINFO horz{};
    horz.cbSize = sizeof(horz);
    ASSERT_TRUE(HorzBar()->GetScrollInfo(&horz, SIF_RANGE | SIF_PAGE));
    EXPECT_EQ(horz.nMax, view->GetDrawingSize().cx);
    EXPECT_EQ(horz.nPage, 30u);
    SCROLLINFO vert{};
    vert.cbSize = sizeof(vert);
    ASSERT_TRUE(VertBar()->GetScrollInfo(&vert, SIF_RANGE | SIF_PAGE));
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(vert.nMax, 32);
    // The page is the client height, as far as the bar's range holds it.
    EXPECT_EQ(static_cast<int>(vert.nPage), std::min(client.Height(), 33));
}

// These calls can reach a view before it has a project, so each must cope without one. With no row
// to measure, the layout gives the smallest middle band of 16 and returns the passed 40 as the
// bar's centre.
TEST(GantViewUnbound, AChartBeforeItsFirstUpdateMakesNothing)
{
    CGantView view;
    // The view lives on the stack, so it must not delete itself.
    view.m_bAutoDelete = FALSE;
    int heights[kLabelSlotCount];
    int top = -1, middle = -1, bottom = -1, barY = -1;
    view.GetRowLayout(nullptr, 40, heights, top, middle, bottom, barY);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(middle, 16);
    EXPECT_EQ(bottom, 0);
    EXPECT_EQ(barY, 40);
    CGantLinkRecArray links;
    // One record is put in beforehand, so the empty array afterwards shows that BuildLinks clears
    // what it is given.
    links.Add(new CGantLinkRec);
    view.BuildLinks(links);
    EXPECT_EQ(links.GetSize(), 0);
    view.BuildFrontLine();
    EXPECT_EQ(view.GetFrontPoints().GetSize(), 0);
    EXPECT_EQ(view.GetDrawingSize(), CSize(0, 0));
    EXPECT_EQ(view.GetFirstVisibleRow(), 0);
}

TEST(GantViewHours, AProjectInHoursShowsItsDurationInHours)
{
    // A fixture of its own is needed because the unit is chosen when the project is made; the 36
    // of the work is then counted in hours.
    charttest::ChartFixture f;
    ASSERT_TRUE(f.NewProject(Day(2024, 1, 1), 1));
    f.Add("1", 36);
    f.ShowChart();
    EXPECT_EQ(f.Pane5(), "总工期:36小时");
}

TEST_F(GantViewTest, TheDrawingIsAsWideAsTheScaleWithoutExtensions)
{
    ShowChart();
    const CSize before = view->GetDrawingSize();
    Project().GetTimeScale()->AddExtend(Day(2024, 1, 3), 40);
    // Without this check the comparison below would also pass if the extension had added no width.
    ASSERT_GT(Project().GetTimeScale()->GetScaleSize(TRUE).cx, before.cx);
    EXPECT_EQ(view->GetDrawingSize(), before);
}

// The zoom has to come before ShowChart, since the first update uses up both the project's flag
// and the one in each work's record 1.
TEST_F(GantViewTest, TheFirstUpdateRebuildsFlaggedWorksAndClearsTheFlags)
{
    // A zoom asks the bar chart to lay every work out anew.
    ASSERT_TRUE(Project().ZoomTimeScale(11));
    ASSERT_TRUE(Project().m_bGantRefresh);
    ASSERT_EQ(Work("1")->m_extra[1].m_bNeedsLayout, 1);
    ShowChart();
    EXPECT_FALSE(Project().m_bGantRefresh);
    for (const char* code : {"1", "2"}) {
        SCOPED_TRACE(code);
        const CWorkExtraList& record = Work(code)->m_extra[1];
        EXPECT_EQ(record.m_bNeedsLayout, 0);
        ASSERT_EQ(record.m_arrSegments.GetSize(), 1);
        // 5 days at the zoomed 11 pixels a day make 55, so the bars were laid out at the new scale
        // and not merely marked as done.
        EXPECT_EQ(record.m_arrSegments.GetAt(0)->m_nXTo - record.m_arrSegments.GetAt(0)->m_nXFrom, 55);
    }
    // The time-scaled view's own flag is not the chart's to clear.
    EXPECT_EQ(Work("1")->m_extra[0].m_bNeedsLayout, 1);
}

TEST_F(GantViewTest, UpdatesDoNothingWithoutAMainWindow)
{
    // The services are put back before the checks, so later tests find them installed even when a
    // check here fails.
    IMainFrameServices* installed = SetMainFrameServices(nullptr);
    ShowChart();
    SetMainFrameServices(installed);
    EXPECT_EQ(view->GetGantDoc(), nullptr);
    EXPECT_EQ(view->GetLinks().GetSize(), 0);
    EXPECT_EQ(Pane5(), "");
}

// Deleting a work refreshes the chart by itself; no update is asked for here.
TEST_F(GantViewTest, ARefreshWithoutWorksClearsTheChartAndRepaintsIt)
{
    ShowChart();
    ASSERT_EQ(view->GetLinks().GetSize(), 1);
    ASSERT_EQ(view->GetFrontPoints().GetSize(), 1);
    Project().DeleteWork("2", TRUE);
    // Emptying the update region between the two deletions makes sure that the repaint found below
    // comes from removing the last work.
    view->ValidateRect(nullptr);
    Project().DeleteWork("1", TRUE);
    ASSERT_EQ(Project().m_arrFlatWorks.GetSize(), 0);
    EXPECT_EQ(view->GetLinks().GetSize(), 0);
    EXPECT_EQ(view->GetFrontPoints().GetSize(), 0);
    EXPECT_TRUE(view->GetFrontLine().empty());
    RECT update{};
    EXPECT_TRUE(view->GetUpdateRect(&update));
    EXPECT_EQ(view->GetDrawingSize().cy, 0);
}

TEST_F(GantViewTest, ALoadedProjectIsBoundAtTheNextUpdate)
{
    ShowChart();
    charttest::ChartFixture other;
    other.NewProject(Day(2024, 2, 1));
    other.Add("x", 3);
    other.Add("y", 4, {{"x"}});
    other.Add("z", 2, {{"y"}});
    // The ruler binds its project once, at its first update; only the
    // chart is asked to follow the document to a new project here.
    ruler->DestroyWindow();
    // The pointer is cleared because the window behind it is gone.
    ruler = nullptr;
    // Loading replaces the document's project, so Project() must be read again afterwards. The
    // height of 48 and the two links can only come from the loaded works: three rows of 16, linked
    // x to y and y to z.
    doc.LoadFromBytes(other.doc.StoreToBytes());
    doc.UpdateAllViews(nullptr);
    EXPECT_EQ(view->GetProject(), &Project());
    EXPECT_EQ(view->GetGantDoc(), &Project().GetGantViewDoc());
    EXPECT_EQ(view->GetDrawingSize().cy, 48);
    EXPECT_EQ(view->GetLinks().GetSize(), 2);
}

// The steps form one sequence, each starting where the one before it stopped. They go through the
// splitter, as the scroll bars are shared with the other panes.
TEST_F(GantViewTest, VerticalScrollingGoesByWholeRows)
{
    for (int i = 3; i <= 40; ++i)
        Add(std::to_string(i), 2);
    ShowChart();
    CRect client;
    view->GetClientRect(&client);
    const int h = client.Height();
    ASSERT_GT(h, 100);
    // Rows are 16 pixels; a page is whole rows until the client is covered.
    const int page = (h + 15) / 16 * 16;
    const int bottom = 40 * 16;
    struct Step {
        const char* name;
        UINT code;
        int thumb;
        int pos;
    };
    // The thumb is dropped at 56 while the position is 16. The distance of 40 is covered by three
    // rows of 16, so the chart stops at 64. The bottom is the full drawing height of 640, not that
    // height less a page.
    const std::vector<Step> steps = {
        {"line up at the top changes nothing", SB_LINEUP, 0, 0},
        {"line down: the height of row 0", SB_LINEDOWN, 0, 16},
        {"line down again", SB_LINEDOWN, 0, 32},
        {"line up: the row above", SB_LINEUP, 0, 16},
        {"page down", SB_PAGEDOWN, 0, 16 + page},
        {"page up", SB_PAGEUP, 0, 16 + page - page},
        {"thumb dropped 40 down: three whole rows", SB_THUMBPOSITION, 56, 64},
        {"thumb tracking does nothing", SB_THUMBTRACK, 300, 64},
        {"bottom: the drawing's height", SB_BOTTOM, 0, bottom},
        {"line down at the bottom stays", SB_LINEDOWN, 0, bottom},
        {"top", SB_TOP, 0, 0},
    };
    for (const Step& s : steps) {
        splitter.OnVScroll(s.code, static_cast<UINT>(s.thumb), VertBar());
        EXPECT_EQ(view->GetVScrollPos(), s.pos) << s.name;
        EXPECT_EQ(view->GetScrollOrigin().y, s.pos) << s.name;
    }
}

TEST_F(GantViewTest, ScrollingRepaintsOnlyTheUncoveredStrip)
{
    for (int i = 3; i <= 40; ++i)
        Add(std::to_string(i), 2);
    ShowChart();
    CRect client;
    view->GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    struct Step {
        const char* name;
        bool vertical;
        UINT code;
        CRect expected;
    };
    const std::vector<Step> steps = {
        {"a row down: the bottom strip", true, SB_LINEDOWN, CRect(0, h - 16, w, h)},
        {"a row up: the top strip and one more line", true, SB_LINEUP, CRect(0, 0, w, 17)},
        {"a line right: the right strip", false, SB_LINERIGHT, CRect(w - 30, 0, w, h)},
        {"a line left: the left strip", false, SB_LINELEFT, CRect(0, 0, 30, h)},
        {"to the bottom: everything", true, SB_BOTTOM, CRect(0, 0, w, h)},
        {"nothing to move: nothing", true, SB_LINEDOWN, CRect(0, 0, 0, 0)},
    };
    for (const Step& s : steps) {
        // Clears what earlier steps left to paint, so the update rectangle belongs to this step
        // alone.
        view->ValidateRect(nullptr);
        if (s.vertical)
            splitter.OnVScroll(s.code, 0, VertBar());
        else
            splitter.OnHScroll(s.code, 0, HorzBar());
        RECT update{};
        view->GetUpdateRect(&update);
        EXPECT_EQ(CRect(update), s.expected) << s.name;
    }
}

TEST_F(GantViewTest, HorizontalScrollingMovesTheWholeColumn)
{
    ShowChart();
    // Ten days and a lead-in of six, ten pixels a day.
    const int max = view->GetDrawingSize().cx;
    ASSERT_EQ(max, 160);
    struct Step {
        const char* name;
        UINT code;
        int thumb;
        int pos;
    };
    // Sideways the thumb is taken to the exact pixel, unlike the row steps of vertical scrolling.
    // Pages are cut off at 0 and at 160, the full drawing width.
    const std::vector<Step> steps = {
        {"line left at the start stays", SB_LINELEFT, 0, 0},
        {"line right", SB_LINERIGHT, 0, 30},
        {"page right stops at the end", SB_PAGERIGHT, 0, max},
        {"thumb dropped", SB_THUMBPOSITION, 100, 100},
        {"thumb tracking does nothing", SB_THUMBTRACK, 150, 100},
        {"page left past the start", SB_PAGELEFT, 0, 0},
        {"right end", SB_RIGHT, 0, max},
        {"left end", SB_LEFT, 0, 0},
    };
    for (const Step& s : steps) {
        splitter.OnHScroll(s.code, static_cast<UINT>(s.thumb), HorzBar());
        EXPECT_EQ(view->GetHScrollPos(), s.pos) << s.name;
        EXPECT_EQ(view->GetScrollOrigin().x, s.pos) << s.name;
        // The ruler has to follow in the same step, or its dates would no longer stand above the
        // bars.
        EXPECT_EQ(RulerOrigin(), s.pos) << s.name;
    }
}

// A drag keeps its points in client coordinates, so they must shift against the scroll: 16 up for
// a row down and 30 left for a line right. From (100, 50) that gives (100, 34) and then (70, 34).
TEST_F(GantViewTest, ARunningDragMovesWithTheContent)
{
    for (int i = 3; i <= 40; ++i)
        Add(std::to_string(i), 2);
    // The cast is valid because ShowChart is given the class to create.
    auto& chart = static_cast<DraggingChart&>(ShowChart(RUNTIME_CLASS(DraggingChart)));
    struct Case {
        const char* name;
        int mode;
        int hitKind;
        CPoint afterDown;    // the drag origin after a row down
        CPoint afterRight;   // and then a line right
        int barLeft;         // the hit bar's left after both
    };
    // An edge drag ignores the vertical step and moves the hit bar along, from 60 to 30. Link and
    // band drags leave the hit bar where it was, and view mode moves nothing although the drag
    // flag is set.
    const std::vector<Case> cases = {
        {"link drag", CNetPlanDoc::modeAdd, BAR_START_EDGE, {100, 34}, {70, 34}, 60},
        {"band drag", CNetPlanDoc::modeDelete, BAR_NOTHING, {100, 34}, {70, 34}, 60},
        {"edge drag: sideways only", CNetPlanDoc::modeEdit, BAR_FINISH_EDGE, {100, 50}, {70, 50}, 30},
        {"view mode: no drag to move", CNetPlanDoc::modeView, BAR_START_EDGE, {100, 50}, {100, 50}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        splitter.OnVScroll(SB_TOP, 0, VertBar());
        splitter.OnHScroll(SB_LEFT, 0, HorzBar());
        doc.SetEditMode(c.mode);
        // The drag starts after the scroll back to the top left, so every case begins from the
        // same points whatever the case before it left behind.
        chart.StartDrag(CPoint(100, 50), c.hitKind, RECT{60, 46, 160, 54});
        splitter.OnVScroll(SB_LINEDOWN, 0, VertBar());
        EXPECT_EQ(chart.Origin(), c.afterDown);
        splitter.OnHScroll(SB_LINERIGHT, 0, HorzBar());
        EXPECT_EQ(chart.Origin(), c.afterRight);
        // In view mode the last point keeps its distance from the origin, so it is compared in the
        // other modes only.
        if (c.mode != CNetPlanDoc::modeView) {
            EXPECT_EQ(chart.Last(), c.afterRight);
        }
        EXPECT_EQ(chart.GetHitInfo().rcBar.left, c.barLeft);
    }
    // Lifts any limit on the mouse pointer, which would otherwise outlast the test.
    ClipCursor(nullptr);
}

// Work 2 starts after a lead-in of 6 days and the 5 days of work 1, at 10 pixels a day: 110 - 50 =
// 60. Work 1 starts at 60, which gives 10. The row travels in the message's last parameter.
TEST_F(GantViewTest, ScrollToRowBringsAWorkFiftyPixelsFromTheLeftEdge)
{
    ShowChart();
    view->SendMessage(WM_GANT_SCROLLTOROW, 0, 1);
    EXPECT_EQ(view->GetHScrollPos(), 60);
    EXPECT_EQ(RulerOrigin(), 60);
    view->SendMessage(WM_GANT_SCROLLTOROW, 0, 0);
    EXPECT_EQ(view->GetHScrollPos(), 10);
    EXPECT_EQ(RulerOrigin(), 10);
    // Rows out of the list are no rows.
    view->SendMessage(WM_GANT_SCROLLTOROW, 0, 2);
    view->SendMessage(WM_GANT_SCROLLTOROW, 0, -1);
    EXPECT_EQ(view->GetHScrollPos(), 10);
}

TEST_F(GantViewTest, ScrollToRowLeavesGroupSummaryAndSubProjectRowsAlone)
{
    Add("sub", 4);
    ASSERT_TRUE(EmbedSubProject("sub"));
    ShowChart();
    ASSERT_TRUE(GroupWithSummariesOnTop());
    CGantViewDoc& state = Project().GetGantViewDoc();
    // Scrolling to row 1 first gives a position to compare with; the rows tried below must not
    // change it.
    view->SendMessage(WM_GANT_SCROLLTOROW, 0, 1);
    const int pos = view->GetHScrollPos();
    std::vector<int> kinds;
    for (int row = 0; row < state.GetRowCount(); ++row) {
        const int kind = state.GetRow(row)->GetKind();
        if (kind == CSuperNode::kindWork)
            continue;
        kinds.push_back(kind);
        SCOPED_TRACE(kind);
        view->SendMessage(WM_GANT_SCROLLTOROW, 0, row);
        EXPECT_EQ(view->GetHScrollPos(), pos);
    }
    // Sorting and removing repeats leaves each kind once. The check then proves that the loop met
    // group, sub-project and summary rows; without them it would have passed without testing
    // anything.
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    EXPECT_EQ(kinds, (std::vector<int>{CSuperNode::kindGroup, CSuperNode::kindChildProject, CSuperNode::kindSummary}));
}

TEST_F(GantViewTest, ScrollToRowStopsAtTheScaleStart)
{
    ShowChart();
    // Moves away from the start first, so the final 0 is the result of the message and not the
    // position the chart already had.
    splitter.OnHScroll(SB_THUMBPOSITION, 200, HorzBar());
    // Dates as a file may store them until the next recalculation: a work
    // that starts on the scale's first day.
    Work("1")->m_time.m_dtEarlyStart = Project().GetTimeScale()->GetOrigin();
    // The bar starts at 0, and 50 pixels to its left would be -50, so the position is held at 0.
    view->SendMessage(WM_GANT_SCROLLTOROW, 0, 0);
    EXPECT_EQ(view->GetHScrollPos(), 0);
    EXPECT_EQ(RulerOrigin(), 0);
}

} // namespace
