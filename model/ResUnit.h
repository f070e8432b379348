#pragma once
// A resource unit of the resource family, kept as files hold it.

#include "platform/core/Object.h"
#include "platform/core/OleDateTime.h"

class CArchive;

class CResUnit : public CObject {
    DECLARE_SERIAL(CResUnit)
public:
    CResUnit() = default;
    void Serialize(CArchive& ar) override;

    DWORD m_nVersion = 1;
    int m_nValue = 0;
    COleDateTimeSpan m_span;
};
