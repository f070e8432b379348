/*
 * Lays out the panes of a static splitter together with the scroll bars that single panes own.
 * SetPaneScrollBars records ownership in m_owners and makes, shows or hides the bar windows; it
 * positions nothing, so a RecalcLayout must follow before a new bar has a place and size.
 * RecalcLayout sizes the columns through the base class and the rows through LayoutRows, then
 * places bars, size boxes and panes. The divider flags steer HitTest, and the bottom one also
 * decides which row stretches.
 */
#include "viewkit/PlanSplitterWnd.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/core/SystemMetrics.h"
#include "platform/ui/ResourceException.h"

IMPLEMENT_DYNAMIC(CPlanSplitterWnd, CSplitterWnd)

namespace {

// Bars and size boxes belong to the splitter and go with its window.
class CPaneScrollBar : public CScrollBar {
public:
    // MakeBar allocates with new and the splitter stores no pointer, so the object ends here with
    // its window; do not use a bar after DestroyWindow.
    void PostNcDestroy() override { delete this; }
};

constexpr int kHorz = 0;
constexpr int kVert = 1;

} // namespace

CPlanSplitterWnd::CPlanSplitterWnd() = default;
CPlanSplitterWnd::~CPlanSplitterWnd() = default;

BOOL CPlanSplitterWnd::OwnsHorzScrollBar(int row, int col) const
{
    return row >= 0 && row < 16 && col >= 0 && col < 16 && m_owners[row][col][kHorz];
}

BOOL CPlanSplitterWnd::OwnsVertScrollBar(int row, int col) const
{
    return row >= 0 && row < 16 && col >= 0 && col < 16 && m_owners[row][col][kVert];
}

CScrollBar* CPlanSplitterWnd::GetBar(UINT nId) const
{
    return dynamic_cast<CScrollBar*>(GetDlgItem(static_cast<int>(nId)));
}

// Returns the bar already there under this id, so repeated ownership changes add no second one. A
// new bar has an empty rectangle until RecalcLayout moves it.
CScrollBar* CPlanSplitterWnd::MakeBar(UINT nId, DWORD dwStyle)
{
    if (CScrollBar* bar = GetBar(nId))
        return bar;
    auto* bar = new CPaneScrollBar;
    if (!bar->Create(dwStyle, RECT{0, 0, 0, 0}, this, nId)) {
        delete bar;
        AfxThrowResourceException();
    }
    return bar;
}

void CPlanSplitterWnd::SetPaneScrollBars(int row, int col, BOOL bHorz, BOOL bVert)
{
    if (row < 0 || row >= 16 || col < 0 || col >= 16)
        return;
    // A column has one horizontal bar, so claiming it first clears the claims of all its rows.
    // Passing FALSE only drops this pane's own claim; another owner keeps the bar.
    if (bHorz)
        for (int r = 0; r < 16; ++r)
            m_owners[r][col][kHorz] = FALSE;
    if (bVert)
        for (int c = 0; c < 16; ++c)
            m_owners[row][c][kVert] = FALSE;
    m_owners[row][col][kHorz] = bHorz ? TRUE : FALSE;
    m_owners[row][col][kVert] = bVert ? TRUE : FALSE;

    // Visibility depends on the whole column or row, since another pane may still own the bar.
    bool columnOwned = false;
    for (int r = 0; r < 16; ++r)
        columnOwned = columnOwned || m_owners[r][col][kHorz];
    bool rowOwned = false;
    for (int c = 0; c < 16; ++c)
        rowOwned = rowOwned || m_owners[row][c][kVert];
    MakeBar(AFX_IDW_HSCROLL_FIRST + static_cast<UINT>(col), SBS_HORZ)->ShowWindow(columnOwned ? SW_SHOWNA : SW_HIDE);
    MakeBar(AFX_IDW_VSCROLL_FIRST + static_cast<UINT>(row), SBS_VERT)->ShowWindow(rowOwned ? SW_SHOWNA : SW_HIDE);

    // Boxes are numbered row by row, as RecalcLayout looks them up: with 3 columns, pane (1, 2)
    // has offset 5.
    const UINT boxId = AFX_IDW_SIZE_BOX + static_cast<UINT>(GetColumnCount() * row + col);
    if (bHorz && bVert) {
        CScrollBar* box = MakeBar(boxId, SBS_SIZEBOX | WS_DISABLED);
        box->ShowWindow(SW_SHOWNA);
    } else if (CWnd* box = GetDlgItem(static_cast<int>(boxId))) {
        box->DestroyWindow();
    }
}

