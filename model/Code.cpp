/*
 * Copies, stores and searches a code and the values it owns. Copy construction goes through
 * assignment, which clones each value, so the copy holds values of its own. Loading checks the
 * version word before it reads the values and the two texts.
 */
#include "model/Code.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CCode, CObject, VERSIONABLE_SCHEMA | 1)

CCode::CCode(const CCode& other) : CObject()
{
    *this = other;
}

CCode& CCode::operator=(const CCode& other)
{
    // DeleteAll below would destroy the source's values if both sides were the same object.
    if (this == &other)
        return *this;
    m_nVersion = other.m_nVersion;
    m_strName = other.m_strName;
    m_strDescription = other.m_strDescription;
    m_arrValues.DeleteAll();
    for (INT_PTR i = 0; i < other.m_arrValues.GetSize(); ++i)
        m_arrValues.Add(new CCodeValue(*other.m_arrValues.GetAt(i)));
    return *this;
}

void CCode::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(1);
        m_arrValues.Serialize(ar);
        ar << m_strName << m_strDescription;
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, 1);
    m_nVersion = version;
    m_arrValues.Serialize(ar);
    ar >> m_strName >> m_strDescription;
}

CCodeValue* CCode::FindValue(const CString& strValueCode) const
{
    for (INT_PTR i = 0; i < m_arrValues.GetSize(); ++i) {
        if (m_arrValues.GetAt(i)->m_strValueCode == strValueCode)
            return m_arrValues.GetAt(i);
    }
    return nullptr;
}

CCodeValue* CCode::AddValue(const CString& strValue, int nOrder)
{
    // The text serves as value code too, so FindValue finds the new value by it unless an earlier
    // one has the same code.
    auto* value = new CCodeValue(strValue, nOrder, strValue);
    m_arrValues.Add(value);
    return value;
}
