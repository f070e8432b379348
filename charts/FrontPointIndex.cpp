/*
 * Keeps a map from work to its first point and a sorted list of those points' heights, so both
 * questions are answered without a full walk. It borrows the points, so it must be rebuilt or
 * cleared when they are deleted.
 */
#include "charts/FrontPointIndex.h"

#include <algorithm>

void CFrontPointIndex::Rebuild(const CFrontPointArray& points)
{
    Clear();
    m_first.reserve(static_cast<size_t>(points.GetSize()));
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        const CFrontPoint* point = points.GetAt(i);
        // emplace leaves an existing entry alone, which is what keeps the first point of a work
        // that has several.
        m_first.emplace(point->pWork, point);
    }
    m_ys.reserve(m_first.size());
    for (const auto& entry : m_first)
        m_ys.push_back(entry.second->y);
    std::sort(m_ys.begin(), m_ys.end());
}

void CFrontPointIndex::Clear()
{
    m_first.clear();
    m_ys.clear();
}

const CFrontPoint* CFrontPointIndex::Find(const CWork* pWork) const
{
    const auto it = m_first.find(pWork);
    return it != m_first.end() ? it->second : nullptr;
}

bool CFrontPointIndex::AnyReaches(long long y, int nReach) const
{
    // py - reach <= y < py + reach: py from y - reach + 1 to y + reach.
    const auto first = std::lower_bound(m_ys.begin(), m_ys.end(), y - nReach + 1,
                                        [](int py, long long v) { return py < v; });
    // For y 100 and a reach of 5 the heights 96 to 105 count.
    return first != m_ys.end() && *first <= y + nReach;
}
