#pragma once
// Base of the planned, budget and actual resource records of a work.

#include "model/OwnedArray.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CArchive;

class CRes : public CObject {
    DECLARE_SERIAL(CRes)
public:
    CRes() = default;
    void Serialize(CArchive& ar) override;

    // What the work's resource fields show of the record: its code and its
    // first number as an amount.
    virtual CString GetFieldText() const;

    DWORD m_nVersion = 1;
    COwnedArray<CObject> m_arrItems; // records of any class
    CString m_strCode;
    int m_nValue1 = 0;
    int m_nValue2 = 0;
    int m_nValue3 = 0;

protected:
    void SerializeResPart(CArchive& ar);
};
