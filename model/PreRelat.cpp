/*
 * Keeps the predecessor's code beside its pointer, so that equality, list comparison and the
 * archive work on the code and do not follow the pointer. Loading fills in the code but not
 * m_pWork, which RelationLinks::LinkWorks sets later by looking the code up in the project's map.
 */
#include "model/PreRelat.h"

#include "model/RecordVersion.h"
#include "model/RelationList.h"
#include "model/Work.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CPreRelat, CObject, VERSIONABLE_SCHEMA | 1)

CPreRelat::CPreRelat(CWork* pWork, int nType, const COleDateTimeSpan& lag)
    : m_pWork(pWork), m_nType(nType), m_spanLag(lag), m_strWorkCode(pWork ? pWork->m_strCode : CString())
{
}

bool CPreRelat::operator==(const CPreRelat& other) const
{
    // The status is compared too, so an invalid or null lag does not equal a valid one holding the
    // same number.
    return m_strWorkCode == other.m_strWorkCode && m_nType == other.m_nType &&
           m_spanLag.m_status == other.m_spanLag.m_status && m_spanLag.m_span == other.m_spanLag.m_span;
}

BOOL CPreRelat::IsSameList(const COwnedArray<CPreRelat>& a, const COwnedArray<CPreRelat>& b)
{
    return RelationList::IsSameList(a, b) ? TRUE : FALSE;
}

void CPreRelat::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(1) << m_spanLag << m_strWorkCode << DWORD(m_nType);
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, 1);
    m_nVersion = version;
    DWORD type = 0;
    ar >> m_spanLag >> m_strWorkCode >> type;
    m_nType = static_cast<int>(type);
}
