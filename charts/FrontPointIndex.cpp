#include "charts/FrontPointIndex.h"

void CFrontPointIndex::Rebuild(const CFrontPointArray& points)
{
    m_first.clear();
    m_first.reserve(static_cast<size_t>(points.GetSize()));
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        const CFrontPoint* point = points.GetAt(i);
        m_first.emplace(point->pWork, point);
    }
}

const CFrontPoint* CFrontPointIndex::Find(const CWork* pWork) const
{
    const auto it = m_first.find(pWork);
    return it != m_first.end() ? it->second : nullptr;
}
