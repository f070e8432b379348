#include "charts/GantRowTops.h"

#include <algorithm>

#include "charts/GantRowWalk.h"

void CGantRowTops::Rebuild(const CGantViewDoc& doc)
{
    m_tops.clear();
    m_tops.reserve(static_cast<size_t>(doc.GetRowCount()) + 1);
    int yBottom = 0;
    WalkGantRows(doc, [&](int, const CSuperNode&, int yTop, int nHeight) {
        m_tops.push_back(yTop);
        yBottom = AddRowHeight(yTop, nHeight);
    });
    m_tops.push_back(yBottom);
}

void CGantRowTops::FindRows(int yFrom, int yTo, int nAbove, int nBelow, int& first, int& last) const
{
    // Row i may show when its top less nAbove lies above yTo and its bottom
    // (the next row's top) plus nBelow below yFrom; both sides grow with i.
    const long long lowestBottom = static_cast<long long>(yFrom) - nBelow;
    const long long highestTop = static_cast<long long>(yTo) + nAbove;
    const auto bottoms = m_tops.begin() + 1;
    first = static_cast<int>(
        std::upper_bound(bottoms, m_tops.end(), lowestBottom, [](long long y, int top) { return y < top; }) -
        bottoms);
    const auto tops = m_tops.end() - 1;
    last = static_cast<int>(
        std::lower_bound(m_tops.begin(), tops, highestTop, [](int top, long long y) { return top < y; }) -
        m_tops.begin());
    last = std::max(first, last);
}
