#pragma once
// A classification code of the project (for example "班组", crew) with its
// values. Every work holds one entry per code, in the project's code order.

#include "model/CodeValue.h"
#include "model/OwnedArray.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CArchive;

class CCode : public CObject {
    DECLARE_SERIAL(CCode)
public:
    CCode() = default;
    CCode(const CString& strName, const CString& strDescription) : m_strName(strName), m_strDescription(strDescription) {}
    // Deep copies of the values.
    CCode(const CCode& other);
    CCode& operator=(const CCode& other);

    void Serialize(CArchive& ar) override;

    // The value with that value code, or null.
    CCodeValue* FindValue(const CString& strValueCode) const;
    // Appends a value whose code and description are the text.
    CCodeValue* AddValue(const CString& strValue, int nOrder);

    DWORD m_nVersion = 1;
    CString m_strName; // unique in the project
    CString m_strDescription;
    CCodeValueArray m_arrValues;
};

using CCodeArray = COwnedArray<CCode>;
