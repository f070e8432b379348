/*
 * Walks the displayed rows and collects the works whose bar overlaps the dragged band, comparing
 * both in drawing pixels. Besides filling the list, the walk stores each work row's bar centre in
 * its work.
 */
#include "charts/GantBandSelection.h"

#include <algorithm>

#include "charts/GantRowWalk.h"
#include "model/Calendar.h"

void SelectWorksInBand(const CGantViewDoc& doc, const CGantRowLayouter& layouter, const CCalendar& scale,
                       CPoint origin, const RECT& band, CWorkPtrArray& works)
{
    works.RemoveAll();
    // In drawing pixels, wide enough for any scroll origin.
    const long long bandLeft = static_cast<long long>(band.left) + origin.x;
    const long long bandRight = static_cast<long long>(band.right) + origin.x;
    const long long bandTop = static_cast<long long>(band.top) + origin.y;
    const long long bandBottom = static_cast<long long>(band.bottom) + origin.y;
    WalkGantRows(doc, [&](int, const CSuperNode& row, int yTop, int nHeight) {
        if (row.GetKind() != CSuperNode::kindWork || row.GetWork() == nullptr)
            return;
        CWork* work = row.GetWork();
        const int nBarY = layouter.GetBarY(yTop, nHeight);
        // Stored before the overlap test, so works outside the band get their bar centre updated
        // too.
        work->m_extra[1].m_nBarY = nBarY;
        const long long xs = scale.DateToX(work->m_time.m_dtEarlyStart, FALSE);
        const long long xf = scale.DateToX(work->m_time.m_dtEarlyFinish, FALSE);
        // Two rectangles share area when they overlap in both directions;
        // a bar of no length shares none.
        const long long left = std::max(std::min(xs, xf), bandLeft);
        const long long right = std::min(std::max(xs, xf), bandRight);
        // A bar centred on 100 covers 96 to 104. The comparison below is strict, so a band
        // starting at 104 only touches it and does not select it.
        const long long top = std::max(static_cast<long long>(nBarY) - 4, bandTop);
        const long long bottom = std::min(static_cast<long long>(nBarY) + 4, bandBottom);
        if (left < right && top < bottom)
            works.Add(work);
    });
}
