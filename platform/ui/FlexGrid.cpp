/*
 * Draws and scrolls a grid of text cells with at most one fixed header row, and reports mouse, key
 * and cell changes through the m_events callbacks. Sizes are kept in twips; Geo turns them into
 * cached pixel offsets that painting, hit testing and scrolling share. A change of shape or size
 * must clear m_geoValid, after which Reflow clamps the scroll position and places the bars.
 * Scrolling goes through ScrollTo and moves of the current cell through MoveTo, which keep bars,
 * repainting and events in step. While m_redraw is off, changes are stored and the window catches
 * up in SetRedraw.
 */
#include "platform/ui/FlexGrid.h"

#include <algorithm>

#include "platform/core/SystemMetrics.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WndPrivate.h"

IMPLEMENT_DYNAMIC(CFlexGrid, CWnd)

namespace {

constexpr long kDefaultColWidth = 960;  // twips
constexpr long kDefaultRowHeight = 240; // twips
constexpr int kWheelDelta = 120;
constexpr long kRowsPerNotch = 3;

// The grid's own bars, freed with the grid's window.
class GridScrollBar : public CScrollBar {
public:
    void PostNcDestroy() override { delete this; }
};

constexpr UINT BarId(int nBar) { return nBar == SB_VERT ? AFX_IDW_VSCROLL_FIRST : AFX_IDW_HSCROLL_FIRST; }

// Packs the modifier keys as bits: Shift 1, Ctrl 2, Alt 4, so Shift with Alt gives 5. GetKeyState
// is negative while a key is down.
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

// The lead and trail ranges overlap, and a trail byte can equal a plain letter such as 0x41. A
// byte's role therefore depends on the one before it, which OnChar remembers.
bool IsLeadByte(UINT c) { return c >= 0x81 && c <= 0xFE; }
bool IsTrailByte(UINT c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// The first index i in [from, last] whose offset offsets[i + 1] lies beyond
// pos: the row or column that covers pos.
long IndexAt(const std::vector<int>& offsets, long from, long last, int pos)
{
    // With offsets 0, 20, 40, 60, from 0 and last 3, position 20 finds the 40 at index 2 and
    // returns 1. Position 60 lies beyond every item and returns last, which callers take as
    // nothing there. Items of size zero are stepped over, because their end offset does not exceed
    // pos.
    const auto begin = offsets.begin();
    const auto it = std::upper_bound(begin + from + 1, begin + last + 1, pos);
    return static_cast<long>(it - begin) - 1;
}

} // namespace

int TwipsToPixels(long twips)
{
    // Rounded to the nearest pixel, halves away from zero.
    return static_cast<int>(twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                                       : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel));
}

long PixelsToTwips(int pixels) { return static_cast<long>(pixels) * kTwipsPerPixel; }

// The counts are passed to Reshape as they stand so that the cell, width and height arrays get
// their matching sizes.
CFlexGrid::CFlexGrid() { Reshape(m_rows, m_cols); }

CFlexGrid::~CFlexGrid()
{
    // While the object is still a grid, so the bars go with it.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CFlexGrid::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("MSFlexGridWndClass", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CFlexGrid::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    MakeTools();
    Reflow();
    return 0;
}

// May be called repeatedly: a tool is made only while it is lacking. The font and pens need no
// window, the bars do.
void CFlexGrid::MakeTools()
{
    if (!m_font.m_hObject)
        m_font.CreateFontIndirect(&DialogLogFont());
    if (!m_lightPen.m_hObject)
        m_lightPen.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DLIGHT));
    if (!m_shadowPen.m_hObject)
        m_shadowPen.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    if (!m_highlightPen.m_hObject)
        m_highlightPen.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    if (!m_hWnd)
        return;
    for (int nBar : {SB_HORZ, SB_VERT}) {
        if (Bar(nBar))
            continue;
        auto* bar = new GridScrollBar;
        // The id given here is how Bar finds the control again; no pointer to it is kept.
        if (!bar->Create(WS_CHILD | (nBar == SB_VERT ? SBS_VERT : SBS_HORZ), CRect(0, 0, 0, 0), this, BarId(nBar))) {
            delete bar;
            continue;
        }
        bar->ShowWindow(SW_HIDE);
        // Clicking a bar leaves the focus on the cells.
        if (QWidget* w = WndImpl::Widget(bar))
            w->setFocusPolicy(Qt::NoFocus);
    }
}

// Looks the bar up among the child windows on each call, so the answer is null before creation and
// callers must check it.
CScrollBar* CFlexGrid::Bar(int nBar) const
{
    return m_hWnd ? dynamic_cast<CScrollBar*>(GetDlgItem(static_cast<int>(BarId(nBar)))) : nullptr;
}

