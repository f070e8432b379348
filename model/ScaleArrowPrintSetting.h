#pragma once
// Print settings of the time-scaled arrow diagram.

#include "model/PrintSetting.h"

class CScaleArrowPrintSetting : public CPrintSetting
{
    DECLARE_SERIAL(CScaleArrowPrintSetting)
public:
    CScaleArrowPrintSetting();
    void Serialize(CArchive& ar) override;

    DWORD m_nOwnVersion;
    BOOL m_bPrintRowFlag;   // the row-annotation table
    BOOL m_bPrintLabour;
    int m_nFitPagesWide;    // 0: no fitting
    int m_nFitPagesHigh;
    int m_nScalePosition;   // 0 top, 1 bottom, 2 top and bottom, 3 none
};
