/*
 * Divides a window into a grid of up to 16 by 16 panes, with dividers to drag and scroll bars
 * shared along rows and columns. A pane's place is told by its child id alone, so hiding or
 * showing a row or column renumbers panes. CreateView, the info setters and a finished drag set
 * ideal sizes; RecalcLayout turns these into current sizes and moves the windows. CreateStatic has
 * to come first, because it sets the counts and size records the other methods rely on.
 */
#include "platform/ui/SplitterWnd.h"

#include <algorithm>

#include "platform/core/SystemMetrics.h"
#include "platform/ui/FrameWnd.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

namespace {

// Ids of the panes of a hidden row or column while they are out of the grid.
constexpr int kHiddenRowPaneFirst = 0xEB00;
// At most 16 panes are parked in each range, 0xEB00 to 0xEB0F for a row and 0xEB80 to 0xEB8F for a
// column, so the ids do not collide.
constexpr int kHiddenColPaneFirst = 0xEB80;

// The shared bars belong to the splitter and go with its window.
class CSharedScrollBar : public CScrollBar {
public:
    // PostNcDestroy is the last call a window gets, so the object made with new in CreateStatic
    // can free itself here.
    void PostNcDestroy() override { delete this; }
};

// Hiding and showing a row is the same work as for a column with the axes
// swapped: `line` counts along the axis that hides, `other` across it.
struct PaneAxis {
    const CSplitterWnd& wnd;
    bool byRow;

    // With byRow false, Pane(2, 0) means row 0, column 2.
    CWnd* Pane(int line, int other) const { return byRow ? wnd.GetPane(line, other) : wnd.GetPane(other, line); }
    int Id(int line, int other) const { return byRow ? wnd.IdFromRowCol(line, other) : wnd.IdFromRowCol(other, line); }
};

// Parks the panes of lineHide under hidden ids and closes the gap; nLines is
// the count before hiding.
void HideLine(const PaneAxis& axis, int lineHide, int nLines, int nMaxOther, int hiddenIdFirst,
              std::vector<CRowColInfo>& info, CRowColInfo& hiddenInfo)
{
    // Covers the full count across, not just the lines now shown; a place without a pane is passed
    // over.
    for (int other = 0; other < nMaxOther; ++other) {
        if (CWnd* pane = axis.Pane(lineHide, other)) {
            pane->ShowWindow(SW_HIDE);
            // The pane leaves its grid id before a neighbour takes it. Two children with one id
            // would make GetDlgItem ambiguous.
            pane->SetDlgCtrlID(hiddenIdFirst + other);
        }
        for (int line = lineHide + 1; line < nLines; ++line)
            if (CWnd* pane = axis.Pane(line, other))
                pane->SetDlgCtrlID(axis.Id(line - 1, other));
    }
    hiddenInfo = info[static_cast<std::size_t>(lineHide)];
    info.erase(info.begin() + lineHide);
    // A blank record keeps info at its full length, so an index below the maximum count stays
    // valid while a line is hidden.
    info.push_back(CRowColInfo{0, 0, 0});
}

// Opens the gap at lineNew again and brings the parked panes back; nLines is
// the count after showing.
void ShowLine(const PaneAxis& axis, int lineNew, int nLines, int nMaxOther, int hiddenIdFirst,
              std::vector<CRowColInfo>& info, const CRowColInfo& hiddenInfo)
{
    // Takes off the blank record HideLine appended, so the insert restores the original length.
    info.pop_back();
    info.insert(info.begin() + lineNew, hiddenInfo);
    for (int other = 0; other < nMaxOther; ++other) {
        for (int line = nLines - 1; line > lineNew; --line)
            if (CWnd* pane = axis.Pane(line - 1, other))
                pane->SetDlgCtrlID(axis.Id(line, other));
        if (CWnd* pane = axis.wnd.GetDlgItem(hiddenIdFirst + other)) {
            pane->SetDlgCtrlID(axis.Id(lineNew, other));
            // Shows the pane without activating it, so the active window does not change.
            pane->ShowWindow(SW_SHOWNA);
        }
    }
}

} // namespace

