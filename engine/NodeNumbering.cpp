// Display numbers of the nodes: earlier event first; at one time a node
// before the nodes it has a line to, then the upper one first.
//
// The order is that of an exchange sort, whose result depends on the input
// order wherever the comparison has ties or contradicts itself. A faster
// path is taken only when the result provably cannot differ: event times
// split the nodes into groups in which the comparison is a strict total
// order. Then any correct sort gives the one sorted sequence, and the
// exchange sort is correct for a strict total order.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/NodeNumbering.h"
#include "model/VelkoryProject.h"

namespace {

// Larger groups are left to the literal sort: checking them costs as much.
constexpr size_t kMaxCheckedGroup = 4096;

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

bool IsStrictChain(const std::vector<CNode*>& nodes, size_t first, size_t last)
{
    for (size_t i = first; i < last; ++i) {
        for (size_t j = i + 1; j < last; ++j) {
            if (nodes[i]->Compare(*nodes[j]) != 1 || nodes[j]->Compare(*nodes[i]) != 2)
                return false;
        }
    }
    return true;
}

bool SortByGroups(std::vector<CNode*>& nodes)
{
    for (const CNode* node : nodes) {
        if (std::isnan(node->m_dtEvent.m_dt))
            return false;
    }
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const CNode* a, const CNode* b) { return LinearDay(a->m_dtEvent.m_dt) < LinearDay(b->m_dtEvent.m_dt); });
    size_t first = 0;
    while (first < nodes.size()) {
        size_t last = first + 1;
        while (last < nodes.size() && LinearDay(nodes[last]->m_dtEvent.m_dt) == LinearDay(nodes[first]->m_dtEvent.m_dt))
            ++last;
        if (last - first > 1) {
            if (last - first > kMaxCheckedGroup)
                return false;
            ExchangeSort(nodes, first, last);
            if (!IsStrictChain(nodes, first, last))
                return false;
        }
        first = last;
    }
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
    std::vector<CNode*> fast(nodes);
    if (SortByGroups(fast))
        nodes.swap(fast);
    else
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
    for (size_t i = 0; i < order.size(); ++i)
        order[i]->m_nOrdinal = static_cast<int>(i);
    m_pFirstNode = order.front();
    m_pLastNode = order.back();
}
