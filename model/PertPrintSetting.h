#pragma once
// Print settings of the precedence diagram.

#include "model/PrintSetting.h"

class CPertPrintSetting : public CPrintSetting
{
    DECLARE_SERIAL(CPertPrintSetting)
public:
    CPertPrintSetting();
    void Serialize(CArchive& ar) override;

    DWORD m_nOwnVersion;
    int m_nFitPagesWide;   // 0: no fitting
    int m_nFitPagesHigh;
};
