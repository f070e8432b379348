/*
 * Streams the header frame values of the row-annotation table and then its column list, in one
 * order for both directions.
 */
#include "model/RowFlagSetting.h"

#include "model/RecordIo.h"

IMPLEMENT_SERIAL(CRowFlagSetting, CObject, VERSIONABLE_SCHEMA | 1)

CRowFlagSetting::CRowFlagSetting()
    : m_nVersion(3), m_nFrameHeight(16), m_nAlignment(0), m_crFill(0x669933), m_bShown(1)
{
}

// These values repeat the constructor's, so a change to one belongs in the other as well.
void CRowFlagSetting::SetDefaults()
{
    m_nFrameHeight = 16;
    m_nAlignment = 0;
    m_crFill = 0x669933;
    m_bShown = 1;
}

void CRowFlagSetting::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(3);
        RecordIo::WriteI32(ar, m_nFrameHeight);
        RecordIo::WriteI32(ar, m_bShown);
        RecordIo::WriteRaw(ar, m_nAlignment);
        RecordIo::WriteRaw(ar, m_crFill);
    } else {
        // The version is checked before any member is overwritten.
        if (RecordIo::ReadVersion(ar) != 3)
            RecordIo::ThrowUnknownVersion();
        m_nFrameHeight = RecordIo::ReadI32(ar);
        m_bShown = RecordIo::ReadI32(ar);
        RecordIo::ReadRaw(ar, m_nAlignment);
        RecordIo::ReadRaw(ar, m_crFill);
    }
    m_columns.Serialize(ar);
}
