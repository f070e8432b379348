// Nodes of one event time set side by side and short arrows widened, with
// the default node radius 9, a day unit of 10 pixels and layer spacing 50.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/TimeExtend.h"
#include "tests/model/ControllerFixture.h"

namespace {

using controllertest::ControllerFixture;
using controllertest::Day;

// Sets up a project with staggering switched on and a scale on which one day is 10 pixels, so the
// tests can state positions as plain numbers.
class Stagger : public ControllerFixture {
protected:
    Stagger()
    {
        scale = project.GetTimeScale();
        scale->SetUnit(CCalendar::unitDay);
        scale->Zoom(10);
        project.m_planSetting.m_arrowSetting.SetStaggerNodes(TRUE);
    }

    // The pixel numbers in the tests follow from these three settings. A failed assertion here
    // keeps the test body from running, so a changed default is reported once and not as many
    // wrong positions.
    void SetUp() override
    {
        ASSERT_EQ(scale->GetUnitWidth(), 10);
        ASSERT_EQ(project.m_planSetting.m_arrowSetting.GetNodeRadiusX(), 9);
        ASSERT_EQ(project.m_planSetting.m_arrowSetting.GetLayerSpacing(), 50);
    }

    // The x of a date with the widenings left out. Tests add the expected widening to it
    // themselves.
    int PlainX(const COleDateTime& date) const { return scale->DateToX(date, FALSE); }

    // The extra width that short arrows add at this date, or 0 when the date has no entry.
    int WidthB(const COleDateTime& date) const
    {
        const CTimeExtendArray& b = scale->GetExtendsB();
        for (INT_PTR i = 0; i < b.GetSize(); ++i) {
            if (b.GetAt(i)->m_date == date)
                return static_cast<int>(b.GetAt(i)->GetTotalWidth());
        }
        return 0;
    }

    // Taken from the project in the constructor and never deleted here.
    CCalendar* scale;
};

// A starts and ends on January 1, so its two nodes share one time and would lie on top of each
// other. The end node goes to the first place beside the start, 36 pixels to the right.
TEST_F(Stagger, AZeroLengthArrowSetsItsEndNodeBesideItsStart)
{
    driver.AddWork("A", 0.0);
    driver.AddWork("B", 5.0, {{"A"}});
    Recalculate();
    const CNode* start = driver.StartNode(W("A"));
    const CNode* end = driver.EndNode(W("A"));
    const CNode* last = driver.EndNode(W("B"));

    // -1 marks a node standing on the time itself. Places beside it count from 0.
    EXPECT_EQ(start->m_nStaggerSlot, -1);
    EXPECT_EQ(end->m_nStaggerSlot, 0);
    EXPECT_EQ(end->m_nX - start->m_nX, 36);
    EXPECT_EQ(start->m_nX, PlainX(Day(2024, 1, 1)));
    // Every later date moves right by the same width; B is long enough.
    EXPECT_EQ(last->m_nX, PlainX(Day(2024, 1, 6)) + 36);
    // B covers five days, 50 pixels, which is more than the minimum arrow length of 38. The
    // zero-length A adds no entry to this list either.
    EXPECT_EQ(scale->GetExtendsB().GetSize(), 0);
}

TEST_F(Stagger, AOneDayArrowWidensTheScaleAtItsStart)
{
    driver.AddWork("A", 1.0);
    driver.AddWork("B", 5.0, {{"A"}});
    Recalculate();
    // Minimum arrow length 2 x 9 + 20 = 38; a day is 10 pixels.
    EXPECT_EQ(WidthB(Day(2024, 1, 1)), 28);
    EXPECT_EQ(scale->GetExtendsB().GetSize(), 1);
    EXPECT_EQ(driver.EndNode(W("A"))->m_nX - driver.StartNode(W("A"))->m_nX, 38);
    EXPECT_EQ(driver.EndNode(W("B"))->m_nX, PlainX(Day(2024, 1, 7)) + 28);

    project.m_planSetting.m_arrowSetting.SetStaggerNodes(FALSE);
    // Laying out again has to remove the old widenings and not just stop adding new ones. With
    // both lists empty, A is back to its 10 pixels.
    project.RelayoutDiagrams();
    EXPECT_EQ(scale->GetExtendsA().GetSize(), 0);
    EXPECT_EQ(scale->GetExtendsB().GetSize(), 0);
    EXPECT_EQ(driver.EndNode(W("A"))->m_nX - driver.StartNode(W("A"))->m_nX, 10);
}

TEST_F(Stagger, ThreeUnconnectedNodesAtOneTimeStayTogether)
{
    driver.AddWork("A", 4.0);
    driver.AddWork("B", 5.0);
    driver.AddWork("C", 6.0);
    Recalculate();
    // Sharing a time is not enough to be set apart. Without a line between them the nodes keep the
    // same x and the scale gets no extra width.
    EXPECT_EQ(scale->GetExtendsA().GetSize(), 0);
    for (const char* code : {"A", "B", "C"}) {
        EXPECT_EQ(driver.StartNode(W(code))->m_nStaggerSlot, -1) << code;
        EXPECT_EQ(driver.StartNode(W(code))->m_nX, PlainX(Day(2024, 1, 1))) << code;
    }
}

// Hand-made display nodes at one time, for the order within a group.
class StaggerOrder : public Stagger {
protected:
    // Creates a node that the fixture owns. With shown false it can still be linked, but it is not
    // in the display list.
    CNode* Node(int id, const COleDateTime& event = Day(2024, 1, 3), bool shown = true)
    {
        // Held by pointer, so a node keeps its address when the vector grows. Lines and the
        // project's list refer to it by that address.
        nodes.push_back(std::make_unique<CNode>());
        CNode* node = nodes.back().get();
        node->m_nId = id;
        node->m_dtEvent = event;
        node->m_nStaggerSlot = -1;
        if (shown)
            project.m_arrDisplayNodes.Add(node);
        return node;
    }

