#pragma once
// A resource curve of the resource family, kept as files hold it.

#include "model/OwnedArray.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CArchive;

class CResCurve : public CObject {
    DECLARE_SERIAL(CResCurve)
public:
    CResCurve() = default;
    void Serialize(CArchive& ar) override;

    DWORD m_nVersion = 1;
    COwnedArray<CObject> m_arrItems1; // records of any class
    COwnedArray<CObject> m_arrItems2;
    COwnedArray<CObject> m_arrItems3;
    CString m_strName;
    int m_nValues[7] = {}; // ints 1 to 7
};
