#pragma once
// The drop-down palette of a CColourPicker: 40 named colours in 8 columns
// and 5 rows, an optional default ("Automatic") box above them and an
// optional custom ("More Colours...") box below them that opens the
// system colour dialog. It exists only while open: the picker's click
// creates it with new, it captures the mouse, and it destroys and deletes
// itself after sending the picker WM_COLOUR_SELENDOK or
// WM_COLOUR_SELENDCANCEL (wParam the colour, lParam 0).
//
// Selections are cell indexes 0-39, kCustomBox, kDefaultBox or kNoCell.

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/Wnd.h"

class CColourPicker;

class CColourPaletteWnd : public CWnd {
    DECLARE_DYNAMIC(CColourPaletteWnd)
public:
    static constexpr int kNoCell = -1;
    static constexpr int kCustomBox = -2;
    static constexpr int kDefaultBox = -3;
    static constexpr int kColourCount = 40;
    static constexpr int kColumns = 8;

    // Opens at the point (screen coordinates) with the colour the picker
    // shows. Null texts count as empty: no such box. Without a window
    // (creation failed) the object does nothing and the caller deletes it.
    CColourPaletteWnd(CPoint point, COLORREF crColour, CColourPicker* pParentWnd, LPCTSTR lpszDefaultText = nullptr,
                      LPCTSTR lpszCustomText = nullptr);

    // The palette's table.
    static COLORREF GetTableColour(int nIndex);
    static const char* GetTableName(int nIndex);

    int GetCurrentSel() const { return m_nCurrentSel; }
    int GetChosenSel() const { return m_nChosenColourSel; }
    COLORREF GetColour() const { return m_crColour; }
    int GetRows() const { return m_nNumRows; }
    int GetColumns() const { return m_nNumColumns; }
    int GetBoxSize() const { return m_nBoxSize; }
    // Client coordinates.
    CRect GetCellRect(int nIndex) const;
    CRect GetDefaultBoxRect() const { return m_DefaultTextRect; }
    CRect GetCustomBoxRect() const { return m_CustomTextRect; }
    // Screen coordinates.
    CRect GetPaletteRect() const { return m_WindowRect; }
    const CToolTipCtrl& GetToolTips() const { return m_ToolTip; }

    // The picker is going away: the palette tells it nothing more.
    void ForgetPicker() { m_pParent = nullptr; }

    // Highlights another cell or box and tells the picker the colour it
    // stands for.
    void ChangeSelection(int nIndex);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    void PostNcDestroy() override;

private:
    BOOL HasDefaultBox() const { return !m_strDefaultText.IsEmpty(); }
    BOOL HasCustomBox() const { return !m_strCustomText.IsEmpty(); }
    void SetWindowSize();
    void CreateToolTips();
    void FindCellFromColour(COLORREF crColour);
    int GetIndex(int row, int col) const;
    int GetRow(int nIndex) const;
    int GetColumn(int nIndex) const;
    void EndSelection(UINT nMessage);
    void DrawCell(CDC* pDC, int nIndex);
    void DrawTextBox(CDC* pDC, int nIndex);

    int m_nNumColours = kColourCount;
    int m_nNumColumns = 0;
    int m_nNumRows = 0;
    int m_nBoxSize = 18;
    int m_nMargin;
    int m_nCurrentSel = kNoCell;
    int m_nChosenColourSel = kNoCell;
    CString m_strDefaultText;
    CString m_strCustomText;
    CRect m_CustomTextRect;
    CRect m_DefaultTextRect;
    CRect m_WindowRect;
    CFont m_Font;
    COLORREF m_crInitialColour;
    COLORREF m_crColour;
    CToolTipCtrl m_ToolTip;
    CColourPicker* m_pParent;
    BOOL m_bEnding = FALSE;
};
