#pragma once
// A resource limit of the resource family, kept as files hold it.

#include "platform/core/Object.h"
#include "platform/core/OleDateTime.h"

class CArchive;

class CResLimit : public CObject {
    DECLARE_SERIAL(CResLimit)
public:
    CResLimit() = default;
    void Serialize(CArchive& ar) override;

    DWORD m_nVersion = 1;
    int m_nValue1 = 0;
    int m_nValue2 = 0;
    COleDateTime m_date;
};
