// Random sequences of relation changes, each followed by the local
// regeneration: after every step the network must be well formed, and for
// networks of zero-lag FS relations the order the network draws must be the
// order of the relations, nothing lost and nothing added.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/CalendarData.h"
#include "model/RelatLine.h"
#include "model/VelkoryProject.h"
#include "tests/support/NetworkTestDriver.h"

namespace {

// The seed fixes the whole run: with the same standard library it gives the same sequence of
// changes, so the seed and step in a failure message are enough to repeat it.
class RandomNetwork {
public:
    explicit RandomNetwork(unsigned seed) : m_random(seed)
    {
        // Must come first: the next lines set the plan start and look up calendar "1", whose
        // result is used without a null test.
        project.InitNewProject();
        project.m_planInfo.SetPlanStart(COleDateTime(2024, 1, 1, 0, 0, 0));
        project.FindCalendar("1")->SetRange(COleDateTime(2024, 1, 1, 0, 0, 0), COleDateTimeSpan(400.0));
    }

    // Returns 0 to n - 1; n must be at least 1, or the range is not valid for the distribution.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    std::string Code(int i) const { return "W" + std::to_string(i); }

    // Transitive closure over the successor relations.
    std::vector<std::vector<bool>> RelationOrder(int n)
    {
        // reach[i][j] means that one or more relations lead from Wi to Wj. The start is not marked
        // in advance, so reach[i][i] stays false unless a loop leads back to it.
        std::vector<std::vector<bool>> reach(n, std::vector<bool>(n, false));
        for (int i = 0; i < n; ++i) {
            // A work is pushed only when newly marked, so the walk ends even on a loop. With W0 ->
            // W1 -> W2, start 0 marks 1 and then 2.
            std::vector<int> stack{i};
            while (!stack.empty()) {
                const int w = stack.back();
                stack.pop_back();
                const CWork* work = project.FindWork(Code(w).c_str());
                for (INT_PTR k = 0; k < work->m_arrSuccessors.GetSize(); ++k) {
                    // Undoes Code(): + 1 skips the "W", so "W12" gives 12.
                    const int next = std::stoi(work->m_arrSuccessors.GetAt(k)->m_strWorkCode.GetString() + 1);
                    if (!reach[i][next]) {
                        reach[i][next] = true;
                        stack.push_back(next);
                    }
                }
            }
        }
        return reach;
    }

    // Declared before the driver, which is built from it; members are constructed in this order.
    CVelkoryject project;
    NetworkTestDriver driver{project};

private:
    std::mt19937 m_random;
};

// One step: mostly additions, sometimes the deletion of an existing relation.
bool RandomStep(RandomNetwork& net, int n, bool mixedTypes)
{
    // Both works are drawn even though a deletion uses only a. Changing the number or order of
    // draws changes the later steps of a seed.
    const int a = net.Pick(n);
    const int b = net.Pick(n);
    if (net.Pick(4) == 0) {
        const CWork* work = net.project.FindWork(net.Code(a).c_str());
        // Besides having nothing to delete, this keeps Pick from being called with 0 below.
        if (work->m_arrSuccessors.GetSize() == 0)
            return false;
        const std::string successor = work->m_arrSuccessors.GetAt(net.Pick(work->m_arrSuccessors.GetSize()))
                                          ->m_strWorkCode.GetString();
        return net.driver.DeleteRelation(net.Code(a), successor);
    }
    int type = relationFS;
    double lag = 0.0;
    if (mixedTypes) {
        type = net.Pick(4);
        // Zero stays the usual lag: 2/3 + 1/3 * 1/3 = 7/9 of the draws, against 1/9 each for 1 and
        // 2.
        lag = static_cast<double>(net.Pick(3) == 0 ? net.Pick(3) : 0);
    }
    return net.driver.AddRelation(net.Code(a), net.Code(b), type, lag);
}

TEST(NetworkProperty, ZeroLagFinishToStartNetworksDrawExactlyTheRelationOrder)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        RandomNetwork net(seed);
        // 4 to 16 works: seed 12 gives 16, seed 13 is back at 4.
        const int n = 4 + static_cast<int>(seed % 13);
        for (int i = 0; i < n; ++i)
            net.driver.AddWork(net.Code(i), 1.0 + i % 3);
        const int steps = 3 * n;
        for (int step = 0; step < steps; ++step) {
            if (!RandomStep(net, n, false))
                continue;
            // Checked before the arrows are walked, so a malformed network is reported as such and
            // not as a wrong order.
            const std::string broken = net.driver.CheckInvariants();
            ASSERT_EQ(broken, "") << "seed " << seed << " step " << step;
            const auto order = net.RelationOrder(n);
            for (int x = 0; x < n; ++x) {
                for (int y = 0; y < n; ++y) {
                    if (x == y)
                        continue;
                    const CWork& from = *net.project.FindWork(net.Code(x).c_str());
                    const CWork& to = *net.project.FindWork(net.Code(y).c_str());
                    // Equality tests both directions. With W0 -> W2, W1 -> W2 and W1 -> W3,
                    // drawing the ends of W0 and W1 as one node would keep all three relations but
                    // also put W3 after W0; order[0][3] is false and exposes that.
                    ASSERT_EQ(net.driver.ArrowReaches(from, to), order[x][y])
                        << "seed " << seed << " step " << step << ": " << net.Code(x) << " -> " << net.Code(y);
                }
            }
        }
    }
}

