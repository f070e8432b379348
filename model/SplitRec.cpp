/*
 * Compares interruptions by content and streams them as version, start, length and reason.
 */
#include "model/SplitRec.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CSplitRec, CObject, VERSIONABLE_SCHEMA | 1)

bool CSplitRec::operator==(const CSplitRec& o) const
{
    // Status is compared along with the value, so a null and a valid date holding the same number
    // differ. The record version plays no part.
    return m_spanLength.m_status == o.m_spanLength.m_status && m_spanLength.m_span == o.m_spanLength.m_span &&
           m_dtStart.m_status == o.m_dtStart.m_status && m_dtStart.m_dt == o.m_dtStart.m_dt &&
           m_strReason == o.m_strReason;
}

void CSplitRec::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(1) << m_dtStart << m_spanLength << m_strReason;
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, 1);
    m_nVersion = version;
    ar >> m_dtStart >> m_spanLength >> m_strReason;
}
