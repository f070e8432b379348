// The re-layout walks the network on an explicit stack. Here it is checked
// against a plain recursive walk of the same placement table on random
// networks: both must leave every node and every arrow on the same row and y.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/NetworkRows.h"
#include "model/CalendarData.h"
#include "model/ChildProject.h"
#include "model/VelkoryProject.h"
#include "tests/support/NetworkTestDriver.h"

namespace {

// BuildNetwork gives the project this same layer spacing; with another value the rows worked out
// here as y / kSpacing would not match the project's.
constexpr int kSpacing = 40;

// The placement exactly as the table reads, recursion and all; it re-walks
// lines it meets again instead of remembering them.
class RecursivePlacement {
public:
    explicit RecursivePlacement(CBaseProject& project) : m_project(project) {}

    void PlaceFromLine(CLine* line, CLine* parent) { Place(line, parent); }

    void Relayout()
    {
        // The flags below are written directly, so the rows kept for the project are dropped
        // first; otherwise later questions could be answered from the old layout.
        NetworkRows::Forget(m_project);
        for (INT_PTR i = 0; i < m_project.m_arrLines.GetSize(); ++i)
            m_project.m_arrLines.GetAt(i)->m_bPlaced = 0;
        for (INT_PTR i = 0; i < m_project.m_arrNodes.GetSize(); ++i)
            m_project.m_arrNodes.GetAt(i)->m_bPlaced = 0;
        for (INT_PTR i = 0; i < m_project.m_arrNodes.GetSize(); ++i) {
            CNode* node = m_project.m_arrNodes.GetAt(i);
            if (node->GetInLineCount() != 0)
                continue;
            node->SortOutLines();
            for (INT_PTR k = 0; k < node->GetOutLineCount(); ++k)
                Place(node->m_arrOutLines.GetAt(k), nullptr);
        }
    }

private:
    // Both walks put their questions to the same project functions, so a mistake in one of those
    // need not show here. What is compared is the order of the walk and the choice made at each
    // step.
    int Free(int x) const { return m_project.GetFreeYLeftOf(x); }
    bool Occupied(const CNode* a, const CNode* b, int y) const
    {
        return m_project.IsSegmentOccupied(a->m_nX, b->m_nX, y) != FALSE;
    }
    // The walk gives rows without telling the project's kept rows.
    void At(CNode* node, int y) const
    {
        node->m_nY = y;
        node->m_nRow = y / kSpacing;
        node->m_bPlaced = 1;
        NetworkRows::Forget(m_project);
    }
    void At(CLine* line, int y) const
    {
        line->m_nY = y;
        line->m_nRow = y / kSpacing;
        line->m_bPlaced = 1;
        NetworkRows::Forget(m_project);
    }
    void Upright(CLine* line) const
    {
        // An upright arrow lies on no row: its y is -1 and its row number stays what it was.
        line->m_nY = -1;
        line->m_bPlaced = 1;
        NetworkRows::Forget(m_project);
    }

    // Places the parent arrow p, which ends at f. An upright p gives its own start node a free y;
    // otherwise p and an unplaced start node both take the y passed in. A p that is already placed
    // keeps its row, so repeated calls change nothing.
    void Rule1(CLine* p, const CNode* f, int y) const
    {
        if (p == nullptr || p->m_bPlaced)
            return;
        CNode* pf = p->m_pFromNode;
        if (pf->m_nX == f->m_nX) {
            Upright(p);
            if (!pf->m_bPlaced)
                At(pf, Free(pf->m_nX));
        } else {
            At(p, y);
            if (!pf->m_bPlaced)
                At(pf, y);
        }
    }