    // Enters the line at both of its nodes and in the display list, which is how the layout finds
    // the neighbours of a node. Ids count from 1.
    void Link(CNode* from, CNode* to)
    {
        lines.push_back(std::make_unique<CLine>());
        CLine* line = lines.back().get();
        line->m_nId = static_cast<int>(lines.size());
        from->AddOutLine(line);
        to->AddInLine(line);
        project.m_arrDisplayLines.Add(line);
    }

    // The project belongs to the base class and outlives the nodes and lines of this fixture. Its
    // lists hold only pointers to them, so they are emptied before the objects go.
    ~StaggerOrder() override
    {
        project.m_arrDisplayNodes.RemoveAll();
        project.m_arrDisplayLines.RemoveAll();
    }

    std::vector<std::unique_ptr<CNode>> nodes;
    std::vector<std::unique_ptr<CLine>> lines;
};

TEST_F(StaggerOrder, ANodeComesBeforeTheNodesItLeadsTo)
{
    CNode* n1 = Node(1);
    CNode* n2 = Node(2);
    CNode* n3 = Node(3);
    // The lines run 3, 2, 1, against the display order 1, 2, 3, so the places can only come from
    // the lines.
    Link(n3, n2);
    Link(n2, n1);
    project.StaggerNodesByDate();
    EXPECT_EQ(n3->m_nStaggerSlot, -1);
    EXPECT_EQ(n2->m_nStaggerSlot, 0);
    EXPECT_EQ(n1->m_nStaggerSlot, 1);
    // Each place takes 36 pixels, so the second place, slot 1, lies 72 from the time itself.
    EXPECT_EQ(scale->GetExtendOffset(Day(2024, 1, 3), 1), 72);
}

TEST_F(StaggerOrder, ACycleOfZeroLengthArrowsEnds)
{
    CNode* n1 = Node(1);
    CNode* n2 = Node(2);
    CNode* n3 = Node(3);
    Link(n1, n2);
    Link(n2, n3);
    Link(n3, n1);
    // In a ring each node leads to another, so no order can satisfy all the lines. The call must
    // still return and give out each place once.
    project.StaggerNodesByDate();
    int firsts = 0;
    for (const CNode* node : {n1, n2, n3})
        firsts += node->m_nStaggerSlot == -1 ? 1 : 0;
    // One node keeps the time itself and the other two stand beside it, which makes the width 2 x
    // 36 = 72.
    EXPECT_EQ(firsts, 1);
    ASSERT_EQ(scale->GetExtendsA().GetSize(), 1);
    EXPECT_EQ(scale->GetExtendsA().GetAt(0)->GetTotalWidth(), 72);
}

// The places within each time written out plainly: every time's nodes in
// display order, those with a line to or from another node of the same time
// shown, moved before the nodes they lead to.
std::map<const CNode*, int> PlainSlots(const std::vector<CNode*>& shown)
{
    // Times are told apart by their day number alone, in the order they first appear. Places are
    // counted within one time, so the order of the times does not affect the result.
    std::vector<double> times;
    for (const CNode* node : shown) {
        if (std::find(times.begin(), times.end(), node->m_dtEvent.m_dt) == times.end())
            times.push_back(node->m_dtEvent.m_dt);
    }
    std::map<const CNode*, int> slots;
    for (double time : times) {
        std::vector<CNode*> members;
        for (CNode* node : shown) {
            if (node->m_dtEvent.m_dt == time)
                members.push_back(node);
        }
        auto isMember = [&](const CNode* node) {
            return std::find(members.begin(), members.end(), node) != members.end();
        };
        // Looks only at direct lines. A path through a third node does not count.
        auto leadsTo = [](const CNode* from, const CNode* to) {
            for (INT_PTR k = 0; k < from->GetOutLineCount(); ++k) {
                if (from->m_arrOutLines.GetAt(k)->GetToNode() == to)
                    return true;
            }
            return false;
        };
        // Nodes whose lines go only to other times or to hidden nodes are left out, and so get no
        // entry in the result.
        std::vector<CNode*> linked;
        for (CNode* node : members) {
            bool joined = false;
            for (INT_PTR k = 0; k < node->GetInLineCount(); ++k)
                joined = joined || isMember(node->m_arrInLines.GetAt(k)->GetFromNode());
            for (INT_PTR k = 0; k < node->GetOutLineCount(); ++k)
                joined = joined || isMember(node->m_arrOutLines.GetAt(k)->GetToNode());
            if (joined)
                linked.push_back(node);
        }
        // No two nodes of this time are joined, so none of them needs a place.
        if (linked.size() < 2)
            continue;
        const size_t n = linked.size();
        for (size_t p = 0; p < n; ++p) {
            for (size_t swaps = 0; swaps + 1 < n;) {
                size_t q = p + 1;
                while (q < n && !leadsTo(linked[q], linked[p]))
                    ++q;
                if (q == n)
                    break;
                std::swap(linked[p], linked[q]);
                ++swaps;
            }
        }
        // The first node stays on the time itself and gets no entry. The second gets slot 0.
        for (size_t k = 1; k < n; ++k)
            slots[linked[k]] = static_cast<int>(k) - 1;
    }
    return slots;
}

// Random sets of times shared by several nodes, listed out of time order,
// with lines inside a time, across times and to nodes that are not shown.
TEST_F(StaggerOrder, PlacesWithinEachTimeOnRandomNodeSets)
{
    // A fixed seed gives the same sets on each run, so a failing round can be repeated.
    std::mt19937 random(5);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The project's lists go first, because clearing the vectors below frees the objects they
        // point to.
        project.m_arrDisplayNodes.RemoveAll();
        project.m_arrDisplayLines.RemoveAll();
        nodes.clear();
        lines.clear();
        const int times = 1 + static_cast<int>(random() % 6);
        const int count = 2 + static_cast<int>(random() % 30);
        std::vector<CNode*> shown;
        std::vector<CNode*> all;
        for (int i = 0; i < count; ++i) {
            // About one node in eight is hidden. It can still be picked for a line, which then
            // must not make its neighbour count as joined.
            const bool visible = random() % 8 != 0;
            CNode* node = Node(i, Day(2024, 1, 1 + static_cast<int>(random() % times)), visible);
            all.push_back(node);
            if (visible)
                shown.push_back(node);
        }
        // Pairs are drawn freely, so double lines and rings occur. Only a line from a node to
        // itself is left out.
        const int links = static_cast<int>(random() % (2 * count));
        for (int k = 0; k < links; ++k) {
            CNode* from = all[random() % all.size()];
            CNode* to = all[random() % all.size()];
            if (from != to)
                Link(from, to);
        }
        const std::map<const CNode*, int> expected = PlainSlots(shown);
        project.StaggerNodesByDate();
        for (const CNode* node : shown) {
            auto found = expected.find(node);
            // A node without an entry is either the first of its group or not joined to another,
            // and both mean -1.
            EXPECT_EQ(node->m_nStaggerSlot, found == expected.end() ? -1 : found->second) << "node " << node->m_nId;
        }
    }
}

