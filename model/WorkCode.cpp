/*
 * Writes a code name and its value behind a version number, then checks that number on loading
 * before reading both back.
 */
#include "model/WorkCode.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CWorkCode, CObject, VERSIONABLE_SCHEMA | 1)

void CWorkCode::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(1) << m_strCodeName << m_strValue;
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, 1);
    m_nVersion = version;
    ar >> m_strCodeName >> m_strValue;
}
