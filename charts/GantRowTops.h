#pragma once
// The tops of the bar chart's display rows, taken once per update, so that
// a paint finds the rows it shows by halving instead of walking them all.

#include <cstddef>
#include <vector>

class CGantViewDoc;

class CGantRowTops {
public:
    void Rebuild(const CGantViewDoc& doc);
    void Clear() { m_tops.assign(1, 0); }

    int GetRowCount() const { return static_cast<int>(m_tops.size()) - 1; }
    // The top of row i in drawing pixels; row GetRowCount() gives the
    // height of all rows.
    int GetTop(int nRow) const { return m_tops[static_cast<std::size_t>(nRow)]; }
    int GetTotalHeight() const { return m_tops.back(); }

    // The rows [first, last) that may show between yFrom and yTo (drawing
    // pixels, yTo exclusive) when a row's drawing reaches nAbove pixels
    // above its top and nBelow pixels below its bottom.
    void FindRows(int yFrom, int yTo, int nAbove, int nBelow, int& first, int& last) const;

private:
    std::vector<int> m_tops = std::vector<int>(1, 0);
};
