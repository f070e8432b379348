// Rows of the arrow network: the depth-first re-layout, the free-row and
// occupancy tests the incremental edits share, and the row shifts.
//
// A row's y is row x layer spacing of the main project's arrow settings.
// Only placed elements that are not waiting for the compaction count in the
// tests; the networks of expanded sub-projects count like the project's own,
// since the diagrams draw them in the same rows.

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/NetworkRows.h"
#include "engine/NetworkSupport.h"
#include "engine/RowBands.h"
#include "model/BaseProject.h"
#include "model/ChildProject.h"
#include "model/RelatLine.h"
#include "model/VelkoryProject.h"
#include "platform/core/Geometry.h"

using NetworkSupport::Counts;
using NetworkSupport::ForEachShownProject;
using RowBands::Area;
using RowBands::Band;
using RowBands::BandMeets;
using RowBands::BandOf;

namespace {

bool Vertical(const CNode* from, const CNode* to)
{
    return from->m_nX == to->m_nX;
}

// Per-row answers to the row tests for a whole re-layout, which asks them
// once or more for every element it places: scanning every element for each
// would make the re-layout quadratic. Answers are those of the project's own
// tests; node x positions do not change while the walk runs.
class RowIndex {
public:
    RowIndex(const CBaseProject& project, int spacing) : m_s(spacing)
    {
        ForEachShownProject(project, [&](const CBaseProject& p) {
            for (INT_PTR i = 0; i < p.m_arrNodes.GetSize(); ++i)
                m_xs.push_back(p.m_arrNodes.GetAt(i)->m_nX);
            for (INT_PTR i = 0; i < p.m_arrLines.GetSize(); ++i)
                if (p.m_arrLines.GetAt(i)->m_pFromNode != nullptr)
                    m_xs.push_back(p.m_arrLines.GetAt(i)->m_pFromNode->m_nX);
        });
        std::sort(m_xs.begin(), m_xs.end());
        m_xs.erase(std::unique(m_xs.begin(), m_xs.end()), m_xs.end());
        m_size = 1;
        while (m_size < m_xs.size())
            m_size *= 2;
        m_leaves.assign(m_size, {});
        m_tree.assign(2 * m_size, INT_MIN);
        ForEachShownProject(project, [&](const CBaseProject& p) {
            for (INT_PTR i = 0; i < p.m_arrNodes.GetSize(); ++i)
                Note(p.m_arrNodes.GetAt(i));
            for (INT_PTR i = 0; i < p.m_arrLines.GetSize(); ++i)
                Note(p.m_arrLines.GetAt(i));
        });
    }

    // Note before an element's y or placed flag changes, then Note again.
    void Forget(const CNode* node) { Node(node, false); }
    void Note(const CNode* node) { Node(node, true); }
    void Forget(const CLine* line) { Line(line, false); }
    void Note(const CLine* line) { Line(line, true); }

    int FreeYLeftOf(int x) const
    {
        size_t end = static_cast<size_t>(std::upper_bound(m_xs.begin(), m_xs.end(), x) - m_xs.begin());
        int largest = INT_MIN;
        for (size_t lo = m_size, hi = m_size + end; lo < hi; lo /= 2, hi /= 2) {
            if (lo & 1)
                largest = std::max(largest, m_tree[lo++]);
            if (hi & 1)
                largest = std::max(largest, m_tree[--hi]);
        }
        return m_s + (largest == INT_MIN ? 0 : largest);
    }

    bool SegmentOccupied(int x1, int x2, int y) const
    {
        const int left = std::min(x1, x2);
        const int right = std::max(x1, x2);
        if (left == right)
            return false;
        const auto row = m_bands.find(y);
        if (row == m_bands.end())
            return false;
        for (const auto& [a, b] : row->second) {
            if (a >= right)
                break;
            if (std::max(a, left) < std::min(b, right))
                return true;
        }
        return false;
    }

    bool SegmentHitsNode(int x1, int y1, int x2, int y2) const
    {
        if (x1 == x2) {
            const auto column = m_nodesByX.find(x1);
            if (column == m_nodesByX.end())
                return false;
            const auto it = column->second.lower_bound(std::min(y1, y2));
            return it != column->second.end() && *it <= std::max(y1, y2);
        }
        if (y1 != y2)
            return false;
        const auto row = m_nodesByY.find(y1);
        if (row == m_nodesByY.end())
            return false;
        const auto it = row->second.lower_bound(std::min(x1, x2));
        return it != row->second.end() && *it <= std::max(x1, x2);
    }

