// Display numbers of the nodes: a permutation that follows time and the
// arrows, and the faster sort against the exchange sort it stands for.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "engine/NodeNumbering.h"
#include "tests/model/ControllerFixture.h"

namespace {

using controllertest::ControllerFixture;

// The numbering's exchange sort written out plainly.
void PlainExchangeSort(std::vector<CNode*>& nodes)
{
    for (size_t i = 0; i < nodes.size(); ++i) {
        for (size_t j = nodes.size(); j-- > i + 1;) {
            if (nodes[i]->Compare(*nodes[j]) == 2)
                std::swap(nodes[i], nodes[j]);
        }
    }
}

class NodeNumbers : public ControllerFixture {};

TEST_F(NodeNumbers, OrdinalsFollowTimeAndArrowsOnRandomNetworks)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CVelkoryject network;
        network.InitNewProject();
        network.m_planInfo.SetPlanStart(controllertest::Day(2024, 1, 1));
        NetworkTestDriver build(network);
        std::mt19937 random(seed);
        const int works = 25;
        for (int i = 0; i < works; ++i)
            build.AddWork(std::to_string(i + 1), static_cast<double>(random() % 4));
        for (int k = 0; k < 30; ++k) {
            const int a = static_cast<int>(random() % works) + 1;
            const int b = static_cast<int>(random() % works) + 1;
            if (a < b)
                build.AddRelation(std::to_string(a), std::to_string(b));
        }
        network.BuildWorkOrder();
        network.CalculateSchedule();
        network.Recalculate(TRUE);

        const INT_PTR n = network.m_arrDisplayNodes.GetSize();
        ASSERT_GE(n, 2);
        std::vector<int> ordinals;
        for (INT_PTR i = 0; i < n; ++i)
            ordinals.push_back(network.m_arrDisplayNodes.GetAt(i)->m_nOrdinal);
        std::sort(ordinals.begin(), ordinals.end());
        for (INT_PTR i = 0; i < n; ++i)
            ASSERT_EQ(ordinals[static_cast<size_t>(i)], i);
        ASSERT_NE(network.m_pFirstNode, nullptr);
        EXPECT_EQ(network.m_pFirstNode->m_nOrdinal, 0);
        EXPECT_EQ(network.m_pLastNode->m_nOrdinal, n - 1);
        for (INT_PTR i = 0; i < network.m_arrDisplayLines.GetSize(); ++i) {
            const CLine* line = network.m_arrDisplayLines.GetAt(i);
            const CNode* from = line->GetFromNode();
            const CNode* to = line->GetToNode();
            if (from->m_dtEvent < to->m_dtEvent) {
                EXPECT_LT(from->m_nOrdinal, to->m_nOrdinal) << "line " << i;
            }
        }
    }
}

TEST_F(NodeNumbers, ASingleNodeHasNoFirstAndLast)
{
    CNode node;
    project.m_arrDisplayNodes.Add(&node);
    project.m_pFirstNode = &node;
    project.NumberNodes();
    EXPECT_EQ(project.m_pFirstNode, nullptr);
    EXPECT_EQ(project.m_pLastNode, nullptr);
    project.m_arrDisplayNodes.RemoveAll();
}

