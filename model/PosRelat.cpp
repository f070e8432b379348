/*
 * Compares and stores a successor relation by the other work's code. The work pointer is not
 * written, so a loaded relation has to be linked to its work again through that code.
 */
#include "model/PosRelat.h"

#include "model/RecordVersion.h"
#include "model/RelationList.h"
#include "model/Work.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CPosRelat, CObject, VERSIONABLE_SCHEMA | 1)

CPosRelat::CPosRelat(CWork* pWork, int nType, const COleDateTimeSpan& lag)
    : m_pWork(pWork), m_nType(nType), m_spanLag(lag), m_strWorkCode(pWork ? pWork->m_strCode : CString())
{
}

bool CPosRelat::operator==(const CPosRelat& other) const
{
    // The pointer is left out, so a relation not yet linked can equal a linked one. Lags must
    // match exactly, in status and span.
    return m_strWorkCode == other.m_strWorkCode && m_nType == other.m_nType &&
           m_spanLag.m_status == other.m_spanLag.m_status && m_spanLag.m_span == other.m_spanLag.m_span;
}

BOOL CPosRelat::IsSameList(const COwnedArray<CPosRelat>& a, const COwnedArray<CPosRelat>& b)
{
    return RelationList::IsSameList(a, b) ? TRUE : FALSE;
}

void CPosRelat::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(1) << m_spanLag << m_strWorkCode << DWORD(m_nRelatLineIndex) << DWORD(m_nType);
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, 1);
    m_nVersion = version;
    DWORD index = 0, type = 0;
    ar >> m_spanLag >> m_strWorkCode >> index >> type;
    // An index of -1 is stored as 0xFFFFFFFF; the cast turns it back into -1.
    m_nRelatLineIndex = static_cast<int>(index);
    m_nType = static_cast<int>(type);
}