TEST(NetworkProperty, EveryRelationWithALagKeepsItsOwnDummyBetweenItsEnds)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        RandomNetwork net(seed);
        const int n = 4 + static_cast<int>(seed % 11);
        for (int i = 0; i < n; ++i)
            net.driver.AddWork(net.Code(i), 2.0);
        for (int step = 0; step < 3 * n; ++step) {
            if (!RandomStep(net, n, true))
                continue;
            ASSERT_EQ(net.driver.CheckInvariants(), "") << "seed " << seed << " step " << step;
        }
        // A relation with a lag is never expressed by a shared node: its
        // record rides on a dummy of its type and lag between its two ends.
        for (int i = 0; i < n; ++i) {
            const CWork& pred = *net.project.FindWork(net.Code(i).c_str());
            for (INT_PTR k = 0; k < pred.m_arrSuccessors.GetSize(); ++k) {
                const CPosRelat* relation = pred.m_arrSuccessors.GetAt(k);
                // An exact comparison is enough, since RandomStep only produces the whole lags 0,
                // 1 and 2.
                if (relation->m_spanLag.m_span == 0.0)
                    continue;
                const CWork& succ = *relation->m_pWork;
                const int type = relation->m_nType;
                // The type picks one end of each work: FS and FF leave the predecessor's end node,
                // the other two its start node. On the successor's side FS and SS arrive at the
                // start node, the others at the end node.
                const CNode* from = type == relationFS || type == relationFF ? net.driver.EndNode(pred)
                                                                             : net.driver.StartNode(pred);
                const CNode* to = type == relationFS || type == relationSS ? net.driver.StartNode(succ)
                                                                           : net.driver.EndNode(succ);
                bool carried = false;
                for (INT_PTR l = 0; l < from->GetOutLineCount() && !carried; ++l) {
                    const CLine* line = from->m_arrOutLines.GetAt(l);
                    if (!line->IsKindOf(RUNTIME_CLASS(CRelatLine)) || line->m_pToNode != to)
                        continue;
                    const auto* dummy = static_cast<const CRelatLine*>(line);
                    // One dummy can hold several records, so a match is accumulated and a later
                    // record that differs does not clear it.
                    for (INT_PTR r = 0; r < dummy->m_arrRecords.GetSize(); ++r) {
                        carried = carried || (dummy->m_nType == type && dummy->m_spanLag.m_span == relation->m_spanLag.m_span &&
                                              dummy->m_arrRecords.GetAt(r)->m_strPredecessorCode == pred.m_strCode &&
                                              dummy->m_arrRecords.GetAt(r)->m_strSuccessorCode == succ.m_strCode);
                    }
                }
                // EXPECT lets the loop go on, so one run lists the other uncarried relations too.
                EXPECT_TRUE(carried) << "seed " << seed << ": " << pred.m_strCode.GetString() << " -> "
                                     << succ.m_strCode.GetString() << " type " << type;
            }
        }
    }
}

} // namespace
