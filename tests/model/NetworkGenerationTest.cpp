// The arrow network as the edits generate it: canonical small networks with
// their exact node and dummy counts, the dummy records, compaction, the
// single start and end, node times, and relations read back from nodes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/NetworkSupport.h"
#include "model/CalendarData.h"
#include "model/RelatLine.h"
#include "model/VelkoryProject.h"
#include "model/WorkLine.h"
#include "tests/support/NetworkTestDriver.h"

namespace {

COleDateTime Day(int y, int m, int d)
{
    return COleDateTime(y, m, d, 0, 0, 0);
}

// The defaults make a bare pair such as {"A", "B"} a finish-to-start relation without lag.
struct Relation {
    const char* predecessor;
    const char* successor;
    int type = relationFS;
    double lag = 0.0;
};

class NetworkGeneration : public ::testing::Test {
protected:
    // The plan and calendar 1 both start on Monday 2024-01-01. The range of 400 days reaches far
    // beyond the few days scheduled here, so expected dates can be counted off from that start.
    NetworkGeneration()
    {
        project.InitNewProject();
        project.m_planInfo.SetPlanStart(Day(2024, 1, 1));
        project.FindCalendar("1")->SetRange(Day(2024, 1, 1), COleDateTimeSpan(400.0));
    }

    // Enters all works unconnected and then adds the relations one at a time, so the network
    // results from a series of edits. A failed ASSERT leaves only this helper, and the calling
    // test goes on.
    void Build(const std::vector<const char*>& works, const std::vector<Relation>& relations)
    {
        for (const char* code : works)
            driver.AddWork(code, 2.0);
        for (const Relation& r : relations)
            ASSERT_TRUE(driver.AddRelation(r.predecessor, r.successor, r.type, r.lag));
    }

    // Dereferences the result of the lookup, so the code must belong to a work of the project.
    CWork& W(const char* code) { return *project.FindWork(code); }

    // Records of a dummy as "P>S" texts.
    static std::vector<std::string> Records(const CLine* line)
    {
        // The cast is unchecked, so the line has to be a dummy. The texts keep the order of the
        // records, and comparisons against them depend on it.
        std::vector<std::string> out;
        const auto* relat = static_cast<const CRelatLine*>(line);
        for (INT_PTR i = 0; i < relat->m_arrRecords.GetSize(); ++i)
            out.push_back(std::string(relat->m_arrRecords.GetAt(i)->m_strPredecessorCode.GetString()) + ">" +
                          relat->m_arrRecords.GetAt(i)->m_strSuccessorCode.GetString());
        return out;
    }

    // Picks the relation lines by runtime class, in the order of the line array.
    std::vector<const CLine*> Dummies() const
    {
        std::vector<const CLine*> out;
        for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
            if (project.m_arrLines.GetAt(i)->IsKindOf(RUNTIME_CLASS(CRelatLine)))
                out.push_back(project.m_arrLines.GetAt(i));
        }
        return out;
    }

    CVelkoryject project;
    // Bound to the project, which therefore has to be declared before it.
    NetworkTestDriver driver{project};
};

