/*
 * Stores an amount and a date behind a version number, which is checked before the rest is read.
 */
#include "model/ActuralPrice.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CActuralPrice, CObject, VERSIONABLE_SCHEMA | 1)

void CActuralPrice::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(1) << LONG(m_nAmount) << m_date;
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, 1);
    m_nVersion = version;
    LONG amount = 0;
    ar >> amount >> m_date;
    m_nAmount = amount;
}
