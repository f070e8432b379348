#pragma once
// A work's drawing cache for one view: the pieces of its bar and copies of
// what the pieces depend on. Never stored and never copied with the work.

#include "model/BarSegment.h"
#include "platform/core/Object.h"

class CWorkExtraList : public CObject {
public:
    CWorkExtraList() = default;
    CWorkExtraList(const CWorkExtraList&) = delete;
    CWorkExtraList& operator=(const CWorkExtraList&) = delete;

    int m_nCritical = 0;
    int m_nType = 0;
    // The views draw a work's texts from the work itself; the cache holds
    // none, which keeps every work half a kilobyte smaller.
    CBarSegmentArray m_arrSegments;
    // Set by the scheduling passes when the work's dates change; the view
    // that owns the cache lays the work out again and clears it.
    int m_bNeedsLayout = 1;
    // The y of the bar's centre line in drawing pixels, written by the view
    // that lays the row out and read when it joins the bars by links.
    int m_nBarY = 0;
};
