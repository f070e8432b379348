#pragma once
// One column of the row-annotation table beside the network diagrams.

#include "platform/core/LogFont.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CRowFlagShow : public CObject
{
    DECLARE_SERIAL(CRowFlagShow)
public:
    CRowFlagShow();
    CRowFlagShow(const CRowFlagShow& other);
    CRowFlagShow& operator=(const CRowFlagShow& other);
    void Serialize(CArchive& ar) override;

    COLORREF GetTextColor() const { return m_crText; }
    void SetTextColor(COLORREF cr) { m_crText = cr; }
    int GetRowCount() const { return m_nRowCount; }
    void SetRowCount(int n) { m_nRowCount = n; }
    CString GetCaption() const { return m_strCaption; }
    void SetCaption(const CString& str) { m_strCaption = str; }
    // The column's own font: the font dialog and the views use it in place.
    LOGFONT* GetLogFont() { return &m_lf; }
    const LOGFONT* GetLogFont() const { return &m_lf; }
    void SetLogFont(const LOGFONT& lf) { m_lf = lf; }

private:
    DWORD m_nVersion;
    LOGFONT m_lf;
    COLORREF m_crText;
    CString m_strCaption;
    int m_nRowCount;   // diagram rows one cell spans
};
