// The controller's area test and the overlap resolution of the relation
// arrows answer from per-row indexes. Here both are checked against plain
// scans of every displayed element, written out below, on random laid-out
// networks whose rows have been scrambled so that arrows overlap, bands are
// full and rows must be inserted.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "engine/NetworkRows.h"
#include "engine/NetworkSupport.h"
#include "model/CalendarData.h"
#include "model/ChildProject.h"
#include "model/JoinNode.h"
#include "model/RelatLine.h"
#include "model/VelkoryProject.h"
#include "platform/core/Geometry.h"
#include "tests/support/NetworkTestDriver.h"

namespace {

// Builds random networks from a seed, disturbs their rows and compares the project's answers with
// those of the slow scans below. ScrambledNetwork does the building and hands out random areas.
// The first test puts each area both to IsAreaOccupied and to ScanAreaOccupied. The second
// resolves overlaps twice from the same starting rows: Spots records them, the project resolves,
// Restore puts them back, ScanResolveRowOverlaps resolves again, and the two results are compared
// element by element. Both tests also count outcomes, so that they fail if the random data stops
// producing the interesting cases.
constexpr int kSpacing = 40;

// A node or arrow takes up room when it is placed and not waiting for deletion. Null counts as not
// shown, so the scan can pass list entries straight in.
bool Shown(const CNode* node)
{
    return node != nullptr && node->m_bPlaced && !node->m_bDeleted;
}
bool Shown(const CLine* line)
{
    return line != nullptr && line->m_bPlaced && !line->m_bDeleted;
}

// The area test element by element.
bool ScanAreaOccupied(const CVelkoryject& root, const CRect& rect, const CLine* ignoreLine, const CNode* ignoreNode)
{
    CRect area(rect);
    // Callers may give the corners in any order, and both PtInRect and IntersectRect need left
    // below right and top below bottom.
    area.NormalizeRect();
    for (INT_PTR i = 0; i < root.m_arrDisplayNodes.GetSize(); ++i) {
        const CNode* node = root.m_arrDisplayNodes.GetAt(i);
        // PtInRect includes the left and top edges and excludes the right and bottom ones, so a
        // node exactly on the right edge does not count.
        if (Shown(node) && node != ignoreNode && area.PtInRect(CPoint(node->m_nX, node->m_nY)))
            return true;
    }
    for (INT_PTR i = 0; i < root.m_arrDisplayLines.GetSize(); ++i) {
        const CLine* line = root.m_arrDisplayLines.GetAt(i);
        if (!Shown(line) || line == ignoreLine)
            continue;
        // The band is drawn between GetFromNode and GetToNode, while the resolution below reads
        // m_pFromNode and m_pToNode. Keep that difference when changing either scan.
        const CNode* from = line->GetFromNode();
        const CNode* to = line->GetToNode();
        if (from == nullptr || to == nullptr)
            continue;
        CRect band(from->m_nX, line->m_nY, to->m_nX, line->m_nY);
        band.NormalizeRect();
        // Cutting two pixels off each end keeps arrows that merely meet at a node from
        // overlapping, and the two above and below give the flat line a height. An arrow from x
        // 100 to 200 at y 80 becomes 102 to 198 by 78 to 82. One of four pixels or less has
        // nothing left and never intersects.
        band.left += 2;
        band.right -= 2;
        band.top -= 2;
        band.bottom += 2;
        CRect common;
        if (common.IntersectRect(&band, &area))
            return true;
    }
    return false;
}

// The overlap resolution asking the scanning area test for every row.
void ScanResolveRowOverlaps(CVelkoryject& root)
{
    const int s = root.m_planSetting.m_arrowSetting.GetLayerSpacing();
    // Each arrow is resolved against the rows already given to those before it, so the order of
    // projects and arrows is part of the result.
    NetworkSupport::ForEachShownProject(root, [&](CBaseProject& project) {
        for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
            CLine* line = project.m_arrLines.GetAt(i);
            if (!line->IsKindOf(RUNTIME_CLASS(CRelatLine)) || line->m_bDeleted)
                continue;
            const CNode* from = line->m_pFromNode;
            const CNode* to = line->m_pToNode;
            if (from == nullptr || to == nullptr)
                continue;
            int row = from->m_nRow;
            // Only an arrow that crosses both columns and rows has a choice. Between nodes on one
            // row, or straight above each other, it takes the row of its start node.
            if (from->m_nX != to->m_nX && from->m_nRow != to->m_nRow) {
                const int lo = std::min(from->m_nRow, to->m_nRow);
                const int hi = std::max(from->m_nRow, to->m_nRow);
                bool found = false;
                for (int r = lo; r <= hi && !found; ++r) {
                    // Rows are tried from the smaller number to the larger, both ends included,
                    // and the first free one wins. With spacing 40, row 2 is asked as y 78 to 82.
                    // Nothing is ignored, so a relation arrow that is already placed can find its
                    // own band in the way.
                    if (!ScanAreaOccupied(root, CRect(from->m_nX, r * s - 2, to->m_nX, r * s + 2), nullptr, nullptr)) {
                        row = r;
                        found = true;
                    }
                }
                if (!found) {
                    // Opens an empty row right below the upper node. With nodes on rows 1 and 3
                    // and rows 1 to 3 taken, row 2 becomes free and a placed node on row 3 moves
                    // to 4. The call goes to the root, not to the project being visited, because
                    // main network and sub-network share their rows.
                    root.InsertRows(lo + 1, 1);
                    row = lo + 1;
                }
            }
            line->m_nRow = row;
            line->m_nY = row * s;
            line->m_bPlaced = 1;
            // The row was written directly into the arrow, so anything NetworkRows noted before is
            // dropped.
            NetworkRows::Forget(root);
        }
    });
}

