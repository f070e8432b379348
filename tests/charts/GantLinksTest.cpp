// The relation links: from the predecessor's finish or start to the
// successor's start or finish, each on its bar's centre line, and only
// between works the chart shows.

#include <gtest/gtest.h>

#include <vector>

#include "model/Code.h"
#include "model/Filter.h"
#include "model/GantViewDoc.h"
#include "model/PosRelat.h"
#include "model/SuperNodes.h"
#include "tests/charts/ChartFixture.h"

namespace {

class GantLinksTest : public ::testing::Test, public charttest::QProject {};

TEST_F(GantLinksTest, FinishToStartRunsFromTheFinishOfOneToTheStartOfTwo)
{
    ShowChart();
    const CGantLinkRecArray& links = view->GetLinks();
    ASSERT_EQ(links.GetSize(), 1);
    const CGantLinkRec* link = links.GetAt(0);
    EXPECT_EQ(link->ptFrom, CPoint(110, 8));
    EXPECT_EQ(link->ptTo, CPoint(110, 24));
    EXPECT_EQ(link->nType, 0);
    EXPECT_EQ(link->pPredWork, Work("1"));
    EXPECT_EQ(link->pRelation, Work("1")->m_arrSuccessors.GetAt(0));
}

TEST(GantLinkEnds, EachTypeJoinsItsEnds)
{
    struct Case {
        const char* name;
        int type;
        CPoint from;
        CPoint to;
    };
    // "1" runs from x 60 to 110; "2" lasts five days and follows by the type.
    const std::vector<Case> cases = {
        {"FS: finish of 1 to start of 2", relationFS, {110, 8}, {110, 24}},
        {"FF: finish of 1 to finish of 2", relationFF, {110, 8}, {110, 24}},
        {"SF: start of 1 to finish of 2", relationSF, {60, 8}, {110, 24}},
        {"SS: start of 1 to start of 2", relationSS, {60, 8}, {60, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        charttest::ChartFixture f;
        f.NewProject(charttest::Day(2024, 1, 1));
        f.Add("1", 5);
        f.Add("2", 5, {{"1", c.type}});
        CGantView& view = f.ShowChart();
        ASSERT_EQ(view.GetLinks().GetSize(), 1);
        EXPECT_EQ(view.GetLinks().GetAt(0)->ptFrom, c.from);
        EXPECT_EQ(view.GetLinks().GetAt(0)->ptTo, c.to);
        EXPECT_EQ(view.GetLinks().GetAt(0)->nType, c.type);
    }
}

TEST_F(GantLinksTest, ASuccessorFilteredOutGetsNoLink)
{
    ShowChart();
    // What the filter dialog leaves behind: a filter of the list named as
    // the active one, the outline rebuilt and every view updated.
    auto* filter = new CFilter("只有1", "");
    filter->AddTerm(new CFilterTerm(0, -1, CFilterTerm::opEqual, "1", ""));
    Project().m_arrFilters.Add(filter);
    Project().GetGantViewDoc().SetFilterName("只有1");
    Project().GetGantViewDoc().Rebuild();
    doc.UpdateAllViews(nullptr);
    ASSERT_EQ(Project().GetGantViewDoc().GetRowCount(), 1);
    EXPECT_FALSE(view->IsWorkShown(Work("2")));
    EXPECT_EQ(view->GetLinks().GetSize(), 0);
}

TEST_F(GantLinksTest, ASuccessorInACollapsedGroupGetsNoLink)
{
    const CCode* parts = Project().FindCode("分部工程");
    ASSERT_NE(parts, nullptr);
    ASSERT_GE(parts->m_arrValues.GetSize(), 2);
    int index = 0;
    while (Project().m_arrCodes.GetAt(index) != parts)
        ++index;
    // The two works in two groups of the first grouping term.
    Add("3", 2, {}, [&](CWork& w) { w.SetWorkCodeValueAt(index, parts->m_arrValues.GetAt(0)->m_strValueCode); });
    Add("4", 2, {{"3"}}, [&](CWork& w) { w.SetWorkCodeValueAt(index, parts->m_arrValues.GetAt(1)->m_strValueCode); });
    ShowChart();
    ScriptedDialogs dialogs;
    dialogs.On(IDD_GROUP_SET, [](CDialogArgs& args) -> INT_PTR {
        CGantViewDoc& state = *static_cast<CGroupSetDlgArgs&>(args).m_pDoc;
        state.SetGroupingOn(TRUE);
        while (state.GetGroupTerms().GetSize() > 1)
            state.GetGroupTerms().DeleteAt(state.GetGroupTerms().GetSize() - 1);
        return IDOK;
    });
    ASSERT_EQ(Project().GetGantViewDoc().EditGroups(), 1);

    CSuperNodes& root = Project().GetGantViewDoc().GetRoot();
    CSuperNode* groupOf3 = root.FindWorkRow(Work("3"))->GetParent();
    CSuperNode* groupOf4 = root.FindWorkRow(Work("4"))->GetParent();
    ASSERT_NE(groupOf3, groupOf4);
    groupOf3->SetExpanded(TRUE);
    groupOf4->SetExpanded(FALSE);
    doc.UpdateAllViews(nullptr);
    EXPECT_TRUE(view->IsWorkShown(Work("3")));
    EXPECT_FALSE(view->IsWorkShown(Work("4")));
    for (INT_PTR i = 0; i < view->GetLinks().GetSize(); ++i)
        EXPECT_NE(view->GetLinks().GetAt(i)->pPredWork, Work("3"));

    // Opened, the group shows the successor and the link comes back.
    groupOf4->SetExpanded(TRUE);
    doc.UpdateAllViews(nullptr);
    int fromThree = 0;
    for (INT_PTR i = 0; i < view->GetLinks().GetSize(); ++i)
        fromThree += view->GetLinks().GetAt(i)->pPredWork == Work("3") ? 1 : 0;
    EXPECT_EQ(fromThree, 1);
}

} // namespace
