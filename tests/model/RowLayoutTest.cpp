// Rows of the arrow network: whole re-layouts of small scheduled networks
// with their expected rows, the occupancy tests on a laid-out diamond, row
// shifts, overlap resolution and the row a rebuilt node keeps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/NetworkRows.h"
#include "model/CalendarData.h"
#include "model/ChildProject.h"
#include "model/JoinNode.h"
#include "model/RelatLine.h"
#include "model/VelkoryProject.h"
#include "model/WorkLine.h"
#include "platform/core/Geometry.h"
#include "tests/support/NetworkTestDriver.h"

namespace {

// Checks the rows, y positions and placed flags of nodes and arrows on small networks built in
// code. Tests add works and relations through the driver, which fills a project, and then either
// let Relayout choose the rows or write them by hand before asking a row query or shifting rows.
// Rows and pixels are tied by this spacing: row r lies at y = r * 50, so y 100 in a table means
// row 2. The diamond tests take their x positions from x0 and w, which Diamond measures and which
// are 0 until it has run.
constexpr int kSpacing = 50;

class RowLayout : public ::testing::Test {
protected:
    RowLayout()
    {
        project.InitNewProject();
        project.m_planSetting.m_arrowSetting.SetLayerSpacing(kSpacing);
        // A fixed plan start keeps the schedule the same whatever day the tests run on.
        project.m_planInfo.SetPlanStart(COleDateTime(2024, 1, 1, 0, 0, 0));
    }

    // The work must already be in the project, because the result of FindWork is used unchecked.
    // The arrow is looked up afresh on each call through the index its work holds.
    CLine* Arrow(const char* code) { return project.m_arrLines.GetAt(project.FindWork(code)->m_nLineIndex); }

    // The diamond A(2) -> B(3), C(2) -> D(1), scheduled and laid out.
    void Diamond()
    {
        driver.AddWork("A", 2);
        driver.AddWork("B", 3, {{"A"}});
        driver.AddWork("C", 2, {{"A"}});
        driver.AddWork("D", 1, {{"B"}, {"C"}});
        driver.Schedule();
        project.Relayout();
        // Positions are measured, not assumed: A lasts two days, so half its length is the width w
        // of one day. A then runs from x0 to x0 + 2w, B from there to x0 + 5w and D on to x0 + 6w.
        // C takes two days but is drawn up to D's start node, so it also ends at x0 + 5w.
        x0 = Arrow("A")->m_pFromNode->m_nX;
        w = (Arrow("A")->m_pToNode->m_nX - x0) / 2;
    }