// What is saved, restored and compared for one element. The x position is left out because the
// scanning resolution changes just rows, y and the placed flag.
struct Spot {
    int row;
    int y;
    int placed;
    int deleted;
    bool operator==(const Spot&) const = default;
};

// A scheduled, laid-out random network, optionally beside an expanded
// sub-network, with a display network of its own elements, the
// sub-network's and two join nodes standing in for nodes of the main
// network on other rows (join nodes do not move with the rows).
class ScrambledNetwork {
public:
    ScrambledNetwork(unsigned seed, int works, bool subNetwork) : m_random(seed)
    {
        project.InitNewProject();
        project.m_planSetting.m_arrowSetting.SetLayerSpacing(kSpacing);
        project.m_planInfo.SetPlanStart(COleDateTime(2024, 1, 1, 0, 0, 0));
        project.FindCalendar("1")->SetRange(COleDateTime(2024, 1, 1, 0, 0, 0), COleDateTimeSpan(400.0));
        NetworkTestDriver driver(project);
        for (int w = 0; w < works; ++w) {
            const std::string code = "W" + std::to_string(w);
            driver.AddWork(code, Pick(4));
            // The first work has no earlier one to link to, and Pick(0) would ask for an empty
            // range. Later works get up to three predecessors, taken from lower numbers alone, so
            // no loop can arise.
            const int links = w == 0 ? 0 : Pick(4);
            // About a quarter of the links draw their type at random, the others are relationFS,
            // and the lag is 0, 1 or 2. The same pair can be drawn twice; the result of
            // AddRelation is ignored, so a refused link simply leaves the network with one fewer.
            for (int k = 0; k < links; ++k)
                driver.AddRelation("W" + std::to_string(Pick(w)), code, Pick(4) == 0 ? Pick(4) : relationFS,
                                   Pick(3) == 0 ? Pick(3) : 0.0);
        }
        driver.Schedule();
        project.Relayout();
        // The order matters from here on: mirroring comes before the sub-network, which appends
        // its own elements to the display lists, and scrambling comes last so that the layout
        // cannot tidy the rows again.
        driver.MirrorDisplayNetwork();
        if (subNetwork)
            AddSubNetwork();
        Scramble();
    }