    bool NodeAt(int x, int y, const CNode* ignored) const
    {
        const auto it = m_nodesAt.find({x, y});
        int count = it == m_nodesAt.end() ? 0 : it->second;
        if (Counts(ignored) && ignored->m_nX == x && ignored->m_nY == y)
            --count;
        return count > 0;
    }

private:
    void Node(const CNode* node, bool add)
    {
        if (!Counts(node))
            return;
        const int x = node->m_nX;
        const int y = node->m_nY;
        if (add) {
            ++m_nodesAt[{x, y}];
            m_nodesByX[x].insert(y);
            m_nodesByY[y].insert(x);
            Leaf(x, y, true);
            return;
        }
        --m_nodesAt[{x, y}];
        m_nodesByX[x].erase(m_nodesByX[x].find(y));
        m_nodesByY[y].erase(m_nodesByY[y].find(x));
        Leaf(x, y, false);
    }

    void Line(const CLine* line, bool add)
    {
        if (!Counts(line) || line->m_pFromNode == nullptr)
            return;
        Leaf(line->m_pFromNode->m_nX, line->m_nY, add);
        if (line->m_pToNode == nullptr)
            return;
        const std::pair<int, int> band(std::min(line->m_pFromNode->m_nX, line->m_pToNode->m_nX),
                                       std::max(line->m_pFromNode->m_nX, line->m_pToNode->m_nX));
        auto& row = m_bands[line->m_nY];
        if (add)
            row.insert(band);
        else
            row.erase(row.find(band));
    }

    void Leaf(int x, int y, bool add)
    {
        const size_t at = static_cast<size_t>(std::lower_bound(m_xs.begin(), m_xs.end(), x) - m_xs.begin());
        auto& leaf = m_leaves[at];
        if (add)
            leaf.insert(y);
        else
            leaf.erase(leaf.find(y));
        size_t i = m_size + at;
        m_tree[i] = leaf.empty() ? INT_MIN : *leaf.rbegin();
        for (i /= 2; i >= 1; i /= 2)
            m_tree[i] = std::max(m_tree[2 * i], m_tree[2 * i + 1]);
    }

    const int m_s;
    std::vector<int> m_xs;
    size_t m_size = 1;
    std::vector<std::multiset<int>> m_leaves;
    std::vector<int> m_tree; // largest y per x range, INT_MIN when empty
    std::map<int, std::multiset<std::pair<int, int>>> m_bands;
    std::map<int, std::multiset<int>> m_nodesByX;
    std::map<int, std::multiset<int>> m_nodesByY;
    std::map<std::pair<int, int>, int> m_nodesAt;
};

// The depth-first placement. The recursion of the placement follows chains of
// works, so it runs on an explicit stack in the same order. Reaching a line
// that is already placed continues at its to node. Walking again after a
// line whose ends and every line after it are placed changes nothing (no
// case places anything, and sorting placed lines keeps their order), so such
// a complete line is not walked again; any other is, as the recursion does:
// outside a whole re-layout, parts of the network may still be unplaced
// after a first walk has passed. A line still on the stack is reached again
// only through a loop of arrows and is not entered.
class Placement {
public:
    Placement(CBaseProject& project, RowIndex* index)
        : m_project(project), m_s(NetworkSupport::LayerSpacingOf(project)), m_index(index)
    {
    }

    // Without an index the walk scans for its first questions and takes its
    // own index once it has asked enough to pay for one: an edit's placement
    // usually asks a handful, a placement of a whole new branch many.
    static constexpr int kScansBeforeIndex = 24;