TEST_F(NetworkGeneration, CanonicalNetworksHaveTheirExactNodeAndDummyCounts)
{
    struct Case {
        const char* name;
        std::vector<const char*> works;
        std::vector<Relation> relations;
        int nodes;
        int dummies;
    };
    // Two loose works have four ends and so four nodes, and each pair of ends that may merge saves
    // one. With A->C, A->D and B->D, A's end is C's start and B's end is D's start. That makes six
    // nodes, and the remaining relation A->D needs one dummy.
    const std::vector<Case> cases = {
        {"unrelated works", {"A", "B"}, {}, 4, 0},
        {"FS without lag merges the nodes", {"A", "B"}, {{"A", "B"}}, 3, 0},
        {"FS with a lag keeps a dummy", {"A", "B"}, {{"A", "B", relationFS, 2.0}}, 4, 1},
        {"FF keeps a dummy", {"A", "B"}, {{"A", "B", relationFF}}, 4, 1},
        {"SF keeps a dummy", {"A", "B"}, {{"A", "B", relationSF}}, 4, 1},
        {"SS keeps a dummy", {"A", "B"}, {{"A", "B", relationSS}}, 4, 1},
        {"chain", {"A", "B", "C"}, {{"A", "B"}, {"B", "C"}}, 4, 0},
        {"same predecessors share a start", {"A", "C", "D"}, {{"A", "C"}, {"A", "D"}}, 4, 0},
        {"same successors share an end", {"A", "B", "C"}, {{"A", "C"}, {"B", "C"}}, 4, 0},
        {"A->C, A->D, B->D", {"A", "B", "C", "D"}, {{"A", "C"}, {"A", "D"}, {"B", "D"}}, 6, 1},
        {"C and D after A and B", {"A", "B", "C", "D"}, {{"A", "C"}, {"A", "D"}, {"B", "C"}, {"B", "D"}}, 5, 0},
        // B and C become parallel arrows between one pair of nodes.
        {"diamond", {"A", "B", "C", "D"}, {{"A", "B"}, {"A", "C"}, {"B", "D"}, {"C", "D"}}, 4, 0},
        {"lagged relations from one pair of ends share nothing",
         {"A", "B", "C"}, {{"A", "C", relationFS, 1.0}, {"B", "C", relationFS, 2.0}}, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A project for each case, so that no nodes or lines carry over. The fixture's own project
        // is not used in this test.
        CVelkoryject fresh;
        fresh.InitNewProject();
        fresh.m_planInfo.SetPlanStart(Day(2024, 1, 1));
        fresh.FindCalendar("1")->SetRange(Day(2024, 1, 1), COleDateTimeSpan(400.0));
        NetworkTestDriver d(fresh);
        for (const char* code : c.works)
            d.AddWork(code, 2.0);
        for (const Relation& r : c.relations)
            ASSERT_TRUE(d.AddRelation(r.predecessor, r.successor, r.type, r.lag));
        EXPECT_EQ(d.CheckInvariants(), "");
        EXPECT_EQ(fresh.m_arrNodes.GetSize(), c.nodes);
        EXPECT_EQ(d.DummyCount(), c.dummies);
    }
}

TEST_F(NetworkGeneration, OneDummyCarriesTheCrossRelation)
{
    Build({"A", "B", "C", "D"}, {{"A", "C"}, {"A", "D"}, {"B", "D"}});
    const auto dummies = Dummies();
    // Has to stop the test on failure, since front() on an empty vector is undefined.
    ASSERT_EQ(dummies.size(), 1u);
    const CLine* dummy = dummies.front();
    // C waits for A alone, so it can start at A's end. D waits for B as well and starts at B's
    // end. Merging the two nodes would make C wait for B, so a dummy carries A->D between them.
    EXPECT_EQ(dummy->m_pFromNode, driver.EndNode(W("A")));
    EXPECT_EQ(dummy->m_pFromNode, driver.StartNode(W("C")));
    EXPECT_EQ(dummy->m_pToNode, driver.StartNode(W("D")));
    EXPECT_EQ(dummy->m_pToNode, driver.EndNode(W("B")));
    EXPECT_EQ(Records(dummy), std::vector<std::string>{"A>D"});
    // The relation remembers the arrow that draws it.
    EXPECT_EQ(W("A").m_arrSuccessors.GetAt(1)->m_nRelatLineIndex, dummy->m_nId);
}

TEST_F(NetworkGeneration, AllFourEndsMeetAtOneNode)
{
    Build({"A", "B", "C", "D"}, {{"A", "C"}, {"A", "D"}, {"B", "C"}, {"B", "D"}});
    // C and D have the same predecessors, A and B, so one node can serve all four ends without
    // implying a relation that was not entered.
    CNode* meet = driver.EndNode(W("A"));
    EXPECT_EQ(driver.EndNode(W("B")), meet);
    EXPECT_EQ(driver.StartNode(W("C")), meet);
    EXPECT_EQ(driver.StartNode(W("D")), meet);
    EXPECT_EQ(driver.DummyCount(), 0);
}

TEST_F(NetworkGeneration, LaggedAndTypedRelationsRunBetweenTheirOwnEnds)
{
    struct Case {
        const char* name;
        int type;
        double lag;
        // The first letter of the type picks the end of the predecessor and the second that of the
        // successor. FF leaves A's end and arrives at B's end; SF leaves A's start and arrives at
        // B's end.
        bool fromEnd;
        bool toStart;
    };
    const std::vector<Case> cases = {
        {"FS lag 2", relationFS, 2.0, true, true},
        {"FF", relationFF, 0.0, true, false},
        {"SF lag 1", relationSF, 1.0, false, false},
        {"SS", relationSS, 0.0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVelkoryject fresh;
        fresh.InitNewProject();
        fresh.m_planInfo.SetPlanStart(Day(2024, 1, 1));
        NetworkTestDriver d(fresh);
        CWork& a = d.AddWork("A");
        CWork& b = d.AddWork("B");
        ASSERT_TRUE(d.AddRelation("A", "B", c.type, c.lag));
        // With exactly one dummy in the network, the loop below cannot pick the wrong line, and
        // the pointer it sets is not null when it is used.
        ASSERT_EQ(d.DummyCount(), 1);
        const CLine* dummy = nullptr;
        for (INT_PTR i = 0; i < fresh.m_arrLines.GetSize(); ++i) {
            if (fresh.m_arrLines.GetAt(i)->IsKindOf(RUNTIME_CLASS(CRelatLine)))
                dummy = fresh.m_arrLines.GetAt(i);
        }
        const auto* relat = static_cast<const CRelatLine*>(dummy);
        EXPECT_EQ(relat->m_nType, c.type);
        EXPECT_EQ(relat->m_spanLag.m_span, c.lag);
        EXPECT_EQ(Records(dummy), std::vector<std::string>{"A>B"});
        EXPECT_EQ(dummy->m_pFromNode, c.fromEnd ? d.EndNode(a) : d.StartNode(a));
        EXPECT_EQ(dummy->m_pToNode, c.toStart ? d.StartNode(b) : d.EndNode(b));
    }
}

TEST_F(NetworkGeneration, DeletingOneOfSeveralRelationsKeepsTheOthersRecords)
{
    // A1 and A2 have the same successors with the same lags, so their ends coincide. A single
    // dummy with lag 2 then stands for both relations to D and keeps a record for each.
    Build({"A1", "A2", "C", "D"},
          {{"A1", "C"}, {"A2", "C"}, {"A1", "D", relationFS, 2.0}, {"A2", "D", relationFS, 2.0}});
    auto dummies = Dummies();
    ASSERT_EQ(dummies.size(), 1u);
    EXPECT_EQ(Records(dummies.front()), (std::vector<std::string>{"A1>D", "A2>D"}));

    ASSERT_TRUE(driver.DeleteRelation("A2", "D"));
    EXPECT_EQ(driver.CheckInvariants(), "");
    // The rebuilt network may hold more than one dummy, so the one wanted is found by the node
    // where it arrives.
    const CLine* toD = nullptr;
    for (const CLine* dummy : Dummies()) {
        if (dummy->m_pToNode == driver.StartNode(W("D")))
            toD = dummy;
    }
    ASSERT_NE(toD, nullptr);
    EXPECT_EQ(Records(toD), std::vector<std::string>{"A1>D"});
    // With A2's record gone, the dummy has to leave from the end of the work that still needs it.
    EXPECT_EQ(toD->m_pFromNode, driver.EndNode(W("A1")));
}

TEST_F(NetworkGeneration, WorkOnBothSidesKeepsOneArrow)
{
    // B is successor of A and predecessor of C: both of its ends are rebuilt.
    Build({"A", "B", "C"}, {{"A", "B", relationSS, 1.0}, {"B", "C", relationFF, 1.0}});
    EXPECT_EQ(driver.CheckInvariants(), "");
    int arrowsOfB = 0;
    for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
        const CLine* line = project.m_arrLines.GetAt(i);
        if (line->IsKindOf(RUNTIME_CLASS(CWorkLine)) && static_cast<const CWorkLine*>(line)->m_strWorkCode == "B")
            ++arrowsOfB;
    }
    EXPECT_EQ(arrowsOfB, 1);
    // Neither relation is a finish-to-start without lag, so no ends merge: three works with two
    // nodes each, joined by two dummies.
    EXPECT_EQ(project.m_arrNodes.GetSize(), 6);
    EXPECT_EQ(driver.DummyCount(), 2);
}

TEST_F(NetworkGeneration, MergingStartsAndEndsLeavesOneOfEach)
{
    Build({"A", "B", "C", "D"}, {{"A", "C"}, {"B", "D"}});
    // Two separate chains of three nodes each. Merging the two starts saves one node and merging
    // the two ends another, which leaves four.
    ASSERT_EQ(project.m_arrNodes.GetSize(), 6);
    project.MergeStartEndNodes();
    EXPECT_EQ(driver.CheckInvariants(), "");
    EXPECT_EQ(project.m_arrNodes.GetSize(), 4);
    EXPECT_EQ(driver.StartNode(W("A")), driver.StartNode(W("B")));
    EXPECT_EQ(driver.EndNode(W("C")), driver.EndNode(W("D")));

    // Already one start and one end: only the numbering is redone.
    project.MergeStartEndNodes();
    EXPECT_EQ(project.m_arrNodes.GetSize(), 4);
    EXPECT_EQ(driver.CheckInvariants(), "");
}

TEST_F(NetworkGeneration, MergingKeepsArrowsOffALinelessNode)
{
    Build({"A", "B"}, {});
    // A node without lines ahead of the others, as an installation can leave.
    auto* lone = new CNode;
    // The node has no arriving lines, like a start, and no leaving ones, like an end, so the merge
    // could take it for either.
    lone->m_pProject = &project;
    project.m_arrNodes.InsertAt(0, lone);
    // Inserting at the front moved the other nodes one place on, so their ids are put right before
    // the merge. The new node is not flagged as deleted and therefore stays.
    project.CompactNetwork(project.m_arrLines, project.m_arrNodes);
    project.MergeStartEndNodes();
    EXPECT_EQ(driver.CheckInvariants(), "");
    EXPECT_EQ(driver.StartNode(W("A")), driver.StartNode(W("B")));
    EXPECT_EQ(driver.EndNode(W("A")), driver.EndNode(W("B")));
}

TEST_F(NetworkGeneration, CompactionRenumbersAndFollowsArrows)
{
    Build({"A", "B", "C"}, {{"A", "B", relationFS, 1.0}});
    // Drop A's arrow and its nodes by hand as deleting a work does.
    CWork& a = W("A");
    CLine* arrow = project.m_arrLines.GetAt(a.m_nLineIndex);
    NetworkSupport::MarkDeleted(arrow);
    const int dummyBefore = a.m_arrSuccessors.GetAt(0)->m_nRelatLineIndex;
    // The dummy must lie behind the arrow that is removed, or the shift by one expected below
    // would not happen.
    ASSERT_GT(dummyBefore, a.m_nLineIndex);
    project.CompactNetwork(project.m_arrLines, project.m_arrNodes);
    EXPECT_EQ(W("B").m_nLineIndex, 0);
    EXPECT_EQ(W("C").m_nLineIndex, 1);
    // One line in front of the dummy is gone, so the index kept in the relation has to drop by one
    // with it; the next check confirms that a dummy really lies there.
    EXPECT_EQ(a.m_arrSuccessors.GetAt(0)->m_nRelatLineIndex, dummyBefore - 1);
    EXPECT_TRUE(project.m_arrLines.GetAt(dummyBefore - 1)->IsKindOf(RUNTIME_CLASS(CRelatLine)));
}

TEST_F(NetworkGeneration, NodeTimesComeFromTheWorksAtTheNode)
{
    Build({"A", "B", "C"}, {{"A", "C"}, {"B", "C"}});
    // The times are set by hand instead of being scheduled, so that the date and the level of the
    // node have to come from different works.
    W("A").m_time.m_dtEarlyFinish = Day(2024, 1, 5);
    W("A").m_time.m_nEndLevel = 2;
    W("B").m_time.m_dtEarlyFinish = Day(2024, 1, 7);
    W("B").m_time.m_nEndLevel = 1;
    W("B").m_nCritical = 1;
    W("C").m_time.m_dtEarlyStart = Day(2024, 1, 6);
    W("C").m_time.m_nStartLevel = 1;
    CNode* meet = driver.StartNode(W("C"));
    // Leftover values: computing the node must also reset the slot to -1 and the ordinal to 0.
    meet->m_nStaggerSlot = 3;
    meet->m_nOrdinal = 7;
    project.ComputeNodeTime(meet);
    // The latest finish of the arriving works is later than C's start.
    EXPECT_EQ(meet->m_dtEvent, Day(2024, 1, 7));
    // The largest of the levels 2, 1 and 1. It comes from A, although the date comes from B.
    EXPECT_EQ(meet->m_nLevel, 2);
    // One critical work at the node is enough; A and C are not critical.
    EXPECT_EQ(meet->m_bCritical, 1);
    EXPECT_EQ(meet->m_nStaggerSlot, -1);
    EXPECT_EQ(meet->m_nOrdinal, 0);

    // Critical no longer: the flag follows the works.
    W("B").m_nCritical = 0;
    project.ComputeNodeTime(meet);
    EXPECT_EQ(meet->m_bCritical, 0);

    CNode* end = driver.EndNode(W("C"));
    W("C").m_time.m_dtEarlyFinish = Day(2024, 1, 9);
    project.ComputeNodeTime(end);
    // No work leaves this node, so C's finish alone sets the date.
    EXPECT_EQ(end->m_dtEvent, Day(2024, 1, 9));

    // Without lines there is no work to take a time from. The node then gets the earliest date
    // that COleDateTime can hold, and level 0.
    CNode bare;
    bare.m_pProject = &project;
    project.ComputeNodeTime(&bare);
    EXPECT_EQ(bare.m_dtEvent, COleDateTime(100, 1, 1, 0, 0, 0));
    EXPECT_EQ(bare.m_nLevel, 0);
}

TEST_F(NetworkGeneration, TransferGivesArrowsTheirWorksDates)
{
    Build({"A", "B"}, {{"A", "B"}});
    driver.Schedule();
    const auto* arrow = static_cast<const CWorkLine*>(project.m_arrLines.GetAt(W("B").m_nLineIndex));
    // Both works last two days from 1 January: A runs until midnight on the 3rd, and B from there
    // to the 5th. The arrow holds dates of its own, which have to follow those of the work.
    EXPECT_EQ(arrow->m_dtEarlyStart, Day(2024, 1, 3));
    EXPECT_EQ(arrow->m_dtEarlyFinish, Day(2024, 1, 5));
    EXPECT_EQ(driver.StartNode(W("B"))->m_dtEvent, Day(2024, 1, 3));
}

TEST_F(NetworkGeneration, RelationsAreReadBackThroughDummies)
{
    // X and Y end where B starts only through an SS dummy and an FS dummy.
    Build({"X", "Y", "A", "B"}, {{"X", "A", relationSS, 1.0}, {"Y", "A", relationFS, 2.0}, {"A", "B"}});
    const int node = driver.StartNode(W("B"))->m_nId;
    CPreRelatArray predecessors;
    // The type and lag passed in are what a work arriving directly at the node receives.
    project.AddPredecessorsFromNode(node, predecessors, relationFS, COleDateTimeSpan());
    std::vector<std::string> found;
    for (INT_PTR i = 0; i < predecessors.GetSize(); ++i) {
        const CPreRelat* r = predecessors.GetAt(i);
        // Written as code, type and whole days of lag, so a finish-to-start relation without lag
        // from A reads A:0:0.
        found.push_back(std::string(r->m_strWorkCode.GetString()) + ":" + std::to_string(r->m_nType) + ":" +
                        std::to_string(static_cast<int>(r->m_spanLag.m_span)));
    }
    // A arrives directly with the given FS; nothing arrives through dummies
    // at B's start, which is A's end.
    EXPECT_EQ(found, std::vector<std::string>{"A:0:0"});

    // The array still holds A's entry, and it is emptied so that the second result stands alone.
    predecessors.DeleteAll();
    project.AddPredecessorsFromNode(driver.StartNode(W("A"))->m_nId, predecessors, relationFS, COleDateTimeSpan());
    found.clear();
    for (INT_PTR i = 0; i < predecessors.GetSize(); ++i) {
        const CPreRelat* r = predecessors.GetAt(i);
        found.push_back(std::string(r->m_strWorkCode.GetString()) + ":" + std::to_string(r->m_nType) + ":" +
                        std::to_string(static_cast<int>(r->m_spanLag.m_span)));
    }
    // The SS dummy leaves X's start: no work arrives there, so nothing; the
    // FS dummy brings Y with the dummy's own lag.
    EXPECT_EQ(found, std::vector<std::string>{"Y:0:2"});

    CPosRelatArray successors;
    // The same walk in the other direction: from Y's end the dummy leads to A, and its lag of 2
    // replaces the zero passed in. The walk ends at A and does not go on to B.
    project.AddSuccessorsFromNode(driver.EndNode(W("Y"))->m_nId, successors, relationFS, COleDateTimeSpan());
    ASSERT_EQ(successors.GetSize(), 1);
    EXPECT_EQ(successors.GetAt(0)->m_strWorkCode, "A");
    EXPECT_EQ(successors.GetAt(0)->m_spanLag.m_span, 2.0);
}

TEST_F(NetworkGeneration, FindWorkInListAndWorkingPeriods)
{
    CWork& a = driver.AddWork("A");
    CWork& b = driver.AddWork("B");
    CWorkPtrArray list;
    list.Add(&a);
    list.Add(&b);
    // The search covers only the list it is given and returns null for a code that is not in it.
    EXPECT_EQ(CBaseProject::FindWorkInList("B", list), &b);
    EXPECT_EQ(CBaseProject::FindWorkInList("Z", list), nullptr);

    CTimePeriodArray periods;
    // A period that is already present shows that the results are appended and do not replace what
    // the caller had.
    periods.Add(new CTimePeriod(Day(2023, 1, 1), Day(2023, 1, 2)));
    project.GetWorkingPeriods(Day(2024, 1, 1), Day(2024, 1, 4), periods, "1", FALSE);
    ASSERT_EQ(periods.GetSize(), 2);
    EXPECT_EQ(periods.GetAt(0)->m_dtStart, Day(2023, 1, 1));
    EXPECT_EQ(periods.GetAt(1)->m_dtStart, Day(2024, 1, 1));
    EXPECT_EQ(periods.GetAt(1)->m_dtEnd, Day(2024, 1, 4));
    // An unknown calendar adds nothing and leaves the two earlier periods in place.
    project.GetWorkingPeriods(Day(2024, 1, 1), Day(2024, 1, 4), periods, "no such calendar", FALSE);
    EXPECT_EQ(periods.GetSize(), 2);
}

} // namespace
