// Display numbers of the nodes: earlier event first; at one time a node
// before the nodes it has a line to, then the upper one first.
//
// The order is that of an exchange sort, whose result depends on the input
// order wherever the comparison has ties or contradicts itself, so it is
// carried out step by step. Where event times differ they alone decide a
// comparison, and a node whose time is later than the one held at the
// current position never moves in that pass. The faster path finds the next
// node that can take part through blocks of times and a tree of the blocks'
// minimum times instead of looking at every node, and performs exactly the
// same exchanges.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/NodeNumbering.h"
#include "engine/Prefetch.h"
#include "model/VelkoryProject.h"

namespace {

constexpr size_t kAhead = Prefetch::kAhead;

// Day number on a straight axis, as dates compare: before 1899-12-30 the
// stored fraction counts forward within a day counted backward.
double LinearDay(double dt)
{
    if (dt >= 0.0)
        return dt;
    const double whole = std::ceil(dt);
    return whole + (whole - dt);
}

// Event times are compared from a table of day numbers: the comparison asks
// a node only where the times do not decide, so the result is the same.
void ExchangeSort(std::vector<CNode*>& nodes, size_t first, size_t last)
{
    std::vector<double> days(last - first);
    for (size_t k = first; k < last; ++k)
        days[k - first] = LinearDay(nodes[k]->m_dtEvent.m_dt);
    for (size_t i = first; i < last; ++i) {
        for (size_t j = last; j-- > i + 1;) {
            const double di = days[i - first];
            const double dj = days[j - first];
            bool after;
            if (di < dj)
                after = false;
            else if (dj < di)
                after = true;
            else
                after = nodes[i]->Compare(*nodes[j]) == 2;
            if (after) {
                std::swap(nodes[i], nodes[j]);
                std::swap(days[i - first], days[j - first]);
            }
        }
    }
}

// Minimum day number over ranges of positions.
class MinDayTree {
public:
    explicit MinDayTree(const std::vector<double>& days)
    {
        while (m_size < days.size())
            m_size *= 2;
        m_min.assign(2 * m_size, std::numeric_limits<double>::infinity());
        std::copy(days.begin(), days.end(), m_min.begin() + static_cast<std::ptrdiff_t>(m_size));
        for (size_t k = m_size; k-- > 1;)
            m_min[k] = std::min(m_min[2 * k], m_min[2 * k + 1]);
    }

    void Set(size_t position, double day)
    {
        size_t k = position + m_size;
        m_min[k] = day;
        for (k /= 2; k >= 1; k /= 2) {
            const double least = std::min(m_min[2 * k], m_min[2 * k + 1]);
            if (m_min[k] == least)
                break; // nothing above can change either
            m_min[k] = least;
        }
    }

    // The last position below end, at or after begin, whose day is not
    // later than day; end when there is none. Walks left from end over whole
    // subtrees, then down into the first one that holds such a day.
    size_t LastNotAfter(size_t begin, size_t end, double day) const
    {
        if (begin >= end)
            return end;
        size_t k = end - 1 + m_size;
        while (m_min[k] > day) {
            // Up while a left child, then over to the subtree on the left,
            // unless that one lies wholly before begin.
            k >>= std::countr_zero(k);
            if (k == 1)
                return end;
            --k;
            const int height = std::countl_zero(k) - std::countl_zero(m_size);
            if (((k + 1) << height) - 1 - m_size < begin)
                return end;
        }
        while (k < m_size)
            k = 2 * k + (m_min[2 * k + 1] <= day ? 1 : 0);
        const size_t found = k - m_size;
        return found >= begin ? found : end;
    }

private:
    size_t m_size = 1;
    std::vector<double> m_min;
};

// The day numbers of the positions in blocks of eight, one cache line
// each, with the tree over the blocks' minima: a walk reads the tree's small
// upper part and at most two blocks instead of the tree's bottom levels.
class DayIndex {
public:
    static constexpr size_t kBlock = 8;

    explicit DayIndex(const std::vector<double>& days) : m_days(days), m_blocks(BlockMinima(days)) {}

    // The day at the position has changed.
    void Changed(size_t position)
    {
        const size_t block = position / kBlock;
        m_blocks.Set(block, BlockMinimum(m_days, block));
    }

    // The last position below end, at or after begin, whose day is not
    // later than day; end when there is none. A block's minimum may still
    // count a day that stood before begin, which is no answer either: such
    // a block holds begin, and nothing left of it can answer.
    size_t LastNotAfter(size_t begin, size_t end, double day) const
    {
        if (begin >= end)
            return end;
        const size_t endBlock = (end - 1) / kBlock;
        for (size_t p = end; p-- > endBlock * kBlock;) {
            if (p < begin)
                return end;
            if (m_days[p] <= day)
                return p;
        }
        const size_t block = m_blocks.LastNotAfter(begin / kBlock, endBlock, day);
        if (block == endBlock)
            return end;
        for (size_t p = (block + 1) * kBlock; p-- > block * kBlock;) {
            if (p < begin)
                return end;
            if (m_days[p] <= day)
                return p;
        }
        return end;
    }

private:
    static double BlockMinimum(const std::vector<double>& days, size_t block)
    {
        double least = std::numeric_limits<double>::infinity();
        for (size_t p = block * kBlock; p < std::min(days.size(), (block + 1) * kBlock); ++p)
            least = std::min(least, days[p]);
        return least;
    }

    static std::vector<double> BlockMinima(const std::vector<double>& days)
    {
        std::vector<double> minima((days.size() + kBlock - 1) / kBlock);
        for (size_t block = 0; block < minima.size(); ++block)
            minima[block] = BlockMinimum(days, block);
        return minima;
    }

