/*
 * Extends the base print settings with page fitting, two switches and the scale position. The base
 * part comes first in the archive, followed by a separate version word for these fields.
 */
#include "model/ScaleArrowPrintSetting.h"

#include "model/RecordIo.h"

IMPLEMENT_SERIAL(CScaleArrowPrintSetting, CPrintSetting, VERSIONABLE_SCHEMA | 1)

CScaleArrowPrintSetting::CScaleArrowPrintSetting()
    : m_nOwnVersion(4), m_bPrintRowFlag(0), m_bPrintLabour(0), m_nFitPagesWide(0), m_nFitPagesHigh(0), m_nScalePosition(2)
{
}

void CScaleArrowPrintSetting::Serialize(CArchive& ar)
{
    CPrintSetting::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(4);
        RecordIo::WriteI32(ar, m_nFitPagesWide);
        RecordIo::WriteI32(ar, m_nFitPagesHigh);
        RecordIo::WriteI32(ar, m_bPrintRowFlag);
        RecordIo::WriteI32(ar, m_bPrintLabour);
        RecordIo::WriteRaw(ar, m_nScalePosition);
        return;
    }
    const DWORD nVersion = RecordIo::ReadVersion(ar);
    switch (nVersion) {
    case 1:
    case 2:
    // The position stands last in each of these layouts, so a version 2 record reads wide, high,
    // row switch, position.
    case 4:
        m_nFitPagesWide = RecordIo::ReadI32(ar);
        m_nFitPagesHigh = RecordIo::ReadI32(ar);
        // Version 2 added the row-annotation switch, version 4 the labour switch.
        if (nVersion >= 2)
            m_bPrintRowFlag = RecordIo::ReadI32(ar);
        if (nVersion == 4)
            m_bPrintLabour = RecordIo::ReadI32(ar);
        RecordIo::ReadRaw(ar, m_nScalePosition);
        break;
    // The members keep the values they had before loading, which are the constructor's in a new
    // object.
    case 3:
        break; // carries no own fields
    default:
        RecordIo::ThrowUnknownVersion();
    }
}