CScrollBar* CFlexGrid::GetScrollBarCtrl(int nBar) const
{
    return (nBar == SB_HORZ || nBar == SB_VERT) ? Bar(nBar) : nullptr;
}

// Resizes the three arrays and keeps what still fits, but leaves the cached geometry and the
// scroll position alone; the setters follow it with ShapeChanged.
void CFlexGrid::Reshape(long nRows, long nCols)
{
    // Cells lie row by row, so a new column count moves them: going from 2 to 3 columns, cell (1,
    // 0) goes from index 2 to index 3. Copying has to finish before m_cols changes, because At
    // still reads the old layout.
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

// ---------------------------------------------------------------------------
// Geometry

const CFlexGrid::Geometry& CFlexGrid::Geo() const
{
    // Worked out on first use after a change and then reused. The offset arrays have one entry
    // more than there are rows or columns, so the last entry is the total size and entry i + 1 is
    // the end of item i.
    if (m_geoValid)
        return m_geo;
    Geometry& g = m_geo;
    g.rowTops.assign(static_cast<std::size_t>(m_rows) + 1, 0);
    for (long r = 0; r < m_rows; ++r)
        g.rowTops[static_cast<std::size_t>(r) + 1] =
            g.rowTops[static_cast<std::size_t>(r)] + TwipsToPixels(m_rowHeights[static_cast<std::size_t>(r)]);
    g.colLefts.assign(static_cast<std::size_t>(m_cols) + 1, 0);
    for (long c = 0; c < m_cols; ++c)
        g.colLefts[static_cast<std::size_t>(c) + 1] =
            g.colLefts[static_cast<std::size_t>(c)] + TwipsToPixels(m_colWidths[static_cast<std::size_t>(c)]);

    CRect client;
    GetClientRect(&client);
    const int totalW = g.colLefts.back();
    const int totalH = g.rowTops.back();
    const int barW = GetSystemMetrics(SM_CXVSCROLL);
    const int barH = GetSystemMetrics(SM_CYHSCROLL);
    // Each bar takes room from the other direction.
    g.vBar = totalH > client.Height();
    g.hBar = totalW > client.Width() - (g.vBar ? barW : 0);
    // The horizontal bar may force the vertical one. In a 100 by 100 client with bars of 16, cells
    // 110 wide and 90 high need no vertical bar at first; the horizontal bar then leaves 84, and
    // 90 no longer fits.
    if (g.hBar && !g.vBar)
        g.vBar = totalH > client.Height() - barH;
    g.cells = CRect(0, 0, std::max(0, client.Width() - (g.vBar ? barW : 0)),
                    std::max(0, client.Height() - (g.hBar ? barH : 0)));

    // The last scrolling position keeps the last row and column whole in
    // view (or at least at the top and left when they are larger).
    const int fixedH = g.rowTops[static_cast<std::size_t>(m_fixedRows)];
    // The header does not scroll, so only the height below it counts as room.
    const int roomH = std::max(0, g.cells.Height() - fixedH);
    const auto firstTop = g.rowTops.begin() + m_fixedRows;
    const auto lastTop = g.rowTops.begin() + std::max(m_fixedRows, m_rows - 1);
    g.maxTopRow = static_cast<long>(std::lower_bound(firstTop, lastTop, totalH - roomH) - g.rowTops.begin());
    // Take ten rows of 20 pixels, one of them fixed, in cells 100 high: the room is 80, the first
    // top at or past 200 - 80 = 120 is row 6, and rows 6 to 9 fill the room exactly. Columns work
    // the same way, with no fixed part to subtract.
    const auto lastLeft = g.colLefts.begin() + std::max(0L, m_cols - 1);
    g.maxLeftCol = static_cast<long>(
        std::lower_bound(g.colLefts.begin(), lastLeft, totalW - g.cells.Width()) - g.colLefts.begin());
    m_geoValid = true;
    return g;
}

int CFlexGrid::FixedHeight() const { return Geo().rowTops[static_cast<std::size_t>(m_fixedRows)]; }

// Counts the rows that fit whole below the header, starting at nTopRow. It gives at least 1, so
// that paging still advances when a single row is taller than the room.
long CFlexGrid::RowsShownFrom(long nTopRow) const
{
    const Geometry& g = Geo();
    if (nTopRow >= m_rows)
        return 1;
    const int room = std::max(0, g.cells.Height() - FixedHeight());
    const int limit = g.rowTops[static_cast<std::size_t>(nTopRow)] + room;
    // With ten rows of 20 pixels and a room of 80, top row 6 gives the limit 200; no offset
    // exceeds it, so end is 11 and the result 11 - 1 - 6 = 4.
    const long end = static_cast<long>(
        std::upper_bound(g.rowTops.begin() + nTopRow + 1, g.rowTops.end(), limit) - g.rowTops.begin());
    return std::max(1L, end - 1 - nTopRow);
}

long CFlexGrid::ColsShownFrom(long nLeftCol) const
{
    const Geometry& g = Geo();
    if (nLeftCol >= m_cols)
        return 1;
    const int limit = g.colLefts[static_cast<std::size_t>(nLeftCol)] + g.cells.Width();
    const long end = static_cast<long>(
        std::upper_bound(g.colLefts.begin() + nLeftCol + 1, g.colLefts.end(), limit) - g.colLefts.begin());
    return std::max(1L, end - 1 - nLeftCol);
}

// Call this after changing counts or sizes. The clamping is done even without a window or with
// redraw off, since GetCellRect and HitTest index the offsets by the scroll position at any time.
void CFlexGrid::ShapeChanged()
{
    m_geoValid = false;
    // Offsets are read at the scroll position, which must name a row and a
    // column that exist (or the end of the rows when only fixed ones do).
    m_topRow = std::clamp(m_topRow, m_fixedRows, std::max(m_fixedRows, m_rows - 1));
    m_leftCol = std::clamp(m_leftCol, 0L, std::max(0L, m_cols - 1));
    if (m_redraw && m_hWnd) {
        Reflow();
        Invalidate();
    }
}

// Brings the scroll position and both bars in line with the geometry. The position is clamped
// first, because the bars are then given that value.
void CFlexGrid::Reflow()
{
    if (!m_hWnd)
        return;
    const Geometry& g = Geo();
    m_topRow = std::clamp(m_topRow, m_fixedRows, g.maxTopRow);
    m_leftCol = std::clamp(m_leftCol, 0L, g.maxLeftCol);
    MakeTools();
    const struct {
        int nBar;
        bool shown;
        CRect place;
        int nMin;
        int nMax;
        long nMaxPos;
        long nPos;
    } bars[] = {
        {SB_VERT, g.vBar, CRect(g.cells.right, 0, g.cells.right + GetSystemMetrics(SM_CXVSCROLL), g.cells.bottom),
         static_cast<int>(m_fixedRows), static_cast<int>(m_rows - 1), g.maxTopRow, m_topRow},
        {SB_HORZ, g.hBar, CRect(0, g.cells.bottom, g.cells.right, g.cells.bottom + GetSystemMetrics(SM_CYHSCROLL)), 0,
         static_cast<int>(m_cols - 1), g.maxLeftCol, m_leftCol},
    };
    for (const auto& b : bars) {
        CScrollBar* bar = Bar(b.nBar);
        if (!bar)
            continue;
        // The style is tested first so that a bar already in the right state is not shown or
        // hidden again.
        if (!b.shown) {
            if (bar->GetStyle() & WS_VISIBLE)
                bar->ShowWindow(SW_HIDE);
            continue;
        }
        bar->MoveWindow(&b.place);
        // The thumb's size is the rows (columns) shown at the end, so its
        // last position is the last scroll position.
        const int page = std::max(1, b.nMax + 1 - static_cast<int>(b.nMaxPos));
        // A scroll bar's last position is its maximum less the page plus 1. With rows 1 to 9 and a
        // last top row of 6, the page is 9 + 1 - 6 = 4 and the thumb stops at 9 - 4 + 1 = 6.
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, b.nMin, std::max(b.nMin, b.nMax), static_cast<UINT>(page),
                      static_cast<int>(b.nPos), 0};
        bar->SetScrollInfo(&si);
        if (!(bar->GetStyle() & WS_VISIBLE))
            bar->ShowWindow(SW_SHOW);
    }
}

