#pragma once
// A calendar day that overrides the week patterns: a working Sunday, a holiday.

#include "platform/core/Object.h"
#include "platform/core/OleDateTime.h"

class CArchive;

class CSpacialDay : public CObject {
    DECLARE_SERIAL(CSpacialDay)
public:
    CSpacialDay() = default;
    CSpacialDay(const COleDateTime& date, BOOL bWorking);
    CSpacialDay(const CSpacialDay& other) = default;
    CSpacialDay& operator=(const CSpacialDay& other) = default;

    void Serialize(CArchive& ar) override;

    DWORD m_nVersion = 1;
    // Only its year, month and day count.
    COleDateTime m_date;
    // Non-zero: a working day; 0: a rest day.
    int m_bWorking = 0;
};
