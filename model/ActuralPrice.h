#pragma once
// A price record of the resource family, kept as files hold it.

#include "platform/core/Object.h"
#include "platform/core/OleDateTime.h"

class CArchive;

class CActuralPrice : public CObject {
    DECLARE_SERIAL(CActuralPrice)
public:
    CActuralPrice() = default;
    void Serialize(CArchive& ar) override;

    DWORD m_nVersion = 1;
    int m_nAmount = 0;
    COleDateTime m_date;
};
