/*
 * Turns a column and a row into a box centre, and a centre into the rectangles of box, tabs and
 * outline, all derived from Box so that they agree.
 */
#include "diagrams/PertGrid.h"

#include <algorithm>

namespace {

// Far beyond any drawing, yet a few pitches may still be added without
// leaving int.
constexpr long long kFarthest = 1LL << 28;

int Held(long long value) { return static_cast<int>(std::clamp(value, -kFarthest, kFarthest)); }

} // namespace

CPoint CPertGrid::Centre(long long nColumn, long long nRow) const
{
    // Rows count from 1, while column 0 starts one gap in. With cy = 60 and nRowGap = 40, row 2 is
    // centred at 100 + 40 + 30 = 170.
    const long long x = nColumn * ColumnPitch() + nColumnGap + cx / 2;
    const long long y = (nRow - 1) * RowPitch() + nRowGap + cy / 2;
    return CPoint(Held(x), Held(y));
}

CRect CPertGrid::Box(CPoint centre) const
{
    const int left = centre.x - cx / 2;
    const int top = centre.y - cy / 2;
    return CRect(left, top, left + cx, top + cy);
}

CRect CPertGrid::LeftTab(CPoint centre) const
{
    const CRect box = Box(centre);
    // One pixel overlaps the box, so no seam shows.
    return CRect(box.left - 9, box.top, box.left + 1, box.bottom);
}

CRect CPertGrid::RightTab(CPoint centre) const
{
    const CRect box = Box(centre);
    return CRect(box.left + cx - 1, box.top, box.left + cx + 9, box.bottom);
}

CRect CPertGrid::Outline(CPoint centre) const
{
    const CRect box = Box(centre);
    return CRect(box.left - 9, box.top, box.left + cx + 9, box.bottom);
}
