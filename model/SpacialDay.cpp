/*
 * Streams a calendar exception as version, date and working flag.
 */
#include "model/SpacialDay.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CSpacialDay, CObject, VERSIONABLE_SCHEMA | 1)

CSpacialDay::CSpacialDay(const COleDateTime& date, BOOL bWorking) : m_date(date), m_bWorking(bWorking) {}

void CSpacialDay::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(1) << m_date << DWORD(m_bWorking);
        return;
    }
    DWORD version = 0;
    ar >> version;
    // The members are assigned after this check, so the version word goes through a local first.
    RequireVersion(version, 1);
    DWORD working = 0;
    ar >> m_date >> working;
    m_nVersion = version;
    m_bWorking = static_cast<int>(working);
}
