/*
 * Stores a resource record and formats its short display text. The work is done in
 * SerializeResPart, which a derived class can call to handle this part of its own record.
 */
#include "model/Res.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CRes, CObject, VERSIONABLE_SCHEMA | 1)

void CRes::Serialize(CArchive& ar)
{
    SerializeResPart(ar);
}

void CRes::SerializeResPart(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The third number goes before the second, and the reading branch follows the same order.
        ar << DWORD(1) << LONG(m_nValue1) << m_strCode << LONG(m_nValue3) << LONG(m_nValue2);
        m_arrItems.SerializeAny(ar);
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, 1);
    m_nVersion = version;
    LONG v1 = 0, v2 = 0, v3 = 0;
    ar >> v1 >> m_strCode >> v3 >> v2;
    m_nValue1 = v1;
    m_nValue2 = v2;
    m_nValue3 = v3;
    m_arrItems.SerializeAny(ar);
}

CString CRes::GetFieldText() const
{
    CString text;
    // Code "A1" with a first number of 12 gives "A1 : 12.000"; the cast is needed because %f takes
    // a double.
    text.Format("%s : %0.3f", m_strCode.GetString(), static_cast<double>(m_nValue1));
    return text;
}
