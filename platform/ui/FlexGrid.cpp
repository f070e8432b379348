#include "platform/ui/FlexGrid.h"

#include <algorithm>

#include "platform/core/SystemMetrics.h"
#include "platform/ui/Controls.h"

IMPLEMENT_DYNAMIC(CFlexGrid, CWnd)

namespace {

constexpr long kDefaultColWidth = 960;  // twips
constexpr long kDefaultRowHeight = 240; // twips

short ShiftState()
{
    short s = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        s |= 1;
    if (GetKeyState(VK_CONTROL) < 0)
        s |= 2;
    if (GetKeyState(VK_MENU) < 0)
        s |= 4;
    return s;
}

} // namespace

int TwipsToPixels(long twips)
{
    // Rounded to the nearest pixel, halves away from zero.
    return static_cast<int>(twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                                       : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel));
}

long PixelsToTwips(int pixels) { return static_cast<long>(pixels) * kTwipsPerPixel; }

CFlexGrid::CFlexGrid() { Reshape(m_rows, m_cols); }

BOOL CFlexGrid::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("MSFlexGridWndClass", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CFlexGrid::Reshape(long nRows, long nCols)
{
    std::vector<Cell> cells(static_cast<std::size_t>(nRows * nCols));
    for (long r = 0; r < std::min(nRows, m_rows); ++r)
        for (long c = 0; c < std::min(nCols, m_cols); ++c)
            if (!m_cells.empty())
                cells[static_cast<std::size_t>(r * nCols + c)] = At(r, c);
    m_cells = std::move(cells);
    m_colWidths.resize(static_cast<std::size_t>(nCols), kDefaultColWidth);
    m_rowHeights.resize(static_cast<std::size_t>(nRows), kDefaultRowHeight);
    m_rows = nRows;
    m_cols = nCols;
}

void CFlexGrid::Changed()
{
    if (m_redraw && m_hWnd)
        Invalidate();
}

void CFlexGrid::SetRows(long nRows)
{
    nRows = std::max(nRows, m_fixedRows);
    if (nRows == m_rows)
        return;
    Reshape(nRows, m_cols);
    // A current cell on a row that went away moves up without events, as
    // the grid does when its shape changes.
    if (m_row >= m_rows)
        m_row = std::max(0L, m_rows - 1);
    Changed();
}

void CFlexGrid::SetCols(long nCols)
{
    nCols = std::max(nCols, 1L);
    if (nCols == m_cols)
        return;
    Reshape(m_rows, nCols);
    if (m_col >= m_cols)
        m_col = m_cols - 1;
    Changed();
}

void CFlexGrid::SetFixedRows(long nFixedRows)
{
    m_fixedRows = std::clamp(nFixedRows, 0L, 1L);
    if (m_rows < m_fixedRows)
        SetRows(m_fixedRows);
    Changed();
}

long CFlexGrid::GetColWidth(long nCol) const
{
    return (nCol >= 0 && nCol < m_cols) ? m_colWidths[static_cast<std::size_t>(nCol)] : 0;
}

void CFlexGrid::SetColWidth(long nCol, long nTwips)
{
    if (nCol < 0 || nCol >= m_cols)
        return;
    m_colWidths[static_cast<std::size_t>(nCol)] = std::max(0L, nTwips);
    Changed();
}

long CFlexGrid::GetRowHeight(long nRow) const
{
    return (nRow >= 0 && nRow < m_rows) ? m_rowHeights[static_cast<std::size_t>(nRow)] : 0;
}

void CFlexGrid::SetRowHeight(long nRow, long nTwips)
{
    if (nRow < 0 || nRow >= m_rows)
        return;
    m_rowHeights[static_cast<std::size_t>(nRow)] = std::max(0L, nTwips);
    Changed();
}

CString CFlexGrid::GetTextMatrix(long nRow, long nCol) const
{
    if (nRow < 0 || nRow >= m_rows || nCol < 0 || nCol >= m_cols)
        return CString();
    return At(nRow, nCol).text;
}

void CFlexGrid::SetTextMatrix(long nRow, long nCol, LPCTSTR lpszText)
{
    if (nRow < 0 || nRow >= m_rows || nCol < 0 || nCol >= m_cols)
        return;
    At(nRow, nCol).text = lpszText ? lpszText : "";
    Changed();
}

CString CFlexGrid::GetTextArray(long nIndex) const
{
    if (nIndex < 0 || m_cols <= 0)
        return CString();
    return GetTextMatrix(nIndex / m_cols, nIndex % m_cols);
}

void CFlexGrid::SetTextArray(long nIndex, LPCTSTR lpszText)
{
    if (nIndex < 0 || m_cols <= 0)
        return;
    SetTextMatrix(nIndex / m_cols, nIndex % m_cols, lpszText);
}

void CFlexGrid::MoveTo(long nRow, long nCol)
{
    if (nRow == m_row && nCol == m_col)
        return;
    if (m_events.LeaveCell)
        m_events.LeaveCell();
    m_row = nRow;
    m_col = nCol;
    Changed();
    if (m_events.RowColChange)
        m_events.RowColChange();
    if (m_events.SelChange)
        m_events.SelChange();
}

void CFlexGrid::SetRow(long nRow)
{
    if (nRow < 0 || nRow >= m_rows)
        return;
    MoveTo(nRow, m_col);
}

void CFlexGrid::SetCol(long nCol)
{
    if (nCol < 0 || nCol >= m_cols)
        return;
    MoveTo(m_row, nCol);
}

unsigned long CFlexGrid::GetCellBackColor() const
{
    return (m_row < m_rows && m_col < m_cols) ? At(m_row, m_col).back : 0;
}

void CFlexGrid::SetCellBackColor(unsigned long color)
{
    if (m_row < m_rows && m_col < m_cols) {
        At(m_row, m_col).back = color & 0xFFFFFF;
        Changed();
    }
}

unsigned long CFlexGrid::GetCellForeColor() const
{
    return (m_row < m_rows && m_col < m_cols) ? At(m_row, m_col).fore : 0;
}

void CFlexGrid::SetCellForeColor(unsigned long color)
{
    if (m_row < m_rows && m_col < m_cols) {
        At(m_row, m_col).fore = color & 0xFFFFFF;
        Changed();
    }
}

void CFlexGrid::SetBackColor(unsigned long color)
{
    m_backColor = color & 0xFFFFFF;
    Changed();
}

void CFlexGrid::SetForeColor(unsigned long color)
{
    m_foreColor = color & 0xFFFFFF;
    Changed();
}

COLORREF CFlexGrid::GetCellDrawBackColor(long nRow, long nCol) const
{
    if (nRow < 0 || nRow >= m_rows || nCol < 0 || nCol >= m_cols)
        return 0;
    const Cell& cell = At(nRow, nCol);
    if (cell.back)
        return static_cast<COLORREF>(cell.back);
    return nRow < m_fixedRows ? GetSysColor(COLOR_BTNFACE) : static_cast<COLORREF>(m_backColor);
}

COLORREF CFlexGrid::GetCellDrawForeColor(long nRow, long nCol) const
{
    if (nRow < 0 || nRow >= m_rows || nCol < 0 || nCol >= m_cols)
        return 0;
    const Cell& cell = At(nRow, nCol);
    if (cell.fore)
        return static_cast<COLORREF>(cell.fore);
    return nRow < m_fixedRows ? GetSysColor(COLOR_BTNTEXT) : static_cast<COLORREF>(m_foreColor);
}

void CFlexGrid::SetRedraw(BOOL bRedraw)
{
    m_redraw = bRedraw;
    if (bRedraw)
        Changed();
}

void CFlexGrid::Refresh()
{
    if (m_hWnd) {
        Invalidate();
        UpdateWindow();
    }
}

void CFlexGrid::Clear()
{
    for (Cell& cell : m_cells)
        cell = Cell{};
    Changed();
}

BOOL CFlexGrid::RemoveItem(long nIndex)
{
    if (nIndex < m_fixedRows || nIndex >= m_rows)
        return FALSE;
    m_cells.erase(m_cells.begin() + nIndex * m_cols, m_cells.begin() + (nIndex + 1) * m_cols);
    m_rowHeights.erase(m_rowHeights.begin() + nIndex);
    --m_rows;
    if (m_row >= m_rows)
        m_row = std::max(0L, m_rows - 1);
    Changed();
    return TRUE;
}

CRect CFlexGrid::GetCellRect(long nRow, long nCol) const
{
    if (nRow < 0 || nRow >= m_rows || nCol < 0 || nCol >= m_cols)
        return CRect(0, 0, 0, 0);
    int x = 0;
    for (long c = 0; c < nCol; ++c)
        x += TwipsToPixels(m_colWidths[static_cast<std::size_t>(c)]);
    int y = 0;
    for (long r = 0; r < nRow; ++r)
        y += TwipsToPixels(m_rowHeights[static_cast<std::size_t>(r)]);
    return CRect(x, y, x + TwipsToPixels(m_colWidths[static_cast<std::size_t>(nCol)]),
                 y + TwipsToPixels(m_rowHeights[static_cast<std::size_t>(nRow)]));
}

BOOL CFlexGrid::HitTest(CPoint point, long& nRow, long& nCol) const
{
    nRow = nCol = -1;
    int y = 0;
    for (long r = 0; r < m_rows; ++r) {
        const int h = TwipsToPixels(m_rowHeights[static_cast<std::size_t>(r)]);
        if (point.y >= y && point.y < y + h) {
            nRow = r;
            break;
        }
        y += h;
    }
    int x = 0;
    for (long c = 0; c < m_cols; ++c) {
        const int w = TwipsToPixels(m_colWidths[static_cast<std::size_t>(c)]);
        if (point.x >= x && point.x < x + w) {
            nCol = c;
            break;
        }
        x += w;
    }
    return nRow >= 0 && nCol >= 0;
}

void CFlexGrid::Mouse(short nButton, UINT, CPoint point)
{
    if (GetFocus() != this)
        SetFocus();
    long row = 0;
    long col = 0;
    // A left click on a data cell makes it current; the header row is
    // reached only by code.
    if (nButton == 1 && HitTest(point, row, col) && row >= m_fixedRows)
        MoveTo(row, col);
    if (m_events.MouseDown)
        m_events.MouseDown(nButton, ShiftState(), PixelsToTwips(point.x), PixelsToTwips(point.y));
}

void CFlexGrid::ClickCell(long nRow, long nCol, short nButton)
{
    const CRect r = GetCellRect(nRow, nCol);
    if (r.IsRectEmpty())
        return;
    Mouse(nButton, 0, r.CenterPoint());
}

void CFlexGrid::OnLButtonDown(UINT nFlags, CPoint point) { Mouse(1, nFlags, point); }
void CFlexGrid::OnRButtonDown(UINT nFlags, CPoint point) { Mouse(2, nFlags, point); }

void CFlexGrid::OnLButtonDblClk(UINT, CPoint)
{
    if (m_events.DblClick)
        m_events.DblClick();
}

void CFlexGrid::OnKeyDown(UINT nChar, UINT, UINT)
{
    short key = static_cast<short>(nChar);
    if (m_events.KeyDown)
        m_events.KeyDown(&key, ShiftState());
    if (key == 0 || !m_hWnd)
        return;
    long row = m_row;
    long col = m_col;
    switch (key) {
    case VK_UP: row = std::max(m_fixedRows, row - 1); break;
    case VK_DOWN: row = std::min(m_rows - 1, row + 1); break;
    case VK_LEFT: col = std::max(0L, col - 1); break;
    case VK_RIGHT: col = std::min(m_cols - 1, col + 1); break;
    case VK_HOME: col = 0; break;
    case VK_END: col = m_cols - 1; break;
    default: return;
    }
    if (row >= 0)
        MoveTo(row, col);
}

void CFlexGrid::OnChar(UINT nChar, UINT, UINT)
{
    short ascii = static_cast<short>(nChar);
    if (m_events.KeyPress)
        m_events.KeyPress(&ascii);
}

BOOL CFlexGrid::OnEraseBkgnd(CDC*) { return TRUE; }

void CFlexGrid::OnPaint()
{
    CPaintDC dc(this);
    if (!m_redraw)
        return;
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_APPWORKSPACE));
    const CFont* font = nullptr;
    CFont dialogFont;
    if (dialogFont.CreateFontIndirect(&DialogLogFont()))
        font = &dialogFont;
    CFont* oldFont = font ? dc.SelectObject(const_cast<CFont*>(font)) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    CPen grid(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen* oldPen = dc.SelectObject(&grid);
    for (long r = 0; r < m_rows; ++r) {
        for (long c = 0; c < m_cols; ++c) {
            CRect cell = GetCellRect(r, c);
            if (cell.top >= client.bottom || cell.left >= client.right)
                continue;
            dc.FillSolidRect(&cell, GetCellDrawBackColor(r, c));
            dc.MoveTo(cell.right - 1, cell.top);
            dc.LineTo(cell.right - 1, cell.bottom - 1);
            dc.LineTo(cell.left - 1, cell.bottom - 1);
            const CString& text = At(r, c).text;
            if (!text.IsEmpty()) {
                dc.SetTextColor(GetCellDrawForeColor(r, c));
                CRect inner(cell.left + 2, cell.top, cell.right - 3, cell.bottom - 1);
                dc.DrawText(text, &inner, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            }
        }
    }
    dc.SelectObject(oldPen);
    if (oldFont)
        dc.SelectObject(oldFont);
}
