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

#include "engine/NetworkSupport.h"
#include "model/BaseProject.h"
#include "model/ChildProject.h"
#include "model/RelatLine.h"
#include "model/VelkoryProject.h"
#include "platform/core/Geometry.h"

using NetworkSupport::Counts;
using NetworkSupport::ForEachShownProject;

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

// The controller's area test on a normalised rectangle [left, right) x
// [top, bottom): a node counts when its centre lies inside; an arrow counts
// when its band, the span between its ends shrunk by 2 pixels at either side
// and grown by 2 above and below its y, overlaps the rectangle with positive
// area. Wide integers: the row tests pass rectangles reaching the largest
// coordinate.
struct Area {
    long long left, top, right, bottom;

    explicit Area(const CRect& rect)
    {
        CRect r(rect);
        r.NormalizeRect();
        left = r.left;
        top = r.top;
        right = r.right;
        bottom = r.bottom;
    }

    bool Empty() const { return left >= right || top >= bottom; }
    bool HasPoint(long long x, long long y) const { return x >= left && x < right && y >= top && y < bottom; }
    // Rows of arrows whose band can reach the rectangle.
    long long LowestLineY() const { return top - 1; }
    long long HighestLineY() const { return bottom + 1; }
};

// An arrow's band between its drawn ends; empty (left >= right) when the
// ends lie 4 pixels or less apart.
struct Band {
    long long left, right;
};

bool BandOf(const CLine* line, Band& band)
{
    const CNode* from = line->GetFromNode();
    const CNode* to = line->GetToNode();
    if (from == nullptr || to == nullptr)
        return false;
    band.left = static_cast<long long>(std::min(from->m_nX, to->m_nX)) + 2;
    band.right = static_cast<long long>(std::max(from->m_nX, to->m_nX)) - 2;
    return band.left < band.right;
}

bool BandMeets(const Band& band, long long y, const Area& area)
{
    return std::max(band.left, area.left) < std::min(band.right, area.right) &&
           std::max(y - 2, area.top) < std::min(y + 2, area.bottom);
}

// Largest integer not above a / b, for b > 0.
long long FloorDiv(long long a, long long b)
{
    return a / b - (a % b != 0 && a < 0 ? 1 : 0);
}

// The area test of the main project's display network kept per row, for the
// overlap resolution that asks it for every row between the ends of every
// relation arrow and inserts a row whenever a whole span is taken. Elements
// of the shown projects move with the row insertions, so they are kept by row
// and by how far their y lies from the row's y (which a row shift keeps);
// join nodes, which the shifts leave, are kept by y. Arrows that move are
// forgotten and noted again.
class AreaIndex {
public:
    AreaIndex(const CVelkoryject& root, int spacing) : m_root(root), m_s(spacing)
    {
        NetworkSupport::ForEachShownProject(root, [&](const CBaseProject& project) {
            for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i)
                m_moving.insert(project.m_arrNodes.GetAt(i));
            for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i)
                m_moving.insert(project.m_arrLines.GetAt(i));
        });
        for (INT_PTR i = 0; i < m_root.m_arrDisplayNodes.GetSize(); ++i) {
            const CNode* node = m_root.m_arrDisplayNodes.GetAt(i);
            if (Counts(node))
                LayerOf(node, node->m_nRow, node->m_nY).nodes.insert(node->m_nX);
        }
        for (INT_PTR i = 0; i < m_root.m_arrDisplayLines.GetSize(); ++i) {
            const CLine* line = m_root.m_arrDisplayLines.GetAt(i);
            ++m_shown[line];
            if (line != nullptr)
                Add(line, line->m_nRow, line->m_nY);
        }
    }

    // Before an arrow's y or placed flag changes, with the row and y it
    // stands on now, then Note again.
    void Forget(const CLine* line, int row, int y) { Line(line, row, y, false); }
    void Note(const CLine* line) { Line(line, line->m_nRow, line->m_nY, true); }

    // Whether row insertions on the root move the element.
    bool Moves(const CObject* element) const { return m_moving.count(element) != 0; }

    // Follows CBaseProject::InsertRows (first, 1) on the root: every placed
    // element of a shown project on that row or below moves one row down,
    // which keeps the rows in order.
    void InsertRow(int first)
    {
        for (auto it = FirstRowAtOrAfter(first); it != m_byRow.end(); ++it)
            ++it->first;
    }

    bool Occupied(const CRect& rect) const
    {
        const Area area(rect);
        if (area.Empty())
            return false;
        const long long lowest = area.LowestLineY();
        const long long highest = area.HighestLineY();
        for (auto it = m_byY.lower_bound(lowest); it != m_byY.end() && it->first <= highest; ++it) {
            if (Meets(it->second, it->first, area))
                return true;
        }
        if (m_byRow.empty())
            return false;
        auto row = m_byRow.cbegin();
        long long lastRow = m_byRow.back().first;
        if (m_s > 0) {
            const long long firstRow = FloorDiv(lowest - m_highestOffset, m_s);
            if (firstRow > INT_MAX)
                return false;
            row = FirstRowAtOrAfter(static_cast<int>(std::max<long long>(INT_MIN, firstRow)));
            lastRow = FloorDiv(highest - m_lowestOffset, m_s);
        }
        for (; row != m_byRow.cend() && row->first <= lastRow; ++row) {
            const long long rowY = static_cast<long long>(row->first) * m_s;
            for (const auto& [offset, layer] : *row->second) {
                const long long y = rowY + offset;
                if (y >= lowest && y <= highest && Meets(layer, y, area))
                    return true;
            }
        }
        return false;
    }

