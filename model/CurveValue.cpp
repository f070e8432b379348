/*
 * Stores and loads one curve point in a fixed member order.
 */
#include "model/CurveValue.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CCurveValue, CObject, VERSIONABLE_SCHEMA | 1)

void CCurveValue::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(1) << LONG(m_nValue2) << m_wValue2 << LONG(m_nValue3) << m_date << LONG(m_nValue1) << m_wValue3
           << m_wValue1;
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, 1);
    m_nVersion = version;
    LONG v1 = 0, v2 = 0, v3 = 0;
    // The order is that of the storing branch, not of the declarations; the LONG temporaries match
    // the LONGs written there.
    ar >> v2 >> m_wValue2 >> v3 >> m_date >> v1 >> m_wValue3 >> m_wValue1;
    m_nValue1 = v1;
    m_nValue2 = v2;
    m_nValue3 = v3;
}
