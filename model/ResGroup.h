#pragma once
// A resource group of the resource family, kept as files hold it.

#include "model/OwnedArray.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CArchive;

class CResGroup : public CObject {
    DECLARE_SERIAL(CResGroup)
public:
    CResGroup() = default;
    void Serialize(CArchive& ar) override;

    DWORD m_nVersion = 1;
    COwnedArray<CObject> m_arrMembers; // records of any class
    CString m_strText1;
    CString m_strText2;
    CString m_strText3;
    int m_nValue = 0;
};