private:
    // The node centres and arrow bands standing at one y.
    struct Layer {
        std::multiset<long long> nodes;             // x
        std::multimap<long long, long long> bands;  // left end -> right end
        long long widest = 0;                       // never less than any band's width
    };
    using Rows = std::map<long long, Layer>; // offset from the row's y -> layer

    static bool Meets(const Layer& layer, long long y, const Area& area)
    {
        if (y >= area.top && y < area.bottom) {
            const auto hit = layer.nodes.lower_bound(area.left);
            if (hit != layer.nodes.end() && *hit < area.right)
                return true;
        }
        // Bands are ordered by their left end; one that starts too far left
        // to reach the rectangle ends before it.
        auto it = layer.bands.lower_bound(area.right);
        while (it != layer.bands.begin()) {
            --it;
            if (it->first + layer.widest <= area.left)
                break;
            if (BandMeets({it->first, it->second}, y, area))
                return true;
        }
        return false;
    }

    using RowList = std::vector<std::pair<int, std::unique_ptr<Rows>>>;

    RowList::iterator FirstRowAtOrAfter(int row)
    {
        return std::lower_bound(m_byRow.begin(), m_byRow.end(), row,
                                [](const auto& entry, int value) { return entry.first < value; });
    }
    RowList::const_iterator FirstRowAtOrAfter(int row) const
    {
        return std::lower_bound(m_byRow.cbegin(), m_byRow.cend(), row,
                                [](const auto& entry, int value) { return entry.first < value; });
    }

    Layer& LayerOf(const CObject* element, int row, int y)
    {
        if (m_moving.count(element) == 0)
            return m_byY[y];
        const long long offset = static_cast<long long>(y) - static_cast<long long>(row) * m_s;
        m_lowestOffset = std::min(m_lowestOffset, offset);
        m_highestOffset = std::max(m_highestOffset, offset);
        auto it = FirstRowAtOrAfter(row);
        if (it == m_byRow.end() || it->first != row)
            it = m_byRow.emplace(it, row, std::make_unique<Rows>());
        return (*it->second)[offset];
    }

    void Line(const CLine* line, int row, int y, bool add)
    {
        const auto shown = m_shown.find(line);
        if (shown == m_shown.end())
            return;
        for (int k = 0; k < shown->second; ++k) {
            if (add)
                Add(line, row, y);
            else
                Remove(line, row, y);
        }
    }

    void Add(const CLine* line, int row, int y)
    {
        Band band{};
        if (!Counts(line) || !BandOf(line, band))
            return;
        Layer& layer = LayerOf(line, row, y);
        layer.bands.emplace(band.left, band.right);
        layer.widest = std::max(layer.widest, band.right - band.left);
    }

    void Remove(const CLine* line, int row, int y)
    {
        Band band{};
        if (!Counts(line) || !BandOf(line, band))
            return;
        Layer& layer = LayerOf(line, row, y);
        auto [first, last] = layer.bands.equal_range(band.left);
        for (auto it = first; it != last; ++it) {
            if (it->second == band.right) {
                layer.bands.erase(it);
                return;
            }
        }
    }

    const CVelkoryject& m_root;
    const int m_s;
    std::unordered_set<const CObject*> m_moving;     // elements of the shown projects
    // What moves with each row, ordered by row: a row insertion renumbers
    // the rows below in place.
    RowList m_byRow;
    std::map<long long, Layer> m_byY;                // y -> what stays
    long long m_lowestOffset = 0;                    // bounds of every offset noted
    long long m_highestOffset = 0;
    std::unordered_map<const CLine*, int> m_shown;   // times an arrow is listed
};

