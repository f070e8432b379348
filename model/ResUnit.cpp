/*
 * Stores a resource unit as a version word, a number and a time span, read back in the order they
 * were written.
 */
#include "model/ResUnit.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CResUnit, CObject, VERSIONABLE_SCHEMA | 1)

void CResUnit::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(1) << LONG(m_nValue) << m_span;
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, 1);
    m_nVersion = version;
    LONG value = 0;
    ar >> value >> m_span;
    m_nValue = value;
}
