// The display network: an expanded sub-project's network joined into the
// main project's through join nodes, the flat work list, join-node times.

#include <gtest/gtest.h>

#include "model/ChildProject.h"
#include "model/JoinNode.h"
#include "model/WorkLine.h"
#include "tests/model/ControllerFixture.h"
#include "engine/ProjectTree.h"
#include "tests/support/ProjectBuilder.h"

namespace {

using controllertest::ControllerFixture;
using controllertest::Day;

class DisplayNetwork : public ControllerFixture {
protected:
    // Main: A then the sub-project S (n0 -A-> n1 -S-> n2). Inside S: X then
    // Y (m0 -X-> m1 -Y-> m2).
    DisplayNetwork()
    {
        ProjectBuilder main(project);
        main.AddWork("A", 3.0);
        child = new CChildProject;
        child->m_strCode = "S";
        child->m_time.m_spanPlanDuration = COleDateTimeSpan(1.0);
        child->m_time.m_spanRemaining = COleDateTimeSpan(1.0);
        for (INT_PTR i = 0; i < project.m_arrCodes.GetSize(); ++i)
            child->AddWorkCode(project.m_arrCodes.GetAt(i)->m_strName, CString());
        project.AddWorkToMap(child);
        main.Relate("A", "S");
        CBaseProject& sub = *child->GetSubProject();
        sub.m_planInfo.SetPlanStart(Day(2024, 1, 1));
        ProjectBuilder inner(sub);
        inner.AddWork("X", 2.0);
        inner.AddWork("Y", 4.0);
        inner.Relate("X", "Y");

        Chain(project, {"A", "S"}, 1);
        Chain(sub, {"X", "Y"}, 3);
        project.SetRootProject(&project);
        child->SetExpandedFlag(TRUE);
    }

    // Nodes 0..n on row `row` and an arrow per work between neighbours.
    static void Chain(CBaseProject& p, std::vector<const char*> codes, int row)
    {
        for (size_t i = 0; i <= codes.size(); ++i) {
            auto* node = new CNode;
            node->m_nId = static_cast<int>(i);
            node->m_nRow = row;
            node->m_nY = row * 50;
            node->m_bPlaced = 1;
            p.m_arrNodes.Add(node);
        }
        for (size_t i = 0; i < codes.size(); ++i) {
            auto* line = new CWorkLine;
            line->m_strWorkCode = codes[i];
            line->m_nId = static_cast<int>(i);
            line->m_nFromId = static_cast<int>(i);
            line->m_nToId = static_cast<int>(i + 1);
            line->m_nRow = row;
            line->m_nY = row * 50;
            line->m_bPlaced = 1;
            p.m_arrLines.Add(line);
            p.FindWork(codes[i])->m_nLineIndex = static_cast<int>(i);
        }
        ProjectTree::RelinkRelations(p);
    }

    CLine* Arrow(CBaseProject& p, const char* code) { return p.m_arrLines.GetAt(p.FindWork(code)->m_nLineIndex); }

    CChildProject* child;
};

TEST_F(DisplayNetwork, JoinNodesStandWhereTheSubNetworkMeetsItsParent)
{
    Recalculate();
    CBaseProject& sub = *child->GetSubProject();
    ASSERT_EQ(project.m_arrJoinNodes.GetSize(), 2);
    CJoinNode* start = project.m_arrJoinNodes.GetAt(0);
    CJoinNode* end = project.m_arrJoinNodes.GetAt(1);

    // n0, the join for n1 (in n1's place), the join for n2, then m1.
    ASSERT_EQ(project.m_arrDisplayNodes.GetSize(), 4);
    EXPECT_EQ(project.m_arrDisplayNodes.GetAt(0), project.m_arrNodes.GetAt(0));
    EXPECT_EQ(project.m_arrDisplayNodes.GetAt(1), start);
    EXPECT_EQ(project.m_arrDisplayNodes.GetAt(2), end);
    EXPECT_EQ(project.m_arrDisplayNodes.GetAt(3), sub.m_arrNodes.GetAt(1));
    // The sub-project's own arrow is not drawn; its works are.
    ASSERT_EQ(project.m_arrDisplayLines.GetSize(), 3);
    EXPECT_EQ(project.m_arrDisplayLines.GetAt(0), Arrow(project, "A"));
    EXPECT_EQ(project.m_arrDisplayLines.GetAt(1), Arrow(sub, "X"));
    EXPECT_EQ(project.m_arrDisplayLines.GetAt(2), Arrow(sub, "Y"));
    ASSERT_EQ(project.m_arrFlatWorks.GetSize(), 3);
    EXPECT_EQ(project.m_arrFlatWorks.GetAt(0)->m_strCode, CString("A"));
    EXPECT_EQ(project.m_arrFlatWorks.GetAt(1)->m_strCode, CString("X"));
    EXPECT_EQ(project.m_arrFlatWorks.GetAt(2)->m_strCode, CString("Y"));

    // Lines reach the joins through their join ends and keep their own nodes.
    EXPECT_EQ(Arrow(project, "A")->GetToNode(), start);
    EXPECT_EQ(Arrow(project, "A")->m_pToNode, project.m_arrNodes.GetAt(1));
    EXPECT_EQ(Arrow(sub, "X")->GetFromNode(), start);
    EXPECT_EQ(Arrow(sub, "Y")->GetToNode(), end);

    // The join's time is the later of what ends and what starts there.
    EXPECT_EQ(start->m_dtEvent, project.FindWork("A")->m_time.m_dtEarlyFinish);
    EXPECT_EQ(end->m_dtEvent, sub.FindWork("Y")->m_time.m_dtEarlyFinish);
    EXPECT_EQ(end->m_nX, project.GetTimeScale()->DateToX(end->m_dtEvent, project.m_planSetting.m_arrowSetting.GetStaggerNodes()));
    // A (row 1) comes in and X (row 3) goes out: one in-line, so its row.
    EXPECT_EQ(start->m_nRow, 1);
    EXPECT_EQ(start->m_nY, 50);
    EXPECT_EQ(end->m_nRow, 3);
    // Numbering runs over the display nodes.
    EXPECT_EQ(project.m_pFirstNode, project.m_arrNodes.GetAt(0));
    EXPECT_EQ(project.m_pLastNode, end);
}

TEST_F(DisplayNetwork, ACollapsedSubProjectIsOneArrow)
{
    child->SetExpandedFlag(FALSE);
    Recalculate();
    EXPECT_EQ(project.m_arrJoinNodes.GetSize(), 0);
    EXPECT_EQ(project.m_arrDisplayNodes.GetSize(), 3);
    EXPECT_EQ(project.m_arrDisplayLines.GetSize(), 2);
    ASSERT_EQ(project.m_arrFlatWorks.GetSize(), 2);
    EXPECT_EQ(project.m_arrFlatWorks.GetAt(1), child);
    EXPECT_EQ(Arrow(project, "A")->GetToNode(), project.m_arrNodes.GetAt(1));
}

TEST_F(DisplayNetwork, RebuildingClearsThePreviousJoins)
{
    Recalculate();
    child->SetExpandedFlag(FALSE);
    project.Recalculate(FALSE);
    EXPECT_EQ(project.m_arrJoinNodes.GetSize(), 0);
    EXPECT_EQ(Arrow(project, "A")->m_pToJoinNode, nullptr);
    EXPECT_EQ(Arrow(*child->GetSubProject(), "X")->m_pFromJoinNode, nullptr);
}

} // namespace