// The row insertions of the overlap resolution, carried out on the elements
// once at its end: each insertion would otherwise visit every element of the
// shown projects, and a large network takes thousands. Until then an
// element's row is its stored row moved by every insertion made since it was
// last written: one row for each insertion at or above the row it stood on.
class PendingRows {
public:
    void Insert(int first)
    {
        // The lowest row, as stored before any insertion, that this one
        // moves; the rows the earlier insertions gave never go backwards.
        long long lo = static_cast<long long>(first) - static_cast<long long>(m_firsts.size());
        long long hi = first;
        while (lo < hi) {
            const long long mid = lo + (hi - lo) / 2;
            if (mid + Moves(mid) >= first)
                hi = mid;
            else
                lo = mid + 1;
        }
        m_lowestMoved.insert(std::upper_bound(m_lowestMoved.begin(), m_lowestMoved.end(), lo), lo);
        m_firsts.push_back(first);
    }

    size_t Count() const { return m_firsts.size(); }

    // Rows a row stored before any insertion has moved by.
    int Moves(long long row) const
    {
        return static_cast<int>(std::upper_bound(m_lowestMoved.begin(), m_lowestMoved.end(), row) -
                                m_lowestMoved.begin());
    }

    // Rows a row written after the first `since` insertions has moved by.
    int MovesSince(int row, size_t since) const
    {
        if (since == 0)
            return Moves(row);
        long long current = row;
        for (size_t k = since; k < m_firsts.size(); ++k)
            current += current >= m_firsts[k] ? 1 : 0;
        return static_cast<int>(current - row);
    }

private:
    std::vector<int> m_firsts;            // each insertion's first row, in order
    std::vector<long long> m_lowestMoved; // sorted
};

// Whether the walk over the shown projects meets every project once; a
// sub-project listed twice would be shifted twice by each row insertion.
bool EachShownOnce(const CBaseProject& project)
{
    std::unordered_set<const CBaseProject*> seen;
    bool once = true;
    ForEachShownProject(project, [&](const CBaseProject& p) { once = seen.insert(&p).second && once; });
    return once;
}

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
    }

    void PutVertical(CLine* line) const
    {
        if (m_index)
            m_index->Forget(line);
        line->m_nY = -1;
        line->m_bPlaced = 1;
        if (m_index)
            m_index->Note(line);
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
    bool any = false;
    int largest = 0;
    ForEachShownProject(*this, [&](const CBaseProject& project) {
        for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i) {
            const CNode* node = project.m_arrNodes.GetAt(i);
            if (Counts(node) && node->m_nX <= x && (!any || node->m_nY > largest)) {
                largest = node->m_nY;
                any = true;
            }
        }
        for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
            const CLine* line = project.m_arrLines.GetAt(i);
            // The arrow's own y first: most arrows lie no lower than the
            // largest y found so far, and their from node is not looked at.
            if (Counts(line) && (!any || line->m_nY > largest) && line->m_pFromNode != nullptr &&
                line->m_pFromNode->m_nX <= x) {
                largest = line->m_nY;
                any = true;
            }
        }
    });
    // Nothing to the left: the first row below row 0.
    return NetworkSupport::LayerSpacingOf(*this) + (any ? largest : 0);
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
    ForEachShownProject(*this, [&](CBaseProject& project) {
        for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i) {
            CNode* node = project.m_arrNodes.GetAt(i);
            if (node->m_bPlaced && node->m_nRow >= nFirstRow) {
                node->m_nRow += nCount;
                node->m_nY += nCount * s;
            }
        }
        for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
            CLine* line = project.m_arrLines.GetAt(i);
            if (line->m_bPlaced && line->m_nRow >= nFirstRow) {
                line->m_nRow += nCount;
                line->m_nY += nCount * s;
            }
        }
    });
}

