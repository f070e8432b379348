/*
 * Answers which nodes and arrow rows a vertical leg passes, from two arrays sorted by row and
 * searched by bisection. Filling goes Begin, AddNode and AddLine in any order, then Finish; Build
 * does it all in one call. The searches depend on the sorting and running maxima made by Finish.
 * They shift the leg from client to drawing coordinates, collect hits by row and shift the results
 * back.
 */
#include "diagrams/CrossingIndex.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <tuple>
#include <utility>

#include "diagrams/ArrowGeometry.h"
#include "model/Line.h"
#include "model/Node.h"
#include "platform/core/Geometry.h"

void CCrossingIndex::Clear()
{
    m_nodes.clear();
    m_lines.clear();
}

void CCrossingIndex::Build(const CArrowGeometry& geometry, const CTypedPtrArray<CObArray, CNode*>& nodes,
                           const CTypedPtrArray<CObArray, CLine*>& lines)
{
    // The full list size is passed, deleted nodes included, because the indexes run over the whole
    // list.
    Begin(geometry.m_nRadiusX, geometry.m_nRadiusY, static_cast<std::size_t>(nodes.GetSize()));
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        const CNode* node = nodes.GetAt(i);
        if (node != nullptr && !node->m_bDeleted)
            AddNode(static_cast<int>(i), geometry.NodeCentre(*node));
    }
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const CLine* line = lines.GetAt(i);
        if (line == nullptr || line->m_bDeleted)
            continue;
        CArrowPoints p;
        // Points are taken at origin 0, so the index holds drawing coordinates and stays usable
        // when the view scrolls.
        if (geometry.GetWorkLinePoints(*line, p, 0, 0))
            AddLine(static_cast<int>(i), line->m_nY, p.fromBend.x, p.toBend.x);
    }
    Finish();
}

void CCrossingIndex::Begin(int rx, int ry, std::size_t nNodeListSize)
{
    Clear();
    m_nRadiusX = rx;
    m_nRadiusY = ry;
    m_nodeListSize = nNodeListSize;
}

void CCrossingIndex::AddNode(int nIndex, CPoint centre) { m_nodes.push_back({centre.y, centre.x, nIndex}); }

void CCrossingIndex::AddLine(int nIndex, int y, int xFromBend, int xToBend)
{
    const int x1 = std::min(xFromBend, xToBend);
    const int x2 = std::max(xFromBend, xToBend);
    // Nothing lies strictly inside an empty or one-pixel span.
    if (x2 - x1 >= 2)
        m_lines.push_back({y, x1, x2, x2, nIndex});
}

// Sorts both arrays, then carries the largest right end along each row. This needs the sorted
// order: spans 0-500, 40-60 and 80-90 in one row all get reach 500.
void CCrossingIndex::Finish()
{
    std::sort(m_nodes.begin(), m_nodes.end(), [](const NodeEntry& a, const NodeEntry& b) {
        return std::tie(a.y, a.x, a.index) < std::tie(b.y, b.x, b.index);
    });
    std::sort(m_lines.begin(), m_lines.end(), [](const LineEntry& a, const LineEntry& b) {
        return std::tie(a.y, a.xMin, a.index) < std::tie(b.y, b.xMin, b.index);
    });
    for (std::size_t i = 1; i < m_lines.size(); ++i) {
        if (m_lines[i].y == m_lines[i - 1].y)
            m_lines[i].reach = std::max(m_lines[i].reach, m_lines[i - 1].reach);
    }
}

// A leg in drawing coordinates.
struct CCrossingIndex::Leg {
    long long x;
    long long y1;
    long long y2;
    long long top;
    long long bottom;
    int sx;
    int sy;
};

// Adds the nodes met in rows lo to hi. With ry 9 and a leg from 100 to 200, the band is 101 to 199
// and centres from 93 to 207 can touch it; the test against both ends then leaves 110 to 190.
void CCrossingIndex::CollectNodes(const Leg& leg, long long lo, long long hi, std::vector<Hit>& out) const
{
    const int rx = m_nRadiusX;
    const int ry = m_nRadiusY;
    // The ellipse must meet the band (x - 1, top + 1, x + 1, bottom - 1).
    const long long bandTop = leg.top + 1;
    const long long bandBottom = leg.bottom - 1;
    // A leg of 2 pixels or less has no band left once both ends are pulled in.
    if (bandTop >= bandBottom || rx <= 0 || ry <= 0)
        return;
    lo = std::max(lo, bandTop - ry + 1);
    hi = std::min(hi, bandBottom + ry - 1);
    auto it = std::lower_bound(m_nodes.begin(), m_nodes.end(), lo, [](const NodeEntry& e, long long y) { return e.y < y; });
    while (it != m_nodes.end() && it->y <= hi) {
        const int rowY = it->y;
        auto rowEnd = std::upper_bound(it, m_nodes.end(), rowY, [](int y, const NodeEntry& e) { return y < e.y; });
        if (std::llabs(rowY - leg.y1) > ry && std::llabs(rowY - leg.y2) > ry) {
            // Finds the first centre right of x - 1 - rx; the loop stops before x + 1 + rx. With
            // rx 9 and x 300, centres from 291 to 309 count.
            auto first = std::lower_bound(it, rowEnd, leg.x - 1 - rx, [](const NodeEntry& e, long long v) { return e.x <= v; });
            for (auto n = first; n != rowEnd && n->x < leg.x + 1 + rx; ++n)
                out.push_back({n->index, {CCrossPoint::kindNode, static_cast<int>(n->x - leg.sx), static_cast<int>(rowY - leg.sy)}});
        }
        it = rowEnd;
    }
}

