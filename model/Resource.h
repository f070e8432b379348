#pragma once
// A resource of the resource family, kept as files hold it.

#include "model/OwnedArray.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CArchive;

class CResource : public CObject {
    DECLARE_SERIAL(CResource)
public:
    CResource() = default;
    void Serialize(CArchive& ar) override;

    DWORD m_nVersion = 1;
    COwnedArray<CObject> m_arrItems1; // records of any class
    COwnedArray<CObject> m_arrItems2;
    CString m_strText1;
    CString m_strText2;
    CString m_strText3;
    int m_nValue1 = 0;
    int m_nValue2 = 0;
};