    void Run(CLine* line, CLine* parent)
    {
        Push(line, parent);
        while (!m_stack.empty()) {
            Frame& frame = m_stack.back();
            if (!frame.started) {
                frame.started = true;
                if (!Start(frame)) {
                    Finish();
                    continue;
                }
            }
            Frame& current = m_stack.back();
            if (current.childReturned && current.parentRuleAfterEach)
                ParentRule2(current.line, current.parent);
            current.childReturned = false;
            CNode* to = current.line->m_pToNode;
            if (current.next >= to->GetOutLineCount()) {
                Finish();
                continue;
            }
            to->SortOutLines();
            CLine* child = to->m_arrOutLines.GetAt(current.next++);
            // A line whose own walk is still open is reached again only
            // through a loop of arrows (a damaged network): not entered.
            if (m_onStack.count(child) != 0)
                continue;
            current.childReturned = true;
            Push(child, current.line);
        }
    }

private:
    struct Frame {
        CLine* line;
        CLine* parent;
        bool started;
        bool parentRuleAfterEach;
        bool childReturned;
        INT_PTR next;
    };

    void Push(CLine* line, CLine* parent)
    {
        m_onStack.insert(line);
        m_stack.push_back({line, parent, false, false, false, 0});
    }

    void Finish()
    {
        const CLine* line = m_stack.back().line;
        if (Complete(line))
            m_complete.insert(line);
        m_onStack.erase(m_stack.back().line);
        m_stack.pop_back();
    }

    RowIndex* Index()
    {
        if (m_index == nullptr && ++m_scans > kScansBeforeIndex) {
            m_ownIndex.emplace(m_project, m_s);
            m_index = &*m_ownIndex;
        }
        return m_index;
    }

    bool Complete(const CLine* line) const
    {
        const CNode* to = line->m_pToNode;
        if (!line->m_bPlaced || line->m_pFromNode == nullptr || !line->m_pFromNode->m_bPlaced || to == nullptr ||
            !to->m_bPlaced)
            return false;
        for (INT_PTR i = 0; i < to->GetOutLineCount(); ++i)
            if (m_complete.count(to->m_arrOutLines.GetAt(i)) == 0)
                return false;
        return true;
    }

    int FreeY(int x)
    {
        RowIndex* index = Index();
        return index ? index->FreeYLeftOf(x) : m_project.GetFreeYLeftOf(x);
    }
    bool Occupied(int x1, int x2, int y)
    {
        RowIndex* index = Index();
        return index ? index->SegmentOccupied(x1, x2, y) : m_project.IsSegmentOccupied(x1, x2, y) != FALSE;
    }
    bool HitsNode(int x1, int y1, int x2, int y2)
    {
        RowIndex* index = Index();
        return index ? index->SegmentHitsNode(x1, y1, x2, y2) : m_project.SegmentHitsNode(x1, y1, x2, y2) != FALSE;
    }
    bool NodeAt(int x, int y, const CNode* ignored)
    {
        RowIndex* index = Index();
        return index ? index->NodeAt(x, y, ignored) : m_project.IsNodeAt(x, y, ignored) != FALSE;
    }

    void Put(CNode* node, int y) const
    {
        if (m_index)
            m_index->Forget(node);
        node->m_nY = y;
        node->m_nRow = y / m_s;
        node->m_bPlaced = 1;
        if (m_index)
            m_index->Note(node);
        NetworkRows::Moved(m_project, node);
    }

    void Put(CLine* line, int y) const
    {
        if (m_index)
            m_index->Forget(line);
        line->m_nY = y;
        line->m_nRow = y / m_s;
        line->m_bPlaced = 1;
        if (m_index)
            m_index->Note(line);
        NetworkRows::Moved(m_project, line);
    }

    void PutVertical(CLine* line) const
    {
        if (m_index)
            m_index->Forget(line);
        line->m_nY = -1;
        line->m_bPlaced = 1;
        if (m_index)
            m_index->Note(line);
        NetworkRows::Moved(m_project, line);
    }

    // The parent rules place the line through which the walk reached F.
    void ParentRule1(CLine* parent, const CNode* from, int y)
    {
        if (parent == nullptr || parent->m_bPlaced)
            return;
        CNode* parentFrom = parent->m_pFromNode;
        if (parentFrom->m_nX == from->m_nX) {
            PutVertical(parent);
            if (!parentFrom->m_bPlaced)
                Put(parentFrom, FreeY(parentFrom->m_nX));
            return;
        }
        Put(parent, y);
        if (!parentFrom->m_bPlaced)
            Put(parentFrom, y);
    }

