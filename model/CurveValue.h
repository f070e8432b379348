#pragma once
// A point of a resource curve, kept as files hold it.

#include "platform/core/Object.h"
#include "platform/core/OleDateTime.h"

class CArchive;

class CCurveValue : public CObject {
    DECLARE_SERIAL(CCurveValue)
public:
    CCurveValue() = default;
    void Serialize(CArchive& ar) override;

    DWORD m_nVersion = 1;
    int m_nValue1 = 0;
    int m_nValue2 = 0;
    int m_nValue3 = 0;
    COleDateTime m_date;
    WORD m_wValue1 = 0;
    WORD m_wValue2 = 0;
    WORD m_wValue3 = 0;
};