    // Returns 0 to n - 1, and n must be at least 1. The draws form one sequence per seed, so
    // adding, removing or reordering a call changes what follows it. A seed gives the same network
    // again with the same standard library, as the distribution's algorithm is not fixed by the
    // C++ standard.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    // Every node and arrow of the main network and of the sub-network.
    std::vector<Spot> Spots() const
    {
        std::vector<Spot> spots;
        for (const CBaseProject* p : Projects()) {
            for (INT_PTR i = 0; i < p->m_arrNodes.GetSize(); ++i) {
                const CNode* n = p->m_arrNodes.GetAt(i);
                spots.push_back({n->m_nRow, n->m_nY, n->m_bPlaced, n->m_bDeleted});
            }
            for (INT_PTR i = 0; i < p->m_arrLines.GetSize(); ++i) {
                const CLine* l = p->m_arrLines.GetAt(i);
                spots.push_back({l->m_nRow, l->m_nY, l->m_bPlaced, l->m_bDeleted});
            }
        }
        return spots;
    }

    // The spots must come from Spots on this same network with no element added or removed since:
    // values are matched by position alone, project by project, nodes before arrows.
    void Restore(const std::vector<Spot>& spots)
    {
        size_t k = 0;
        for (CBaseProject* p : Projects()) {
            for (INT_PTR i = 0; i < p->m_arrNodes.GetSize(); ++i, ++k) {
                CNode* n = p->m_arrNodes.GetAt(i);
                n->m_nRow = spots[k].row;
                n->m_nY = spots[k].y;
                n->m_bPlaced = spots[k].placed;
                n->m_bDeleted = spots[k].deleted;
            }
            for (INT_PTR i = 0; i < p->m_arrLines.GetSize(); ++i, ++k) {
                CLine* l = p->m_arrLines.GetAt(i);
                l->m_nRow = spots[k].row;
                l->m_nY = spots[k].y;
                l->m_bPlaced = spots[k].placed;
                l->m_bDeleted = spots[k].deleted;
            }
        }
    }

    // A rectangle of the kinds the row operations ask about.
    CRect RandomArea()
    {
        const INT_PTR lines = project.m_arrDisplayLines.GetSize();
        const INT_PTR nodes = project.m_arrDisplayNodes.GetSize();
        const CLine* line = project.m_arrDisplayLines.GetAt(Pick(static_cast<int>(lines)));
        const CNode* node = project.m_arrDisplayNodes.GetAt(Pick(static_cast<int>(nodes)));
        // Picks one of the rows -1 to 6, so areas above the network occur too. One time in four y
        // is moved by up to three pixels either way, enough to fall just inside or just outside a
        // band reaching two pixels from its row.
        const int y = (Pick(8) - 1) * kSpacing + (Pick(4) == 0 ? Pick(7) - 3 : 0);
        switch (Pick(6)) {
        case 0: // an arrow's band on some row, either way round
            return Pick(2) ? CRect(line->GetFromNode()->m_nX, y - 2, line->GetToNode()->m_nX, y + 2)
                           : CRect(line->GetToNode()->m_nX, y + 2, line->GetFromNode()->m_nX, y - 2);
        case 1: // the shrunken band the row moves ask for
            // For nodes less than four pixels apart the sides cross over: x 100 and 102 give left
            // 102 and right 100, which the area test has to turn round.
            return CRect(std::min(line->GetFromNode()->m_nX, line->GetToNode()->m_nX) + 2, y - 2,
                         std::max(line->GetFromNode()->m_nX, line->GetToNode()->m_nX) - 2, y + 2);
        case 2: // a whole row
            return CRect(1, y - 2, INT_MAX - 1, y + 2);
        case 3: // around a node, edges on its centre or just off it
            // The four draws are independent. For a node at x 100, the sides 99 and 100 leave its
            // centre out and 100 and 101 take it in; two equal sides give an empty area.
            return CRect(node->m_nX - Pick(2), node->m_nY - Pick(2), node->m_nX + Pick(2), node->m_nY + Pick(2));
        case 4: // a tall area over several rows
            return CRect(node->m_nX - Pick(60), y, node->m_nX + Pick(60), y + Pick(4) * kSpacing);
        default: // a thin area just beside a band's end
            return CRect(line->GetToNode()->m_nX - 3 + Pick(6), line->m_nY - 3 + Pick(6),
                         line->GetToNode()->m_nX - 2 + Pick(6), line->m_nY + 3 - Pick(6));
        }
    }