    // Must stay declared before the driver, whose initialiser takes it: members are built in the
    // order of their declaration.
    CVelkoryject project;
    NetworkTestDriver driver{project};
    int x0 = 0;
    int w = 0;
};

TEST_F(RowLayout, RelayoutPlacesSmallNetworksOnTheirRows)
{
    struct Expect {
        const char* work;
        int row; // -1: a vertical arrow
        // The end nodes can stand on another row than the arrow. In the second case C starts at
        // the node it shares with B on row 1, while its own row and its end node are row 2.
        int fromRow;
        int toRow;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, double>> works;
        std::vector<std::pair<const char*, const char*>> relations;
        std::vector<Expect> expected;
    };
    const std::vector<Case> cases = {
        {"chain on one row", {{"A", 2}, {"B", 3}, {"C", 1}}, {{"A", "B"}, {"B", "C"}},
         {{"A", 1, 1, 1}, {"B", 1, 1, 1}, {"C", 1, 1, 1}}},
        {"a shorter branch goes to the next free row", {{"A", 2}, {"B", 3}, {"C", 1}}, {{"A", "B"}, {"A", "C"}},
         {{"A", 1, 1, 1}, {"B", 1, 1, 1}, {"C", 2, 1, 2}}},
        {"a parallel arrow between placed nodes moves below them", {{"A", 2}, {"B", 3}, {"C", 2}, {"D", 1}},
         {{"A", "B"}, {"A", "C"}, {"B", "D"}, {"C", "D"}},
         {{"A", 1, 1, 1}, {"B", 1, 1, 1}, {"C", 2, 1, 1}, {"D", 1, 1, 1}}},
        {"a milestone stands vertical and lifts what comes before it", {{"A", 2}, {"M", 0}, {"B", 2}},
         {{"A", "M"}, {"M", "B"}}, {{"A", 2, 2, 2}, {"M", -1, 2, 1}, {"B", 1, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own project, so no row or node of one case can influence the layout
        // of the next.
        CVelkoryject fresh;
        fresh.InitNewProject();
        fresh.m_planSetting.m_arrowSetting.SetLayerSpacing(kSpacing);
        fresh.m_planInfo.SetPlanStart(COleDateTime(2024, 1, 1, 0, 0, 0));
        NetworkTestDriver d(fresh);
        for (const auto& [code, days] : c.works)
            d.AddWork(code, days);
        for (const auto& [pred, succ] : c.relations)
            ASSERT_TRUE(d.AddRelation(pred, succ));
        d.Schedule();
        fresh.Relayout();
        for (const Expect& e : c.expected) {
            SCOPED_TRACE(e.work);
            const CLine* arrow = fresh.m_arrLines.GetAt(fresh.FindWork(e.work)->m_nLineIndex);
            EXPECT_TRUE(arrow->m_bPlaced);
            if (e.row < 0) {
                // A vertical arrow spans rows instead of lying on one, so y is checked for the
                // mark -1 and its row number is not checked at all. Its end nodes still have real
                // rows, 2 and 1 for the milestone M.
                EXPECT_EQ(arrow->m_nY, -1);
            } else {
                EXPECT_EQ(arrow->m_nRow, e.row);
                EXPECT_EQ(arrow->m_nY, e.row * kSpacing);
            }
            EXPECT_EQ(arrow->m_pFromNode->m_nRow, e.fromRow);
            EXPECT_EQ(arrow->m_pFromNode->m_nY, e.fromRow * kSpacing);
            EXPECT_EQ(arrow->m_pToNode->m_nRow, e.toRow);
            EXPECT_TRUE(arrow->m_pFromNode->m_bPlaced && arrow->m_pToNode->m_bPlaced);
        }
    }
}

TEST_F(RowLayout, RelayoutOfAnEmptyNetworkOnlyClearsFlags)
{
    project.Relayout();
    EXPECT_EQ(project.m_arrNodes.GetSize(), 0);
    // Nodes in a loop of arrows have no start node: they stay unplaced.
    driver.AddWork("A", 1);
    CLine* arrow = Arrow("A");
    // Closes a loop by hand: the new arrow leaves A's end node and arrives at A's start node, so
    // both nodes have an arriving arrow. A's own arrow has index 0 in the project, which is why
    // the new one is fetched with index 1 below.
    arrow->m_pToNode->AddOutLine(new CWorkLine);
    project.m_arrLines.Add(arrow->m_pToNode->m_arrOutLines.GetAt(0));
    arrow->m_pFromNode->AddInLine(project.m_arrLines.GetAt(1));
    project.Relayout();
    EXPECT_FALSE(arrow->m_bPlaced);
    EXPECT_FALSE(arrow->m_pFromNode->m_bPlaced);
}

TEST_F(RowLayout, SegmentTestsSeeBandsOfPositiveAreaOnly)
{
    Diamond();
    // The y 100 entries of the table rely on C lying on row 2, so the test stops here if the
    // layout put it elsewhere.
    ASSERT_EQ(Arrow("C")->m_nRow, 2);
    struct Case {
        const char* name;
        int x1, x2, y;
        BOOL occupied;
    };
    // Touching is not overlapping: D ends at x0 + 6w, exactly where the second segment begins, and
    // C begins at x0 + 2w, exactly where the last one ends. The y must match a row, so 75 finds
    // nothing although rows 1 and 2 are both in use there.
    const std::vector<Case> cases = {
        {"overlapping A and B", x0 + w, x0 + 3 * w, 50, TRUE},
        {"meeting D end to end", x0 + 6 * w, x0 + 9 * w, 50, FALSE},
        {"no width", x0 + 3 * w, x0 + 3 * w, 50, FALSE},
        {"given right to left", x0 + 3 * w, x0 + w, 50, TRUE},
        {"between rows", x0, x0 + 6 * w, 75, FALSE},
        {"inside C on row 2", x0 + 3 * w, x0 + 4 * w, 100, TRUE},
        {"left of C on row 2", x0, x0 + 2 * w, 100, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(project.IsSegmentOccupied(c.x1, c.x2, c.y), c.occupied) << c.name;

    // An arrow no longer placed, or waiting for the compaction, does not count.
    Arrow("C")->m_bPlaced = 0;
    EXPECT_FALSE(project.IsSegmentOccupied(x0 + 3 * w, x0 + 4 * w, 100));
    Arrow("C")->m_bPlaced = 1;
    Arrow("C")->m_bDeleted = 1;
    EXPECT_FALSE(project.IsSegmentOccupied(x0 + 3 * w, x0 + 4 * w, 100));
    Arrow("C")->m_bDeleted = 0;
}

TEST_F(RowLayout, NodeTestsFreeRowsAndRowsBelowArrivingArrows)
{
    Diamond();
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        BOOL hit;
    };
    // End points count as hits, so a vertical segment down to y 50 reaches the node on row 1 and
    // one down to 49 misses it by a pixel. The slanted segment ends on that same node and is still
    // expected to miss.
    const std::vector<Case> hits = {
        {"through the node of A's end", x0 + w, 50, x0 + 3 * w, 50, TRUE},
        {"ending on the first node", x0 - 5, 50, x0, 50, TRUE},
        {"vertical short of the node", x0 + 2 * w, 0, x0 + 2 * w, 49, FALSE},
        {"vertical onto the node", x0 + 2 * w, 0, x0 + 2 * w, 50, TRUE},
        {"slanted", x0, 0, x0 + 2 * w, 50, FALSE},
    };
    for (const Case& c : hits)
        EXPECT_EQ(project.SegmentHitsNode(c.x1, c.y1, c.x2, c.y2), c.hit) << c.name;

    const CNode* middle = Arrow("A")->m_pToNode;
    EXPECT_TRUE(project.IsNodeAt(x0 + 2 * w, 50, nullptr));
    // The last argument is a node to leave out. B and C leave from the very node where A ends, so
    // with that one ignored nothing else stands at this point.
    EXPECT_FALSE(project.IsNodeAt(x0 + 2 * w, 50, middle));
    EXPECT_FALSE(project.IsNodeAt(x0 + 2 * w, 100, nullptr));

    // Left of x0 no arrow has started, so the first row, y 50, is free. At x0 itself A has started
    // on row 1, which moves the answer to row 2, y 100.
    EXPECT_EQ(project.GetFreeYLeftOf(x0 - 1), 50);
    EXPECT_EQ(project.GetFreeYLeftOf(x0), 100);
    // C leaves at A's end, so it counts left of any x from there on.
    EXPECT_EQ(project.GetFreeYLeftOf(x0 + 5 * w), 150);

    // B arrives on row 1 and C on row 2.
    EXPECT_EQ(project.GetYBelowInLines(Arrow("B")->m_pToNode), 150);
}

TEST_F(RowLayout, RowShiftsAndRecomputation)
{
    Diamond();
    CLine* b = Arrow("B");
    CLine* c = Arrow("C");
    c->m_bPlaced = 0;
    // Rows from 1 on move down by two, so B goes from row 1 to 3 and takes its nodes along. C was
    // on row 2 and would have moved too if it were still placed.
    project.InsertRows(1, 2);
    EXPECT_EQ(b->m_nRow, 3);
    EXPECT_EQ(b->m_nY, 150);
    EXPECT_EQ(b->m_pFromNode->m_nRow, 3);
    EXPECT_EQ(c->m_nRow, 2) << "unplaced arrows stay";
    // A negative count moves rows up: B, on the first shifted row 3, goes back to 2.
    project.InsertRows(3, -1);
    EXPECT_EQ(b->m_nRow, 2);
    EXPECT_EQ(b->m_nY, 100);
    project.InsertRows(5, 1);
    EXPECT_EQ(b->m_nRow, 2) << "rows above the first shifted row stay";

    // A new spacing reaches every element, vertical arrows included.
    project.m_planSetting.m_arrowSetting.SetLayerSpacing(80);
    // Gives B the y of a vertical arrow. RecomputeRowY works from the row number alone, so B on
    // row 2 returns to 2 * 80 = 160, and C gets the same y although it is not placed.
    b->m_nY = -1;
    project.RecomputeRowY();
    EXPECT_EQ(b->m_nY, 160);
    EXPECT_EQ(c->m_nY, 160);
    EXPECT_EQ(b->m_pToNode->m_nY, 160);
}

TEST_F(RowLayout, AreaTestSeesNodeCentresAndShrunkenBands)
{
    Diamond();
    // The area test looks at displayed elements, so the display network is filled after the layout
    // and before the first question.
    driver.MirrorDisplayNetwork();
    const CNode* middle = Arrow("A")->m_pToNode;
    const CLine* c = Arrow("C");
    struct Case {
        const char* name;
        CRect rect;
        const CLine* ignoreLine;
        const CNode* ignoreNode;
        BOOL occupied;
    };
    // A band is the arrow's line cut by two pixels at both ends and widened by two above and
    // below. C's band therefore spans x0 + 2w + 2 to x0 + 5w - 2 and y 98 to 102. The bands of A
    // and B leave a gap of four pixels around the middle node, so the small rectangle there meets
    // the node alone.
    const std::vector<Case> cases = {
        {"around the middle node", CRect(x0 + 2 * w - 1, 49, x0 + 2 * w + 1, 51), nullptr, nullptr, TRUE},
        {"the middle node ignored", CRect(x0 + 2 * w - 1, 49, x0 + 2 * w + 1, 51), nullptr, middle, FALSE},
        {"on C's band", CRect(x0 + 3 * w, 99, x0 + 3 * w + 1, 100), nullptr, nullptr, TRUE},
        {"C ignored", CRect(x0 + 3 * w, 99, x0 + 3 * w + 1, 100), c, nullptr, FALSE},
        {"given upside down", CRect(x0 + 3 * w + 1, 100, x0 + 3 * w, 99), nullptr, nullptr, TRUE},
        {"in the two pixels C's band gives up", CRect(x0 + 2 * w, 99, x0 + 2 * w + 2, 101), nullptr, nullptr, FALSE},
        {"in the two pixels C's band grows", CRect(x0 + 3 * w, 101, x0 + 3 * w + 1, 102), nullptr, nullptr, TRUE},
        {"below everything", CRect(0, 200, 100000, 300), nullptr, nullptr, FALSE},
    };
    for (const Case& k : cases)
        EXPECT_EQ(project.IsAreaOccupied(k.rect, k.ignoreLine, k.ignoreNode), k.occupied) << k.name;
}

TEST_F(RowLayout, OverlapResolutionTakesTheFirstFreeRowOrInsertsOne)
{
    driver.AddWork("A", 2);
    driver.AddWork("B", 2);
    driver.AddWork("E", 5);
    driver.AddWork("F", 5);
    // The lag of one day keeps A's end node and B's start node apart, and a relation arrow joins
    // them. That arrow is the dummy whose row is resolved below.
    ASSERT_TRUE(driver.AddRelation("A", "B", relationFS, 1.0));
    driver.Schedule();
    // Puts an arrow and both its end nodes on one row, as if laid out there, with row, y and
    // placed flag in agreement.
    auto putRow = [&](const char* code, int row) {
        CLine* arrow = Arrow(code);
        for (CNode* node : {arrow->m_pFromNode, arrow->m_pToNode}) {
            node->SetRow(row, kSpacing);
            node->m_bPlaced = 1;
        }
        arrow->m_nRow = row;
        arrow->m_nY = row * kSpacing;
        arrow->m_bPlaced = 1;
    };
    CLine* dummy = nullptr;
    for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
        if (project.m_arrLines.GetAt(i)->IsKindOf(RUNTIME_CLASS(CRelatLine)))
            dummy = project.m_arrLines.GetAt(i);
    }
    ASSERT_NE(dummy, nullptr);

    struct Case {
        const char* name;
        int rowE, rowF;
        int dummyRow, rowOfB;
    };
    // The dummy spans A's end to B's start, and the five-day arrows E and F both run past that
    // stretch. In the second case E blocks row 2, while B's node on row 3 sits on the excluded
    // right edge, so row 3 is free. In the third F blocks row 3 as well: a row is opened at 2 and
    // B moves from 3 to 4.
    const std::vector<Case> cases = {
        // Row 1 holds A's end node inside the band, so the row between is taken.
        {"row between free", 6, 7, 2, 3},
        {"row between taken, B's row free", 2, 7, 3, 3},
        {"no free row: one is inserted below A", 2, 3, 2, 4},
    };
    // The cases share one network and putRow does not reset the dummy, so from the second case on
    // it starts with the row and placed flag the case before left it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putRow("A", 1);
        putRow("B", 3);
        putRow("E", c.rowE);
        putRow("F", c.rowF);
        driver.MirrorDisplayNetwork();
        project.ResolveRowOverlaps();
        EXPECT_EQ(dummy->m_nRow, c.dummyRow);
        EXPECT_EQ(dummy->m_nY, c.dummyRow * kSpacing);
        EXPECT_TRUE(dummy->m_bPlaced);
        EXPECT_EQ(Arrow("B")->m_nRow, c.rowOfB);
        EXPECT_EQ(Arrow("A")->m_nRow, 1);
    }
}

TEST_F(RowLayout, RebuiltNodeKeepsARowItsArrowsUse)
{
    struct Case {
        const char* name;
        int rowA, rowB;
        int expected;
    };
    const std::vector<Case> cases = {
        {"shared row", 2, 2, 2},
        {"else the arriving arrow's row", 3, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVelkoryject fresh;
        fresh.InitNewProject();
        fresh.m_planSetting.m_arrowSetting.SetLayerSpacing(kSpacing);
        fresh.m_planInfo.SetPlanStart(COleDateTime(2024, 1, 1, 0, 0, 0));
        NetworkTestDriver d(fresh);
        CWork& a = d.AddWork("A", 2);
        CWork& b = d.AddWork("B", 2);
        fresh.m_arrLines.GetAt(a.m_nLineIndex)->m_nRow = c.rowA;
        fresh.m_arrLines.GetAt(b.m_nLineIndex)->m_nRow = c.rowB;
        // The rows above were written straight into the arrows, so what NetworkRows noted earlier
        // is dropped before the relation rebuilds the node.
        NetworkRows::Forget(fresh);
        ASSERT_TRUE(d.AddRelation("A", "B"));
        const CNode* meet = d.EndNode(a);
        // A relation without lag merges A's end and B's start into one node, which can keep just
        // one row. In the second case the rows 3 and 1 disagree, and A's wins because A arrives
        // there.
        ASSERT_EQ(meet, d.StartNode(b));
        EXPECT_EQ(meet->m_nRow, c.expected);
        EXPECT_EQ(meet->m_nY, c.expected * kSpacing);
        EXPECT_TRUE(meet->m_bPlaced);
    }
}


TEST_F(RowLayout, ExpandedSubNetworksCountInTestsAndShifts)
{
    auto* child = new CChildProject;
    child->m_strCode = "S";
    project.AddWorkToMap(child);
    child->SetRootProject(&project);
    child->SetExpandedFlag(TRUE);
    NetworkTestDriver inner(*child->GetSubProject());
    inner.AddWork("X", 3);
    project.BuildWorkOrder();
    CLine* x = child->GetSubProject()->m_arrLines.GetAt(0);
    // The sub-network is not laid out, so X is placed by hand from x 100 to 200 on row 4, y 200. A
    // segment from 150 to 250 then overlaps it by 50 pixels.
    x->m_pFromNode->m_nX = 100;
    x->m_pToNode->m_nX = 200;
    x->m_nRow = 4;
    x->m_nY = 4 * kSpacing;

    EXPECT_TRUE(project.IsSegmentOccupied(150, 250, 200));
    // X starts at 100, left of 150, on row 4, so the first free row lies below it: row 5, y 250.
    EXPECT_EQ(project.GetFreeYLeftOf(150), 250);
    child->SetExpandedFlag(FALSE);
    EXPECT_FALSE(project.IsSegmentOccupied(150, 250, 200)) << "a collapsed sub-network is not drawn";
    child->SetExpandedFlag(TRUE);

    project.InsertRows(3, 1);
    EXPECT_EQ(x->m_nRow, 5);
    EXPECT_EQ(x->m_nY, 250);

    // Join ends are cleared in every sub-network, shown or not.
    CJoinNode join;
    // The join node is a local that is destroyed before the fixture's project, so the arrow must
    // not still point to it when the test ends.
    x->m_pFromJoinNode = &join;
    child->SetExpandedFlag(FALSE);
    project.ResetJoinEnds();
    EXPECT_EQ(x->m_pFromJoinNode, nullptr);
}

} // namespace