// Looks at the direct parent only; a window nested deeper inside a pane gives null.
CSplitterWnd* AfxGetParentSplitter(const CWnd* pWnd)
{
    CWnd* parent = pWnd ? pWnd->GetParent() : nullptr;
    return parent && parent->IsKindOf(RUNTIME_CLASS(CSplitterWnd)) ? static_cast<CSplitterWnd*>(parent) : nullptr;
}

CSplitterWnd::CSplitterWnd() = default;

// The limit of 16 follows from the pane ids, which IsChildPane decodes as row * 16 + column within
// 256 values.
BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    if (!pParentWnd || nRows < 1 || nRows > 16 || nCols < 1 || nCols > 16)
        return FALSE;
    m_nMaxRows = m_nRows = nRows;
    m_nMaxCols = m_nCols = nCols;
    // Both vectors are filled before Create, because making the window can bring OnSize, and
    // RecalcLayout then indexes them up to the counts.
    m_pRowInfo.assign(static_cast<std::size_t>(nRows), CRowColInfo{0, 0, 0});
    m_pColInfo.assign(static_cast<std::size_t>(nCols), CRowColInfo{0, 0, 0});
    m_bHasHScroll = (dwStyle & WS_HSCROLL) != 0;
    m_bHasVScroll = (dwStyle & WS_VSCROLL) != 0;
    // The scroll styles are taken off the window itself; they ask for separate bar windows, one
    // per column or per row, made below as its children.
    const DWORD style = (dwStyle & ~(WS_HSCROLL | WS_VSCROLL)) | WS_CHILD | WS_CLIPCHILDREN;
    if (!Create(nullptr, nullptr, style, RECT{0, 0, 0, 0}, pParentWnd, nID))
        return FALSE;
    if (m_bHasHScroll)
        for (int c = 0; c < nCols; ++c) {
            auto* bar = new CSharedScrollBar;
            if (!bar->Create(SBS_HORZ | WS_VISIBLE, RECT{0, 0, 0, 0}, this, AFX_IDW_HSCROLL_FIRST + c)) {
                delete bar;
                return FALSE;
            }
        }
    if (m_bHasVScroll)
        for (int r = 0; r < nRows; ++r) {
            auto* bar = new CSharedScrollBar;
            if (!bar->Create(SBS_VERT | WS_VISIBLE, RECT{0, 0, 0, 0}, this, AFX_IDW_VSCROLL_FIRST + r)) {
                delete bar;
                return FALSE;
            }
        }
    return TRUE;
}

// Refuses a place outside the shown grid or one already taken. sizeInit becomes the ideal size of
// the whole row and column, so the view created last in a row or column decides it.
BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext)
{
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || GetPane(row, col) || !pViewClass)
        return FALSE;
    m_pColInfo[static_cast<std::size_t>(col)].nIdealSize = sizeInit.cx;
    m_pRowInfo[static_cast<std::size_t>(row)].nIdealSize = sizeInit.cy;
    CObject* object = pViewClass->CreateObject();
    // A runtime class may describe an object that is no window; that object is freed and the place
    // stays empty.
    auto* wnd = dynamic_cast<CWnd*>(object);
    if (!wnd) {
        delete object;
        return FALSE;
    }
    // A local copy, so naming the view class does not alter the caller's context.
    CCreateContext context;
    if (pContext)
        context = *pContext;
    context.m_pNewViewClass = pViewClass;
    const RECT rect{0, 0, sizeInit.cx, sizeInit.cy};
    // A view that cannot be created deletes itself.
    return wnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, this, static_cast<UINT>(IdFromRowCol(row, col)),
                       &context);
}

// Reports the size from the last layout, which can differ from the ideal one. at() throws for an
// index beyond the size records.
void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    const CRowColInfo& i = m_pRowInfo.at(static_cast<std::size_t>(row));
    cyCur = i.nCurSize;
    cyMin = i.nMinSize;
}