    void ParentRule2(const CLine* line, CLine* parent)
    {
        if (parent == nullptr || parent->m_bPlaced)
            return;
        const CNode* from = line->m_pFromNode;
        CNode* parentFrom = parent->m_pFromNode;
        if (parentFrom->m_nX == from->m_nX) {
            ParentRule1(parent, from, 0);
            return;
        }
        int y = from->m_nY;
        if (Occupied(parentFrom->m_nX, from->m_nX, from->m_nY))
            y = FreeY(from->m_nX);
        Put(parent, y);
        if (!parentFrom->m_bPlaced)
            Put(parentFrom, y);
    }

    // The case table. Returns true when the walk continues at the to node.
    bool Start(Frame& frame)
    {
        CLine* line = frame.line;
        CLine* parent = frame.parent;
        CNode* from = line->m_pFromNode;
        CNode* to = line->m_pToNode;
        if (from == nullptr || to == nullptr)
            return false;
        const bool toHasOut = to->GetOutLineCount() > 0;

        if (!from->m_bPlaced && !to->m_bPlaced) {
            if (!toHasOut) {
                if (Vertical(from, to)) {
                    const int y = FreeY(from->m_nX);
                    Put(from, y);
                    Put(to, y + m_s);
                    PutVertical(line);
                    ParentRule1(parent, from, y);
                } else {
                    const int y = FreeY(to->m_nX);
                    Put(from, y);
                    Put(to, y);
                    Put(line, y);
                    ParentRule1(parent, from, y);
                }
                return false;
            }
            frame.parentRuleAfterEach = true;
            return ContinueAt(to);
        }

        if (!from->m_bPlaced) {
            if (Vertical(from, to)) {
                const int y = FreeY(to->m_nX);
                Put(from, y);
                PutVertical(line);
                ParentRule1(parent, from, y);
            } else if (!Occupied(from->m_nX, to->m_nX, to->m_nY)) {
                Put(from, to->m_nY);
                Put(line, to->m_nY);
                ParentRule2(line, parent);
            } else {
                int y = std::max(FreeY(from->m_nX), m_project.GetYBelowInLines(to));
                while (Occupied(from->m_nX, to->m_nX, y) || NodeAt(to->m_nX, y, to))
                    y += m_s;
                Put(from, y);
                Put(line, y);
                ParentRule1(parent, from, y);
            }
            return false;
        }

        if (!to->m_bPlaced) {
            if (Vertical(from, to)) {
                PutVertical(line);
                if (!toHasOut) {
                    Put(to, FreeY(to->m_nX));
                    return false;
                }
                return ContinueAt(to);
            }
            if (!toHasOut) {
                const int y = FreeY(to->m_nX);
                Put(to, y);
                Put(line, y);
                return false;
            }
            return ContinueAt(to);
        }

        if (line->m_bPlaced) {
            // Walking after a complete line again would change nothing.
            if (m_complete.count(line) != 0)
                return false;
            return ContinueAt(to);
        }
        if (Vertical(from, to)) {
            PutVertical(line);
            return false;
        }
        if (from->m_nY == to->m_nY) {
            int y = to->m_nY;
            if (Occupied(from->m_nX, to->m_nX, from->m_nY) ||
                HitsNode(from->m_nX, from->m_nY, to->m_nX, to->m_nY))
                y = FreeY(to->m_nX - 1);
            Put(line, y);
            return false;
        }
        const CNode* lower = from->m_nY > to->m_nY ? from : to;
        const CNode* other = lower == from ? to : from;
        int y = lower->m_nY;
        if (Occupied(from->m_nX, to->m_nX, lower->m_nY)) {
            if (!Occupied(from->m_nX, to->m_nX, other->m_nY)) {
                y = other->m_nY;
            } else {
                while (Occupied(from->m_nX, to->m_nX, y) || NodeAt(to->m_nX, y, to))
                    y += m_s;
            }
        }
        Put(line, y);
        return false;
    }

    bool ContinueAt(CNode* to)
    {
        if (!to->m_bPlaced)
            to->SortOutLines();
        return true;
    }

    CBaseProject& m_project;
    const int m_s;
    RowIndex* m_index; // null: the project's own tests
    std::optional<RowIndex> m_ownIndex;
    int m_scans = 0;
    std::vector<Frame> m_stack;
    std::unordered_set<const CLine*> m_onStack;
    std::unordered_set<const CLine*> m_complete;
};

} // namespace

