#pragma once
// The front-line point of each work, found without walking the points: the
// hit test asks for it on every row it looks at, on every move of the
// pointer. Rebuilt with the points.

#include <unordered_map>
#include <vector>

#include "charts/FrontPoint.h"

class CFrontPointIndex {
public:
    // The first point of each work, as a walk over the points finds it.
    void Rebuild(const CFrontPointArray& points);
    void Clear();
    // Null for a work without a point.
    const CFrontPoint* Find(const CWork* pWork) const;
    // Whether the hit zone of any work's point, nReach pixels above and
    // below it (the lower bound inside), holds the drawing y.
    bool AnyReaches(long long y, int nReach) const;

private:
    std::unordered_map<const CWork*, const CFrontPoint*> m_first;
    std::vector<int> m_ys;   // the y of every first point, ascending
};