void CFlexGrid::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // The offsets depend on the client size only through the bars and the last scroll positions,
    // but the cache is dropped whole.
    m_geoValid = false;
    if (m_redraw) {
        Reflow();
        Invalidate();
    }
}

// ---------------------------------------------------------------------------
// Scrolling

void CFlexGrid::ScrollTo(long nTopRow, long nLeftCol)
{
    // Callers may pass any position, even a negative one, since it is clamped here. With redraw
    // off the position is still stored; the bars get it at the next Reflow.
    const Geometry& g = Geo();
    nTopRow = std::clamp(nTopRow, m_fixedRows, g.maxTopRow);
    nLeftCol = std::clamp(nLeftCol, 0L, g.maxLeftCol);
    if (nTopRow == m_topRow && nLeftCol == m_leftCol)
        return;
    m_topRow = nTopRow;
    m_leftCol = nLeftCol;
    if (!m_redraw || !m_hWnd)
        return;
    if (CScrollBar* v = Bar(SB_VERT))
        v->SetScrollPos(static_cast<int>(m_topRow));
    if (CScrollBar* h = Bar(SB_HORZ))
        h->SetScrollPos(static_cast<int>(m_leftCol));
    Invalidate();
}

// Rows that do not exist are ignored, while an existing row that cannot stand at the top is moved
// to the nearest one that can.
void CFlexGrid::SetTopRow(long nTopRow)
{
    if (nTopRow < 0 || nTopRow >= m_rows)
        return;
    ScrollTo(nTopRow, m_leftCol);
}