void CBaseProject::Relayout()
{
    NetworkRows::Forget(*this);
    for (INT_PTR i = 0; i < m_arrLines.GetSize(); ++i)
        m_arrLines.GetAt(i)->m_bPlaced = 0;
    for (INT_PTR i = 0; i < m_arrNodes.GetSize(); ++i)
        m_arrNodes.GetAt(i)->m_bPlaced = 0;
    RowIndex index(*this, NetworkSupport::LayerSpacingOf(*this));
    Placement placement(*this, &index);
    for (INT_PTR i = 0; i < m_arrNodes.GetSize(); ++i) {
        CNode* node = m_arrNodes.GetAt(i);
        if (node->GetInLineCount() != 0)
            continue;
        node->SortOutLines();
        for (INT_PTR k = 0; k < node->GetOutLineCount(); ++k)
            placement.Run(node->m_arrOutLines.GetAt(k), nullptr);
    }
}

void CBaseProject::PlaceFromLine(CLine* pLine, CLine* pParent)
{
    if (pLine == nullptr)
        return;
    Placement placement(*this, nullptr);
    placement.Run(pLine, pParent);
}

int CBaseProject::GetFreeYLeftOf(int x) const
{
    int largest = 0;
    if (const NetworkRows* rows = NetworkRows::Of(*this)) {
        if (!rows->LargestYLeftOf(x, largest))
            largest = 0;
        return NetworkSupport::LayerSpacingOf(*this) + largest;
    }
    return NetworkSupport::ScanFreeYLeftOf(*this, x);
}

BOOL CBaseProject::IsSegmentOccupied(int x1, int x2, int y) const
{
    // Bands of positive area only: arrows that meet end to end on one row do
    // not occupy each other. An arrow drawn from right to left occupies the
    // span between its ends like any other.
    const int left = std::min(x1, x2);
    const int right = std::max(x1, x2);
    if (left == right)
        return FALSE;
    bool occupied = false;
    ForEachShownProject(*this, [&](const CBaseProject& project) {
        for (INT_PTR i = 0; i < project.m_arrLines.GetSize() && !occupied; ++i) {
            const CLine* line = project.m_arrLines.GetAt(i);
            if (!Counts(line) || line->m_nY != y || line->m_pFromNode == nullptr || line->m_pToNode == nullptr)
                continue;
            const int a = std::min(line->m_pFromNode->m_nX, line->m_pToNode->m_nX);
            const int b = std::max(line->m_pFromNode->m_nX, line->m_pToNode->m_nX);
            occupied = std::max(a, left) < std::min(b, right);
        }
    });
    return occupied ? TRUE : FALSE;
}

BOOL CBaseProject::SegmentHitsNode(int x1, int y1, int x2, int y2) const
{
    if (x1 != x2 && y1 != y2)
        return FALSE;
    bool hit = false;
    ForEachShownProject(*this, [&](const CBaseProject& project) {
        for (INT_PTR i = 0; i < project.m_arrNodes.GetSize() && !hit; ++i) {
            const CNode* node = project.m_arrNodes.GetAt(i);
            if (!Counts(node))
                continue;
            if (x1 == x2)
                hit = node->m_nX == x1 && node->m_nY >= std::min(y1, y2) && node->m_nY <= std::max(y1, y2);
            else
                hit = node->m_nY == y1 && node->m_nX >= std::min(x1, x2) && node->m_nX <= std::max(x1, x2);
        }
    });
    return hit ? TRUE : FALSE;
}

BOOL CBaseProject::IsNodeAt(int x, int y, const CNode* pIgnored) const
{
    bool hit = false;
    ForEachShownProject(*this, [&](const CBaseProject& project) {
        for (INT_PTR i = 0; i < project.m_arrNodes.GetSize() && !hit; ++i) {
            const CNode* node = project.m_arrNodes.GetAt(i);
            hit = Counts(node) && node != pIgnored && node->m_nX == x && node->m_nY == y;
        }
    });
    return hit ? TRUE : FALSE;
}

int CBaseProject::GetYBelowInLines(const CNode* pNode) const
{
    int largest = pNode->m_nY;
    for (INT_PTR i = 0; i < pNode->GetInLineCount(); ++i) {
        const CLine* line = pNode->m_arrInLines.GetAt(i);
        if (Counts(line))
            largest = std::max(largest, line->m_nY);
    }
    return largest + NetworkSupport::LayerSpacingOf(*this);
}

