#pragma once
// A run of time: a start and an exclusive end.

#include "model/OwnedArray.h"
#include "platform/core/Object.h"
#include "platform/core/OleDateTime.h"

class CTimePeriod : public CObject {
public:
    CTimePeriod() = default;
    CTimePeriod(const COleDateTime& start, const COleDateTime& end) : m_dtStart(start), m_dtEnd(end) {}

    COleDateTime m_dtStart;
    COleDateTime m_dtEnd; // the first instant after the period
};

using CTimePeriodArray = COwnedArray<CTimePeriod>;
