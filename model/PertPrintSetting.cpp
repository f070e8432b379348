/*
 * Puts the two page-fitting counts after the base print settings in the archive; loading relies on
 * the same order.
 */
#include "model/PertPrintSetting.h"

#include "model/FitPagesRecord.h"

IMPLEMENT_SERIAL(CPertPrintSetting, CPrintSetting, VERSIONABLE_SCHEMA | 1)

CPertPrintSetting::CPertPrintSetting() : m_nOwnVersion(1), m_nFitPagesWide(0), m_nFitPagesHigh(0) {}

void CPertPrintSetting::Serialize(CArchive& ar)
{
    CPrintSetting::Serialize(ar);
    FitPagesRecord::Serialize(ar, m_nFitPagesWide, m_nFitPagesHigh);
}