bool CPlanSplitterWnd::IsLockedDivider(int rowAbove) const
{
    // Divider r lies below row r. With two rows the single divider is both top and bottom, so
    // either lock holds it.
    return (rowAbove == 0 && !m_bTopDividerMovable) || (rowAbove == m_nRows - 2 && !m_bBottomDividerMovable);
}

int CPlanSplitterWnd::HitTest(CPoint pt) const
{
    const int ht = CSplitterWnd::HitTest(pt);
    if (ht >= vSplitterBar1 && ht <= vSplitterBar15) {
        if (IsLockedDivider(ht - vSplitterBar1))
            return noHit;
    } else if (ht >= splitterIntersection1 && ht <= splitterIntersection225) {
        // Crossings are numbered 15 to a row: offset 17 is row 1, column 2, and if locked it
        // answers as column divider 2.
        const int row = (ht - splitterIntersection1) / 15;
        const int col = (ht - splitterIntersection1) % 15;
        if (IsLockedDivider(row))
            return hSplitterBar1 + col;
    }
    return ht;
}

void CPlanSplitterWnd::LayoutRows(int nHeight)
{
    const int n = m_nRows;
    if (n <= 0)
        return;
    for (int r = 0; r < n; ++r) {
        CRowColInfo& info = m_pRowInfo[static_cast<std::size_t>(r)];
        // Each pass starts again from the ideal heights, so earlier squeezing is not carried over;
        // an ideal below the minimum collapses the row.
        info.nCurSize = info.nIdealSize < info.nMinSize ? 0 : info.nIdealSize;
    }
    const bool lastStretches = m_bBottomDividerMovable || n < 2;
    const int stretch = lastStretches ? n - 1 : n - 2;
    m_pRowInfo[static_cast<std::size_t>(stretch)].nCurSize = INT_MAX;

    // The stretching row is sized after every fixed row, so the fixed rows
    // keep their heights and it takes what remains.
    std::vector<int> order;
    if (lastStretches) {
        for (int r = 0; r < n; ++r)
            order.push_back(r);
    } else {
        // With four rows the order is 0, 3, 1, 2; with two rows it is 1, 0.
        if (stretch != 0)
            order.push_back(0);
        order.push_back(n - 1);
        for (int r = 1; r < n - 1; ++r)
            order.push_back(r);
        if (stretch == 0)
            order.push_back(0);
    }
    int left = std::max(0, nHeight);
    // The first row sized has no predecessor to hand its room to, so LayoutRow sizes it even below
    // its minimum.
    m_nPrevLaidOutRow = -1;
    for (int r : order) {
        LayoutRow(m_pRowInfo[static_cast<std::size_t>(r)], r, left, m_cySplitterGap);
        m_nPrevLaidOutRow = r;
    }
}

