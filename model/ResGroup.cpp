/*
 * Stores a resource group as a version word, three texts with a number after the first, and the
 * member records.
 */
#include "model/ResGroup.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CResGroup, CObject, VERSIONABLE_SCHEMA | 1)

void CResGroup::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(1) << m_strText1 << LONG(m_nValue) << m_strText2 << m_strText3;
    } else {
        DWORD version = 0;
        ar >> version;
        RequireVersion(version, 1);
        m_nVersion = version;
        LONG value = 0;
        ar >> m_strText1 >> value >> m_strText2 >> m_strText3;
        m_nValue = value;
    }
    // Serves both directions, so the storing branch must fall through to here and not return
    // early.
    m_arrMembers.SerializeAny(ar);
}