// Changes only what the next layout aims for; nothing moves until RecalcLayout runs.
void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    CRowColInfo& i = m_pRowInfo.at(static_cast<std::size_t>(row));
    i.nIdealSize = cyIdeal;
    i.nMinSize = cyMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    const CRowColInfo& i = m_pColInfo.at(static_cast<std::size_t>(col));
    cxCur = i.nCurSize;
    cxMin = i.nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    CRowColInfo& i = m_pColInfo.at(static_cast<std::size_t>(col));
    i.nIdealSize = cxIdeal;
    i.nMinSize = cxMin;
}

// The bounds are the maximum counts, so asking for the last row while one is hidden is allowed and
// finds no child. An empty place gives null in the same way.
CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (row < 0 || row >= m_nMaxRows || col < 0 || col >= m_nMaxCols)
        return nullptr;
    return GetDlgItem(IdFromRowCol(row, col));
}

// Works the place out from the child id: an offset of 35 from the first pane id is row 2, column
// 3. Only shown rows and columns count. pRow and pCol may be null and are written only on success.
BOOL CSplitterWnd::IsChildPane(const CWnd* pWnd, int* pRow, int* pCol) const
{
    if (!pWnd || pWnd->GetParent() != this)
        return FALSE;
    const int id = pWnd->GetDlgCtrlID() - static_cast<int>(AFX_IDW_PANE_FIRST);
    if (id < 0 || id > 255)
        return FALSE;
    const int row = id / 16;
    const int col = id % 16;
    if (row >= m_nRows || col >= m_nCols)
        return FALSE;
    if (pRow)
        *pRow = row;
    if (pCol)
        *pCol = col;
    return TRUE;
}

// The active view belongs to the frame and may lie outside this splitter or inside a nested one.
// The result is then null, and pRow and pCol stay untouched.
CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol)
{
    CFrameWnd* frame = GetParentFrame();
    CWnd* view = frame ? frame->GetActiveView() : nullptr;
    if (!view || !IsChildPane(view, pRow, pCol))
        return nullptr;
    return view;
}

// A given pWnd takes precedence over row and col. A view is activated through the frame, so the
// frame knows of the change; any other window just gets the focus.
void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd)
{
    CWnd* pane = pWnd ? pWnd : GetPane(row, col);
    CFrameWnd* frame = GetParentFrame();
    if (auto* view = dynamic_cast<CView*>(pane); view && frame)
        frame->SetActiveView(view);
    else if (pane)
        pane->SetFocus();
}

// Hands out nSize from first to last. With size 100, gap 5 and ideals 40, 30 and 50, the first
// gets 40 and leaves 55, the second gets 30 and leaves 20, and the last gets 20 whatever its
// ideal.
void CSplitterWnd::LayoutRowCol(std::vector<CRowColInfo>& info, int nCount, int nSize, int nGap)
{
    int left = std::max(0, nSize);
    for (int i = 0; i < nCount; ++i) {
        CRowColInfo& ri = info[static_cast<std::size_t>(i)];
        // left can be negative, since a gap is taken off even when the size before it used up the
        // space. The lines that follow get 0.
        if (left <= 0) {
            ri.nCurSize = 0;
            continue;
        }
        if (i == nCount - 1) {
            ri.nCurSize = left; // the last one takes the rest
            break;
        }
        // An ideal below the minimum collapses the line instead of being raised: ideal 10 with
        // minimum 20 gives 0. The last line never reaches this test.
        const int ideal = ri.nIdealSize < ri.nMinSize ? 0 : ri.nIdealSize;
        ri.nCurSize = std::min(ideal, left);
        left -= ri.nCurSize + nGap;
    }
}

// Adds up current sizes, so the result is right only once LayoutRowCol has run for the rows.
int CSplitterWnd::RowTop(int row) const
{
    int y = m_cyBorder;
    for (int r = 0; r < row && r < m_nRows; ++r)
        y += m_pRowInfo[static_cast<std::size_t>(r)].nCurSize + m_cySplitterGap;
    return y;
}