void CFlexGrid::SetLeftCol(long nLeftCol)
{
    if (nLeftCol < 0 || nLeftCol >= m_cols)
        return;
    ScrollTo(m_topRow, nLeftCol);
}

// Scrolls no further than needed to bring the cell into view. A cell in the header row leaves the
// vertical position as it is.
void CFlexGrid::ShowCell(long nRow, long nCol)
{
    const Geometry& g = Geo();
    long top = m_topRow;
    if (nRow >= m_fixedRows && nRow < m_rows) {
        const int room = std::max(0, g.cells.Height() - FixedHeight());
        if (nRow < top) {
            top = nRow;
        } else {
            // The first top row that shows the whole of nRow.
            const int needed = g.rowTops[static_cast<std::size_t>(nRow) + 1] - room;
            // With rows of 20 pixels, one fixed, a room of 80 and top row 1, row 7 ends at 160, so
            // needed is 80 and the search gives row 4: rows 4 to 7 then fill the room. A row
            // taller than the room ends up as the top row itself.
            const long fits = static_cast<long>(
                std::lower_bound(g.rowTops.begin() + top, g.rowTops.begin() + nRow, needed) - g.rowTops.begin());
            top = std::min(fits, nRow);
        }
    }
    long left = m_leftCol;
    if (nCol >= 0 && nCol < m_cols) {
        if (nCol < left) {
            left = nCol;
        } else {
            // Columns have no fixed part, so the whole width of the cell area is the room.
            const int needed = g.colLefts[static_cast<std::size_t>(nCol) + 1] - g.cells.Width();
            const long fits = static_cast<long>(
                std::lower_bound(g.colLefts.begin() + left, g.colLefts.begin() + nCol, needed) - g.colLefts.begin());
            left = std::min(fits, nCol);
        }
    }
    ScrollTo(top, left);
}

BOOL CFlexGrid::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // Small deltas are saved up until they make a notch: four of 30 scroll once. Division cuts
    // toward zero, so -150 gives one notch back and leaves -30 with its sign for the next message.
    m_wheelRest += zDelta;
    const int notches = m_wheelRest / kWheelDelta;
    m_wheelRest -= notches * kWheelDelta;
    // A positive delta means the wheel was turned away from the user, which scrolls up, hence the
    // minus.
    if (notches)
        ScrollTo(m_topRow - notches * kRowsPerNotch, m_leftCol);
    return TRUE;
}

void CFlexGrid::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    // Steps may run past either end here, because ScrollTo clamps the result.
    long top = m_topRow;
    switch (nSBCode) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= RowsShownFrom(top); break;
    case SB_PAGEDOWN: top += RowsShownFrom(top); break;
    case SB_THUMBTRACK:
    // The bar's range is set in row numbers by Reflow, so the thumb position is the top row
    // itself.
    case SB_THUMBPOSITION: top = static_cast<int>(nPos); break;
    case SB_TOP: top = m_fixedRows; break;
    case SB_BOTTOM: top = Geo().maxTopRow; break;
    default: return;
    }
    ScrollTo(top, m_leftCol);
}

void CFlexGrid::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    // Works in column numbers from 0, where the vertical bar starts at the first row below the
    // header.
    long left = m_leftCol;
    switch (nSBCode) {
    case SB_LINELEFT: --left; break;
    case SB_LINERIGHT: ++left; break;
    case SB_PAGELEFT: left -= ColsShownFrom(left); break;
    case SB_PAGERIGHT: left += ColsShownFrom(left); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: left = static_cast<int>(nPos); break;
    case SB_LEFT: left = 0; break;
    case SB_RIGHT: left = Geo().maxLeftCol; break;
    default: return;
    }
    ScrollTo(m_topRow, left);
}

// ---------------------------------------------------------------------------
// Shape and cells

void CFlexGrid::Changed()
{
    // Repaints without measuring again, which is enough for text and colours; a change of size or
    // count needs ShapeChanged.
    if (m_redraw && m_hWnd)
        Invalidate();
}

void CFlexGrid::CellChanged(long nRow, long nCol)
{
    if (!m_redraw || !m_hWnd)
        return;
    // The rectangle may lie partly or wholly outside the cell area, so it is cut to that area
    // before being invalidated.
    CRect r = GetCellRect(nRow, nCol);
    if (r.IntersectRect(&r, &Geo().cells))
        InvalidateRect(&r);
}

