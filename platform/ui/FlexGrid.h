#pragma once
// The grid control that the editing dialogs host: rows and columns of text
// cells, one fixed header row or none, a current cell, cell colours, and
// sizes in twips (15 twips per pixel at 96 dots per inch).
//
// Events reach the host in the control's order. A change of the current
// cell, whether the user clicks or moves with the arrow keys or code sets
// Row or Col, fires LeaveCell while Row and Col still name the old cell,
// then RowColChange, then SelChange. A click fires the cell change and then
// MouseDown; a key fires KeyDown (which may swallow the key by setting it
// to 0) before the grid moves, then KeyPress for characters.

#include <functional>
#include <vector>

#include "platform/core/String.h"
#include "platform/ui/Wnd.h"

constexpr int kTwipsPerPixel = 15;
int TwipsToPixels(long twips);
long PixelsToTwips(int pixels);

struct FlexGridEvents {
    std::function<void()> LeaveCell;
    std::function<void()> RowColChange;
    std::function<void()> SelChange;
    std::function<void(short* KeyCode, short Shift)> KeyDown;
    std::function<void(short* KeyAscii)> KeyPress;
    // Button 1 left, 2 right, 4 middle; x and y in twips.
    std::function<void(short Button, short Shift, long x, long y)> MouseDown;
    std::function<void()> DblClick;
};

class CFlexGrid : public CWnd {
    DECLARE_DYNAMIC(CFlexGrid)
public:
    CFlexGrid();
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    FlexGridEvents m_events;

    long GetRows() const { return m_rows; }
    void SetRows(long nRows);
    long GetCols() const { return m_cols; }
    void SetCols(long nCols);
    // 0 or 1.
    long GetFixedRows() const { return m_fixedRows; }
    void SetFixedRows(long nFixedRows);

    long GetColWidth(long nCol) const;
    void SetColWidth(long nCol, long nTwips);
    long GetRowHeight(long nRow) const;
    void SetRowHeight(long nRow, long nTwips);

    CString GetTextMatrix(long nRow, long nCol) const;
    void SetTextMatrix(long nRow, long nCol, LPCTSTR lpszText);
    // Cells numbered row by row: index = row * Cols + col.
    CString GetTextArray(long nIndex) const;
    void SetTextArray(long nIndex, LPCTSTR lpszText);
    // The current cell's text.
    CString GetText() const { return GetTextMatrix(m_row, m_col); }
    void SetText(LPCTSTR lpszText) { SetTextMatrix(m_row, m_col, lpszText); }

    long GetRow() const { return m_row; }
    void SetRow(long nRow);
    long GetCol() const { return m_col; }
    void SetCol(long nCol);

    // The current cell's colours; 0 means the standard colour.
    unsigned long GetCellBackColor() const;
    void SetCellBackColor(unsigned long color);
    unsigned long GetCellForeColor() const;
    void SetCellForeColor(unsigned long color);
    unsigned long GetBackColor() const { return m_backColor; }
    void SetBackColor(unsigned long color);
    unsigned long GetForeColor() const { return m_foreColor; }
    void SetForeColor(unsigned long color);
    // The colours a cell is drawn with.
    COLORREF GetCellDrawBackColor(long nRow, long nCol) const;
    COLORREF GetCellDrawForeColor(long nRow, long nCol) const;

    BOOL GetRedraw() const { return m_redraw; }
    void SetRedraw(BOOL bRedraw);
    void Refresh();
    // Empties every cell's text and colour; the shape stays.
    void Clear();
    // Removes one row; FALSE for a fixed row or one that does not exist.
    BOOL RemoveItem(long nIndex);

    // The cell at a client point, FALSE outside every cell.
    BOOL HitTest(CPoint point, long& nRow, long& nCol) const;
    CRect GetCellRect(long nRow, long nCol) const;
    // What a user's click on a cell does (button 1 left, 2 right).
    void ClickCell(long nRow, long nCol, short nButton = 1);

    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;

private:
    struct Cell {
        CString text;
        unsigned long back = 0;
        unsigned long fore = 0;
    };
    Cell& At(long nRow, long nCol) { return m_cells[static_cast<std::size_t>(nRow * m_cols + nCol)]; }
    const Cell& At(long nRow, long nCol) const { return m_cells[static_cast<std::size_t>(nRow * m_cols + nCol)]; }
    void Reshape(long nRows, long nCols);
    // Moves the current cell, firing the events when it changes.
    void MoveTo(long nRow, long nCol);
    void Changed();
    void Mouse(short nButton, UINT nFlags, CPoint point);

    long m_rows = 2;
    long m_cols = 2;
    long m_fixedRows = 1;
    long m_row = 1;
    long m_col = 0;
    std::vector<Cell> m_cells;
    std::vector<long> m_colWidths;  // twips
    std::vector<long> m_rowHeights; // twips
    unsigned long m_backColor = 0xFFFFFF;
    unsigned long m_foreColor = 0;
    BOOL m_redraw = TRUE;
};