int CSplitterWnd::ColumnLeft(int col) const
{
    int x = m_cxBorder;
    for (int c = 0; c < col && c < m_nCols; ++c)
        x += m_pColInfo[static_cast<std::size_t>(c)].nCurSize + m_cxSplitterGap;
    return x;
}

void CSplitterWnd::RecalcLayout()
{
    if (!m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    // The strips for the shared bars come off the client area before it is divided, so the panes
    // end where the bars begin.
    const int cxBar = m_bHasVScroll ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int cyBar = m_bHasHScroll ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    const int width = client.right - 2 * m_cxBorder - cxBar;
    const int height = client.bottom - 2 * m_cyBorder - cyBar;
    // All sizes are worked out before any window moves, because ColumnLeft and RowTop add them up.
    LayoutRowCol(m_pColInfo, m_nCols, width, m_cxSplitterGap);
    LayoutRowCol(m_pRowInfo, m_nRows, height, m_cySplitterGap);
    // Runs to the maximum count to reach bars that have lost their column. Bars are not renumbered
    // as panes are: hiding column 0 of 3 hides the third bar, and the first two serve the columns
    // that remain.
    for (int c = 0; c < m_nMaxCols; ++c) {
        CWnd* bar = GetDlgItem(static_cast<int>(AFX_IDW_HSCROLL_FIRST) + c);
        if (!bar)
            continue;
        if (c < m_nCols) {
            bar->MoveWindow(ColumnLeft(c), client.bottom - cyBar, m_pColInfo[static_cast<std::size_t>(c)].nCurSize,
                            cyBar, TRUE);
            bar->ShowWindow(SW_SHOWNA);
        } else {
            bar->ShowWindow(SW_HIDE);
        }
    }
    for (int r = 0; r < m_nMaxRows; ++r) {
        CWnd* bar = GetDlgItem(static_cast<int>(AFX_IDW_VSCROLL_FIRST) + r);
        if (!bar)
            continue;
        if (r < m_nRows) {
            bar->MoveWindow(client.right - cxBar, RowTop(r), cxBar, m_pRowInfo[static_cast<std::size_t>(r)].nCurSize,
                            TRUE);
            bar->ShowWindow(SW_SHOWNA);
        } else {
            bar->ShowWindow(SW_HIDE);
        }
    }
    for (int c = 0; c < m_nCols; ++c)
        for (int r = 0; r < m_nRows; ++r)
            if (CWnd* pane = GetPane(r, c))
                pane->MoveWindow(ColumnLeft(c), RowTop(r), m_pColInfo[static_cast<std::size_t>(c)].nCurSize,
                                 m_pRowInfo[static_cast<std::size_t>(r)].nCurSize, TRUE);
    // Dividers are bare client area rather than windows, so their old and new places have to be
    // painted again.
    Invalidate(TRUE);
}

// Both loops stop one short, as the last row and column have no divider behind them. The gap is
// tested half-open, so the first pixel of the next pane is no hit.
int CSplitterWnd::HitTest(CPoint pt) const
{
    int rowHit = -1;
    for (int r = 0; r + 1 < m_nRows; ++r) {
        const int bottom = RowTop(r) + m_pRowInfo[static_cast<std::size_t>(r)].nCurSize;
        if (pt.y >= bottom && pt.y < bottom + m_cySplitterGap) {
            rowHit = r;
            break;
        }
    }
    int colHit = -1;
    for (int c = 0; c + 1 < m_nCols; ++c) {
        const int right = ColumnLeft(c) + m_pColInfo[static_cast<std::size_t>(c)].nCurSize;
        if (pt.x >= right && pt.x < right + m_cxSplitterGap) {
            colHit = c;
            break;
        }
    }
    // Sixteen columns have at most 15 dividers, hence the factor 15: row 1 and column 2 give an
    // offset of 17. StopTracking takes it apart with the same factor.
    if (rowHit >= 0 && colHit >= 0)
        return splitterIntersection1 + rowHit * 15 + colHit;
    if (rowHit >= 0)
        return vSplitterBar1 + rowHit;
    if (colHit >= 0)
        return hSplitterBar1 + colHit;
    return noHit;
}

// Scrolls the given pane, then the others that share its bars: panes in the same row for the
// vertical part, panes in the same column for the horizontal part. The result is TRUE when at
// least one of them scrolled.
BOOL CSplitterWnd::DoScroll(CView* pViewFrom, UINT nScrollCode, BOOL bDoScroll)
{
    int rowFrom = 0, colFrom = 0;
    if (!IsChildPane(pViewFrom, &rowFrom, &colFrom))
        return FALSE;
    CScrollBar* vert = pViewFrom->GetScrollBarCtrl(SB_VERT);
    CScrollBar* horz = pViewFrom->GetScrollBarCtrl(SB_HORZ);
    const int oldVert = vert ? vert->GetScrollPos() : 0;
    const int oldHorz = horz ? horz->GetScrollPos() : 0;
    BOOL result = pViewFrom->OnScroll(nScrollCode, 0, bDoScroll);
    // The high byte of the code is the vertical part and the low byte the horizontal one; 0xFF
    // means no movement along that axis.
    if (vert && ((nScrollCode >> 8) & 0xFF) != 0xFF) {
        for (int c = 0; c < m_nCols; ++c) {
            if (c == colFrom)
                continue;
            // The pane scrolled before may have moved the shared bar. Putting it back lets this
            // pane start from the same old position.
            vert->SetScrollPos(oldVert, FALSE);
            // The horizontal half is switched off, since this pane shares only the vertical bar:
            // 0x0102 is passed on as 0x01FF.
            if (auto* view = dynamic_cast<CView*>(GetPane(rowFrom, c)))
                if (view->OnScroll(0x00FFu | (nScrollCode & 0xFF00u), 0, bDoScroll))
                    result = TRUE;
        }
    }
    if (horz && (nScrollCode & 0xFF) != 0xFF) {
        for (int r = 0; r < m_nRows; ++r) {
            if (r == rowFrom)
                continue;
            horz->SetScrollPos(oldHorz, FALSE);
            if (auto* view = dynamic_cast<CView*>(GetPane(r, colFrom)))
                if (view->OnScroll(0xFF00u | (nScrollCode & 0x00FFu), 0, bDoScroll))
                    result = TRUE;
        }
    }
    return result;
}

// Follows DoScroll's scheme with distances in place of codes. A scroll by (5, 20) reaches the
// other panes of the row as (0, 20) and those of the column as (5, 0).
BOOL CSplitterWnd::DoScrollBy(CView* pViewFrom, CSize sizeScroll, BOOL bDoScroll)
{
    int rowFrom = 0, colFrom = 0;
    if (!IsChildPane(pViewFrom, &rowFrom, &colFrom))
        return FALSE;
    CScrollBar* vert = pViewFrom->GetScrollBarCtrl(SB_VERT);
    CScrollBar* horz = pViewFrom->GetScrollBarCtrl(SB_HORZ);
    const int oldVert = vert ? vert->GetScrollPos() : 0;
    const int oldHorz = horz ? horz->GetScrollPos() : 0;
    BOOL result = pViewFrom->OnScrollBy(sizeScroll, bDoScroll);
    if (vert && sizeScroll.cy)
        for (int c = 0; c < m_nCols; ++c) {
            if (c == colFrom)
                continue;
            vert->SetScrollPos(oldVert, FALSE);
            // The call stands left of ||, so the pane scrolls even when result is already TRUE.
            if (auto* view = dynamic_cast<CView*>(GetPane(rowFrom, c)))
                result = view->OnScrollBy(CSize(0, sizeScroll.cy), bDoScroll) || result;
        }
    if (horz && sizeScroll.cx)
        for (int r = 0; r < m_nRows; ++r) {
            if (r == rowFrom)
                continue;
            horz->SetScrollPos(oldHorz, FALSE);
            if (auto* view = dynamic_cast<CView*>(GetPane(r, colFrom)))
                result = view->OnScrollBy(CSize(sizeScroll.cx, 0), bDoScroll) || result;
        }
    return result;
}

// A shared bar sends its messages to the splitter, which passes them on to the panes of that
// column, top to bottom.
void CSplitterWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (!pScrollBar)
        return;
    // The offset of the bar's id is its column, matching the ids CreateStatic gave out.
    const int col = pScrollBar->GetDlgCtrlID() - static_cast<int>(AFX_IDW_HSCROLL_FIRST);
    if (col < 0 || col >= m_nCols)
        return;
    const int oldPos = pScrollBar->GetScrollPos();
    for (int row = 0; row < m_nRows; ++row) {
        if (CWnd* pane = GetPane(row, col))
            pane->SendMessage(WM_HSCROLL, MakeScrollWParam(nSBCode, static_cast<int>(nPos)),
                              reinterpret_cast<LPARAM>(pScrollBar->m_hWnd));
        // Each pane starts from the same old position. After the last row the bar is left alone,
        // so the new position stays.
        if (row < m_nRows - 1)
            pScrollBar->SetScrollPos(oldPos, FALSE);
    }
}