    void Rule2(CLine* p, const CNode* f) const
    {
        if (p == nullptr || p->m_bPlaced)
            return;
        CNode* pf = p->m_pFromNode;
        if (pf->m_nX == f->m_nX) {
            // The 0 is not used: both nodes share one x, so Rule1 takes its upright branch, which
            // ignores y.
            Rule1(p, f, 0);
            return;
        }
        // Unlike rule 1, p aims for the row of f itself and asks for a free y only if that stretch
        // is taken. With f at y 80 and the stretch free, p and an unplaced start node get 80.
        const int y = Occupied(pf, f, f->m_nY) ? Free(f->m_nX) : f->m_nY;
        At(p, y);
        if (!pf->m_bPlaced)
            At(pf, y);
    }

    // Calls after(…) following each out-line when asked (rule 2 of the
    // first case).
    void ContinueAt(CLine* l, CLine* p, bool ruleAfterEach)
    {
        CNode* t = l->m_pToNode;
        if (!t->m_bPlaced)
            t->SortOutLines();
        for (INT_PTR i = 0; i < t->GetOutLineCount(); ++i) {
            // The order is renewed before each step because the arrows just placed may have
            // changed it, and i then counts in the new order. The stack walk has to do the same to
            // meet the arrows in the same sequence.
            t->SortOutLines();
            Place(t->m_arrOutLines.GetAt(i), l);
            if (ruleAfterEach)
                Rule2(p, l->m_pFromNode);
        }
    }

    // The case depends on which ends of l have a place: neither, the end node alone, the start
    // node alone or both. Within these, an upright arrow and an end node with further out-lines
    // are treated apart. The recursion follows arrows forward and stops at the latest at a node
    // without out-lines.
    void Place(CLine* l, CLine* p)
    {
        CNode* f = l->m_pFromNode;
        CNode* t = l->m_pToNode;
        const bool out = t->GetOutLineCount() > 0;
        const bool vertical = f->m_nX == t->m_nX;
        if (!f->m_bPlaced && !t->m_bPlaced) {
            if (out) {
                // l gets no row at this point. It goes along as the parent of the next arrow, and
                // the rules applied further on can give l and its start node their places.
                ContinueAt(l, p, true);
            } else if (vertical) {
                const int y = Free(f->m_nX);
                At(f, y);
                At(t, y + kSpacing);
                Upright(l);
                Rule1(p, f, y);
            } else {
                const int y = Free(t->m_nX);
                At(f, y);
                At(t, y);
                At(l, y);
                Rule1(p, f, y);
            }
        } else if (!f->m_bPlaced) {
            if (vertical) {
                const int y = Free(t->m_nX);
                At(f, y);
                Upright(l);
                Rule1(p, f, y);
            } else if (!Occupied(f, t, t->m_nY)) {
                // The start node joins the row of the end node. The parent then gets rule 2, as
                // its own stretch of that row may be taken.
                At(f, t->m_nY);
                At(l, t->m_nY);
                Rule2(p, f);
            } else {
                // The search starts at the larger of two proposals and moves by one spacing until
                // the stretch is free and no node is reported at the end node's x. From 80, with
                // 80 and 120 taken, it settles on 160.
                int y = std::max(Free(f->m_nX), m_project.GetYBelowInLines(t));
                while (Occupied(f, t, y) || m_project.IsNodeAt(t->m_nX, y, t))
                    y += kSpacing;
                At(f, y);
                At(l, y);
                Rule1(p, f, y);
            }
        } else if (!t->m_bPlaced) {
            if (vertical) {
                Upright(l);
                if (!out)
                    At(t, Free(t->m_nX));
                else
                    ContinueAt(l, p, false);
            } else if (!out) {
                const int y = Free(t->m_nX);
                At(t, y);
                At(l, y);
            } else {
                ContinueAt(l, p, false);
            }
        } else if (l->m_bPlaced) {
            ContinueAt(l, p, false);
        } else if (vertical) {
            Upright(l);
        } else if (f->m_nY == t->m_nY) {
            // With both ends on one row, l stays on it unless an arrow or a node is in the way. It
            // then asks for a free y just left of the end node's x.
            const bool blocked = Occupied(f, t, f->m_nY) ||
                                 m_project.SegmentHitsNode(f->m_nX, f->m_nY, t->m_nX, t->m_nY);
            At(l, blocked ? Free(t->m_nX - 1) : t->m_nY);
        } else {
            // The row of the node with the larger y is tried first, then the other node's, then
            // the rows beyond the first. With ends at 40 and 120 the order is 120, 40, 160, 200.
            const CNode* n = f->m_nY > t->m_nY ? f : t;
            const CNode* other = n == f ? t : f;
            int y = n->m_nY;
            if (Occupied(f, t, n->m_nY)) {
                if (!Occupied(f, t, other->m_nY)) {
                    y = other->m_nY;
                } else {
                    while (Occupied(f, t, y) || m_project.IsNodeAt(t->m_nX, y, t))
                        y += kSpacing;
                }
            }
            At(l, y);
        }
    }

