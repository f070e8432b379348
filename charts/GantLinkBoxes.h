#pragma once
// The boxes of the bar chart's links in one array, taken once per update,
// so that a paint looks at the links its clip box meets without visiting
// every link record on the heap.

#include <vector>

#include "charts/GantLinkRec.h"
#include "platform/core/Geometry.h"

class CGantLinkBoxes {
public:
    // One box per link record, in the records' order: the rectangle of its
    // two ends grown by a pixel on every side, in drawing pixels.
    void Rebuild(const CGantLinkRecArray& links);
    void Clear() { m_boxes.clear(); }

    // fn(index) for every link, in order, whose box meets the rectangle
    // (drawing pixels, right and bottom exclusive).
    template <class Fn>
    void ForEachMeeting(const CRect& area, Fn&& fn) const
    {
        const int count = static_cast<int>(m_boxes.size());
        for (int i = 0; i < count; ++i) {
            const Box& b = m_boxes[static_cast<size_t>(i)];
            if (b.right > area.left && b.left < area.right && b.bottom > area.top && b.top < area.bottom)
                fn(i);
        }
    }
    int GetCount() const { return static_cast<int>(m_boxes.size()); }

private:
    struct Box {
        int left, top, right, bottom;
    };
    std::vector<Box> m_boxes;
};