// Random node sets in which event times, rows and arrows tie and contradict
// each other: the faster sort must give the exchange sort's order.
TEST(NodeNumberingOrder, FastSortMatchesTheExchangeSort)
{
    struct Shape {
        const char* name;
        int maxNodes;
        int times;     // distinct event times
        int rows;      // distinct y values
        int arrows;    // arrows per node, on average x 10
        int rounds = 60;
        // Arrows that run up the rows, in percent, the others running down so
        // that rows and arrows agree at most times; -1 leaves them as drawn.
        int upward = -1;
        // Ids shared by two nodes, as the networks of embedded projects give.
        bool repeatedIds = false;
    };
    const Shape shapes[] = {
        {"distinct everything", 40, 40, 400, 0},
        {"shared times, distinct rows", 40, 4, 400, 3},
        {"shared times and rows", 40, 3, 3, 5},
        {"arrows in both directions", 30, 2, 6, 20},
        {"one large group", 150, 1, 1000, 2},
        {"many nodes, few times, tied rows", 300, 8, 2, 3},
        {"many nodes, some shared times", 300, 150, 3, 2},
        {"ties without arrows", 200, 5, 1, 0},
        {"large groups, arrows both ways, tied rows", 200, 4, 3, 25},
        {"dense arrows within few times", 120, 3, 4, 60},
        // Thousands of nodes: the index over the positions' times has more
        // than two levels to climb and descend.
        {"thousands of nodes over many times", 6000, 400, 40, 15, 4},
        {"arrows down the rows", 300, 60, 400, 8, 60, 0},
        {"arrows down the rows, a few up", 300, 60, 400, 8, 60, 3},
        {"repeated ids, arrows down the rows", 200, 30, 400, 10, 60, 0, true},
        {"repeated ids, tied rows", 200, 30, 4, 10, 60, 50, true},
        {"thousands of nodes, arrows mostly down the rows", 5000, 1700, 2500, 12, 4, 2},
        // As a dense network gives them: many times of a dozen nodes each,
        // a pair or two sharing a row, the nodes of a time far apart in the
        // list, so that thousands of passes meet each time.
        {"many small times, a few shared rows", 3000, 250, 60, 12, 12, 3},
    };
    // The exchange sort's outcome hangs on the order the nodes come in:
    // shuffled, arranged by time forward and backward with the nodes of one
    // time shuffled, and by time with each node moved a few places, as the
    // network hands them over.
    enum class Arrangement { shuffled, timeForward, timeBackward, nearlyByTime };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        std::mt19937 random(7);
        for (int round = 0; round < shape.rounds; ++round) {
            const int n = 2 + static_cast<int>(random() % static_cast<unsigned>(shape.maxNodes - 1));
            std::vector<std::unique_ptr<CNode>> nodes;
            std::vector<std::unique_ptr<CLine>> lines;
            for (int i = 0; i < n; ++i) {
                nodes.push_back(std::make_unique<CNode>());
                nodes.back()->m_nId = shape.repeatedIds ? i / 2 : i;
                // Negative day numbers compare by their own rule, and -0 is
                // the same day as 0.
                double day = static_cast<double>(random() % shape.times) - shape.times / 2 +
                             0.25 * static_cast<double>(random() % 3);
                if (day == 0.0 && i % 2 == 1)
                    day = -0.0;
                nodes.back()->m_dtEvent = COleDateTime(day);
                nodes.back()->m_nY = 50 * static_cast<int>(random() % shape.rows);
            }
            const int arrowCount = n * shape.arrows / 10;
            for (int k = 0; k < arrowCount; ++k) {
                CNode* from = nodes[random() % n].get();
                CNode* to = nodes[random() % n].get();
                if (from == to)
                    continue;
                if (shape.upward >= 0) {
                    const bool upward = static_cast<int>(random() % 100) < shape.upward;
                    if ((from->m_nY < to->m_nY) == upward)
                        std::swap(from, to);
                }
                lines.push_back(std::make_unique<CLine>());
                lines.back()->m_nId = k;
                from->AddOutLine(lines.back().get());
                to->AddInLine(lines.back().get());
            }
            std::vector<CNode*> literal;
            for (auto& node : nodes)
                literal.push_back(node.get());
            std::shuffle(literal.begin(), literal.end(), random);
            const auto arrangement = static_cast<Arrangement>(round % 4);
            if (arrangement != Arrangement::shuffled) {
                const bool forward = arrangement != Arrangement::timeBackward;
                std::stable_sort(literal.begin(), literal.end(), [forward](const CNode* a, const CNode* b) {
                    return forward ? a->m_dtEvent < b->m_dtEvent : b->m_dtEvent < a->m_dtEvent;
                });
            }
            if (arrangement == Arrangement::nearlyByTime) {
                for (size_t k = 0; k + 1 < literal.size(); ++k) {
                    const size_t to = std::min(literal.size() - 1, k + random() % 6);
                    std::swap(literal[k], literal[to]);
                }
            }
            std::vector<CNode*> fast(literal);
            std::vector<CNode*> plain(literal);
            PlainExchangeSort(plain);
            NodeNumbering::SortLiteral(literal);
            NodeNumbering::Sort(fast);
            ASSERT_EQ(literal, plain) << "round " << round;
            ASSERT_EQ(fast, plain) << "round " << round;
        }
    }
}

} // namespace
