#pragma once
// The grid control that the editing dialogs host: rows and columns of text
// cells, one fixed header row or none, a current cell, cell colours, and
// sizes in twips (15 twips per pixel at 96 dots per inch).
//
// Events reach the host in the control's order. A change of the current
// cell, whether the user clicks or moves with the keys or code sets Row or
// Col, fires LeaveCell while Row and Col still name the old cell, then
// RowColChange, then SelChange; by RowColChange the new cell is scrolled
// into view. A click fires the cell change and then MouseDown; a key fires
// KeyDown (which may swallow the key by setting it to 0) before the grid
// moves, and each typed character (WM_CHAR) fires KeyPress, a two-byte GBK
// character once with both bytes (lead byte high) as a negative code.
//
// The header row stays in place while the other rows scroll. Scroll bars
// appear when the cells do not fit: the vertical bar counts rows and the
// horizontal one columns, so the bars, the wheel (three rows a notch), the
// keys and code all move the same TopRow and LeftCol. Painting walks only
// the rows and columns that the update area shows, through offsets cached
// when the shape changes.

#include <functional>
#include <vector>

#include "platform/core/String.h"
#include "platform/ui/Gdi.h"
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
    ~CFlexGrid() override;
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
    // Also scrolls the cell into view when it is current already.
    void SetRow(long nRow);
    long GetCol() const { return m_col; }
    void SetCol(long nCol);

    // The first scrolling row and column shown; held where the last row
    // and column can still be seen whole.
    long GetTopRow() const { return m_topRow; }
    void SetTopRow(long nTopRow);
    long GetLeftCol() const { return m_leftCol; }
    void SetLeftCol(long nLeftCol);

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

    // While off, changes neither paint nor move the scroll bars.
    BOOL GetRedraw() const { return m_redraw; }
    void SetRedraw(BOOL bRedraw);
    void Refresh();
    // Empties every cell's text and colour; the shape stays.
    void Clear();
    // Removes one row; FALSE for a fixed row or one that does not exist.
    BOOL RemoveItem(long nIndex);

    // The cell at a client point, FALSE outside every cell shown.
    BOOL HitTest(CPoint point, long& nRow, long& nCol) const;
    // Where the cell is now, in client coordinates (outside the client
    // area when it is scrolled out of view).
    CRect GetCellRect(long nRow, long nCol) const;
    // What a user's click on a cell does (button 1 left, 2 right); a cell
    // out of view is scrolled into view first, as the user would.
    void ClickCell(long nRow, long nCol, short nButton = 1);

    // Paints the cells that the context's clip box shows.
    void Draw(CDC* pDC);

    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;

private:
    struct Cell {
        CString text;
        unsigned long back = 0;
        unsigned long fore = 0;
    };
    // Pixel offsets and the bars' shares of the client area, worked out
    // once per change of shape or size.
    struct Geometry {
        std::vector<int> rowTops; // rows + 1 entries
        std::vector<int> colLefts; // cols + 1 entries
        bool vBar = false;
        bool hBar = false;
        CRect cells; // the client area the cells may use
        long maxTopRow = 0;
        long maxLeftCol = 0;
    };
    Cell& At(long nRow, long nCol) { return m_cells[static_cast<std::size_t>(nRow * m_cols + nCol)]; }
    const Cell& At(long nRow, long nCol) const { return m_cells[static_cast<std::size_t>(nRow * m_cols + nCol)]; }
    void Reshape(long nRows, long nCols);
    const Geometry& Geo() const;
    void ShapeChanged();
    // Repaints one cell where it shows.
    void CellChanged(long nRow, long nCol);
    CScrollBar* Bar(int nBar) const;
    // Brings the bars and the scroll position in line with the geometry.
    void Reflow();
    int FixedHeight() const;
    // Scrolling rows (columns) wholly shown from the given first one.
    long RowsShownFrom(long nTopRow) const;
    long ColsShownFrom(long nLeftCol) const;
    void ScrollTo(long nTopRow, long nLeftCol);
    void ShowCell(long nRow, long nCol);
    // Moves the current cell, firing the events when it changes; a top
    // row given scrolls there before the cell is brought into view.
    void MoveTo(long nRow, long nCol, long nTopRow = -1);
    void Changed();
    void Mouse(short nButton, UINT nFlags, CPoint point);
    void PaintCell(CDC* pDC, long nRow, long nCol, const CRect& rect);
    void FirePress(short code);
    // The drawing tools, made once; a grid bound to a new object by
    // SubclassDlgItem makes its own at its first paint.
    void MakeTools();

    long m_rows = 2;
    long m_cols = 2;
    long m_fixedRows = 1;
    long m_row = 1;
    long m_col = 0;
    long m_topRow = 1;
    long m_leftCol = 0;
    std::vector<Cell> m_cells;
    std::vector<long> m_colWidths;  // twips
    std::vector<long> m_rowHeights; // twips
    unsigned long m_backColor = 0xFFFFFF;
    unsigned long m_foreColor = 0;
    BOOL m_redraw = TRUE;
    mutable Geometry m_geo;
    mutable bool m_geoValid = false;
    CFont m_font;
    CPen m_lightPen;
    CPen m_shadowPen;
    CPen m_highlightPen;
    // The first byte of a two-byte character waiting for its second.
    UINT m_leadByte = 0;
    // Wheel movement short of a notch, kept for the next turn.
    int m_wheelRest = 0;
};
