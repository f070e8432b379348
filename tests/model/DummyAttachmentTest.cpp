// Attaching new dummies without searching a node's lists against attaching
// them through the nodes' own AddOutLine/AddInLine: after every attachment of
// random scripts the lists, their order and every line's ends are the same.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/DummyAttachment.h"
#include "model/BaseProject.h"
#include "model/JoinNode.h"
#include "model/Node.h"
#include "model/RelatLine.h"

namespace {

// One of two identical networks: nodes of the project (some join nodes, one
// standing at another node's place), lines owned here, taken by index.
struct Network {
    std::vector<std::unique_ptr<CLine>> owned; // outlives the project's nodes
    CBaseProject project;
    std::vector<CLine*> lines;

    void Own(CLine* line)
    {
        owned.emplace_back(line);
        lines.push_back(line);
    }
};

void Build(Network& net, int seed, int nodeCount, int lineCount)
{
    std::mt19937 random(static_cast<unsigned>(seed));
    for (int n = 0; n < nodeCount; ++n) {
        CNode* node = random() % 7 == 0 ? new CJoinNode : new CNode;
        node->m_pProject = &net.project;
        node->m_nId = n;
        net.project.m_arrNodes.Add(node);
    }
    if (nodeCount > 2)
        net.project.m_arrNodes.GetAt(nodeCount - 1)->m_nId = 0;
    // Lines already attached, ids drawn from a range that overlaps the new
    // dummies' ids, so some sides hold an id above a later dummy's or equal
    // to it.
    for (int l = 0; l < lineCount; ++l) {
        auto* line = new CRelatLine;
        line->m_nId = static_cast<int>(random() % static_cast<unsigned>(lineCount + 20));
        net.Own(line);
        net.project.m_arrNodes.GetAt(static_cast<INT_PTR>(random() % nodeCount))->AddOutLine(line);
        net.project.m_arrNodes.GetAt(static_cast<INT_PTR>(random() % nodeCount))->AddInLine(line);
    }
}

// Every node's lists and every line's ends, as indexes into the networks'
// own nodes and lines.
std::string Describe(const Network& net)
{
    auto lineIndex = [&](const CLine* line) {
        for (std::size_t i = 0; i < net.lines.size(); ++i) {
            if (net.lines[i] == line)
                return static_cast<int>(i);
        }
        return -1;
    };
    auto nodeIndex = [&](const CNode* node) {
        for (INT_PTR i = 0; i < net.project.m_arrNodes.GetSize(); ++i) {
            if (net.project.m_arrNodes.GetAt(i) == node)
                return static_cast<int>(i);
        }
        return -1;
    };
    std::ostringstream text;
    for (INT_PTR n = 0; n < net.project.m_arrNodes.GetSize(); ++n) {
        const CNode* node = net.project.m_arrNodes.GetAt(n);
        text << "\nnode " << n << " out";
        for (INT_PTR i = 0; i < node->m_arrOutLines.GetSize(); ++i)
            text << ' ' << lineIndex(node->m_arrOutLines.GetAt(i));
        text << " in";
        for (INT_PTR i = 0; i < node->m_arrInLines.GetSize(); ++i)
            text << ' ' << lineIndex(node->m_arrInLines.GetAt(i));
    }
    for (std::size_t i = 0; i < net.lines.size(); ++i) {
        const CLine* line = net.lines[i];
        text << "\nline " << i << " id " << line->m_nId << " from " << nodeIndex(line->m_pFromNode) << '/'
             << line->m_nFromId << " to " << nodeIndex(line->m_pToNode) << '/' << line->m_nToId << " join "
             << nodeIndex(line->m_pFromJoinNode) << '/' << nodeIndex(line->m_pToJoinNode);
    }
    return text.str();
}

TEST(DummyAttachment, MatchesTheNodesOwnAttachment)
{
    const struct {
        const char* name;
        int nodes;
        int lines;  // attached before the script
        int steps;
        int oldIdOneIn; // about one step in this many attaches a dummy with an id already in use
    } cases[] = {
        {"empty nodes, fresh ids only", 3, 0, 60, 1000000},
        {"one node, both ends", 1, 4, 40, 5},
        {"few nodes with long lists", 4, 80, 200, 9},
        {"many nodes, short lists", 40, 30, 300, 4},
        {"ids in use half the time", 12, 50, 200, 2},
    };
    for (const auto& c : cases) {
        for (int seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            Network fast;
            Network plain;
            Build(fast, seed, c.nodes, c.lines);
            Build(plain, seed, c.nodes, c.lines);
            ASSERT_EQ(Describe(fast), Describe(plain));
            DummyAttachment attachment(fast.project);
            std::mt19937 random(static_cast<unsigned>(seed) * 7919U);
            int nextId = c.lines + 10;
            for (int step = 0; step < c.steps; ++step) {
                int id = nextId++;
                if (random() % static_cast<unsigned>(c.oldIdOneIn) == 0)
                    id = static_cast<int>(random() % static_cast<unsigned>(nextId));
                const auto from = static_cast<INT_PTR>(random() % static_cast<unsigned>(c.nodes));
                const auto to = static_cast<INT_PTR>(random() % static_cast<unsigned>(c.nodes));
                for (Network* net : {&fast, &plain}) {
                    auto* dummy = new CRelatLine;
                    dummy->m_nId = id;
                    net->Own(dummy);
                }
                attachment.Attach(fast.project.m_arrNodes.GetAt(from), fast.project.m_arrNodes.GetAt(to),
                                  fast.lines.back());
                plain.project.m_arrNodes.GetAt(from)->AddOutLine(plain.lines.back());
                plain.project.m_arrNodes.GetAt(to)->AddInLine(plain.lines.back());
                ASSERT_EQ(Describe(fast), Describe(plain)) << "after step " << step;
            }
        }
    }
}

} // namespace