// Example with the bottom divider locked, height 300, gap 7, border 2, small minimums and fixed
// rows of 50 and 40 around a stretching one: row 0 leaves 243, the last row leaves 203, and the
// middle row takes 203, then gives up 5 and ends at 198.
void CPlanSplitterWnd::LayoutRow(CRowColInfo& info, int row, int& nLeft, int nDividerSize)
{
    if (nLeft == 0) {
        info.nCurSize = 0;
        return;
    }
    if (nLeft < info.nMinSize && m_nPrevLaidOutRow >= 0) {
        // Too little for this row: the row sized before it takes the rest
        // (the row above it, unless the stretching row waits for the end).
        info.nCurSize = 0;
        m_pRowInfo[static_cast<std::size_t>(m_nPrevLaidOutRow)].nCurSize += nLeft + m_cyBorder;
        nLeft = 0;
        return;
    }
    if (info.nCurSize != 0) {
        if (nLeft < info.nCurSize) {
            info.nCurSize = nLeft;
            nLeft = 0;
        } else {
            nLeft -= info.nCurSize;
        }
    }
    // Last by position, not by sizing order: only the bottom row has no divider below it.
    if (row == m_nRows - 1)
        return;
    if (nLeft > nDividerSize) {
        nLeft -= nDividerSize;
    } else {
        // No room for the divider below: the row gives it up from its own
        // height.
        info.nCurSize += nLeft;
        if (info.nCurSize > nDividerSize - m_cyBorder)
            info.nCurSize -= nDividerSize - m_cyBorder;
        nLeft = 0;
    }
}

void CPlanSplitterWnd::RecalcLayout()
{
    if (!m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    LayoutRowCol(m_pColInfo, m_nCols, client.right - 2 * m_cxBorder, m_cxSplitterGap);
    LayoutRows(client.bottom - 2 * m_cyBorder);

    const int b = GetSystemMetrics(SM_CXVSCROLL) - 1;
    const int t = GetSystemMetrics(SM_CYHSCROLL) - 1;
    for (int c = 0; c < m_nCols; ++c) {
        const int x = ColumnLeft(c);
        const int w = m_pColInfo[static_cast<std::size_t>(c)].nCurSize;
        for (int r = 0; r < m_nRows; ++r) {
            const int y = RowTop(r);
            const int h = m_pRowInfo[static_cast<std::size_t>(r)].nCurSize;
            // In a cell too small for bars they are hidden and the pane fills it. With b and t at
            // 16, a 200 by 100 cell owning both bars leaves the pane 184 by 84.
            const bool large = w > b && h > t;
            const bool ownsHorz = m_owners[r][c][kHorz] != 0;
            const bool ownsVert = m_owners[r][c][kVert] != 0;
            const int show = large ? SW_SHOWNA : SW_HIDE;
            if (ownsHorz)
                if (CScrollBar* bar = GetBar(AFX_IDW_HSCROLL_FIRST + static_cast<UINT>(c))) {
                    bar->MoveWindow(x, y + h - t, w - (ownsVert ? b : 0), t, TRUE);
                    bar->ShowWindow(show);
                }
            if (ownsVert)
                if (CScrollBar* bar = GetBar(AFX_IDW_VSCROLL_FIRST + static_cast<UINT>(r))) {
                    bar->MoveWindow(x + w - b, y, b, h - (ownsHorz ? t : 0), TRUE);
                    bar->ShowWindow(show);
                }
            if (ownsHorz && ownsVert)
                if (CWnd* box = GetDlgItem(static_cast<int>(AFX_IDW_SIZE_BOX) + m_nCols * r + c)) {
                    box->MoveWindow(x + w - b, y + h - t, b, t, TRUE);
                    box->ShowWindow(show);
                }
            if (CWnd* pane = GetPane(r, c))
                pane->MoveWindow(x, y, w - (ownsVert && large ? b : 0), h - (ownsHorz && large ? t : 0), TRUE);
        }
    }
    // Bars of a hidden row or column have no pane to lie along.
    for (int c = 0; c < m_nMaxCols; ++c)
        if (CScrollBar* bar = GetBar(AFX_IDW_HSCROLL_FIRST + static_cast<UINT>(c))) {
            if (c >= m_nCols)
                bar->ShowWindow(SW_HIDE);
            // 0 is ESB_ENABLE_BOTH, which enables both arrows.
            bar->EnableScrollBar(0);
        }
    for (int r = 0; r < m_nMaxRows; ++r)
        if (CScrollBar* bar = GetBar(AFX_IDW_VSCROLL_FIRST + static_cast<UINT>(r))) {
            if (r >= m_nRows)
                bar->ShowWindow(SW_HIDE);
            bar->EnableScrollBar(0);
        }
    Invalidate(TRUE);
}
