/*
 * Tests a work against the terms one after another and stops at the first that settles the answer.
 * The filter owns its terms, so assignment clones them, and copy construction goes through
 * assignment.
 */
#include "model/Filter.h"

#include "model/RecordIo.h"

IMPLEMENT_SERIAL(CFilter, CObject, VERSIONABLE_SCHEMA | 1)

CFilter::CFilter() : m_nVersion(1), m_bMatchAll(0) {}

CFilter::CFilter(const CString& strName, const CString& strDescription)
    : m_nVersion(1), m_strName(strName), m_bMatchAll(0), m_strDescription(strDescription)
{
}

CFilter::CFilter(const CFilter& other) : CObject(), m_nVersion(1), m_bMatchAll(0)
{
    *this = other;
}

CFilter& CFilter::operator=(const CFilter& other)
{
    // Without this, DeleteAll would empty the very list the loop copies from.
    if (this == &other)
        return *this;
    m_nVersion = other.m_nVersion;
    m_strName = other.m_strName;
    m_bMatchAll = other.m_bMatchAll;
    m_strDescription = other.m_strDescription;
    m_terms.DeleteAll();
    for (int i = 0; i < other.m_terms.GetSize(); ++i)
        m_terms.Add(new CFilterTerm(*other.m_terms.GetAt(i)));
    return *this;
}

BOOL CFilter::Match(const CWork* pWork, int nUnit) const
{
    if (m_terms.GetSize() == 0)
        return TRUE;
    for (int i = 0; i < m_terms.GetSize(); ++i) {
        const BOOL bPass = m_terms.GetAt(i)->Match(pWork, nUnit);
        if (m_bMatchAll && !bPass)
            return FALSE;
        if (!m_bMatchAll && bPass)
            return TRUE;
    }
    // Reached when no term settled it: under match-all each one passed, otherwise none did. With
    // the results pass, fail the loop has already returned: FALSE at the second term under
    // match-all, TRUE at the first otherwise.
    return m_bMatchAll ? TRUE : FALSE;
}

void CFilter::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
        RecordIo::WriteI32(ar, m_bMatchAll);
        ar << m_strName << m_strDescription;
    } else {
        if (RecordIo::ReadVersion(ar) != 1)
            RecordIo::ThrowUnknownVersion();
        m_bMatchAll = RecordIo::ReadI32(ar);
        ar >> m_strName >> m_strDescription;
    }
    m_terms.Serialize(ar);
}
