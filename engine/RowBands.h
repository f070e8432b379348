#pragma once
// The geometry of the controller's area test, shared by the test itself and
// by the per-row index of the overlap resolution.

#include <algorithm>

#include "model/Line.h"
#include "model/Node.h"
#include "platform/core/Geometry.h"

namespace RowBands {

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

inline bool BandOf(const CLine* line, Band& band)
{
    const CNode* from = line->GetFromNode();
    const CNode* to = line->GetToNode();
    if (from == nullptr || to == nullptr)
        return false;
    band.left = static_cast<long long>(std::min(from->m_nX, to->m_nX)) + 2;
    band.right = static_cast<long long>(std::max(from->m_nX, to->m_nX)) - 2;
    return band.left < band.right;
}

inline bool BandMeets(const Band& band, long long y, const Area& area)
{
    return std::max(band.left, area.left) < std::min(band.right, area.right) &&
           std::max(y - 2, area.top) < std::min(y + 2, area.bottom);
}

// Largest integer not above a / b, for b > 0.
inline long long FloorDiv(long long a, long long b)
{
    return a / b - (a % b != 0 && a < 0 ? 1 : 0);
}

} // namespace RowBands
