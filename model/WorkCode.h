#pragma once
// A work's value for one classification code of its project.

#include "model/OwnedArray.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CArchive;

class CWorkCode : public CObject {
    DECLARE_SERIAL(CWorkCode)
public:
    CWorkCode() = default;
    CWorkCode(const CString& strCodeName, const CString& strValue) : m_strCodeName(strCodeName), m_strValue(strValue) {}
    CWorkCode(const CWorkCode& other) = default;
    CWorkCode& operator=(const CWorkCode& other) = default;

    void Serialize(CArchive& ar) override;

    bool operator==(const CWorkCode& o) const { return m_strCodeName == o.m_strCodeName && m_strValue == o.m_strValue; }
    bool operator!=(const CWorkCode& o) const { return !(*this == o); }

    DWORD m_nVersion = 1;
    CString m_strCodeName; // name of a CCode of the project
    CString m_strValue;    // a value code of that CCode, or empty
};

using CWorkCodeArray = COwnedArray<CWorkCode>;
