#pragma once
// One horizontal piece of a work's bar, as a view lays it out: views create
// the pieces in a work's drawing cache and delete them before rebuilding.

#include "model/OwnedArray.h"
#include "platform/core/Object.h"

class CBarSegment : public CObject {
public:
    enum Kind { kindWorking = 0, kindFloat = 1, kindInterruption = 2, kindRest = 4, kindBarChart = 5 };

    CBarSegment() = default;
    CBarSegment(int nXFrom, int nXTo, int nKind, int nProgressX)
        : m_nXFrom(nXFrom), m_nXTo(nXTo), m_nKind(nKind), m_nProgressX(nProgressX)
    {
    }

    int m_nXFrom = 0;
    int m_nXTo = 0;
    int m_nKind = kindWorking;
    int m_nProgressX = 0;
};

using CBarSegmentArray = COwnedArray<CBarSegment>;
