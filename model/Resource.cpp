/*
 * Stores a resource as a version word, two numbers mixed with three texts, and two record lists.
 */
#include "model/Resource.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CResource, CObject, VERSIONABLE_SCHEMA | 1)

void CResource::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(1) << LONG(m_nValue1) << m_strText1 << m_strText2 << LONG(m_nValue2) << m_strText3;
    } else {
        DWORD version = 0;
        ar >> version;
        RequireVersion(version, 1);
        m_nVersion = version;
        LONG v1 = 0, v2 = 0;
        ar >> v1 >> m_strText1 >> m_strText2 >> v2 >> m_strText3;
        m_nValue1 = v1;
        m_nValue2 = v2;
    }
    // Both branches end here, so the lists follow the scalar fields with the first list ahead of
    // the second.
    m_arrItems1.SerializeAny(ar);
    m_arrItems2.SerializeAny(ar);
}
