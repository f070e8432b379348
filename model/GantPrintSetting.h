#pragma once
// Print settings of the bar chart.

#include "model/PrintSetting.h"

class CGantPrintSetting : public CPrintSetting
{
    DECLARE_SERIAL(CGantPrintSetting)
public:
    CGantPrintSetting();
    void Serialize(CArchive& ar) override;

    DWORD m_nOwnVersion;
    BOOL m_bPrintTable;
    BOOL m_bPrintChart;
    BOOL m_bPrintLabour;
    int m_nFitPagesWide;   // 0: no fitting
    int m_nScalePosition;  // 0 top, 1 bottom, 2 top and bottom, 3 none
};