void CCrossingIndex::CollectLines(const Leg& leg, long long lo, long long hi, std::vector<Hit>& out) const
{
    // Rows strictly between the ends.
    lo = std::max(lo, leg.top + 1);
    hi = std::min(hi, leg.bottom - 1);
    // Lines come after every node in the listing order.
    const int after = static_cast<int>(std::min<std::size_t>(m_nodeListSize, std::numeric_limits<int>::max() / 2));
    auto it = std::lower_bound(m_lines.begin(), m_lines.end(), lo, [](const LineEntry& e, long long y) { return e.y < y; });
    while (it != m_lines.end() && it->y <= hi) {
        const int rowY = it->y;
        auto rowEnd = std::upper_bound(it, m_lines.end(), rowY, [](int y, const LineEntry& e) { return y < e.y; });
        // Entries starting left of x, walked back while one of them or an
        // earlier one of the row still reaches past x.
        auto past = std::lower_bound(it, rowEnd, leg.x, [](const LineEntry& e, long long v) { return e.xMin < v; });
        // For x 70 and spans 0-500, 40-60 and 80-90, the walk starts at 40-60, which ends too
        // early, but its reach of 500 sends it on to 0-500, a hit. Once reach is no more than x,
        // no earlier span can pass x either.
        for (auto l = past; l != it;) {
            --l;
            if (l->reach <= leg.x)
                break;
            if (l->xMax > leg.x)
                out.push_back({after + l->index, {CCrossPoint::kindLine, static_cast<int>(leg.x - leg.sx), static_cast<int>(rowY - leg.sy)}});
        }
        it = rowEnd;
    }
}

// top and bottom are widened before sy is added, so the default int limits do not overflow.
void CCrossingIndex::FindCrossings(int x, int y1, int y2, int sx, int sy, std::vector<CCrossPoint>& out, int top,
                                   int bottom) const
{
    out.clear();
    const Leg leg{static_cast<long long>(x) + sx, static_cast<long long>(y1) + sy, static_cast<long long>(y2) + sy,
                  static_cast<long long>(std::min(y1, y2)) + sy, static_cast<long long>(std::max(y1, y2)) + sy, sx, sy};
    std::vector<Hit> hits;
    CollectNodes(leg, static_cast<long long>(top) + sy, static_cast<long long>(bottom) + sy, hits);
    CollectLines(leg, static_cast<long long>(top) + sy, static_cast<long long>(bottom) + sy, hits);
    // The line walk runs right to left, so sorting by index within a row is what restores the
    // listing order.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.point.y != b.point.y ? a.point.y < b.point.y : a.index < b.index;
    });
    out.reserve(hits.size());
    for (const Hit& hit : hits)
        out.push_back(hit.point);
}

// Walks back from y one occupied row at a time and stops at the first row with a hit, without
// collecting the whole leg.
BOOL CCrossingIndex::FindCrossingBefore(int x, int y1, int y2, int sx, int sy, int y, CCrossPoint& out) const
{
    const Leg leg{static_cast<long long>(x) + sx, static_cast<long long>(y1) + sy, static_cast<long long>(y2) + sy,
                  static_cast<long long>(std::min(y1, y2)) + sy, static_cast<long long>(std::max(y1, y2)) + sy, sx, sy};
    const bool down = y1 < y2;
    const long long limit = static_cast<long long>(y) + sy;
    // Row by row away from the limit back towards the leg's start, until a
    // row holds a crossing.
    std::vector<Hit> hits;
    // The row at y itself is left out: going down a leg from 100 to 400 with y 250, the search
    // starts at 249.
    long long rowY = down ? std::min(limit - 1, leg.bottom) : std::max(limit + 1, leg.top);
    while (hits.empty() && (down ? rowY >= leg.top : rowY <= leg.bottom)) {
        // The next row that holds a node or a line, going back.
        long long next;
        // An array with no row left yields an extreme value, which loses to the other array's row
        // or, if both are used up, ends the loop. Stopping at the leg's end misses no node, since
        // a centre beyond it that still touches the band lies within ry of that end and is
        // rejected anyway.
        if (down) {
            auto n = std::upper_bound(m_nodes.begin(), m_nodes.end(), rowY, [](long long v, const NodeEntry& e) { return v < e.y; });
            auto l = std::upper_bound(m_lines.begin(), m_lines.end(), rowY, [](long long v, const LineEntry& e) { return v < e.y; });
            const long long ny = n == m_nodes.begin() ? std::numeric_limits<long long>::min() : std::prev(n)->y;
            const long long ly = l == m_lines.begin() ? std::numeric_limits<long long>::min() : std::prev(l)->y;
            next = std::max(ny, ly);
            if (next < leg.top)
                break;
        } else {
            auto n = std::lower_bound(m_nodes.begin(), m_nodes.end(), rowY, [](const NodeEntry& e, long long v) { return e.y < v; });
            auto l = std::lower_bound(m_lines.begin(), m_lines.end(), rowY, [](const LineEntry& e, long long v) { return e.y < v; });
            const long long ny = n == m_nodes.end() ? std::numeric_limits<long long>::max() : n->y;
            const long long ly = l == m_lines.end() ? std::numeric_limits<long long>::max() : l->y;
            next = std::min(ny, ly);
            if (next > leg.bottom)
                break;
        }
        CollectNodes(leg, next, next, hits);
        CollectLines(leg, next, next, hits);
        // An occupied row may still give no hit, its entries lying elsewhere in x, so the search
        // moves on past it.
        rowY = down ? next - 1 : next + 1;
    }
    // out is left untouched when nothing is found.
    if (hits.empty())
        return FALSE;
    // Going down the last in listing order of the row is passed last; going
    // up the first.
    const auto pick = down ? std::max_element(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.index < b.index; })
                           : std::min_element(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.index < b.index; });
    out = pick->point;
    return TRUE;
}