    CBaseProject& m_project;
};

struct Spot {
    int row;
    int y;
    int placed;
    int live;
    bool operator==(const Spot&) const = default;
};

std::vector<Spot> Spots(const CBaseProject& project)
{
    // Nodes come first and arrows after them, both in array order. Restore relies on this when it
    // reads arrow i at position nodes + i.
    std::vector<Spot> spots;
    for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i) {
        const CNode* node = project.m_arrNodes.GetAt(i);
        spots.push_back({node->m_nRow, node->m_nY, node->m_bPlaced ? 1 : 0, node->m_bDeleted ? 0 : 1});
    }
    for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
        const CLine* line = project.m_arrLines.GetAt(i);
        spots.push_back({line->m_nRow, line->m_nY, line->m_bPlaced ? 1 : 0, line->m_bDeleted ? 0 : 1});
    }
    return spots;
}

struct Shape {
    const char* name;
    int works;
    int maxPredecessors;
    bool mixedTypes;
    bool subNetwork; // an expanded sub-project's arrows and nodes stand on the same rows
};

// A scheduled random network of the shape's kind, not yet laid out.
void BuildNetwork(CVelkoryject& project, const Shape& shape, std::mt19937& random)
{
    // pick(3) gives 0, 1 or 2. The draws share one generator, so adding or moving a draw changes
    // the rest of the network for a given seed.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    project.InitNewProject();
    project.m_planSetting.m_arrowSetting.SetLayerSpacing(kSpacing);
    project.m_planInfo.SetPlanStart(COleDateTime(2024, 1, 1, 0, 0, 0));
    project.FindCalendar("1")->SetRange(COleDateTime(2024, 1, 1, 0, 0, 0), COleDateTimeSpan(400.0));
    NetworkTestDriver driver(project);
    for (int w = 0; w < shape.works; ++w) {
        const std::string code = "W" + std::to_string(w);
        driver.AddWork(code, 1 + pick(3));
        const int links = w == 0 ? 0 : pick(shape.maxPredecessors + 1);
        for (int k = 0; k < links; ++k) {
            const int type = shape.mixedTypes ? pick(4) : relationFS;
            const double lag = shape.mixedTypes && pick(3) == 0 ? pick(3) : 0.0;
            // pick(w) yields earlier works alone, so no cycle can arise: W3 can follow W0, W1 or
            // W2. The same predecessor may be drawn twice.
            driver.AddRelation("W" + std::to_string(pick(w)), code, type, lag);
        }
    }
    driver.Schedule();
    // A failed ASSERT_EQ leaves just this function, so the callers check HasFatalFailure before
    // they use the network.
    ASSERT_EQ(driver.CheckInvariants(), "");
    if (shape.subNetwork) {
        auto* child = new CChildProject;
        child->m_strCode = "S";
        project.AddWorkToMap(child);
        child->SetRootProject(&project);
        child->SetExpandedFlag(TRUE);
        CBaseProject& sub = *child->GetSubProject();
        NetworkTestDriver inner(sub);
        for (int w = 0; w < 4; ++w)
            inner.AddWork("X" + std::to_string(w), 1, w == 0 ? std::vector<NetworkTestDriver::Link>{}
                                                             : std::vector<NetworkTestDriver::Link>{{"X0"}});
        project.BuildWorkOrder();
        // Sub-network nodes on the main network's x positions and low rows, where they collide.
        for (INT_PTR i = 0; i < sub.m_arrNodes.GetSize(); ++i) {
            CNode* node = sub.m_arrNodes.GetAt(i);
            node->m_nX = project.m_arrNodes.GetAt(pick(static_cast<int>(project.m_arrNodes.GetSize())))->m_nX;
            // Rows 1 to 4 give y from 40 to 160, and the flag below marks the node as placed, so
            // that the main network meets it as an obstacle.
            node->m_nRow = 1 + pick(4);
            node->m_nY = node->m_nRow * kSpacing;
            node->m_bPlaced = 1;
        }
        for (INT_PTR i = 0; i < sub.m_arrLines.GetSize(); ++i) {
            CLine* line = sub.m_arrLines.GetAt(i);
            line->m_nRow = 1 + pick(4);
            line->m_nY = line->m_nRow * kSpacing;
            line->m_bPlaced = 1;
        }
    }
}

