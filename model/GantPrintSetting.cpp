/*
 * Keeps the bar chart's print choices in a versioned record placed after the base class's part.
 * Version 4 is written; version 1 is read without the labour switch, and versions 2 and 3 leave
 * the fields declared here as they were.
 */
#include "model/GantPrintSetting.h"

#include "model/RecordIo.h"

IMPLEMENT_SERIAL(CGantPrintSetting, CPrintSetting, VERSIONABLE_SCHEMA | 1)

CGantPrintSetting::CGantPrintSetting()
    : m_nOwnVersion(4), m_bPrintTable(1), m_bPrintChart(1), m_bPrintLabour(0), m_nFitPagesWide(0), m_nScalePosition(2)
{
}

void CGantPrintSetting::Serialize(CArchive& ar)
{
    CPrintSetting::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(4);
        // The loading branch reads in this same order, with the chart switch ahead of the table
        // switch, the reverse of their declaration.
        RecordIo::WriteI32(ar, m_nFitPagesWide);
        RecordIo::WriteI32(ar, m_bPrintChart);
        RecordIo::WriteI32(ar, m_bPrintTable);
        RecordIo::WriteI32(ar, m_bPrintLabour);
        RecordIo::WriteRaw(ar, m_nScalePosition);
        return;
    }
    const DWORD nVersion = RecordIo::ReadVersion(ar);
    switch (nVersion) {
    case 1:
    case 4:
        m_nFitPagesWide = RecordIo::ReadI32(ar);
        m_bPrintChart = RecordIo::ReadI32(ar);
        m_bPrintTable = RecordIo::ReadI32(ar);
        // The labour switch came with version 4.
        if (nVersion == 4)
            m_bPrintLabour = RecordIo::ReadI32(ar);
        RecordIo::ReadRaw(ar, m_nScalePosition);
        break;
    case 2:
    case 3:
        break; // these versions carry no own fields
    default:
        RecordIo::ThrowUnknownVersion();
    }
}
