/*
 * Writes and reads the page-fit numbers directly behind the base settings; swapping the two calls
 * would misread existing records.
 */
#include "model/ArrowPrintSetting.h"

#include "model/FitPagesRecord.h"

IMPLEMENT_SERIAL(CArrowPrintSetting, CPrintSetting, VERSIONABLE_SCHEMA | 1)

CArrowPrintSetting::CArrowPrintSetting() : m_nOwnVersion(1), m_nFitPagesWide(0), m_nFitPagesHigh(0) {}

void CArrowPrintSetting::Serialize(CArchive& ar)
{
    CPrintSetting::Serialize(ar);
    FitPagesRecord::Serialize(ar, m_nFitPagesWide, m_nFitPagesHigh);
}
