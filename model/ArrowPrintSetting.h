#pragma once
// Print settings of the logic arrow diagram.

#include "model/PrintSetting.h"

class CArrowPrintSetting : public CPrintSetting
{
    DECLARE_SERIAL(CArrowPrintSetting)
public:
    CArrowPrintSetting();
    void Serialize(CArchive& ar) override;

    DWORD m_nOwnVersion;
    int m_nFitPagesWide;   // 0: no fitting
    int m_nFitPagesHigh;
};
