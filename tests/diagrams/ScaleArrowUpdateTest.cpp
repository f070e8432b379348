// The time-scaled view's update: pieces of every work from its dates
// through the time scale, the progress points, the front-line candidates,
// the total duration in the status bar and the drawing size.

#include <random>

#include "tests/diagrams/ScaleArrowFixture.h"

namespace scalearrowtest {
namespace {

class ScaleArrowUpdateTest : public ScaleArrowFixture {
protected:
    // P, one day from Thursday 2007-03-15, then A, five working days from
    // Friday 03-16 to Friday 03-23 over a free weekend. The day unit is 13
    // pixels wide and the scale's origin five days before the plan, so
    // 03-16 stands at x 78 and 03-23 at x 169.
    void BuildWeekendWork()
    {
        StartOn(Day(2007, 3, 15));
        WeekendsOff();
        DayScale(13);
        Arrows().SetStaggerNodes(FALSE);
        builder.Add("P", 1);
        builder.Add("A", 5, {{"P"}});
    }

    void UpdateViews() { doc.UpdateAllViews(nullptr); }
};

TEST_F(ScaleArrowUpdateTest, WorkingPiecesFollowTheCalendarAndCarryTheProgress)
{
    struct Row {
        const char* name;
        BOOL showRestDays;
        double done; // working days
        std::vector<std::string> pieces;
        int progressX; // the drawn progress point
    };
    const std::vector<Row> rows = {
        {"rest days shown", TRUE, 0, {"k0 78-91 p78", "k0 117-169 p117", "k4 91-117"}, 78},
        {"rest days hidden", FALSE, 0, {"k0 78-169 p78"}, 78},
        {"40 % with rest days", TRUE, 2, {"k0 78-91 p83", "k0 117-169 p137", "k4 91-117"}, 130},
        {"40 % without rest days", FALSE, 2, {"k0 78-169 p114"}, 130},
        {"finished", TRUE, 5, {"k0 78-91 p91", "k0 117-169 p169", "k4 91-117"}, 169},
    };
    BuildWeekendWork();
    OpenView();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Arrows().SetShowRestDays(row.showRestDays);
        if (row.done > 0)
            Progress("A", row.done);
        else
            UpdateViews();
        EXPECT_EQ(Pieces("A"), row.pieces);
        // The drawn progress counts working time: two days from Friday end
        // on Tuesday 03-20.
        EXPECT_EQ(view->GetProgressX(W("A")), row.progressX);
        EXPECT_EQ(W("A").m_extra[0].m_bNeedsLayout, 0);
        if (row.done > 0)
            Progress("A", 0);
    }
}

TEST_F(ScaleArrowUpdateTest, FloatStandsBetweenANodeAndTheWorksOwnDates)
{
    BuildWeekendWork();
    builder.Add("B", 2, {{"P"}});
    builder.Add("C", 1, {{"A"}, {"B"}});
    builder.Add("X", 2, {{"P"}});
    // X may not start before Tuesday; its from node is Friday's.
    Edit("X", [](CWork& w) { w.m_time.SetConstraint(CTimeInfo::constraintStartNoEarlierThan, Day(2007, 3, 20), 1); });
    OpenView();
    EXPECT_EQ(Pieces("X"), (std::vector<std::string>{"k1 78-130", "k0 130-156 p130"}));
    // B ends on Tuesday; its to node waits for A until Friday.
    EXPECT_EQ(Pieces("B"), (std::vector<std::string>{"k1 130-169", "k0 78-91 p78", "k0 117-130 p117", "k4 91-117"}));
    EXPECT_EQ(Pieces("C"), (std::vector<std::string>{"k0 169-182 p169"}));
}

TEST_F(ScaleArrowUpdateTest, PiecesFollowNodesThatTheStaggeringMovedWithoutANewDate)
{
    // X is too short for its arrow, so the scale is widened at its start and
    // every later date moves right; Y's dates do not depend on X.
    DayScale(13);
    builder.Add("X", 1);
    builder.Add("Y", 10);
    OpenView();
    const int before = Arrow("Y").GetToNode()->m_nX;
    ASSERT_EQ(W("Y").m_extra[0].m_arrSegments.GetAt(0)->m_nXTo, before) << "one working piece up to its to node";

    // X grows long enough: the widening goes, Y's end moves left while its
    // dates stay, and Y's pieces must follow.
    const COleDateTime yFinish = W("Y").m_time.m_dtEarlyFinish;
    Edit("X", [](CWork& w) {
        w.m_time.m_spanPlanDuration = COleDateTimeSpan(4.0);
        w.m_time.m_spanRemaining = COleDateTimeSpan(4.0);
    });
    ASSERT_EQ(W("Y").m_time.m_dtEarlyFinish, yFinish);
    const int after = Arrow("Y").GetToNode()->m_nX;
    ASSERT_LT(after, before);
    const CBarSegmentArray& pieces = W("Y").m_extra[0].m_arrSegments;
    ASSERT_GT(pieces.GetSize(), 0);
    EXPECT_EQ(pieces.GetAt(pieces.GetSize() - 1)->m_nXTo, after);
}

TEST_F(ScaleArrowUpdateTest, TotalDurationIsShownInTheProjectsUnit)
{
    struct Row {
        const char* name;
        double days;
        int unit;
        const char* text;
    };
    const std::vector<Row> rows = {
        {"day project truncates", 12.7, 1, "总工期:12天"},
        {"negative day project", -3.0, 1, "总工期:0天"},
        {"hour project counts hours", 1.5, 0, "总工期:36小时"},
        {"negative hour project", -0.5, 0, "总工期:0小时"},
        {"an hour short of a whole one stays whole", 1.0 / 24.0, 0, "总工期:1小时"},
        {"any other unit shows nothing", 4.0, 7, ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Text(CScaleArrowView::TotalDurationText(COleDateTimeSpan(row.days), row.unit)), row.text) << row.name;

    BuildWeekendWork();
    OpenView();
    EXPECT_EQ(Text(services.GetPaneText(5)), "总工期:8天");
    builder.Add("B", 1, {{"A"}});
    EXPECT_EQ(Text(services.GetPaneText(5)), "总工期:9天");
}

TEST_F(ScaleArrowUpdateTest, NothingIsUpdatedWithoutAMainWindow)
{
    BuildWeekendWork();
    SetMainFrameServices(nullptr);
    OpenView();
    SetMainFrameServices(&services);
    EXPECT_EQ(W("A").m_extra[0].m_arrSegments.GetSize(), 0);
    EXPECT_TRUE(services.m_paneWrites.empty());
}

TEST_F(ScaleArrowUpdateTest, AnEmptyProjectIsAsLargeAsTheWindow)
{
    // A new project's scale covers its lead-in alone; nothing is drawn on it.
    Calendar().SetRange(Day(2024, 1, 1), COleDateTimeSpan(0.0));
    OpenView(640, 380);
    EXPECT_EQ(view->GetDrawingSize(), CSize(640, 380));
}

TEST_F(ScaleArrowUpdateTest, DrawingSizeIsTheScaleWideAndDownToTheLowestRow)
{
    BuildWeekendWork();
    builder.Add("B", 2, {{"P"}});
    OpenView();
    int lowest = 0;
    for (INT_PTR i = 0; i < Project().m_arrDisplayNodes.GetSize(); ++i)
        lowest = std::max(lowest, Project().m_arrDisplayNodes.GetAt(i)->m_nY);
    for (INT_PTR i = 0; i < Project().m_arrDisplayLines.GetSize(); ++i)
        lowest = std::max(lowest, Project().m_arrDisplayLines.GetAt(i)->m_nY);
    EXPECT_EQ(view->GetDrawingSize(), CSize(Scale().GetScaleSize(FALSE).cx, lowest));
}

TEST_F(ScaleArrowUpdateTest, TheFrontLinePassesTheWorksInProgress)
{
    // A -> B -> C, A finished, B two of four days in, C not started.
    builder.Add("A", 3);
    builder.Add("B", 4, {{"A"}});
    builder.Add("C", 2, {{"B"}});
    Progress("A", 3);
    Progress("B", 2);
    OpenView();
    const CScaleArrowItemArray& candidates = view->GetFrontLineCandidates();
    ASSERT_EQ(candidates.GetSize(), 1);
    EXPECT_EQ(candidates.GetAt(0), &Arrow("B"));
    CWorkPtrArray works;
    view->FindFrontLineWorks(works);
    ASSERT_EQ(works.GetSize(), 1);
    EXPECT_EQ(works.GetAt(0), &W("B"));
    works.RemoveAll();
}

TEST_F(ScaleArrowUpdateTest, TheUpdateFindsTheCandidatesTheOwnWalkFinds)
{
    // Works with random relations, some started or finished.
    std::mt19937 random(17);
    const int works = 30;
    for (int i = 0; i < works; ++i) {
        std::vector<EditingBuilder::Link> links;
        for (int k = 0; i > 0 && k < 1 + static_cast<int>(random() % 2); ++k) {
            const int before = i - 1 - static_cast<int>(random() % std::min(i, 5));
            const int type = random() % 4 == 0 ? relationSS : (random() % 5 == 0 ? relationFF : relationFS);
            links.push_back({std::to_string(before), type, static_cast<double>(random() % 2)});
        }
        builder.Add(std::to_string(i), 2 + random() % 4, links);
    }
    for (int i = 0; i < works; i += 2)
        Project().SetWorkProgressByDrag(std::to_string(i).c_str(), COleDateTimeSpan(static_cast<double>(random() % 6)));
    OpenView();
    std::vector<const CWorkLine*> found;
    for (INT_PTR i = 0; i < view->GetFrontLineCandidates().GetSize(); ++i)
        found.push_back(view->GetFrontLineCandidates().GetAt(i));
    ASSERT_FALSE(found.empty());
    view->CollectFrontLineCandidates();
    std::vector<const CWorkLine*> walked;
    for (INT_PTR i = 0; i < view->GetFrontLineCandidates().GetSize(); ++i)
        walked.push_back(view->GetFrontLineCandidates().GetAt(i));
    EXPECT_EQ(found, walked);
}

TEST_F(ScaleArrowUpdateTest, FrontLineCandidatesWaitForWhatTheirRelationsNeed)
{
    struct Row {
        const char* name;
        int type;
        double lag;
        double doneA;
        bool bEligible;
    };
    // Z (finished) before A and B; B also follows A through a dummy arrow of
    // that type and lag.
    const std::vector<Row> rows = {
        {"start to start, A started past the lag", relationSS, 1, 2, true},
        {"start to start, A not yet past the lag", relationSS, 3, 2, false},
        {"start to start, A not started", relationSS, 0, 0, false},
        {"finish to finish, A not finished", relationFF, 0, 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CNetPlanDoc rowDoc;
        CVelkoryject& project = rowDoc.GetProject();
        project.InitNewProject();
        project.m_planInfo.SetPlanStart(Day(2024, 1, 1));
        EditingBuilder rowBuilder(project);
        rowBuilder.Add("Z", 1);
        rowBuilder.Add("A", 5, {{"Z"}});
        rowBuilder.Add("B", 5, {{"Z"}, {"A", row.type, row.lag}});
        ASSERT_TRUE(project.SetWorkProgressByDrag("Z", COleDateTimeSpan(1.0)));
        if (row.doneA > 0) {
            ASSERT_TRUE(project.SetWorkProgressByDrag("A", COleDateTimeSpan(row.doneA)));
        }
        CFrameWnd rowFrame;
        rowFrame.m_bAutoDelete = FALSE;
        ASSERT_TRUE(rowFrame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, RECT{0, 0, 400, 300}));
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CScaleArrowView);
        context.m_pCurrentDoc = &rowDoc;
        auto* rowView = static_cast<CScaleArrowView*>(rowFrame.CreateView(&context, AFX_IDW_PANE_FIRST));
        rowView->OnInitialUpdate();
        bool eligible = false;
        const CLine* arrowB = project.m_arrLines.GetAt(project.FindWork("B")->m_nLineIndex);
        for (INT_PTR i = 0; i < rowView->GetFrontLineCandidates().GetSize(); ++i)
            eligible = eligible || rowView->GetFrontLineCandidates().GetAt(i) == arrowB;
        EXPECT_EQ(eligible, row.bEligible);
        rowFrame.DestroyWindow();
    }
}

} // namespace
} // namespace scalearrowtest
