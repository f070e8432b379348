#include "model/CodeValue.h"

#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CCodeValue, CObject, VERSIONABLE_SCHEMA | 1)

void CCodeValue::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(1) << DWORD(m_nOrder) << m_strValueCode << m_strDescription;
        return;
    }
    // Every value record has this one layout, whatever its version word says.
    DWORD version = 0, order = 0;
    ar >> version >> order >> m_strValueCode >> m_strDescription;
    m_nVersion = version;
    m_nOrder = static_cast<int>(order);
}