void CBaseProject::InsertRows(int nFirstRow, int nCount)
{
    const int s = NetworkSupport::LayerSpacingOf(*this);
    auto moveNode = [&](CNode* node) {
        node->m_nRow += nCount;
        node->m_nY += nCount * s;
    };
    auto moveLine = [&](CLine* line) {
        line->m_nRow += nCount;
        line->m_nY += nCount * s;
    };
    // The kept rows know which elements lie at or below the first row (and
    // were listed with this spacing).
    NetworkRows* rows = nCount > 0 ? NetworkRows::Of(*this) : nullptr;
    if (rows != nullptr && rows->InsertRows(nFirstRow, nCount))
        return;
    NetworkRows::Forget(*this);
    ForEachShownProject(*this, [&](CBaseProject& project) {
        for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i) {
            CNode* node = project.m_arrNodes.GetAt(i);
            if (node->m_bPlaced && node->m_nRow >= nFirstRow)
                moveNode(node);
        }
        for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
            CLine* line = project.m_arrLines.GetAt(i);
            if (line->m_bPlaced && line->m_nRow >= nFirstRow)
                moveLine(line);
        }
    });
}

void CBaseProject::RecomputeRowY()
{
    NetworkRows::Forget(*this);
    const int s = NetworkSupport::LayerSpacingOf(*this);
    ForEachShownProject(*this, [&](CBaseProject& project) {
        for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i)
            project.m_arrNodes.GetAt(i)->m_nY = project.m_arrNodes.GetAt(i)->m_nRow * s;
        for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i)
            project.m_arrLines.GetAt(i)->m_nY = project.m_arrLines.GetAt(i)->m_nRow * s;
    });
}

void CBaseProject::ResetJoinEnds()
{
    // Every sub-project's network, shown expanded or not.
    std::vector<CBaseProject*> stack{this};
    while (!stack.empty()) {
        CBaseProject* project = stack.back();
        stack.pop_back();
        for (INT_PTR i = 0; i < project->m_arrLines.GetSize(); ++i) {
            project->m_arrLines.GetAt(i)->m_pFromJoinNode = nullptr;
            project->m_arrLines.GetAt(i)->m_pToJoinNode = nullptr;
        }
        // Which project is reset first does not matter.
        project->m_mapWorks.ForEachInPlace([&](const CString&, CObject* value) {
            if (value != nullptr && value->IsKindOf(RUNTIME_CLASS(CChildProject)))
                stack.push_back(static_cast<CChildProject*>(value)->GetSubProject());
        });
    }
}

CCalendar* CBaseProject::GetTimeScale() const
{
    const CVelkoryject* root = NetworkSupport::RootOf(*this);
    return root != nullptr ? root->GetTimeScale() : nullptr;
}

BOOL CVelkoryject::IsAreaOccupied(const CRect& rect, const CLine* pIgnoreLine, const CNode* pIgnoreNode) const
{
    // Coordinates are compared before anything else: most elements lie on
    // other rows, and their end nodes need not be looked at.
    const Area area(rect);
    if (area.Empty())
        return FALSE;
    for (INT_PTR i = 0; i < m_arrDisplayNodes.GetSize(); ++i) {
        const CNode* node = m_arrDisplayNodes.GetAt(i);
        if (node != nullptr && area.HasPoint(node->m_nX, node->m_nY) && Counts(node) && node != pIgnoreNode)
            return TRUE;
    }
    const long long lowest = area.LowestLineY();
    const long long highest = area.HighestLineY();
    for (INT_PTR i = 0; i < m_arrDisplayLines.GetSize(); ++i) {
        const CLine* line = m_arrDisplayLines.GetAt(i);
        if (line == nullptr || line->m_nY < lowest || line->m_nY > highest || !Counts(line) || line == pIgnoreLine)
            continue;
        Band band{};
        if (BandOf(line, band) && BandMeets(band, line->m_nY, area))
            return TRUE;
    }
    return FALSE;
}

void CVelkoryject::InsertRows(int nFromRow, int nCount)
{
    CBaseProject::InsertRows(nFromRow, nCount);
}