    const std::vector<double>& m_days;
    MinDayTree m_blocks;
};

// What the comparison reads of a node at one event time, kept together so
// that the many comparisons do not chase the nodes and their line lists.
struct NodeKey {
    int id;
    int y;
    size_t firstTarget; // in the table of ids the node's lines go to
    size_t targetCount;
};

bool LinksTo(const NodeKey& from, int id, const std::vector<int>& targets)
{
    for (size_t k = from.firstTarget; k < from.firstTarget + from.targetCount; ++k) {
        if (targets[k] == id)
            return true;
    }
    return false;
}

// CNode::Compare(a, b) == 2 for two nodes of the same event time.
bool PlacedAfter(const NodeKey& a, const NodeKey& b, const std::vector<int>& targets)
{
    if (LinksTo(a, b.id, targets))
        return false;
    return LinksTo(b, a.id, targets) || a.y > b.y;
}

// The exchange sort's own exchanges, skipping the nodes it only looks at.
// Day numbers that are not numbers compare neither way, so such nodes are
// left to the literal sort.
bool SortBySkipping(std::vector<CNode*>& nodes)
{
    const size_t n = nodes.size();
    std::vector<double> days(n);
    std::vector<NodeKey> keys(n);
    // The nodes' out-lines, then the nodes they go to, then those nodes'
    // ids, each read in a walk of its own that asks for memory ahead.
    std::vector<const CLine*> outLines;
    for (size_t k = 0; k < n; ++k) {
        if (k + 2 * kAhead < n && nodes[k + 2 * kAhead] != nullptr)
            Prefetch::Read(&nodes[k + 2 * kAhead]->m_arrOutLines);
        if (k + kAhead < n && nodes[k + kAhead] != nullptr) {
            Prefetch::Read(&nodes[k + kAhead]->m_dtEvent);
            Prefetch::Read(static_cast<const CObArray&>(nodes[k + kAhead]->m_arrOutLines).GetData());
        }
        const CNode* node = nodes[k];
        days[k] = LinearDay(node->m_dtEvent.m_dt);
        if (std::isnan(days[k]))
            return false;
        keys[k] = NodeKey{node->m_nId, node->m_nY, outLines.size(), 0};
        for (INT_PTR i = 0; i < node->m_arrOutLines.GetSize(); ++i)
            outLines.push_back(node->m_arrOutLines.GetAt(i));
    }
    std::vector<const CNode*> ends(outLines.size());
    for (size_t k = 0; k < outLines.size(); ++k) {
        if (k + kAhead < outLines.size() && outLines[k + kAhead] != nullptr)
            Prefetch::Read(&outLines[k + kAhead]->m_pToNode);
        ends[k] = outLines[k]->GetToNode();
    }
    std::vector<int> targets;
    targets.reserve(ends.size());
    size_t line = 0;
    for (size_t k = 0; k < n; ++k) {
        const size_t first = targets.size();
        // Until here firstTarget is the node's first place in outLines.
        for (const size_t end = k + 1 < n ? keys[k + 1].firstTarget : outLines.size(); line < end; ++line) {
            if (line + kAhead < ends.size() && ends[line + kAhead] != nullptr)
                Prefetch::Read(&ends[line + kAhead]->m_nId);
            if (ends[line] != nullptr)
                targets.push_back(ends[line]->m_nId);
        }
        keys[k].firstTarget = first;
        keys[k].targetCount = targets.size() - first;
    }
    // The exchanges move the nodes' places in the keys table rather than the
    // keys: only ties read a key, and a place is a quarter of its size.
    std::vector<std::uint32_t> order(n);
    for (size_t k = 0; k < n; ++k)
        order[k] = static_cast<std::uint32_t>(k);
    DayIndex tree(days);
    for (size_t i = 0; i < n; ++i) {
        size_t end = n;
        for (;;) {
            const size_t j = tree.LastNotAfter(i + 1, end, days[i]);
            if (j == end)
                break;
            if (days[j] < days[i]) {
                // Position i is never asked about again (every later walk
                // starts after it), so the index need not hear of its day.
                std::swap(days[i], days[j]);
                tree.Changed(j);
            } else if (!PlacedAfter(keys[order[i]], keys[order[j]], targets)) {
                end = j;
                continue;
            }
            std::swap(order[i], order[j]);
            end = j;
        }
    }
    std::vector<CNode*> sorted(n);
    for (size_t k = 0; k < n; ++k)
        sorted[k] = nodes[order[k]];
    nodes.swap(sorted);
    return true;
}

} // namespace

namespace NodeNumbering {

void SortLiteral(std::vector<CNode*>& nodes)
{
    ExchangeSort(nodes, 0, nodes.size());
}

void Sort(std::vector<CNode*>& nodes)
{
    if (!SortBySkipping(nodes))
        SortLiteral(nodes);
}

} // namespace NodeNumbering

void CVelkoryject::NumberNodes()
{
    const INT_PTR count = m_arrDisplayNodes.GetSize();
    if (count < 2) {
        m_pFirstNode = nullptr;
        m_pLastNode = nullptr;
        return;
    }
    std::vector<CNode*> order(static_cast<size_t>(count));
    for (INT_PTR i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = m_arrDisplayNodes.GetAt(i);
    NodeNumbering::Sort(order);
    for (size_t i = 0; i < order.size(); ++i) {
        if (i + kAhead < order.size())
            Prefetch::Write(&order[i + kAhead]->m_nOrdinal);
        order[i]->m_nOrdinal = static_cast<int>(i);
    }
    m_pFirstNode = order.front();
    m_pLastNode = order.back();
}