    CVelkoryject project;

private:
    std::vector<CBaseProject*> Projects() const
    {
        // The main network always comes first and the sub-network second, the order Spots and
        // Restore both depend on. The cast lets the const Spots share this list with Restore,
        // which writes through it.
        std::vector<CBaseProject*> all{const_cast<CVelkoryject*>(&project)};
        if (m_child != nullptr)
            all.push_back(m_child->GetSubProject());
        return all;
    }

    void AddSubNetwork()
    {
        m_child = new CChildProject;
        m_child->m_strCode = "S";
        project.AddWorkToMap(m_child);
        m_child->SetRootProject(&project);
        m_child->SetExpandedFlag(TRUE);
        CBaseProject& sub = *m_child->GetSubProject();
        NetworkTestDriver inner(sub);
        for (int w = 0; w < 5; ++w) {
            inner.AddWork("X" + std::to_string(w), 1);
            if (w > 0)
                inner.AddRelation("X" + std::to_string(Pick(w)), "X" + std::to_string(w));
        }
        project.BuildWorkOrder();
        for (INT_PTR i = 0; i < sub.m_arrNodes.GetSize(); ++i) {
            CNode* node = sub.m_arrNodes.GetAt(i);
            // The sub-network is never scheduled, so its nodes borrow x positions from the main
            // network. Its arrows thus compete for the same stretches, and some run right to left
            // or have no width.
            node->m_nX = project.m_arrNodes.GetAt(Pick(static_cast<int>(project.m_arrNodes.GetSize())))->m_nX;
            node->SetRow(1 + Pick(4), kSpacing);
            node->m_bPlaced = 1;
            project.m_arrDisplayNodes.Add(node);
        }
        for (INT_PTR i = 0; i < sub.m_arrLines.GetSize(); ++i) {
            CLine* line = sub.m_arrLines.GetAt(i);
            line->m_nRow = 1 + Pick(4);
            line->m_nY = line->m_nRow * kSpacing;
            line->m_bPlaced = 1;
            project.m_arrDisplayLines.Add(line);
        }
        // The sub-network's first and last arrows drawn from and to join
        // nodes that copy main-network nodes.
        CLine* first = sub.m_arrLines.GetAt(0);
        CLine* last = sub.m_arrLines.GetAt(sub.m_arrLines.GetSize() - 1);
        for (CLine* line : {first, last}) {
            auto* join = new CJoinNode;
            // Copies the whole node part, x position included, and with it the lists of arrows.
            // Those arrows belong to the original node, so both lists are emptied straight
            // afterwards.
            static_cast<CNode&>(*join) = *project.m_arrNodes.GetAt(Pick(static_cast<int>(project.m_arrNodes.GetSize())));
            join->m_arrInLines.RemoveAll();
            join->m_arrOutLines.RemoveAll();
            join->SetRow(Pick(5), kSpacing);
            join->m_bPlaced = 1;
            project.m_arrJoinNodes.Add(join);
            project.m_arrDisplayNodes.Add(join);
            (line == first ? line->m_pFromJoinNode : line->m_pToJoinNode) = join;
        }
    }

    // Rows from a small range, so bands collide and fill whole spans of
    // rows; now and then an element not placed or waiting for deletion.
    void Scramble()
    {
        for (CBaseProject* p : Projects()) {
            for (INT_PTR i = 0; i < p->m_arrNodes.GetSize(); ++i) {
                CNode* node = p->m_arrNodes.GetAt(i);
                // Nodes and arrows draw their rows separately, so an arrow can end up on a row
                // that neither of its nodes uses.
                if (Pick(2) == 0)
                    node->SetRow(Pick(6), kSpacing);
                node->m_bPlaced = Pick(12) != 0;
                node->m_bDeleted = Pick(25) == 0;
            }
            for (INT_PTR i = 0; i < p->m_arrLines.GetSize(); ++i) {
                CLine* line = p->m_arrLines.GetAt(i);
                if (Pick(2) == 0) {
                    line->m_nRow = Pick(6);
                    // Some arrows lie one pixel off their row: on row 2 that is y 81 instead of
                    // 80, with a band from 79 to 83. An area test that trusted the row number over
                    // m_nY would answer wrongly here.
                    line->m_nY = line->m_nRow * kSpacing + (Pick(10) == 0 ? 1 : 0);
                }
                line->m_bPlaced = Pick(12) != 0;
                line->m_bDeleted = Pick(25) == 0;
            }
        }
    }