TEST(RowLayoutReference, StackWalkLeavesEveryElementWhereTheRecursiveWalkDoes)
{
    const Shape shapes[] = {
        {"chains and forks", 10, 2, false, false},
        {"dense finish-to-start", 14, 4, false, false},
        {"mixed types and lags", 12, 3, true, false},
        {"beside an expanded sub-network", 12, 3, true, true},
    };
    for (const Shape& shape : shapes) {
        for (unsigned seed = 1; seed <= 25; ++seed) {
            SCOPED_TRACE(std::string(shape.name) + " seed " + std::to_string(seed));
            // A new generator for each seed lets a failure be repeated from the shape and seed in
            // the trace alone.
            std::mt19937 random(seed);
            CVelkoryject project;
            BuildNetwork(project, shape, random);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            project.Relayout();
            // The result is copied before the second walk, as that works on the same project and
            // overwrites it.
            const std::vector<Spot> byStack = Spots(project);
            RecursivePlacement(project).Relayout();
            const std::vector<Spot> byRecursion = Spots(project);

            ASSERT_EQ(byStack.size(), byRecursion.size());
            int placed = 0;
            int live = 0;
            for (size_t i = 0; i < byStack.size(); ++i) {
                EXPECT_EQ(byStack[i], byRecursion[i]) << "element " << i << ": row " << byStack[i].row << " y "
                                                      << byStack[i].y << " against row " << byRecursion[i].row
                                                      << " y " << byRecursion[i].y;
                placed += byStack[i].placed * byStack[i].live;
                live += byStack[i].live;
            }
            // Every element of a connected network is reached from a start node.
            EXPECT_EQ(placed, live);
        }
    }
}

// Rows, y and placed flags of every node and arrow, and the order of each
// node's out-lines, which the placement sorts as it goes.
struct Layout {
    std::vector<Spot> spots;
    std::vector<std::vector<CLine*>> outLines;
    bool operator==(const Layout&) const = default;
};

Layout Save(const CBaseProject& project)
{
    Layout layout{Spots(project), {}};
    for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i) {
        const CNode* node = project.m_arrNodes.GetAt(i);
        layout.outLines.emplace_back();
        for (INT_PTR k = 0; k < node->GetOutLineCount(); ++k)
            layout.outLines.back().push_back(node->m_arrOutLines.GetAt(k));
    }
    return layout;
}