// The count does not go below the fixed rows, so SetRows(0) on a grid with a header keeps the
// header.
void CFlexGrid::SetRows(long nRows)
{
    nRows = std::max(nRows, m_fixedRows);
    if (nRows == m_rows)
        return;
    // Comes before the test of m_row, which must see the new count.
    Reshape(nRows, m_cols);
    // A current cell on a row that went away moves up without events, as
    // the grid does when its shape changes.
    if (m_row >= m_rows)
        m_row = std::max(0L, m_rows - 1);
    ShapeChanged();
}

// At least one column remains, which keeps m_col on a real column and the divisions by m_cols
// valid.
void CFlexGrid::SetCols(long nCols)
{
    nCols = std::max(nCols, 1L);
    if (nCols == m_cols)
        return;
    Reshape(m_rows, nCols);
    if (m_col >= m_cols)
        m_col = m_cols - 1;
    ShapeChanged();
}

void CFlexGrid::SetFixedRows(long nFixedRows)
{
    // A grid scrolled to its start stays at the start.
    if (m_topRow <= m_fixedRows)
        m_topRow = std::clamp(nFixedRows, 0L, 1L);
    // A grid has no header row or one: a request for 5 gives 1. The test above compares the top
    // row with the old count, so the assignment has to follow it.
    m_fixedRows = std::clamp(nFixedRows, 0L, 1L);
    if (m_rows < m_fixedRows)
        Reshape(m_fixedRows, m_cols);
    ShapeChanged();
}

long CFlexGrid::GetColWidth(long nCol) const
{
    return (nCol >= 0 && nCol < m_cols) ? m_colWidths[static_cast<std::size_t>(nCol)] : 0;
}

// A negative width is stored as 0. A column of width 0 is hidden: Draw skips it and IndexAt steps
// over it.
void CFlexGrid::SetColWidth(long nCol, long nTwips)
{
    if (nCol < 0 || nCol >= m_cols)
        return;
    m_colWidths[static_cast<std::size_t>(nCol)] = std::max(0L, nTwips);
    ShapeChanged();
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
    ShapeChanged();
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
    // A null text clears the cell.
    At(nRow, nCol).text = lpszText ? lpszText : "";
    CellChanged(nRow, nCol);
}

CString CFlexGrid::GetTextArray(long nIndex) const
{
    if (nIndex < 0 || m_cols <= 0)
        return CString();
    // The index counts cells row by row: with 3 columns, index 7 is row 2, column 1. An index past
    // the end gives a row that GetTextMatrix turns down.
    return GetTextMatrix(nIndex / m_cols, nIndex % m_cols);
}

void CFlexGrid::SetTextArray(long nIndex, LPCTSTR lpszText)
{
    if (nIndex < 0 || m_cols <= 0)
        return;
    SetTextMatrix(nIndex / m_cols, nIndex % m_cols, lpszText);
}

// Makes a cell current, scrolls to it and raises the events. Callers check the range of nRow and
// nCol beforehand; a negative nTopRow leaves the top row to ShowCell.
void CFlexGrid::MoveTo(long nRow, long nCol, long nTopRow)
{
    const bool moves = nRow != m_row || nCol != m_col;
    // Raised while m_row and m_col still name the old cell, so that a handler can read or store
    // what belongs to it.
    if (moves && m_events.LeaveCell)
        m_events.LeaveCell();
    if (moves) {
        // The mark leaves the old cell.
        CellChanged(m_row, m_col);
        m_row = nRow;
        m_col = nCol;
    }
    if (nTopRow >= 0)
        ScrollTo(nTopRow, m_leftCol);
    // Runs after the requested top row is set, so the current cell ends up in view even if that
    // top row would have hidden it. It runs for an unchanged cell too, which brings back one that
    // was scrolled away.
    ShowCell(m_row, m_col);
    if (!moves)
        return;
    CellChanged(m_row, m_col);
    // The position, the scrolling and the repaint requests are complete before these two events,
    // so handlers see the new cell.
    if (m_events.RowColChange)
        m_events.RowColChange();
    if (m_events.SelChange)
        m_events.SelChange();
}

// Accepts the header row, unlike a mouse click, so code can make a header cell current and set its
// colours.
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
    // The test is needed because m_row stays 0 when the grid has no rows at all.
    return (m_row < m_rows && m_col < m_cols) ? At(m_row, m_col).back : 0;
}

