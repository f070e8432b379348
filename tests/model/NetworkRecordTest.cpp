// Arrow-network records: attaching lines to nodes, join nodes, the queries
// and the two orderings.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "model/JoinNode.h"
#include "model/Node.h"
#include "model/RelatLine.h"
#include "model/WorkLine.h"

namespace {

// A small network owned by the test; nodes and lines by index.
struct Net {
    CNodeArray nodes;
    CLineArray lines;

    CNode* Node(int x = 100, int y = 100, bool placed = false)
    {
        auto* node = new CNode;
        // Taken before the node is added, so the id equals the index in the array: the first node
        // is 0, the second 1. The tests below rely on these numbers.
        node->m_nId = static_cast<int>(nodes.GetSize());
        node->m_nX = x;
        node->m_nY = y;
        node->m_bPlaced = placed;
        nodes.Add(node);
        return node;
    }
    CWorkLine* Work(CNode* from, CNode* to, bool critical = false)
    {
        auto* line = new CWorkLine;
        line->m_bCritical = critical;
        return Attach(line, from, to);
    }
    // The defaults, type 0 and lag 0, make a finish-to-start dummy without lag, the kind that
    // FindZeroLagDummyTo looks for.
    CRelatLine* Dummy(CNode* from, CNode* to, int type = 0, double lag = 0)
    {
        auto* line = new CRelatLine;
        line->m_nType = type;
        line->m_spanLag = COleDateTimeSpan(lag);
        return Attach(line, from, to);
    }
    template <class L>
    L* Attach(L* line, CNode* from, CNode* to)
    {
        // The id is set before the line is attached, because nodes later remove a line by this id.
        // Lines count from 0 in their own array, so a line and a node can have the same number.
        line->m_nId = static_cast<int>(lines.GetSize());
        lines.Add(line);
        // A null end is skipped, which leaves the line unattached on that side.
        if (from != nullptr)
            from->AddOutLine(line);
        if (to != nullptr)
            to->AddInLine(line);
        return line;
    }
};

} // namespace

TEST(NetworkRecords, AttachingTwiceKeepsOneEntryButSetsTheEndAgain)
{
    Net net;
    CNode* a = net.Node();
    CNode* b = net.Node();
    CWorkLine* line = net.Work(a, b);
    EXPECT_EQ(line->m_pFromNode, a);
    EXPECT_EQ(line->m_nFromId, 0);
    EXPECT_EQ(line->m_nToId, 1);

    // Spoils the end by hand while the line is still in b's list. Adding it again must restore the
    // pointer and the id without making a second entry.
    line->m_pToNode = nullptr;
    line->m_nToId = 42;
    EXPECT_TRUE(b->AddInLine(line));
    EXPECT_EQ(b->GetInLineCount(), 1);
    EXPECT_EQ(line->m_pToNode, b);
    EXPECT_EQ(line->m_nToId, 1);

    b->RemoveInLine(7); // not attached: nothing happens
    EXPECT_EQ(b->GetInLineCount(), 1);
    EXPECT_EQ(line->m_pToNode, b);

    // Removal goes by line id and clears both halves of the end. The cleared id is -1 because 0 is
    // the id of a real node, here a.
    b->RemoveInLine(line->m_nId);
    EXPECT_EQ(b->GetInLineCount(), 0);
    EXPECT_EQ(line->m_pToNode, nullptr);
    EXPECT_EQ(line->m_nToId, -1);
    a->RemoveOutLine(line->m_nId);
    EXPECT_EQ(a->GetOutLineCount(), 0);
    EXPECT_EQ(line->m_pFromNode, nullptr);
    EXPECT_EQ(line->m_nFromId, -1);
}

TEST(NetworkRecords, SetRowRecomputesYOnlyForANewRow)
{
    CNode node;
    // y is row times row height, 2 * 50 = 100. The second call names the same row, so y stays 100
    // and does not become 160; moving to row 3 gives 3 * 80 = 240.
    node.SetRow(2, 50);
    EXPECT_EQ(node.m_nRow, 2);
    EXPECT_EQ(node.m_nY, 100);
    node.SetRow(2, 80);
    EXPECT_EQ(node.m_nY, 100);
    node.SetRow(3, 80);
    EXPECT_EQ(node.m_nY, 240);

    // A join node follows the same rule: 1 * 60 = 60.
    CJoinNode join;
    join.SetRow(1, 60);
    EXPECT_EQ(join.m_nY, 60);
}