void Restore(CBaseProject& project, const Layout& layout)
{
    const INT_PTR nodes = project.m_arrNodes.GetSize();
    for (INT_PTR i = 0; i < nodes; ++i) {
        CNode* node = project.m_arrNodes.GetAt(i);
        const Spot& spot = layout.spots[static_cast<size_t>(i)];
        node->m_nRow = spot.row;
        node->m_nY = spot.y;
        node->m_bPlaced = spot.placed;
        const auto& out = layout.outLines[static_cast<size_t>(i)];
        // The first walk may have sorted the out-lines, and the second must start from the order
        // the first one had.
        for (size_t k = 0; k < out.size(); ++k)
            node->m_arrOutLines.SetAt(static_cast<INT_PTR>(k), out[k]);
    }
    for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
        CLine* line = project.m_arrLines.GetAt(i);
        const Spot& spot = layout.spots[static_cast<size_t>(nodes + i)];
        line->m_nRow = spot.row;
        line->m_nY = spot.y;
        line->m_bPlaced = spot.placed;
    }
    // Rows and flags were written directly, so what was kept about the earlier rows no longer
    // holds.
    NetworkRows::Forget(project);
}

// The placement an edit asks for outside a whole re-layout: from one arrow,
// with part of the network no longer placed. Short walks answer by scanning,
// long ones from an index taken part way; both must place as the table does.
TEST(RowLayoutReference, PlacementFromOneArrowLeavesEveryElementWhereTheRecursiveWalkDoes)
{
    const Shape shapes[] = {
        {"chains and forks", 12, 2, false, false},
        {"dense finish-to-start", 14, 4, false, false},
        {"mixed types and lags", 12, 3, true, false},
        {"beside an expanded sub-network", 12, 3, true, true},
    };
    int changed = 0;
    for (const Shape& shape : shapes) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            std::mt19937 random(seed);
            auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
            CVelkoryject project;
            BuildNetwork(project, shape, random);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            project.Relayout();
            for (int round = 0; round < 6; ++round) {
                SCOPED_TRACE(std::string(shape.name) + " seed " + std::to_string(seed) + " round " +
                             std::to_string(round));
                // Forget the placement of a share of the elements: a few, half or all.
                const int share = std::vector<int>{10, 50, 100}[static_cast<size_t>(pick(3))];
                // pick(100) runs from 0 to 99, so a share of 10 clears about one flag in ten and a
                // share of 100 clears them all.
                for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i)
                    if (pick(100) < share)
                        project.m_arrNodes.GetAt(i)->m_bPlaced = 0;
                for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i)
                    if (pick(100) < share)
                        project.m_arrLines.GetAt(i)->m_bPlaced = 0;
                NetworkRows::Forget(project);
                CLine* line = project.m_arrLines.GetAt(pick(static_cast<int>(project.m_arrLines.GetSize())));
                CLine* parent = nullptr;
                const CNode* from = line->m_pFromNode;
                // The parent, where one is given, is a real in-line of the arrow's start node,
                // since the placement treats it as the arrow that leads there. About half of the
                // draws leave it null even so.
                if (from->GetInLineCount() > 0 && pick(2) == 0)
                    parent = from->m_arrInLines.GetAt(pick(from->GetInLineCount()));
                // Taken after the flags are cleared, so both walks begin with the same gaps. The
                // project then keeps the recursive result, from which the next round starts.
                const Layout before = Save(project);

                project.PlaceFromLine(line, parent);
                const Layout byStack = Save(project);
                Restore(project, before);
                RecursivePlacement(project).PlaceFromLine(line, parent);
                const Layout byRecursion = Save(project);

                ASSERT_EQ(byStack.spots.size(), byRecursion.spots.size());
                for (size_t i = 0; i < byStack.spots.size(); ++i)
                    EXPECT_EQ(byStack.spots[i], byRecursion.spots[i])
                        << "element " << i << ": row " << byStack.spots[i].row << " y " << byStack.spots[i].y
                        << " against row " << byRecursion.spots[i].row << " y " << byRecursion.spots[i].y;
                EXPECT_TRUE(byStack.outLines == byRecursion.outLines) << "out-line orders";
                // Four shapes, 20 seeds and 6 rounds make 480 placements; the final check wants
                // more than 300 of them to have altered something.
                changed += byStack == before ? 0 : 1;
            }
        }
    }
    // Most placements had something to place.
    EXPECT_GT(changed, 300);
}

} // namespace
