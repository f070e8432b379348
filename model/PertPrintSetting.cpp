#include "model/PertPrintSetting.h"

#include "model/RecordIo.h"

IMPLEMENT_SERIAL(CPertPrintSetting, CPrintSetting, VERSIONABLE_SCHEMA | 1)

CPertPrintSetting::CPertPrintSetting() : m_nOwnVersion(1), m_nFitPagesWide(0), m_nFitPagesHigh(0) {}

void CPertPrintSetting::Serialize(CArchive& ar)
{
    CPrintSetting::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
        RecordIo::WriteI32(ar, m_nFitPagesWide);
        RecordIo::WriteI32(ar, m_nFitPagesHigh);
        return;
    }
    if (RecordIo::ReadVersion(ar) != 1)
        RecordIo::ThrowUnknownVersion();
    m_nFitPagesWide = RecordIo::ReadI32(ar);
    m_nFitPagesHigh = RecordIo::ReadI32(ar);
}
