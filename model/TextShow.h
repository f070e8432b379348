#pragma once
// One text label written around a work's arrow, bar or box: which work field
// it shows, where it stands around the element, its font and colour.

#include "platform/core/LogFont.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CArchive;

class CTextShow : public CObject {
    DECLARE_SERIAL(CTextShow)
public:
    // Field 39 (no field), format -1, black, font "宋体" of height -12 in the
    // GB2312 character set.
    CTextShow();
    CTextShow(const CTextShow& other) = default;
    CTextShow& operator=(const CTextShow& other) = default;

    void Serialize(CArchive& ar) override;

    int GetPosition() const { return m_nPosition; }
    void SetPosition(int nPosition) { m_nPosition = nPosition; }
    int GetField() const { return m_nField; }
    void SetField(int nField) { m_nField = nField; }
    int GetFormat() const { return m_nFormat; }
    void SetFormat(int nFormat) { m_nFormat = nFormat; }
    COLORREF GetTextColour() const { return m_crText; }
    void SetTextColour(COLORREF crText) { m_crText = crText; }
    LOGFONT* GetLogFont() { return &m_logFont; }
    const LOGFONT* GetLogFont() const { return &m_logFont; }
    void SetLogFont(const LOGFONT& logFont) { m_logFont = logFont; }

    // The caption of a position (0-9); empty outside.
    static CString GetPositionName(int nIndex);
    // Exact comparison with the ten captions: writes the index and returns
    // TRUE on a match; otherwise FALSE with the index unchanged.
    static BOOL GetPositionIndex(const CString& strCaption, int& nIndex);

    DWORD m_nVersion = 1;
    int m_nPosition = 0;
    LOGFONT m_logFont;
    COLORREF m_crText = 0;
    int m_nField = 39;
    int m_nFormat = -1;
};
