/*
 * Stores three numbers behind a version number, third first, and shows the first one as text after
 * the code.
 */
#include "model/ActualRes.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CActualRes, CRes, VERSIONABLE_SCHEMA | 1)

void CActualRes::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(1) << LONG(m_nActual3) << LONG(m_nActual2) << LONG(m_nActual1);
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, 1);
    m_nOwnVersion = version;
    LONG v1 = 0, v2 = 0, v3 = 0;
    ar >> v3 >> v2 >> v1;
    m_nActual1 = v1;
    m_nActual2 = v2;
    m_nActual3 = v3;
}

CString CActualRes::GetFieldText() const
{
    CString text;
    // The format needs a double: code A with 5 gives "A : 5.000".
    text.Format("%s : %0.3f", m_strCode.GetString(), static_cast<double>(m_nActual1));
    return text;
}
