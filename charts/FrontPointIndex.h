#pragma once
// The front-line point of each work, found without walking the points: the
// hit test asks for it on every row it looks at, on every move of the
// pointer. Rebuilt with the points.

#include <unordered_map>

#include "charts/FrontPoint.h"

class CFrontPointIndex {
public:
    // The first point of each work, as a walk over the points finds it.
    void Rebuild(const CFrontPointArray& points);
    void Clear() { m_first.clear(); }
    // Null for a work without a point.
    const CFrontPoint* Find(const CWork* pWork) const;

private:
    std::unordered_map<const CWork*, const CFrontPoint*> m_first;
};