TEST(NetworkRecords, JoinNodesSetOnlyTheJoinEnds)
{
    Net net;
    CNode* a = net.Node();
    CNode* b = net.Node();
    CWorkLine* line = net.Work(a, b);
    CJoinNode start, end;
    // Ids unlike those of a and b, so that a join node writing itself into the line's own ends
    // would show up in the id checks below.
    start.m_nId = 9;
    end.m_nId = 10;

    EXPECT_TRUE(start.AddOutLine(line));
    // Adding again still reports success, but the count stays at 1.
    EXPECT_TRUE(start.AddOutLine(line));
    EXPECT_TRUE(end.AddInLine(line));
    EXPECT_EQ(start.GetOutLineCount(), 1);
    EXPECT_EQ(line->m_pFromNode, a);
    EXPECT_EQ(line->m_nFromId, 0);
    EXPECT_EQ(line->m_nToId, 1);
    // GetFromNode and GetToNode give the join node while one is set, although the line's own ends
    // still name a and b.
    EXPECT_EQ(line->GetFromNode(), &start);
    EXPECT_EQ(line->GetToNode(), &end);

    // With the join ends gone the getters fall back to the line's own ends, which were not touched
    // at any point.
    start.RemoveOutLine(line->m_nId);
    end.RemoveInLine(line->m_nId);
    EXPECT_EQ(line->GetFromNode(), a);
    EXPECT_EQ(line->GetToNode(), b);
    EXPECT_EQ(line->m_pFromNode, a);
    EXPECT_EQ(start.GetOutLineCount(), 0);
}

// A join node takes lines of the parent project and of an expanded
// sub-project, whose ids count in separate arrays and so can be equal.
TEST(NetworkRecords, JoinNodesKeepLinesOfTwoProjectsThatShareAnId)
{
    Net parent;
    Net sub;
    CNode* before = parent.Node();
    CNode* after = parent.Node();
    CWorkLine* parentLine = parent.Work(before, after);
    CNode* subStart = sub.Node();
    CNode* subEnd = sub.Node();
    CWorkLine* subLine = sub.Work(subStart, subEnd);
    // The precondition of the test: both lines are the first of their net and have id 0. Without
    // equal ids the checks below would prove nothing.
    ASSERT_EQ(parentLine->m_nId, subLine->m_nId);

    CJoinNode join;
    EXPECT_TRUE(join.AddOutLine(parentLine));
    EXPECT_TRUE(join.AddOutLine(subLine));
    // Duplicates must be told by the line itself and not by its id. Comparing ids would already
    // have taken subLine for parentLine on the call before, and the count would be 1 instead of 2.
    EXPECT_TRUE(join.AddOutLine(subLine));
    ASSERT_EQ(join.GetOutLineCount(), 2);
    EXPECT_EQ(join.m_arrOutLines.GetAt(0), parentLine);
    EXPECT_EQ(join.m_arrOutLines.GetAt(1), subLine);
    EXPECT_EQ(subLine->GetFromNode(), &join);

    EXPECT_TRUE(join.AddInLine(parentLine));
    EXPECT_TRUE(join.AddInLine(subLine));
    EXPECT_EQ(join.GetInLineCount(), 2);
}