void CBaseProject::RecomputeRowY()
{
    const int s = NetworkSupport::LayerSpacingOf(*this);
    ForEachShownProject(*this, [&](CBaseProject& project) {
        for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i)
            project.m_arrNodes.GetAt(i)->m_nY = project.m_arrNodes.GetAt(i)->m_nRow * s;
        for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i)
            project.m_arrLines.GetAt(i)->m_nY = project.m_arrLines.GetAt(i)->m_nRow * s;
    });
}

void CBaseProject::ResolveRowOverlaps()
{
    const int s = NetworkSupport::LayerSpacingOf(*this);
    CVelkoryject* root = NetworkSupport::RootOf(*this);
    std::optional<AreaIndex> area;
    std::optional<PendingRows> pending;
    std::unordered_map<const CLine*, size_t> writtenAfter; // insertions made before the arrow got its row
    if (root != nullptr) {
        area.emplace(*root, s);
        if (EachShownOnce(*root) && EachShownOnce(*this))
            pending.emplace();
    }
    // Rows an element has moved by through insertions not yet carried out.
    auto moves = [&](const CObject* element, int placed, int row, size_t since) {
        return pending && placed && area->Moves(element) ? pending->MovesSince(row, since) : 0;
    };
    auto rowOf = [&](const CNode* node) { return node->m_nRow + moves(node, node->m_bPlaced, node->m_nRow, 0); };

    ForEachShownProject(*this, [&](CBaseProject& project) {
        for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
            CLine* line = project.m_arrLines.GetAt(i);
            if (!line->IsKindOf(RUNTIME_CLASS(CRelatLine)) || line->m_bDeleted)
                continue;
            const CNode* from = line->m_pFromNode;
            const CNode* to = line->m_pToNode;
            if (from == nullptr || to == nullptr)
                continue;
            const int fromRow = rowOf(from);
            const int toRow = rowOf(to);
            int row = fromRow;
            if (from->m_nX != to->m_nX && fromRow != toRow) {
                const int lo = std::min(fromRow, toRow);
                const int hi = std::max(fromRow, toRow);
                bool found = false;
                for (int r = lo; r <= hi && !found; ++r) {
                    const CRect band(from->m_nX, r * s - 2, to->m_nX, r * s + 2);
                    if (!area || !area->Occupied(band)) {
                        row = r;
                        found = true;
                    }
                }
                if (!found) {
                    if (pending)
                        pending->Insert(lo + 1);
                    else
                        root->InsertRows(lo + 1, 1);
                    area->InsertRow(lo + 1);
                    row = lo + 1;
                }
            }
            if (area) {
                const int moved = moves(line, line->m_bPlaced, line->m_nRow, 0);
                area->Forget(line, line->m_nRow + moved, line->m_nY + moved * s);
            }
            line->m_nRow = row;
            line->m_nY = row * s;
            line->m_bPlaced = 1;
            if (pending)
                writtenAfter[line] = pending->Count();
            if (area)
                area->Note(line);
        }
    });

    if (!pending || pending->Count() == 0)
        return;
    // The insertions, as CBaseProject::InsertRows on the root would have made them.
    ForEachShownProject(*root, [&](CBaseProject& project) {
        for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i) {
            CNode* node = project.m_arrNodes.GetAt(i);
            const int moved = moves(node, node->m_bPlaced, node->m_nRow, 0);
            node->m_nRow += moved;
            node->m_nY += moved * s;
        }
        for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
            CLine* line = project.m_arrLines.GetAt(i);
            const auto written = writtenAfter.find(line);
            const int moved =
                moves(line, line->m_bPlaced, line->m_nRow, written == writtenAfter.end() ? 0 : written->second);
            line->m_nRow += moved;
            line->m_nY += moved * s;
        }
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
        POSITION pos = project->m_mapWorks.GetStartPosition();
        while (pos != nullptr) {
            CString code;
            CWork* work = nullptr;
            project->m_mapWorks.GetNextAssoc(pos, code, work);
            if (work != nullptr && work->IsKindOf(RUNTIME_CLASS(CChildProject)))
                stack.push_back(static_cast<CChildProject*>(work)->GetSubProject());
        }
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
