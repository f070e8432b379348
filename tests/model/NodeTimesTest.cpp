// Node times of a whole network against the same rule applied node by node
// with a lookup per arrow, on random networks with the irregular cases the
// table of arrows must leave to a direct lookup.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/NodeTimes.h"
#include "engine/SplitWalk.h"
#include "model/BaseProject.h"
#include "model/RelatLine.h"
#include "model/WorkLine.h"

namespace {

struct NodeTime {
    std::uint64_t eventBits;
    int eventStatus;
    int level;
    int critical;
    int staggerSlot;
    int ordinal;
    bool operator==(const NodeTime&) const = default;
};

NodeTime TimeOf(const CNode& node)
{
    return NodeTime{std::bit_cast<std::uint64_t>(node.m_dtEvent.m_dt), static_cast<int>(node.m_dtEvent.GetStatus()),
                    node.m_nLevel, node.m_bCritical, node.m_nStaggerSlot, node.m_nOrdinal};
}

// The rule written out plainly: every arrow's work looked up by code.
NodeTime PlainNodeTime(const CBaseProject& project, const CNode& node)
{
    auto workOf = [&](const CLine* line) -> const CWork* {
        if (line == nullptr || !line->IsKindOf(RUNTIME_CLASS(CWorkLine)))
            return nullptr;
        return project.FindWork(static_cast<const CWorkLine*>(line)->m_strWorkCode);
    };
    bool critical = false;
    bool anyOut = false;
    COleDateTime earliestStart;
    int lowestStartLevel = 0;
    for (INT_PTR i = 0; i < node.m_arrOutLines.GetSize(); ++i) {
        const CWork* work = workOf(node.m_arrOutLines.GetAt(i));
        if (work == nullptr)
            continue;
        critical = critical || work->m_nCritical != 0;
        if (!anyOut || work->m_time.m_dtEarlyStart < earliestStart)
            earliestStart = work->m_time.m_dtEarlyStart;
        if (!anyOut || work->m_time.m_nStartLevel < lowestStartLevel)
            lowestStartLevel = work->m_time.m_nStartLevel;
        anyOut = true;
    }
    bool anyIn = false;
    COleDateTime latestFinish(100, 1, 1, 0, 0, 0);
    int highestEndLevel = 0;
    for (INT_PTR i = 0; i < node.m_arrInLines.GetSize(); ++i) {
        const CWork* work = workOf(node.m_arrInLines.GetAt(i));
        if (work == nullptr)
            continue;
        critical = critical || work->m_nCritical != 0;
        if (!anyIn || latestFinish < work->m_time.m_dtEarlyFinish)
            latestFinish = work->m_time.m_dtEarlyFinish;
        if (!anyIn || work->m_time.m_nEndLevel > highestEndLevel)
            highestEndLevel = work->m_time.m_nEndLevel;
        anyIn = true;
    }
    COleDateTime event = latestFinish;
    int level = highestEndLevel;
    if (anyOut) {
        event = earliestStart;
        level = lowestStartLevel;
        if (anyIn && earliestStart < latestFinish)
            event = latestFinish;
        if (anyIn && highestEndLevel > lowestStartLevel)
            level = highestEndLevel;
    }
    return NodeTime{std::bit_cast<std::uint64_t>(event.m_dt), static_cast<int>(event.GetStatus()), level,
                    critical ? 1 : 0, -1, 0};
}

// Dates drawn from a few days, so that equal times meet; now and then the
// same day with another status, a day before 1899-12-30 or no number at all.
COleDateTime RandomDate(std::mt19937& random)
{
    COleDateTime date(45300.0 + static_cast<double>(random() % 5) + (random() % 2 == 0 ? 0.0 : 0.5));
    switch (random() % 12) {
    case 0:
        date.SetStatus(COleDateTime::invalid);
        break;
    case 1:
        date.SetStatus(COleDateTime::null);
        break;
    case 2:
        date.m_dt = -1.25 - static_cast<double>(random() % 2);
        break;
    case 3:
        date.m_dt = std::nan("");
        break;
    default:
        break;
    }
    return date;
}

// Works "W0".., nodes and lines with ids as positions, each line attached
// to random nodes; then the irregular cases: lines naming no work, lines
// whose id is stale, lines of another project attached to these nodes, a
// line attached twice to one node.
struct RandomNetwork {
    CBaseProject project;
    CBaseProject other;

