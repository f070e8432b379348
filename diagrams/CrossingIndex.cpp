#include "diagrams/CrossingIndex.h"

#include <algorithm>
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
    Clear();
    m_nRadiusX = geometry.m_nRadiusX;
    m_nRadiusY = geometry.m_nRadiusY;

    m_nodes.reserve(static_cast<std::size_t>(nodes.GetSize()));
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        const CNode* node = nodes.GetAt(i);
        if (node == nullptr || node->m_bDeleted)
            continue;
        const CPoint c = geometry.NodeCentre(*node);
        m_nodes.push_back({c.y, c.x, static_cast<int>(i)});
    }
    std::sort(m_nodes.begin(), m_nodes.end(),
              [](const NodeEntry& a, const NodeEntry& b) { return std::tie(a.y, a.x, a.index) < std::tie(b.y, b.x, b.index); });

    m_lines.reserve(static_cast<std::size_t>(lines.GetSize()));
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const CLine* line = lines.GetAt(i);
        if (line == nullptr || line->m_bDeleted)
            continue;
        CArrowPoints p;
        if (!geometry.GetWorkLinePoints(*line, p, 0, 0))
            continue;
        const int x1 = std::min(p.fromBend.x, p.toBend.x);
        const int x2 = std::max(p.fromBend.x, p.toBend.x);
        // Nothing lies strictly inside an empty or one-pixel span.
        if (x2 - x1 < 2)
            continue;
        m_lines.push_back({line->m_nY, x1, x2, x2, static_cast<int>(i)});
    }
    std::sort(m_lines.begin(), m_lines.end(), [](const LineEntry& a, const LineEntry& b) {
        return std::tie(a.y, a.xMin, a.index) < std::tie(b.y, b.xMin, b.index);
    });
    for (std::size_t i = 1; i < m_lines.size(); ++i) {
        if (m_lines[i].y == m_lines[i - 1].y)
            m_lines[i].reach = std::max(m_lines[i].reach, m_lines[i - 1].reach);
    }
}

void CCrossingIndex::FindCrossings(int x, int y1, int y2, int sx, int sy, std::vector<CCrossPoint>& out) const
{
    out.clear();
    const int rx = m_nRadiusX;
    const int ry = m_nRadiusY;
    // Drawing coordinates: every test compares positions that the scroll
    // moves alike.
    const long long X = static_cast<long long>(x) + sx;
    const long long top = static_cast<long long>(std::min(y1, y2)) + sy;
    const long long bottom = static_cast<long long>(std::max(y1, y2)) + sy;
    const long long Y1 = static_cast<long long>(y1) + sy;
    const long long Y2 = static_cast<long long>(y2) + sy;

    std::vector<std::pair<int, CCrossPoint>> nodeHits;
    std::vector<std::pair<int, CCrossPoint>> lineHits;

    // Nodes whose ellipse can meet the band (x - 1, top + 1, x + 1, bottom - 1).
    const long long bandTop = top + 1;
    const long long bandBottom = bottom - 1;
    if (bandTop < bandBottom && rx > 0 && ry > 0) {
        auto it = std::lower_bound(m_nodes.begin(), m_nodes.end(), bandTop - ry,
                                   [](const NodeEntry& e, long long y) { return e.y <= y; });
        while (it != m_nodes.end() && it->y < bandBottom + ry) {
            const int rowY = it->y;
            auto rowEnd = std::upper_bound(it, m_nodes.end(), rowY,
                                           [](int y, const NodeEntry& e) { return y < e.y; });
            auto first = std::lower_bound(it, rowEnd, X - 1 - rx,
                                          [](const NodeEntry& e, long long v) { return e.x <= v; });
            for (auto n = first; n != rowEnd && n->x < X + 1 + rx; ++n) {
                const long long cy = n->y;
                if (std::llabs(cy - Y1) <= ry || std::llabs(cy - Y2) <= ry)
                    continue;
                nodeHits.push_back({n->index, {CCrossPoint::kindNode, static_cast<int>(n->x - sx),
                                               static_cast<int>(n->y - sy)}});
            }
            it = rowEnd;
        }
    }

    // Lines on the rows strictly between the ends whose span holds x.
    auto it = std::lower_bound(m_lines.begin(), m_lines.end(), top,
                               [](const LineEntry& e, long long y) { return e.y <= y; });
    while (it != m_lines.end() && it->y < bottom) {
        const int rowY = it->y;
        auto rowEnd = std::upper_bound(it, m_lines.end(), rowY, [](int y, const LineEntry& e) { return y < e.y; });
        // Entries starting left of x, walked back while one of them or an
        // earlier one of the row still reaches past x.
        auto past = std::lower_bound(it, rowEnd, X, [](const LineEntry& e, long long v) { return e.xMin < v; });
        for (auto l = past; l != it;) {
            --l;
            if (l->reach <= X)
                break;
            if (l->xMax > X)
                lineHits.push_back({l->index, {CCrossPoint::kindLine, x, static_cast<int>(rowY - sy)}});
        }
        it = rowEnd;
    }

    std::sort(nodeHits.begin(), nodeHits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::sort(lineHits.begin(), lineHits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out.reserve(nodeHits.size() + lineHits.size());
    for (const auto& hit : nodeHits)
        out.push_back(hit.second);
    for (const auto& hit : lineHits)
        out.push_back(hit.second);
    for (std::size_t i = 0; i < out.size(); ++i) {
        for (std::size_t j = i + 1; j < out.size(); ++j) {
            if (out[j].y < out[i].y)
                std::swap(out[i], out[j]);
        }
    }
}