TEST(NetworkRecords, LineKindQueries)
{
    Net net;
    CNode* a = net.Node();
    CNode* b = net.Node();
    CNode* c = net.Node();
    // A node without out-lines answers false to both questions; "all" is not taken as true for an
    // empty list.
    EXPECT_FALSE(a->AllOutLinesAreRelations());
    EXPECT_FALSE(a->AllOutLinesAreWorks());
    net.Dummy(a, b);
    EXPECT_TRUE(a->AllOutLinesAreRelations());
    EXPECT_TRUE(b->AllInLinesAreRelations());
    // One line of each kind makes both answers false, so the two queries are not opposites of each
    // other.
    net.Work(a, c);
    EXPECT_FALSE(a->AllOutLinesAreRelations());
    EXPECT_FALSE(a->AllOutLinesAreWorks());
    // b also has a dummy coming in, which must not influence the answer about its out-lines.
    net.Work(b, c);
    EXPECT_TRUE(b->AllOutLinesAreWorks());
}

// The walks of the network read a line's kind instead of its class: every
// way a line comes to be must leave the two in step, including copies (a
// project copy and an undo step make their lines that way) and a line made
// by its class name, as an archive makes it.
TEST(NetworkRecords, EveryWayALineIsMadeGivesTheKindOfItsClass)
{
    // Sources for the copy and assignment cases. The lambdas hold them by reference, so both must
    // live until the loop has called each maker.
    CWorkLine work;
    CRelatLine dummy;
    dummy.m_arrRecords.Add(new CRelatRec("1", "2"));
    struct Case {
        const char* name;
        // A function and not a ready line, so that the line is made inside the loop under the
        // trace that names its case.
        std::function<std::unique_ptr<CLine>()> make;
    };
    const Case cases[] = {
        {"work arrow", [] { return std::make_unique<CWorkLine>(); }},
        {"dummy", [] { return std::make_unique<CRelatLine>(); }},
        {"copied work arrow", [&] { return std::make_unique<CWorkLine>(work); }},
        {"copied dummy", [&] { return std::make_unique<CRelatLine>(dummy); }},
        {"work arrow by class name",
         [] { return std::unique_ptr<CLine>(static_cast<CLine*>(RUNTIME_CLASS(CWorkLine)->CreateObject())); }},
        {"dummy by class name",
         [] { return std::unique_ptr<CLine>(static_cast<CLine*>(RUNTIME_CLASS(CRelatLine)->CreateObject())); }},
        {"work arrow assigned from another",
         [&] {
             auto line = std::make_unique<CWorkLine>();
             *line = work;
             return std::unique_ptr<CLine>(std::move(line));
         }},
        {"dummy given a work arrow's base fields",
         [&] {
             auto line = std::make_unique<CRelatLine>();
             // Assigns through the base class, so only CLine's part is copied from a work arrow.
             // The target is still a dummy by class and must still say so; a kind copied along
             // with the base fields would turn it into a work arrow.
             static_cast<CLine&>(*line) = work;
             return std::unique_ptr<CLine>(std::move(line));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CLine> line = c.make();
        ASSERT_NE(line, nullptr);
        // Comparing with FALSE first turns both results into bool, so two different nonzero values
        // still count as the same answer.
        EXPECT_EQ(line->IsWorkArrow() != FALSE, line->IsKindOf(RUNTIME_CLASS(CWorkLine)) != FALSE);
        EXPECT_EQ(line->IsDummy() != FALSE, line->IsKindOf(RUNTIME_CLASS(CRelatLine)) != FALSE);
        // Rules out a line that claims to be both kinds or neither.
        EXPECT_NE(line->IsWorkArrow(), line->IsDummy());
    }
}

TEST(NetworkRecords, SortByEndIdIsStable)
{
    Net net;
    CNode* from = net.Node();
    std::vector<CNode*> targets;
    for (int i = 0; i < 4; ++i)
        targets.push_back(net.Node());
    // The names give the index in targets, and the node id is one higher because from has id 0.
    // The lines are attached with to ids 4, 2, 4, 3 and must come out as 2, 3, 4, 4, with first3
    // still ahead of second3.
    CLine* first3 = net.Work(from, targets[3]);
    CLine* to1 = net.Dummy(from, targets[1]);
    CLine* second3 = net.Dummy(from, targets[3]);
    CLine* to2 = net.Work(from, targets[2]);
    from->SortLinesByEndId(FALSE);
    ASSERT_EQ(from->GetOutLineCount(), 4);
    EXPECT_EQ(from->m_arrOutLines[0], to1);
    EXPECT_EQ(from->m_arrOutLines[1], to2);
    EXPECT_EQ(from->m_arrOutLines[2], first3);
    EXPECT_EQ(from->m_arrOutLines[3], second3);

    CNode* sink = net.Node();
    CLine* in4 = net.Work(targets[3], sink);
    CLine* in1 = net.Work(targets[0], sink);
    // TRUE sorts the in-lines, by the id of their from node: 4 and 1 become 1 and 4.
    sink->SortLinesByEndId(TRUE);
    EXPECT_EQ(sink->m_arrInLines[0], in1);
    EXPECT_EQ(sink->m_arrInLines[1], in4);
}

TEST(NetworkRecords, SameLinesAndZeroLagDummies)
{
    Net net;
    CNode* p = net.Node();
    CNode* q = net.Node();
    CNode* r = net.Node();
    CNode* s = net.Node();
    // p and q each send a zero-lag dummy to r and a work arrow to s. That makes the out-lines of p
    // and q alike, and also the in-lines of r and s, which both come from p and q.
    net.Dummy(p, r, 0, 0);
    net.Work(p, s);
    net.Dummy(q, r, 0, 0);
    net.Work(q, s);
    EXPECT_TRUE(p->HasSameLines(*q, FALSE));
    // In-lines from the same nodes; a work arrow counts as finish-to-start
    // without lag, like the zero-lag dummies.
    EXPECT_TRUE(r->HasSameLines(*s, TRUE));
    // The cast relies on the dummy to r having been attached to q before the work arrow. Giving
    // this one line a lag breaks both likenesses at once: q's out-lines no longer match p's, and
    // r's in-lines no longer match s's.
    static_cast<CRelatLine*>(q->m_arrOutLines[0])->m_spanLag = COleDateTimeSpan(1.0);
    EXPECT_FALSE(p->HasSameLines(*q, FALSE));
    EXPECT_FALSE(r->HasSameLines(*s, TRUE));
    // p has two out-lines and r has none.
    EXPECT_FALSE(p->HasSameLines(*r, FALSE));

    CNode* t = net.Node();
    // Three lines to the right node that each miss one condition: the lag, the type and the kind
    // of line. Only the fourth line, added after them, meets all three.
    net.Dummy(p, t, 0, 1);  // lag
    net.Dummy(p, t, 1, 0);  // finish-to-finish
    net.Work(p, t);         // a work
    EXPECT_EQ(p->FindZeroLagDummyTo(t), nullptr);
    CLine* zero = net.Dummy(p, t, 0, 0);
    EXPECT_EQ(p->FindZeroLagDummyTo(t), zero);
    EXPECT_EQ(p->FindZeroLagDummyTo(p), nullptr);
}

TEST(NetworkRecords, NodeCompareOrdersForNumbering)
{
    Net net;
    // The earlier node gets the larger y, so the result can only come from the date. 1 means that
    // the node asked goes first, 2 that the other one does.
    CNode* early = net.Node(100, 300);
    CNode* late = net.Node(100, 100);
    early->m_dtEvent = COleDateTime(2024, 3, 4, 0, 0, 0);
    late->m_dtEvent = COleDateTime(2024, 3, 5, 0, 0, 0);
    EXPECT_EQ(early->Compare(*late), 1);
    EXPECT_EQ(late->Compare(*early), 2);

    CNode* a = net.Node(100, 300);
    CNode* b = net.Node(100, 100);
    EXPECT_EQ(a->Compare(*b), 2); // same date: smaller y first
    EXPECT_EQ(b->Compare(*a), 1);
    // The line between them outweighs y: a now goes first although it stands at 300 and b at 100.
    net.Dummy(a, b);              // a leads to b
    EXPECT_EQ(a->Compare(*b), 1);
    EXPECT_EQ(b->Compare(*a), 2);

    CNode* c = net.Node(100, 100);
    CNode* d = net.Node(300, 100);
    // Nodes that differ only in x are equal here; 0 means no order between them.
    EXPECT_EQ(c->Compare(*d), 0);
}

TEST(NetworkRecords, LineCompareOrdersOutLinesForTheRowLayout)
{
    struct Case {
        const char* name;
        // Builds two lines out of one node; the expected result is that of asking the first about
        // the second. The cases go down the ranking, and from the third on each pair ties on the
        // criteria before the one it tests.
        std::function<std::pair<CLine*, CLine*>(Net&)> build;
        int expected;
    };
    const Case cases[] = {
        {"a placed line first",
         [](Net& n) {
             CNode* f = n.Node();
             CLine* x = n.Dummy(f, n.Node());
             CLine* y = n.Work(f, n.Node());
             // The placed line is the dummy, so being placed must outrank being a work arrow.
             x->m_bPlaced = 1;
             return std::make_pair(x, y);
         },
         1},
        {"two placed lines are equal",
         [](Net& n) {
             CNode* f = n.Node();
             CLine* x = n.Work(f, n.Node());
             CLine* y = n.Work(f, n.Node());
             x->m_bPlaced = y->m_bPlaced = 1;
             return std::make_pair(x, y);
         },
         0},
        {"a work arrow before a dummy",
         [](Net& n) {
             CNode* f = n.Node();
             // The explicit template arguments turn the derived pointers into CLine*, as the pair
             // type needs. The two arguments may be evaluated in either order, so the ids of the
             // nodes and lines are not fixed and no expected result may depend on them.
             return std::make_pair<CLine*, CLine*>(n.Dummy(f, n.Node()), n.Work(f, n.Node()));
         },
         2},
        {"a critical work first",
         [](Net& n) {
             CNode* f = n.Node();
             return std::make_pair<CLine*, CLine*>(n.Work(f, n.Node(), true), n.Work(f, n.Node()));
         },
         1},
        {"the same to node is equal",
         [](Net& n) {
             CNode* f = n.Node();
             CNode* t = n.Node();
             // The types differ, 0 and 1, yet the result is equal: a shared to node ends the
             // comparison.
             return std::make_pair<CLine*, CLine*>(n.Dummy(f, t), n.Dummy(f, t, 1));
         },
         0},
        {"a placed to node first",
         [](Net& n) {
             CNode* f = n.Node();
             // The placed node stands at x 500 and the other at 100, so the placed flag must be
             // asked before the position.
             return std::make_pair<CLine*, CLine*>(n.Work(f, n.Node()), n.Work(f, n.Node(500, 0, true)));
         },
         2},
        {"placed to nodes: smaller x first",
         [](Net& n) {
             CNode* f = n.Node();
             // The second node wins with x 200 against 300 although its y is larger, which shows
             // that x is compared before y.
             return std::make_pair<CLine*, CLine*>(n.Work(f, n.Node(300, 0, true)), n.Work(f, n.Node(200, 90, true)));
         },
         2},
        {"then smaller y",
         [](Net& n) {
             CNode* f = n.Node();
             return std::make_pair<CLine*, CLine*>(n.Work(f, n.Node(300, 10, true)), n.Work(f, n.Node(300, 90, true)));
         },
         1},
        {"unplaced to nodes: more out-lines first",
         [](Net& n) {
             CNode* f = n.Node();
             CNode* t1 = n.Node();
             CNode* t2 = n.Node();
             // Gives t2 one out-line against none for t1.
             n.Work(t2, n.Node());
             return std::make_pair<CLine*, CLine*>(n.Work(f, t1), n.Work(f, t2));
         },
         2},
        {"then more in-lines first",
         [](Net& n) {
             CNode* f = n.Node();
             CNode* t1 = n.Node();
             CNode* t2 = n.Node();
             // Gives t1 a second in-line, while neither node has out-lines to decide earlier.
             n.Dummy(n.Node(), t1);
             return std::make_pair<CLine*, CLine*>(n.Work(f, t1), n.Work(f, t2));
         },
         1},
        {"then the to node whose placed successor stands higher",
         [](Net& n) {
             CNode* f = n.Node();
             CNode* t1 = n.Node();
             CNode* t2 = n.Node();
             // Both to nodes have one out-line and one in-line, so the placed successors decide: y
             // 50 behind t2 stands higher than y 200 behind t1.
             n.Work(t1, n.Node(400, 200, true));
             n.Work(t2, n.Node(400, 50, true));
             return std::make_pair<CLine*, CLine*>(n.Work(f, t1), n.Work(f, t2));
         },
         2},
        {"one with a placed successor before one without",
         [](Net& n) {
             CNode* f = n.Node();
             CNode* t1 = n.Node();
             CNode* t2 = n.Node();
             n.Work(t1, n.Node(400, 200, true));
             // This successor is not placed and so does not count, although it gives t2 as many
             // out-lines as t1.
             n.Work(t2, n.Node());
             return std::make_pair<CLine*, CLine*>(n.Work(f, t1), n.Work(f, t2));
         },
         1},
        {"finally the to nodes' x",
         [](Net& n) {
             CNode* f = n.Node();
             // Neither to node is placed or has lines going on, so only their x is left: 150 goes
             // before 250.
             return std::make_pair<CLine*, CLine*>(n.Work(f, n.Node(250)), n.Work(f, n.Node(150)));
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Net net;
        auto [x, y] = c.build(net);
        EXPECT_EQ(x->Compare(*y), c.expected);
        // Asked the other way round, 1 and 2 must change places (3 - 1 = 2, 3 - 2 = 1) and 0 must
        // stay 0. A one-sided comparison would make a sort depend on the order it starts from.
        const int mirrored = c.expected == 0 ? 0 : 3 - c.expected;
        EXPECT_EQ(y->Compare(*x), mirrored);
    }
}

TEST(NetworkRecords, SortOutLinesPutsTheFirstRankedFirst)
{
    Net net;
    CNode* from = net.Node();
    // The lines are attached in exactly the reverse of the expected order, so a sort that does
    // nothing cannot pass.
    CLine* dummy = net.Dummy(from, net.Node());
    CLine* plain = net.Work(from, net.Node());
    CLine* critical = net.Work(from, net.Node(), true);
    CLine* placed = net.Dummy(from, net.Node());
    placed->m_bPlaced = 1;
    from->SortOutLines();
    EXPECT_EQ(from->m_arrOutLines[0], placed);
    EXPECT_EQ(from->m_arrOutLines[1], critical);
    EXPECT_EQ(from->m_arrOutLines[2], plain);
    EXPECT_EQ(from->m_arrOutLines[3], dummy);
}

TEST(NetworkRecords, CopiesTakeFieldsButNoLineLists)
{
    Net net;
    CNode* a = net.Node(120, 40, true);
    CNode* b = net.Node();
    CRelatLine* dummy = net.Dummy(a, b, 3, 2);
    dummy->m_arrRecords.Add(new CRelatRec("1", "2"));
    dummy->m_nSpare = 7;

    CNode nodeCopy(*a);
    EXPECT_EQ(nodeCopy.m_nX, 120);
    EXPECT_EQ(nodeCopy.m_bPlaced, 1);
    // The copy must not list the dummy, whose from end still names the original node.
    EXPECT_EQ(nodeCopy.GetOutLineCount(), 0);

    CRelatLine lineCopy(*dummy);
    EXPECT_EQ(lineCopy.m_nType, 3);
    EXPECT_EQ(lineCopy.m_spanLag.m_span, 2.0);
    // The copy keeps the id of the from node but not the pointer, so its ends have to be linked
    // again before anything follows them.
    EXPECT_EQ(lineCopy.m_nFromId, 0);
    EXPECT_EQ(lineCopy.m_nSpare, 7);
    EXPECT_EQ(lineCopy.m_pFromNode, nullptr);
    ASSERT_EQ(lineCopy.m_arrRecords.GetSize(), 1);
    // The record is a new object with the same codes, so changing or deleting one line's records
    // leaves the other's alone.
    EXPECT_NE(lineCopy.m_arrRecords[0], dummy->m_arrRecords[0]);
    EXPECT_EQ(lineCopy.m_arrRecords[0]->m_strSuccessorCode, "2");
}