// Every shown node stands at the scale's x of its time plus its place
// beside the others of that time, as the scale itself answers for both, on
// random sets where times also differ in status alone.
TEST_F(StaggerOrder, PositionsAreTheScalesOnRandomNodeSets)
{
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        project.m_arrDisplayNodes.RemoveAll();
        project.m_arrDisplayLines.RemoveAll();
        nodes.clear();
        lines.clear();
        const int times = 1 + static_cast<int>(random() % 8);
        const int count = 2 + static_cast<int>(random() % 40);
        std::vector<CNode*> shown;
        for (int i = 0; i < count; ++i) {
            COleDateTime event = Day(2024, 1, 1 + static_cast<int>(random() % times));
            // The day number stays as it was, so nodes of the same day may differ in status alone.
            if (random() % 3 == 0)
                event.SetStatus(COleDateTime::invalid);
            shown.push_back(Node(i, event));
        }
        const int links = static_cast<int>(random() % (2 * count));
        for (int k = 0; k < links; ++k) {
            CNode* from = shown[random() % shown.size()];
            CNode* to = shown[random() % shown.size()];
            if (from != to)
                Link(from, to);
        }
        // The order matters: places beside a time and widenings for short arrows both shift later
        // dates, so the nodes are positioned only after both are known.
        project.StaggerNodesByDate();
        project.StaggerLinesByDate();
        project.PositionNodesOnTimeScale();
        for (const CNode* node : shown) {
            // TRUE includes the widenings of the scale. The place beside the time is added only
            // from slot 0 up, since -1 stands for no offset.
            int expected = scale->DateToX(node->m_dtEvent, TRUE);
            if (node->m_nStaggerSlot >= 0)
                expected += scale->GetExtendOffset(node->m_dtEvent, node->m_nStaggerSlot);
            EXPECT_EQ(node->m_nX, expected) << "node " << node->m_nId;
        }
    }
}

} // namespace
