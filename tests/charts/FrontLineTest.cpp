// The progress front line: which works get a point and where, which works
// the walk from the start works finds on the front, and the line drawn
// through their points.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/FrontLine.h"
#include "platform/ui/RecordingDC.h"
#include "tests/charts/ChartFixture.h"

namespace {

std::vector<std::string> Codes(const CWorkPtrArray& works)
{
    std::vector<std::string> codes;
    for (INT_PTR i = 0; i < works.GetSize(); ++i)
        codes.push_back(charttest::Text(works.GetAt(i)->m_strCode));
    return codes;
}

// "code(x,y)" of each point in order.
std::vector<std::string> Points(const CGantView& view)
{
    std::vector<std::string> texts;
    const CFrontPointArray& points = view.GetFrontPoints();
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        const CFrontPoint* p = points.GetAt(i);
        texts.push_back(charttest::Text(p->pWork->m_strCode) + "(" + std::to_string(p->x) + "," +
                        std::to_string(p->y) + ")");
    }
    return texts;
}

using Texts = std::vector<std::string>;

class FrontLineTest : public ::testing::Test, public charttest::QProject {
protected:
    // Progress as the front-point drag records it: days done.
    void Done(const char* code, double days)
    {
        ASSERT_TRUE(Project().SetWorkProgressByDrag(code, COleDateTimeSpan(days)));
    }

    Texts FrontWorks() const
    {
        CWorkPtrArray works;
        view->CollectFrontWorks(works);
        return Codes(works);
    }
};

TEST_F(FrontLineTest, ARunningSuccessorOfAFinishedWorkCarriesTheLine)
{
    ShowChart();
    Done("1", 5);
    Done("2", 3);
    ASSERT_TRUE(Work("1")->m_time.m_bFinished);
    EXPECT_EQ(Points(*view), (Texts{"2(140,24)"}));
    EXPECT_EQ(FrontWorks(), (Texts{"2"}));

    CRecordingDC dc(400, 300);
    view->DrawFrontLine(&dc, 0, 0);
    std::vector<std::string> path;
    for (const std::string& call : dc.GetCalls()) {
        if (call.rfind("MoveTo(", 0) == 0 || call.rfind("LineTo(", 0) == 0)
            path.push_back(call);
    }
    EXPECT_EQ(path, (Texts{"MoveTo(140,0)", "LineTo(140,24)", "LineTo(140,300)"}));

    // Scrolled: the corners move, the ends stay at the top and the bottom.
    dc.ClearCalls();
    view->DrawFrontLine(&dc, 30, 10);
    EXPECT_EQ(dc.FindCalls("MoveTo("), (Texts{"MoveTo(110,0)"}));
    EXPECT_EQ(dc.FindCalls("LineTo("), (Texts{"LineTo(110,14)", "LineTo(110,300)"}));
}

TEST_F(FrontLineTest, WithoutProgressTheFirstWorkIsTheFrontAtItsStart)
{
    ShowChart();
    EXPECT_EQ(Points(*view), (Texts{"1(60,8)"}));
    EXPECT_EQ(FrontWorks(), (Texts{"1"}));
    CWorkPtrArray starts;
    view->CollectStartWorks(starts);
    EXPECT_EQ(Codes(starts), (Texts{"1"}));
}

TEST_F(FrontLineTest, AuxiliaryWorksNeverGetAPoint)
{
    Add("aux", 3, {}, [](CWork& w) { w.m_nType = CWork::typeAuxiliary; });
    ShowChart();
    EXPECT_EQ(Points(*view), (Texts{"1(60,8)"}));
}

TEST_F(FrontLineTest, PointsAreBuiltWhetherTheLineShowsOrNot)
{
    ShowChart();
    Done("1", 2);
    for (BOOL shown : {FALSE, TRUE}) {
        SCOPED_TRACE(shown ? "line shown" : "line hidden");
        EditChartSettings([shown](CGantSeting& s) { s.m_bFrontLine = shown; });
        EXPECT_EQ(Points(*view), (Texts{"1(80,8)"}));
    }
}

TEST_F(FrontLineTest, NoWorkOnTheFrontDrawsNothing)
{
    ShowChart();
    Done("1", 5);
    Done("2", 5);
    // Both finished and nothing after them: the last one stays on the front.
    EXPECT_EQ(FrontWorks(), (Texts{"2"}));
    EXPECT_EQ(Points(*view), (Texts{"2(160,24)"}));

    CFrontPointArray none;
    CRecordingDC dc(400, 300);
    DrawFrontLinePath(&dc, SelectFrontLine(none, CWorkPtrArray()), 0, 0, RGB(255, 0, 0), 1);
    EXPECT_TRUE(dc.GetCalls().empty());
}

TEST(FrontWalk, EveryWorkIsJudgedOnceHoweverManyPathsLeadToIt)
{
    // Two running works each let the same successor start by a
    // start-to-start relation: the walk meets it twice and lists it once.
    charttest::ChartFixture f;
    f.NewProject(charttest::Day(2024, 1, 1));
    f.Add("A", 5);
    f.Add("B", 5);
    f.Add("C", 5, {{"A", relationSS}, {"B", relationSS}});
    ASSERT_TRUE(f.Project().SetWorkProgressByDrag("A", COleDateTimeSpan(2.0)));
    ASSERT_TRUE(f.Project().SetWorkProgressByDrag("B", COleDateTimeSpan(2.0)));
    CWorkPtrArray front;
    CollectFrontWorks(f.Project(), front);
    std::vector<std::string> codes = Codes(front);
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (Texts{"A", "B", "C"}));
}

} // namespace