void CFlexGrid::SetCellBackColor(unsigned long color)
{
    if (m_row < m_rows && m_col < m_cols) {
        // Keeps the 24 colour bits. Storing 0 takes the cell's own colour away, and it is drawn in
        // the grid's colour again.
        At(m_row, m_col).back = color & 0xFFFFFF;
        CellChanged(m_row, m_col);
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
        CellChanged(m_row, m_col);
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
    // The order is the cell's own colour, then the system colour for the header, then the grid's.
    // A value of 0 counts as no colour of its own.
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
    // Set before the catch-up below. Changes made while redraw was off only altered the data, so
    // turning it on lays out and repaints once for all of them.
    m_redraw = bRedraw;
    if (bRedraw && m_hWnd) {
        Reflow();
        Invalidate();
    }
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
    // Text and colours go, in the header as well; the counts, sizes, current cell and scroll
    // position stay.
    for (Cell& cell : m_cells)
        cell = Cell{};
    Changed();
}

BOOL CFlexGrid::RemoveItem(long nIndex)
{
    if (nIndex < m_fixedRows || nIndex >= m_rows)
        return FALSE;
    // With 3 columns, removing row 2 erases cells 6 to 8. The cells and the row height must go
    // together with the count, or the later rows would no longer match their heights.
    m_cells.erase(m_cells.begin() + nIndex * m_cols, m_cells.begin() + (nIndex + 1) * m_cols);
    m_rowHeights.erase(m_rowHeights.begin() + nIndex);
    --m_rows;
    if (m_row >= m_rows)
        m_row = std::max(0L, m_rows - 1);
    ShapeChanged();
    return TRUE;
}

// Gives the place in client pixels at the present scroll position. The result is not clipped, so
// callers cut it to the cell area where that matters.
CRect CFlexGrid::GetCellRect(long nRow, long nCol) const
{
    if (nRow < 0 || nRow >= m_rows || nCol < 0 || nCol >= m_cols)
        return CRect(0, 0, 0, 0);
    const Geometry& g = Geo();
    const auto row = static_cast<std::size_t>(nRow);
    const auto col = static_cast<std::size_t>(nCol);
    const int x = g.colLefts[col] - g.colLefts[static_cast<std::size_t>(m_leftCol)];
    // Fixed rows stay put; the others move with the top row.
    const int y = nRow < m_fixedRows
                      ? g.rowTops[row]
                      : FixedHeight() + g.rowTops[row] - g.rowTops[static_cast<std::size_t>(m_topRow)];
    // With rows of 20 pixels, one fixed and top row 4, row 5 lies at 20 + 100 - 80 = 40, the
    // second place below the header.
    return CRect(x, y, x + g.colLefts[col + 1] - g.colLefts[col], y + g.rowTops[row + 1] - g.rowTops[row]);
}

BOOL CFlexGrid::HitTest(CPoint point, long& nRow, long& nCol) const
{
    // Both stay -1 when the point misses the cells.
    nRow = nCol = -1;
    const Geometry& g = Geo();
    if (!g.cells.PtInRect(point))
        return FALSE;
    const int fixedH = FixedHeight();
    // The header is searched as it stands, the rest after adding the scrolled part. With a header
    // of 20 and the top row at 80, y = 50 becomes 110, which falls in row 5 when rows are 20 high.
    const long row = point.y < fixedH
                         ? IndexAt(g.rowTops, 0, m_fixedRows, point.y)
                         : IndexAt(g.rowTops, m_topRow, m_rows,
                                   point.y - fixedH + g.rowTops[static_cast<std::size_t>(m_topRow)]);
    const long col =
        IndexAt(g.colLefts, m_leftCol, m_cols, point.x + g.colLefts[static_cast<std::size_t>(m_leftCol)]);
    // IndexAt returns the count itself for a point past the last row or column, that is, on the
    // empty background.
    if (row >= m_rows || col >= m_cols)
        return FALSE;
    nRow = row;
    nCol = col;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Input

void CFlexGrid::Mouse(short nButton, UINT, CPoint point)
{
    // Takes the focus so that the following keys come to the grid.
    if (GetFocus() != this)
        SetFocus();
    long row = 0;
    long col = 0;
    // A left click on a data cell makes it current; the header row is
    // reached only by code.
    if (nButton == 1 && HitTest(point, row, col) && row >= m_fixedRows)
        MoveTo(row, col);
    // Raised after the move, so the handler finds the clicked cell current. It also comes for the
    // right button and for clicks on the header or the background, none of which move the current
    // cell. The coordinates are in twips.
    if (m_events.MouseDown)
        m_events.MouseDown(nButton, ShiftState(), PixelsToTwips(point.x), PixelsToTwips(point.y));
}

void CFlexGrid::ClickCell(long nRow, long nCol, short nButton)
{
    if (nRow < 0 || nRow >= m_rows || nCol < 0 || nCol >= m_cols)
        return;
    // The cell must be scrolled into view before its rectangle is taken.
    ShowCell(nRow, nCol);
    CRect r = GetCellRect(nRow, nCol);
    // A cell of width or height 0 has nothing to click. For a cell larger than the view, the click
    // goes to the middle of the visible part.
    if (!r.IntersectRect(&r, &Geo().cells))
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
    // The handler gets the key by address and may replace it, or set it to 0 to stop the grid from
    // acting on it.
    if (m_events.KeyDown)
        m_events.KeyDown(&key, ShiftState());
    // The window is tested as well, since the handler may have closed it.
    if (key == 0 || !m_hWnd)
        return;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // Read after the event, so a handler that moved the current cell is taken into account.
    long row = m_row;
    long col = m_col;
    long top = -1;
    switch (key) {
    case VK_UP: row = std::max(m_fixedRows, row - 1); break;
    case VK_DOWN: row = std::min(m_rows - 1, row + 1); break;
    case VK_LEFT: col = std::max(0L, col - 1); break;
    case VK_RIGHT: col = std::min(m_cols - 1, col + 1); break;
    case VK_HOME:
        col = 0;
        if (ctrl)
            row = std::min(m_fixedRows, m_rows - 1);
        break;
    case VK_END:
        col = m_cols - 1;
        if (ctrl)
            row = m_rows - 1;
        break;
    // A page moves the current row and the top row alike by the rows shown.
    case VK_PRIOR: {
        const long page = RowsShownFrom(m_topRow);
        row = std::max(m_fixedRows, row - page);
        top = m_topRow - page;
        break;
    }
    case VK_NEXT: {
        // With 4 rows shown, top row 1 and current row 3, the page leads to row 7 and top row 5,
        // so the mark keeps its place on the screen until an end is reached.
        const long page = RowsShownFrom(m_topRow);
        row = std::min(m_rows - 1, row + page);
        top = m_topRow + page;
        break;
    }
    default: return;
    }
    if (row >= 0)
        MoveTo(row, col, top < 0 ? -1 : std::max(m_fixedRows, top));
}

void CFlexGrid::FirePress(short code)
{
    // The handler is given the address of this method's own copy, so what it writes there changes
    // nothing here.
    if (m_events.KeyPress)
        m_events.KeyPress(&code);
}

void CFlexGrid::OnChar(UINT nChar, UINT, UINT)
{
    // A double-byte character arrives as two messages of one byte each, so the first is held in
    // m_leadByte until the next one comes.
    nChar &= 0xFF;
    if (m_leadByte) {
        const UINT lead = m_leadByte;
        m_leadByte = 0;
        if (IsTrailByte(nChar)) {
            // The bytes 0xB9 and 0xFD become one event with 0xB9FD, which is negative as a short.
            FirePress(static_cast<short>((lead << 8) | nChar));
            return;
        }
        // A lead byte without its trail stands alone.
        FirePress(static_cast<short>(lead));
    }
    // Also reached after an unpaired lead byte: the new byte is then judged afresh and may itself
    // begin a pair.
    if (IsLeadByte(nChar)) {
        m_leadByte = nChar;
        return;
    }
    FirePress(static_cast<short>(nChar));
}

// ---------------------------------------------------------------------------
// Painting

BOOL CFlexGrid::OnEraseBkgnd(CDC*) { return TRUE; }

void CFlexGrid::OnPaint()
{
    // Made before the redraw test, because a paint message has to be answered with a paint DC even
    // when nothing is drawn; otherwise the area stays invalid and the message comes again.
    CPaintDC dc(this);
    if (!m_redraw)
        return;
    // The geometry may be stale from a change that did not lay out the window. Reflow clamps the
    // scroll position that Draw uses to index the offsets.
    if (!m_geoValid)
        Reflow();
    Draw(&dc);
}

void CFlexGrid::PaintCell(CDC* pDC, long nRow, long nCol, const CRect& rect)
{
    pDC->FillSolidRect(&rect, GetCellDrawBackColor(nRow, nCol));
    if (nRow < m_fixedRows) {
        // Header cells stand out like buttons.
        pDC->SelectObject(&m_highlightPen);
        pDC->MoveTo(rect.left, rect.bottom - 2);
        pDC->LineTo(rect.left, rect.top);
        pDC->LineTo(rect.right - 1, rect.top);
        pDC->SelectObject(&m_shadowPen);
    } else {
        pDC->SelectObject(&m_lightPen);
    }
    pDC->MoveTo(rect.right - 1, rect.top);
    pDC->LineTo(rect.right - 1, rect.bottom - 1);
    // LineTo leaves out its end point, so aiming at left - 1 paints the pixel at left. Only the
    // right and bottom edges get this line, so neighbouring cells share one line rather than two.
    pDC->LineTo(rect.left - 1, rect.bottom - 1);
    const CString& text = At(nRow, nCol).text;
    if (!text.IsEmpty()) {
        pDC->SetTextColor(GetCellDrawForeColor(nRow, nCol));
        // Leaves a small margin and keeps the text off the lines at the right and bottom.
        CRect inner(rect.left + 2, rect.top, rect.right - 3, rect.bottom - 1);
        pDC->DrawText(text, &inner, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

// Paints the part of the grid inside the clip box: header, data rows, free background, then the
// mark. It has to cover the whole cell area, because OnEraseBkgnd leaves the old pixels in place.
void CFlexGrid::Draw(CDC* pDC)
{
    MakeTools();
    const Geometry& g = Geo();
    CRect clip;
    pDC->GetClipBox(&clip);
    // The square where the two bars meet belongs to neither. It lies outside the cell area, so it
    // is filled before drawing is clipped to that area.
    if (g.vBar && g.hBar) {
        const CRect corner(g.cells.right, g.cells.bottom, g.cells.right + GetSystemMetrics(SM_CXVSCROLL),
                           g.cells.bottom + GetSystemMetrics(SM_CYHSCROLL));
        pDC->FillSolidRect(&corner, GetSysColor(COLOR_BTNFACE));
    }
    CRect area;
    if (!area.IntersectRect(&g.cells, &clip))
        return;
    // RestoreDC at the end takes the font, the pens and the clipping out of the DC again; the
    // early return above comes before anything is selected.
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(&g.cells);
    pDC->SelectObject(&m_font);
    pDC->SetBkMode(TRANSPARENT);

    const int xOrigin = g.colLefts[static_cast<std::size_t>(m_leftCol)];
    const int fixedH = FixedHeight();
    // Subtracting an origin turns an offset into a window position. With the top row at 80 and a
    // header of 20 the origin is 60, so a row at 100 is drawn at 40, just as GetCellRect has it.
    const int yOrigin = g.rowTops[static_cast<std::size_t>(m_topRow)] - fixedH;
    // Only the columns and rows that meet the area are visited.
    const long firstCol = IndexAt(g.colLefts, m_leftCol, m_cols, xOrigin + area.left);
    const auto paintRow = [&](long r, int y) {
        const int h = g.rowTops[static_cast<std::size_t>(r) + 1] - g.rowTops[static_cast<std::size_t>(r)];
        for (long c = firstCol; c < m_cols; ++c) {
            const int x = g.colLefts[static_cast<std::size_t>(c)] - xOrigin;
            if (x >= area.right)
                break;
            const int w = g.colLefts[static_cast<std::size_t>(c) + 1] - g.colLefts[static_cast<std::size_t>(c)];
            if (w > 0 && h > 0)
                PaintCell(pDC, r, c, CRect(x, y, x + w, y + h));
        }
    };
    // When the area starts below the header, IndexAt returns m_fixedRows and the loop does not
    // run.
    for (long r = IndexAt(g.rowTops, 0, m_fixedRows, area.top); r < m_fixedRows; ++r) {
        const int y = g.rowTops[static_cast<std::size_t>(r)];
        if (y >= area.bottom)
            break;
        paintRow(r, y);
    }
    // Stays at the header's end when the area reaches no further down; the background strip below
    // is then not drawn.
    int lastRowEnd = fixedH;
    if (area.bottom > fixedH) {
        // Taking the larger of area.top and fixedH starts the search at the top row at the
        // earliest, so rows scrolled behind the header are not painted over it.
        for (long r = IndexAt(g.rowTops, m_topRow, m_rows, yOrigin + std::max(area.top, fixedH)); r < m_rows; ++r) {
            const int y = g.rowTops[static_cast<std::size_t>(r)] - yOrigin;
            if (y >= area.bottom)
                break;
            paintRow(r, y);
        }
        lastRowEnd = g.rowTops.back() - yOrigin;
    }

    // What the cells leave free shows the grid's background.
    const COLORREF empty = GetSysColor(COLOR_APPWORKSPACE);
    const int lastColEnd = g.colLefts.back() - xOrigin;
    if (lastColEnd < area.right) {
        const CRect right(std::max(lastColEnd, area.left), area.top, area.right, area.bottom);
        pDC->FillSolidRect(&right, empty);
    }
    if (lastRowEnd < area.bottom) {
        // Ends where the columns end, since the strip to the right already covers the full height
        // of the area.
        const CRect below(area.left, std::max(lastRowEnd, area.top), std::min(area.right, lastColEnd), area.bottom);
        pDC->FillSolidRect(&below, empty);
    }

    // The current cell's mark.
    if (m_row >= 0 && m_row < m_rows && m_col >= 0 && m_col < m_cols) {
        CRect mark = GetCellRect(m_row, m_col);
        // A row above the top row still has a rectangle: with rows of 20 pixels, one fixed and top
        // row 4, row 3 works out to y = 0 and its mark would land on the header.
        const bool scrolledAway = m_row >= m_fixedRows && m_row < m_topRow;
        if (!scrolledAway && mark.Width() > 3 && mark.Height() > 3) {
            // Keeps the mark inside the cell and off its right and bottom lines. The size test
            // above guarantees something is left: a width of 4 shrinks to 1.
            mark.DeflateRect(1, 1, 2, 2);
            pDC->DrawFocusRect(&mark);
        }
    }
    pDC->RestoreDC(saved);
}
