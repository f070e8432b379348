/*
 * Stores a resource limit as a version word, two numbers and a date.
 */
#include "model/ResLimit.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CResLimit, CObject, VERSIONABLE_SCHEMA | 1)

void CResLimit::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(1) << LONG(m_nValue2) << LONG(m_nValue1) << m_date;
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, 1);
    m_nVersion = version;
    LONG v1 = 0, v2 = 0;
    // The second number comes first in the file; swapping the two would load without an error.
    ar >> v2 >> v1 >> m_date;
    m_nValue1 = v1;
    m_nValue2 = v2;
}