    explicit RandomNetwork(unsigned seed)
    {
        std::mt19937 random(seed);
        // Sizes from a few nodes and lines up to several times the distance
        // the walks read ahead, so that their starts and ends are met.
        const int works = 30;
        const int nodes = 1 + static_cast<int>(seed % 37);
        for (int i = 0; i < works; ++i) {
            auto* work = new CWork;
            work->m_strCode = std::string("W").append(std::to_string(i)).c_str();
            work->m_time.m_dtEarlyStart = RandomDate(random);
            work->m_time.m_dtEarlyFinish = RandomDate(random);
            work->m_time.m_nStartLevel = static_cast<int>(random() % 7) - 2;
            work->m_time.m_nEndLevel = static_cast<int>(random() % 7) - 2;
            work->m_nCritical = random() % 4 == 0 ? 1 : 0;
            project.AddWorkToMap(work);
        }
        for (int i = 0; i < nodes; ++i) {
            auto* node = new CNode;
            node->m_nId = i;
            node->m_nStaggerSlot = static_cast<int>(random() % 3);
            node->m_nOrdinal = static_cast<int>(random() % 9);
            project.m_arrNodes.Add(node);
        }
        const int lines = 1 + static_cast<int>(seed * 13 % 97);
        for (int i = 0; i < lines; ++i) {
            CLine* line = nullptr;
            if (random() % 3 == 0) {
                line = new CRelatLine;
            } else {
                auto* arrow = new CWorkLine;
                // Now and then a code that names no work.
                arrow->m_strWorkCode = std::string("W").append(std::to_string(random() % (works + 4))).c_str();
                line = arrow;
            }
            line->m_nId = i;
            project.m_arrLines.Add(line);
            Attach(random, line, nodes);
        }
        for (int i = 0; i < lines; ++i) {
            if (random() % 6 == 0)
                project.m_arrLines.GetAt(i)->m_nId = static_cast<int>(random() % (lines + 3)) - 1;
        }
        for (int i = 0; i < 4; ++i) {
            auto* foreign = new CWorkLine;
            foreign->m_strWorkCode = std::string("W").append(std::to_string(random() % works)).c_str();
            foreign->m_nId = static_cast<int>(random() % lines);
            other.m_arrLines.Add(foreign);
            Attach(random, foreign, nodes);
        }
        CLine* twice = project.m_arrLines.GetAt(0);
        project.m_arrNodes.GetAt(0)->m_arrOutLines.Add(twice);
    }

    void Attach(std::mt19937& random, CLine* line, int nodes)
    {
        project.m_arrNodes.GetAt(static_cast<INT_PTR>(random() % static_cast<unsigned>(nodes)))->m_arrOutLines.Add(line);
        project.m_arrNodes.GetAt(static_cast<INT_PTR>(random() % static_cast<unsigned>(nodes)))->m_arrInLines.Add(line);
    }
};

// Also with the walks split into ranges side by side, as on a large project.
TEST(NodeTimes, WholeNetworkMatchesThePlainRuleOnRandomNetworks)
{
    for (const long threadedFrom : {SplitWalk::ThreadedFrom(), 0L}) {
        const long previous = SplitWalk::SetThreadedFrom(threadedFrom);
        for (unsigned seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed) + (threadedFrom == 0 ? ", split" : ""));
            RandomNetwork network(seed);
            std::vector<NodeTime> expected;
            for (INT_PTR i = 0; i < network.project.m_arrNodes.GetSize(); ++i)
                expected.push_back(PlainNodeTime(network.project, *network.project.m_arrNodes.GetAt(i)));
            network.project.TransferDatesToNetwork();
            for (INT_PTR i = 0; i < network.project.m_arrNodes.GetSize(); ++i)
                EXPECT_EQ(TimeOf(*network.project.m_arrNodes.GetAt(i)), expected[static_cast<size_t>(i)]) << "node " << i;
        }
        SplitWalk::SetThreadedFrom(previous);
    }
}

TEST(NodeTimes, SingleNodeMatchesThePlainRule)
{
    RandomNetwork network(7);
    for (INT_PTR i = 0; i < network.project.m_arrNodes.GetSize(); ++i) {
        CNode* node = network.project.m_arrNodes.GetAt(i);
        const NodeTime expected = PlainNodeTime(network.project, *node);
        network.project.ComputeNodeTime(node);
        EXPECT_EQ(TimeOf(*node), expected) << "node " << i;
    }
}

// The works of a node's lines handed in beforehand, as the installation of
// a local network does: where the caller's list names the node's line at
// that place its work is taken, a dummy named there counts as no work, and
// any other line (past the end of a short list, or where the list names
// another line) is looked up. Each node is tried with lists that are whole,
// short, or name a wrong line now and then.
TEST(NodeTimes, SingleNodeFromKnownWorksMatchesThePlainRule)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomNetwork network(seed);
        std::mt19937 random(seed);
        const CBaseProject& project = network.project;
        auto note = [&](const CObArray& lines, NodeTimes::KnownWorks& known) {
            const INT_PTR count = lines.GetSize() - static_cast<INT_PTR>(random() % 2);
            for (INT_PTR k = 0; k < count; ++k) {
                const auto* line = static_cast<const CLine*>(lines.GetAt(k));
                // A wrong line, or a dummy noted with some work: neither may be read.
                if (random() % 5 == 0)
                    line = project.m_arrLines.GetAt(static_cast<INT_PTR>(random() % project.m_arrLines.GetSize()));
                const CWork* work = line->IsWorkArrow()
                                        ? project.FindWork(static_cast<const CWorkLine*>(line)->m_strWorkCode)
                                        : project.FindWork("W0");
                known.lines.push_back(line);
                known.works.push_back(work);
            }
        };
        for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i) {
            CNode* node = project.m_arrNodes.GetAt(i);
            const NodeTime expected = PlainNodeTime(project, *node);
            NodeTimes::KnownWorks leaving;
            NodeTimes::KnownWorks arriving;
            note(node->m_arrOutLines, leaving);
            note(node->m_arrInLines, arriving);
            NodeTimes::ComputeNodeTime(project, node, leaving, arriving);
            EXPECT_EQ(TimeOf(*node), expected) << "node " << i;
        }
    }
}

} // namespace
