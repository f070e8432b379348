#pragma once
// The title block that every diagram's print settings carry.

#include "platform/core/LogFont.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CTitlePrintSetting : public CObject
{
    DECLARE_SERIAL(CTitlePrintSetting)
public:
    CTitlePrintSetting();
    CTitlePrintSetting(const CTitlePrintSetting&) = delete;
    CTitlePrintSetting& operator=(const CTitlePrintSetting&) = delete;
    void Serialize(CArchive& ar) override;

    DWORD m_nVersion;
    LOGFONT m_lfBrief;
    COLORREF m_crBrief;
    LOGFONT m_lfTitle;
    COLORREF m_crTitle;
    CString m_strTitle;    // main title; a new project puts its name here
    CString m_strBrief1;   // set to the brief project information
    CString m_strBrief2;
    CString m_strBrief3;
    int m_nBriefPlace;     // 0 first page, 1 last page, 2 every page, else none
    BOOL m_bPrintTitle;
    BOOL m_bPageNumbers;
};
