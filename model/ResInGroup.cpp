/*
 * Stores a group member as a version word, a code and a number; an unknown version throws before
 * the code or number is changed.
 */
#include "model/ResInGroup.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CResInGroup, CObject, VERSIONABLE_SCHEMA | 1)

void CResInGroup::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(1) << m_strCode << LONG(m_nValue);
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, 1);
    m_nVersion = version;
    LONG value = 0;
    ar >> m_strCode >> value;
    m_nValue = value;
}
