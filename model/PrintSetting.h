#pragma once
// Page settings common to the print settings of the four diagrams.

#include "model/TitlePrintSetting.h"
#include "platform/core/Object.h"
#include "platform/core/WinTypes.h"

class CPrintSetting : public CObject
{
    DECLARE_SERIAL(CPrintSetting)
public:
    CPrintSetting();
    CPrintSetting(const CPrintSetting&) = delete;
    CPrintSetting& operator=(const CPrintSetting&) = delete;
    void Serialize(CArchive& ar) override;

    DWORD m_nVersion;
    int m_nLeftMargin;     // millimetres
    int m_nTopMargin;
    int m_nRightMargin;
    int m_nBottomMargin;
    int m_nReserved;       // stored; nothing reads it
    BOOL m_bBorderEveryPage;
    BOOL m_bScaleEveryPage;
    CTitlePrintSetting m_title;
};
