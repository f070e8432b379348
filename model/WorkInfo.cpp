/*
 * Compares and stores the nine descriptive texts of a work. Saving always writes version 2;
 * loading also accepts version 1, which holds only the first three.
 */
#include "model/WorkInfo.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CWorkInfo, CObject, VERSIONABLE_SCHEMA | 1)

bool CWorkInfo::operator==(const CWorkInfo& o) const
{
    return m_strName == o.m_strName && m_strForeignName == o.m_strForeignName && m_strUnnamed == o.m_strUnnamed &&
           m_strFlowSection == o.m_strFlowSection && m_strElevation == o.m_strElevation &&
           m_strStartAxis == o.m_strStartAxis && m_strEndAxis == o.m_strEndAxis &&
           m_strCategory == o.m_strCategory && m_strImageProgress == o.m_strImageProgress;
}

void CWorkInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(2) << m_strUnnamed << m_strForeignName << m_strName << m_strFlowSection << m_strElevation
           << m_strStartAxis << m_strEndAxis << m_strCategory << m_strImageProgress;
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, {1, 2});
    m_nVersion = version;
    ar >> m_strUnnamed >> m_strForeignName >> m_strName;
    // A version 1 record ends after the name, so reading on would consume the data that follows
    // it. The six remaining texts then keep the values they had before loading.
    if (version == 2) {
        ar >> m_strFlowSection >> m_strElevation >> m_strStartAxis >> m_strEndAxis >> m_strCategory >>
            m_strImageProgress;
    }
}