// The counterpart of OnHScroll for a row: the bar's id gives the row, and the position is put back
// between columns.
void CSplitterWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (!pScrollBar)
        return;
    const int row = pScrollBar->GetDlgCtrlID() - static_cast<int>(AFX_IDW_VSCROLL_FIRST);
    if (row < 0 || row >= m_nRows)
        return;
    const int oldPos = pScrollBar->GetScrollPos();
    for (int col = 0; col < m_nCols; ++col) {
        if (CWnd* pane = GetPane(row, col))
            pane->SendMessage(WM_VSCROLL, MakeScrollWParam(nSBCode, static_cast<int>(nPos)),
                              reinterpret_cast<LPARAM>(pScrollBar->m_hWnd));
        if (col < m_nCols - 1)
            pScrollBar->SetScrollPos(oldPos, FALSE);
    }
}

// One row at most can be hidden, and one must remain; any other request is ignored.
void CSplitterWnd::HideRow(int rowHide)
{
    if (m_nHiddenRow >= 0 || m_nRows <= 1 || rowHide < 0 || rowHide >= m_nRows)
        return;
    // HideLine needs the count before hiding, so m_nRows drops only afterwards, and RecalcLayout
    // then works with the new count.
    HideLine(PaneAxis{*this, true}, rowHide, m_nRows, m_nMaxCols, kHiddenRowPaneFirst, m_pRowInfo, m_hiddenRowInfo);
    m_nHiddenRow = rowHide;
    --m_nRows;
    RecalcLayout();
}

