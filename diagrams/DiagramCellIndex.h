#pragma once
// The items of a diagram (nodes, arrows) listed by the cells of a coarse
// grid that their boxes cover, so that a paint visits only the items near
// the area it repaints. Built once per update from boxes in drawing
// coordinates; an item is named by its index in the list it came from.

#include <vector>

#include "platform/core/Geometry.h"

class CDiagramCellIndex {
public:
    // One box per item; an item whose box is empty (right < left) is left
    // out.
    void Build(std::vector<CRect> boxes);
    void Clear();

    // The items whose box meets the rectangle (edges included), in
    // ascending order.
    void Query(const CRect& rect, std::vector<int>& out) const;

    std::size_t GetItemCount() const { return m_boxes.size(); }

private:
    int ColumnOf(long long x) const;
    int RowOf(long long y) const;

    struct Span {
        int c0;
        int c1;
        int r0;
        int r1;
    };
    std::vector<CRect> m_boxes;
    std::vector<Span> m_spans; // the cells of each item; none for an absent one
    long long m_left = 0;
    long long m_top = 0;
    long long m_cellWidth = 1;
    long long m_cellHeight = 1;
    int m_nColumns = 0;
    int m_nRows = 0;
    std::vector<int> m_cellStart; // items of cell c: m_items[m_cellStart[c] .. m_cellStart[c + 1])
    std::vector<int> m_items;
};
