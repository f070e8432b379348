/*
 * Turns each link record into a bounding box at the same index, so an index found among the boxes
 * also names the link, as long as the boxes are rebuilt whenever the links change.
 */
#include "charts/GantLinkBoxes.h"

#include <algorithm>
#include <climits>

namespace {

int Grown(long long value, int by)
{
    // Added in 64 bits, so INT_MAX + 1 stays INT_MAX instead of overflowing.
    return static_cast<int>(std::clamp<long long>(value + by, INT_MIN, INT_MAX));
}

} // namespace

void CGantLinkBoxes::Rebuild(const CGantLinkRecArray& links)
{
    m_boxes.clear();
    m_boxes.reserve(static_cast<size_t>(links.GetSize()));
    for (INT_PTR i = 0; i < links.GetSize(); ++i) {
        const CGantLinkRec* link = links.GetAt(i);
        if (link == nullptr) {
            // Never met: keeps the indexes in step with the records.
            m_boxes.push_back(Box{INT_MAX, INT_MAX, INT_MIN, INT_MIN});
            continue;
        }
        const CPoint& a = link->ptFrom;
        const CPoint& b = link->ptTo;
        // A vertical link from (10, 20) to (10, 50) gets the box 9, 19, 11, 51; ungrown, it would
        // have no width and fail the strict test against an area starting at x = 10.
        m_boxes.push_back(Box{Grown(std::min(a.x, b.x), -1), Grown(std::min(a.y, b.y), -1),
                              Grown(std::max(a.x, b.x), 1), Grown(std::max(a.y, b.y), 1)});
    }
}
