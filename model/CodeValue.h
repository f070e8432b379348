/*
 * Holds one value in plain members, so the defaulted copies are complete and independent, which
 * the cloning in CCode's assignment relies on.
 */
#pragma once
// One value of a classification code, such as "木工班组" of the code "班组".

#include "model/OwnedArray.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CArchive;

class CCodeValue : public CObject {
    DECLARE_SERIAL(CCodeValue)
public:
    CCodeValue() = default;
    CCodeValue(const CString& strValueCode, int nOrder, const CString& strDescription)
        : m_strValueCode(strValueCode), m_nOrder(nOrder), m_strDescription(strDescription)
    {
    }
    CCodeValue(const CCodeValue& other) = default;
    CCodeValue& operator=(const CCodeValue& other) = default;

    void Serialize(CArchive& ar) override;

    // Takes the version word of the record read; storing writes 1 whatever it holds.
    DWORD m_nVersion = 1;
    CString m_strValueCode;
    int m_nOrder = 0;
    CString m_strDescription;
};

using CCodeValueArray = COwnedArray<CCodeValue>;