    std::mt19937 m_random;
    CChildProject* m_child = nullptr;
};

struct Shape {
    const char* name;
    int works;
    bool subNetwork;
};

const Shape kShapes[] = {
    {"small network", 8, false},
    {"larger network", 40, false},
    {"beside an expanded sub-network", 24, true},
    // Hundreds of arrows on six rows: many insertions, arrows written
    // between them, full rows of bands struck out and noted again.
    {"crowded network", 100, false},
};

TEST(RowQueriesReference, AreaTestAnswersAsTheScanOfEveryElement)
{
    int occupied = 0;
    int asked = 0;
    for (const Shape& shape : kShapes) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(std::string(shape.name) + " seed " + std::to_string(seed));
            ScrambledNetwork net(seed, shape.works, shape.subNetwork);
            const CVelkoryject& project = net.project;
            for (int q = 0; q < 150; ++q) {
                const CRect area = net.RandomArea();
                const CLine* ignoreLine = nullptr;
                const CNode* ignoreNode = nullptr;
                // An ignored element is often nowhere near the area, so this also checks that
                // ignoring it changes nothing else.
                if (net.Pick(3) == 0)
                    ignoreLine = project.m_arrDisplayLines.GetAt(net.Pick(static_cast<int>(project.m_arrDisplayLines.GetSize())));
                if (net.Pick(3) == 0)
                    ignoreNode = project.m_arrDisplayNodes.GetAt(net.Pick(static_cast<int>(project.m_arrDisplayNodes.GetSize())));
                const bool expected = ScanAreaOccupied(project, area, ignoreLine, ignoreNode);
                // The comparison with FALSE turns the BOOL into a bool. A first mismatch ends the
                // test, with the shape, seed and area in the message.
                ASSERT_EQ(project.IsAreaOccupied(area, ignoreLine, ignoreNode) != FALSE, expected)
                    << "area " << area.left << "," << area.top << " - " << area.right << "," << area.bottom;
                occupied += expected ? 1 : 0;
                ++asked;
            }
        }
    }
    // The areas are neither all free nor all taken.
    EXPECT_GT(occupied, asked / 5);
    // Four shapes, 20 seeds and 150 areas make 12000 questions, so more than 2400 and fewer than
    // 9600 must find something.
    EXPECT_LT(occupied, asked * 4 / 5);
}

TEST(RowQueriesReference, OverlapResolutionLeavesEveryRowWhereTheScanDoes)
{
    int grown = 0;
    for (const Shape& shape : kShapes) {
        for (unsigned seed = 1; seed <= 30; ++seed) {
            SCOPED_TRACE(std::string(shape.name) + " seed " + std::to_string(seed));
            ScrambledNetwork net(seed, shape.works, shape.subNetwork);
            const std::vector<Spot> before = net.Spots();

            net.project.ResolveRowOverlaps();
            const std::vector<Spot> indexed = net.Spots();
            // The second run has to start from the same rows as the first. Join nodes are not
            // among the spots, as they do not move with the rows.
            net.Restore(before);
            ScanResolveRowOverlaps(net.project);
            const std::vector<Spot> scanned = net.Spots();

            // Guards the indexing below. The loop itself uses EXPECT, so one run lists each
            // element that differs.
            ASSERT_EQ(indexed.size(), scanned.size());
            for (size_t i = 0; i < indexed.size(); ++i)
                EXPECT_EQ(indexed[i], scanned[i]) << "element " << i << ": row " << indexed[i].row << " y "
                                                  << indexed[i].y << " against row " << scanned[i].row << " y "
                                                  << scanned[i].y;
            // Lowest on the drawing means the largest row number.
            auto lowest = [](const std::vector<Spot>& spots) {
                int row = 0;
                for (const Spot& spot : spots)
                    row = std::max(row, spot.row);
                return row;
            };
            // A relation arrow is placed between the rows of its two nodes, so the largest row
            // number can grow only through an inserted row. The count is taken from the scan's
            // result and thus judges the random data, not the project's own resolution.
            grown += lowest(scanned) > lowest(before) ? 1 : 0;
        }
    }
    // Full spans of rows occur, so rows were inserted in some networks.
    EXPECT_GT(grown, 5);
}

} // namespace
