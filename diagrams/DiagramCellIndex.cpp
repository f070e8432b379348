/*
 * Sorts rectangles into the cells of a square grid so that a query looks at nearby ones instead of
 * the whole list. Build measures the common bounds, picks a cell size, records the range of cells
 * each box covers and packs the item numbers cell by cell into one array. Query maps its rectangle
 * to cells with the same ColumnOf and RowOf, then tests each candidate's box exactly. The grid is
 * a snapshot, replaced whole by the next Build.
 */
#include "diagrams/DiagramCellIndex.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// About two cells per item, square, and never smaller than this: a query
// of a window's size then visits a few cells of a few items each, and the
// grid costs no more to build than the items themselves.
constexpr long long kMinCellSide = 1024;
constexpr double kCellsPerItem = 2.0;

bool IsPresent(const CRect& box) { return box.right >= box.left && box.bottom >= box.top; }

} // namespace

void CDiagramCellIndex::Clear()
{
    m_boxes.clear();
    m_spans.clear();
    m_cellStart.clear();
    m_items.clear();
    // Zero columns marks an empty grid: Query returns on it before reading m_cellStart, which has
    // no entries now.
    m_nColumns = 0;
    m_nRows = 0;
}

int CDiagramCellIndex::ColumnOf(long long x) const
{
    // Division truncates towards zero, so an x just left of m_left would land in column 0; the
    // test against m_left gives -1 instead. The clamp comes before the narrowing to int, and -1
    // and m_nColumns mean outside.
    const long long c = (x - m_left) / m_cellWidth;
    return static_cast<int>(std::clamp<long long>(x < m_left ? -1 : c, -1, m_nColumns));
}

int CDiagramCellIndex::RowOf(long long y) const
{
    const long long r = (y - m_top) / m_cellHeight;
    return static_cast<int>(std::clamp<long long>(y < m_top ? -1 : r, -1, m_nRows));
}

void CDiagramCellIndex::Build(std::vector<CRect> boxes)
{
    Clear();
    m_boxes = std::move(boxes);
    long long left = 0;
    long long top = 0;
    long long right = 0;
    long long bottom = 0;
    bool any = false;
    for (const CRect& b : m_boxes) {
        if (!IsPresent(b))
            continue;
        if (!any) {
            left = b.left;
            top = b.top;
            right = b.right;
            bottom = b.bottom;
            any = true;
        } else {
            left = std::min<long long>(left, b.left);
            top = std::min<long long>(top, b.top);
            right = std::max<long long>(right, b.right);
            bottom = std::max<long long>(bottom, b.bottom);
        }
    }
    if (!any)
        return;
    m_left = left;
    m_top = top;
    std::size_t present = 0;
    for (const CRect& b : m_boxes)
        present += IsPresent(b) ? 1 : 0;
    const double area = static_cast<double>(right - left + 1) * static_cast<double>(bottom - top + 1);
    const long long side =
        std::max(kMinCellSide, static_cast<long long>(std::sqrt(area / (kCellsPerItem * static_cast<double>(present)))) + 1);
    // A long thin drawing would still get many cells along its length.
    const long long limit = 4 * static_cast<long long>(present) + 64;
    long long cellSide = side;
    // Ten flat boxes spread over 1000000 by 1 start at side 1024 with 977 cells against a limit of
    // 104; doubling stops at 16384 with 62.
    while (((right - left) / cellSide + 1) * ((bottom - top) / cellSide + 1) > limit)
        cellSide *= 2;
    m_cellWidth = cellSide;
    m_cellHeight = cellSide;
    // ColumnOf and RowOf read the origin, the cell size and these counts, so all must be set
    // before the spans are computed.
    m_nColumns = static_cast<int>((right - left) / m_cellWidth + 1);
    m_nRows = static_cast<int>((bottom - top) / m_cellHeight + 1);

    const std::size_t cells = static_cast<std::size_t>(m_nColumns) * static_cast<std::size_t>(m_nRows);
    // Each item's cells, worked out once for both walks and for queries.
    m_spans.assign(m_boxes.size(), Span{0, -1, 0, -1});
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        const CRect& b = m_boxes[i];
        if (IsPresent(b))
            m_spans[i] = Span{ColumnOf(b.left), ColumnOf(b.right), RowOf(b.top), RowOf(b.bottom)};
    }
    std::vector<int> counts(cells + 1, 0);
    auto forEachCell = [&](const Span& span, auto&& visit) {
        for (int r = span.r0; r <= span.r1; ++r) {
            const std::size_t row = static_cast<std::size_t>(r) * static_cast<std::size_t>(m_nColumns);
            for (int c = span.c0; c <= span.c1; ++c)
                visit(row + static_cast<std::size_t>(c));
        }
    };
    // Counting one slot ahead lets the running sum leave each cell's start in its own slot. With
    // item 0 in cells 0 and 1 and item 1 in cell 1, counts goes from 0, 1, 2 to 0, 1, 3 and
    // m_items becomes 0, 0, 1.
    for (const Span& span : m_spans)
        forEachCell(span, [&](std::size_t cell) { ++counts[cell + 1]; });
    for (std::size_t i = 1; i <= cells; ++i)
        counts[i] += counts[i - 1];
    m_items.assign(static_cast<std::size_t>(counts[cells]), 0);
    std::vector<int> fill(counts.begin(), counts.end() - 1);
    for (std::size_t i = 0; i < m_spans.size(); ++i)
        forEachCell(m_spans[i], [&](std::size_t cell) { m_items[static_cast<std::size_t>(fill[cell]++)] = static_cast<int>(i); });
    m_cellStart = std::move(counts);
}

void CDiagramCellIndex::Query(const CRect& rect, std::vector<int>& out) const
{
    out.clear();
    if (m_nColumns == 0 || rect.right < rect.left || rect.bottom < rect.top)
        return;
    // A rectangle wholly outside the grid gives an inverted range, such as qc0 = m_nColumns with
    // qc1 = m_nColumns - 1, so the loops do nothing.
    const int qc0 = std::max(0, ColumnOf(rect.left));
    const int qc1 = std::min(m_nColumns - 1, ColumnOf(rect.right));
    const int qr0 = std::max(0, RowOf(rect.top));
    const int qr1 = std::min(m_nRows - 1, RowOf(rect.bottom));
    for (int r = qr0; r <= qr1; ++r) {
        for (int c = qc0; c <= qc1; ++c) {
            const std::size_t cell = static_cast<std::size_t>(r) * static_cast<std::size_t>(m_nColumns) +
                                     static_cast<std::size_t>(c);
            for (int k = m_cellStart[cell]; k < m_cellStart[cell + 1]; ++k) {
                const int item = m_items[static_cast<std::size_t>(k)];
                const CRect& b = m_boxes[static_cast<std::size_t>(item)];
                // For an item on columns 2 to 5 and a query on columns 4 to 7, only column 4
                // passes the test below, so the item is added once.
                const Span& span = m_spans[static_cast<std::size_t>(item)];
                // An item spanning several cells is taken in the first of
                // them that the query visits.
                if (std::max(span.c0, qc0) != c || std::max(span.r0, qr0) != r)
                    continue;
                if (b.left <= rect.right && b.right >= rect.left && b.top <= rect.bottom && b.bottom >= rect.top)
                    out.push_back(item);
            }
        }
    }
    std::sort(out.begin(), out.end());
}
