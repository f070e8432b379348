/*
 * Keeps the node diagram's settings, holds the column spacing at 20 or more when it is set or
 * loaded, and stores everything as a version 1 record.
 */
#include "model/PertSeting.h"

#include "model/RecordIo.h"

IMPLEMENT_SERIAL(CPertSeting, CObject, VERSIONABLE_SCHEMA | 1)

CPertSeting::CPertSeting()
    : m_nVersion(1), m_nLinkStyle(0), m_bShowDuration(1), m_nTemplateIndex(5), m_nRowSpacing(30), m_nColumnSpacing(30)
{
}

BOOL CPertSeting::SetColumnSpacing(int n)
{
    // The limit itself also answers FALSE: 21 is stored with TRUE, while 20 and 5 both end as 20
    // with FALSE.
    if (n > 20) {
        m_nColumnSpacing = n;
        return TRUE;
    }
    m_nColumnSpacing = 20;
    return FALSE;
}

int CPertSeting::GetLinkStyleCode(int nStyle)
{
    switch (nStyle) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    default: return 0;
    }
}

void CPertSeting::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
        RecordIo::WriteI32(ar, m_nTemplateIndex);
        RecordIo::WriteI32(ar, m_nRowSpacing);
        RecordIo::WriteI32(ar, m_nColumnSpacing);
        RecordIo::WriteRaw(ar, static_cast<BYTE>(m_bShowDuration));
        RecordIo::WriteRaw(ar, m_nLinkStyle);
        return;
    }
    if (RecordIo::ReadVersion(ar) != 1)
        RecordIo::ThrowUnknownVersion();
    m_nTemplateIndex = RecordIo::ReadI32(ar);
    m_nRowSpacing = RecordIo::ReadI32(ar);
    // The setter applies its limit to file values too, so a stored 5 loads as 20; the row spacing
    // is taken as read.
    SetColumnSpacing(RecordIo::ReadI32(ar));
    // The file holds a single byte for this flag but the member is a wider BOOL, so it is read
    // through a BYTE.
    BYTE bShow = 0;
    RecordIo::ReadRaw(ar, bShow);
    m_bShowDuration = bShow;
    RecordIo::ReadRaw(ar, m_nLinkStyle);
}