void CSplitterWnd::ShowRow()
{
    if (m_nHiddenRow < 0)
        return;
    // ShowLine expects the count after showing, so it is raised first. m_nHiddenRow still names
    // the place to reopen and is cleared only once the panes are back.
    ++m_nRows;
    ShowLine(PaneAxis{*this, true}, m_nHiddenRow, m_nRows, m_nMaxCols, kHiddenRowPaneFirst, m_pRowInfo,
             m_hiddenRowInfo);
    m_nHiddenRow = -1;
    RecalcLayout();
}

// Rows and columns keep separate hidden state, so this check does not look at a hidden row.
void CSplitterWnd::HideColumn(int colHide)
{
    if (m_nHiddenCol >= 0 || m_nCols <= 1 || colHide < 0 || colHide >= m_nCols)
        return;
    HideLine(PaneAxis{*this, false}, colHide, m_nCols, m_nMaxRows, kHiddenColPaneFirst, m_pColInfo, m_hiddenColInfo);
    m_nHiddenCol = colHide;
    --m_nCols;
    RecalcLayout();
}

void CSplitterWnd::ShowColumn()
{
    if (m_nHiddenCol < 0)
        return;
    // As in ShowRow, the count goes up before ShowLine runs and the hidden index is cleared after
    // it.
    ++m_nCols;
    ShowLine(PaneAxis{*this, false}, m_nHiddenCol, m_nCols, m_nMaxRows, kHiddenColPaneFirst, m_pColInfo,
             m_hiddenColInfo);
    m_nHiddenCol = -1;
    RecalcLayout();
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

// The window clips its children, so the fill shows only in borders, dividers and places without a
// pane.
void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    RECT r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (pWnd == this && nHitTest == static_cast<UINT>(HTCLIENT)) {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(&pt);
        // During a drag the cursor stays that of the divider first grabbed, even when the pointer
        // has moved off it.
        const int ht = m_bTracking ? m_htTrack : HitTest(pt);
        // The tests run from the highest code range down and depend on vSplitterBar1 lying below
        // hSplitterBar1, and that below splitterIntersection1.
        if (ht >= splitterIntersection1) {
            SetCursor(AfxLoadCursor(IDC_SIZEALL));
            return TRUE;
        }
        if (ht >= hSplitterBar1) {
            SetCursor(AfxLoadCursor(IDC_SIZEWE));
            return TRUE;
        }
        // The vSplitterBar codes stand for dividers between rows, which move up and down.
        if (ht >= vSplitterBar1) {
            SetCursor(AfxLoadCursor(IDC_SIZENS));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CSplitterWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int ht = HitTest(point);
    if (ht >= vSplitterBar1)
        StartTracking(ht, point);
    else
        CWnd::OnLButtonDown(nFlags, point);
}

// A drag only records the pointer here; panes keep their sizes until the button is released.
void CSplitterWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bTracking)
        m_ptTrack = point;
    else
        CWnd::OnMouseMove(nFlags, point);
}

void CSplitterWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bTracking) {
        m_ptTrack = point;
        StopTracking(TRUE);
    } else {
        CWnd::OnLButtonUp(nFlags, point);
    }
}

// Losing the capture to another window abandons the drag and leaves the ideal sizes as they were.
void CSplitterWnd::OnCaptureChanged(CWnd* pWnd)
{
    if (m_bTracking && pWnd != this)
        StopTracking(FALSE);
    CWnd::OnCaptureChanged(pWnd);
}

void CSplitterWnd::StartTracking(int ht, CPoint point)
{
    m_bTracking = TRUE;
    m_htTrack = ht;
    m_ptTrack = point;
    // With the capture, move and release messages still arrive after the pointer leaves the narrow
    // divider.
    SetCapture();
}

void CSplitterWnd::StopTracking(BOOL bAccept)
{
    if (!m_bTracking)
        return;
    // Cleared before ReleaseCapture, which can bring OnCaptureChanged; that handler then finds no
    // drag to cancel.
    m_bTracking = FALSE;
    if (GetCapture() == this)
        ReleaseCapture();
    if (!bAccept)
        return;
    int row = -1, col = -1;
    // Undoes the packing of HitTest: an offset of 17 is row 17 / 15 = 1 and column 17 % 15 = 2,
    // and both then get new sizes. For a single divider the other index stays -1 and is skipped
    // below.
    if (m_htTrack >= splitterIntersection1) {
        row = (m_htTrack - splitterIntersection1) / 15;
        col = (m_htTrack - splitterIntersection1) % 15;
    } else if (m_htTrack >= hSplitterBar1) {
        col = m_htTrack - hSplitterBar1;
    } else if (m_htTrack >= vSplitterBar1) {
        row = m_htTrack - vSplitterBar1;
    }
    // The row above (column left of) the divider takes the new size.
    if (row >= 0 && row < m_nRows)
        m_pRowInfo[static_cast<std::size_t>(row)].nIdealSize = std::max(0, static_cast<int>(m_ptTrack.y) - RowTop(row));
    // With the column starting at x = 100, a release at x = 250 makes its ideal width 150; a
    // release left of 100 gives 0. RecalcLayout may still grant less when space is short, or
    // collapse the column if the result is below its minimum.
    if (col >= 0 && col < m_nCols)
        m_pColInfo[static_cast<std::size_t>(col)].nIdealSize =
            std::max(0, static_cast<int>(m_ptTrack.x) - ColumnLeft(col));
    RecalcLayout();
}
