/*
 * Draws the outline's rows as a table and turns mouse, key and timer input into a current cell,
 * row heights, row moves and edits of works. Painting goes from OnDraw or DrawSheet through
 * DrawTable and DrawRow to the cells, with the geometry rebuilt from the scroll positions at each
 * use. Keys and drags scroll through ScrollLine and then read the geometry again, because the
 * scroll handlers have changed the positions meanwhile. A drag is a small state machine in
 * m_nDragState: hovering arms it, the press starts it and the release ends it. Changes to the
 * outline finish with UpdateAllViews, which brings the table back to OnUpdate for new scroll
 * ranges.
 */
#include "charts/WorkTableView.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "charts/CentredText.h"
#include "charts/GantView.h"
#include "model/ChildProject.h"
#include "model/GantViewDoc.h"
#include "model/NetPlanDoc.h"
#include "model/SuperNodes.h"
#include "model/VelkoryProject.h"
#include "platform/core/MessageBox.h"
#include "platform/core/WaitCursor.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SplitterWnd.h"
#include "viewkit/OffscreenDC.h"

IMPLEMENT_DYNCREATE(CWorkTableView, CWorkTablePane)

BEGIN_MESSAGE_MAP(CWorkTableView, CWorkTablePane)
    ON_COMMAND(ID_FIND_WORK, OnFindWork)
END_MESSAGE_MAP()

namespace {

// The caption of the column that numbers the work rows within their group.
const char* const kNumberCaption = "序号";
const char* const kDeleteQuestion = "删除的工作不能再恢复！！\n您确定要删除这一工作吗？";

int Clamp(long long value, int nMax)
{
    // A negative nMax counts as 0, since std::clamp needs its lower bound not to exceed the upper
    // one.
    return static_cast<int>(std::clamp<long long>(value, 0, std::max(0, nMax)));
}

bool IsBranchRow(const CSuperNode* pNode)
{
    return pNode->GetKind() == CSuperNode::kindGroup || pNode->GetKind() == CSuperNode::kindChildProject;
}

// The x of the right border of the last cell of a row that shows the
// scrolled columns nFirst .. nLast after the fixed part.
int GetRowRight(const CGantViewDoc& doc, int nFirst, int nLast)
{
    const CWorkTableSetting& setting = doc.GetTableSetting();
    long long end = doc.GetFixedWidth();
    const int frozen = std::clamp(setting.m_nLockedColumns, 0, setting.GetColumnCount());
    // The sum begins with the fixed part, so the loop skips the frozen columns even when nFirst
    // lies among them. With a fixed part of 100 and scrolled columns of 50 and 60, the border is
    // at 100 + 50 + 60 - 1 = 209.
    for (int column = std::max(nFirst, frozen); column <= nLast && column < setting.GetColumnCount(); ++column)
        end += std::max(0, setting.GetColumnWidth(column));
    return static_cast<int>(std::min<long long>(end - 1, INT_MAX / 2));
}

// The project that owns the work: every edit of a work goes to it.
CBaseProject* OwnerOf(const CWork* pWork)
{
    return pWork != nullptr ? pWork->GetOwnerProject() : nullptr;
}

} // namespace

CWorkTableView::CWorkTableView() = default;
CWorkTableView::~CWorkTableView() = default;

// Any other kind of document counts as view mode, in which a double click still opens and closes
// branch rows but adds, edits and deletes nothing.
int CWorkTableView::GetEditMode() const
{
    const auto* doc = dynamic_cast<const CNetPlanDoc*>(GetDocument());
    return doc != nullptr ? doc->GetEditMode() : CNetPlanDoc::modeView;
}

CSize CWorkTableView::GetDrawingSize()
{
    if (m_pGantDoc == nullptr)
        return CSize(0, 0);
    // Added up in 64 bits and cut to the int range at the end, so a long outline cannot overflow
    // the height.
    long long height = 0;
    for (int i = 0; i < m_pGantDoc->GetRowCount(); ++i)
        height += std::max(0, m_pGantDoc->GetRowHeight(i));
    return CSize(GetTableWidth(), Clamp(height, INT_MAX));
}

void CWorkTableView::UpdateScrollRanges()
{
    // DrawTable takes the row width from m_sizeDrawing and both scroll handlers take their limits
    // from the two maxima, so these are refreshed together whenever rows or columns change.
    m_sizeDrawing = GetDrawingSize();
    m_nHScrollMax = m_sizeDrawing.cx;
    m_nVScrollMax = m_sizeDrawing.cy;
    CRect client;
    GetClientRect(&client);
    SCROLLINFO horz{};
    horz.cbSize = sizeof(horz);
    // The position is left out of the mask, so the thumb is not set here. The page is the client
    // size, which makes the thumb show the visible share.
    horz.fMask = SIF_RANGE | SIF_PAGE;
    horz.nMax = m_sizeDrawing.cx;
    horz.nPage = static_cast<UINT>(std::max(0, client.Width()));
    SetScrollInfo(SB_HORZ, &horz, TRUE);
    SCROLLINFO vert{};
    vert.cbSize = sizeof(vert);
    vert.fMask = SIF_RANGE | SIF_PAGE;
    vert.nMax = m_sizeDrawing.cy;
    vert.nPage = static_cast<UINT>(std::max(0, client.Height()));
    SetScrollInfo(SB_VERT, &vert, TRUE);
}

void CWorkTableView::OnInitialUpdate()
{
    // Binding comes first: without m_pGantDoc the drawing size is 0 by 0 and the scroll ranges
    // would be empty.
    Bind();
    UpdateScrollRanges();
    CWorkTablePane::OnInitialUpdate();
}

void CWorkTableView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    Bind();
    UpdateScrollRanges();
    if (m_pGantDoc != nullptr && m_pProject != nullptr && m_pGantDoc->GetRoot().IsGroupRow()) {
        // Both dates start as the plan's own limits and are handed over by address. They serve
        // this one call, and nothing here reads them afterwards.
        COleDateTime start = m_pProject->m_planInfo.GetPlanStart();
        COleDateTime finish = m_pProject->m_planInfo.GetPlanEnd();
        m_pGantDoc->GetRoot().RollUpDates(&start, &finish, m_pProject->m_planInfo.GetPlanStart(),
                                          m_pProject->m_planInfo.GetPlanEnd());
    }
    // Calls CView directly, past the classes in between. CView's own handler invalidates the whole
    // window, which is what repaints the table after a change.
    CView::OnUpdate(pSender, lHint, pHint);
}

// Drawing.

void CWorkTableView::OnDraw(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    // The flag is set again on every draw, so the first screen paint after a print gives FALSE
    // back to the frame. This happens before the test for an outline, so an unbound table resets
    // it too.
    const bool printing = pDC->IsPrinting() != FALSE;
    if (IMainFrameServices* frame = GetMainFrameServices())
        frame->SetNoContextMenu(printing ? TRUE : FALSE);
    if (m_pGantDoc == nullptr)
        return;
    if (printing) {
        DrawTable(pDC, true);
        return;
    }
    // The buffer has to outlive DrawTable, and it goes out of scope at the end of this method.
    COffscreenDC buffer(pDC);
    DrawTable(&buffer, false);
}

void CWorkTableView::DrawSheet(CDC* pDC)
{
    if (pDC != nullptr && m_pGantDoc != nullptr)
        DrawTable(pDC, true);
}

void CWorkTableView::DrawTable(CDC* dc, bool bSheet)
{
    const CWorkTableSetting& setting = m_pGantDoc->GetTableSetting();
    // Pen and font are locals selected into the caller's context. The old objects must be selected
    // back before this method returns, or the context would be left holding destroyed ones.
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CFont font;
    font.CreateFontIndirect(&setting.m_lfData);
    CPen* oldPen = dc->SelectObject(&pen);
    CFont* oldFont = dc->SelectObject(&font);
    const COLORREF oldColour = dc->SetTextColor(setting.m_crDataText);
    const int oldMode = dc->SetBkMode(TRANSPARENT);

    const CWorkTableGeometry g = GetGeometry();
    CRect clip;
    dc->GetClipBox(&clip);
    // These starting values are the whole sheet. On the screen GetVisibleRange replaces them,
    // apart from lastRow, since the loop stops by itself at the bottom of the clip box.
    int firstRow = 0;
    int firstColumn = g.GetFrozenCount();
    int lastColumn = g.GetColumnCount() - 1;
    if (!bSheet) {
        int lastRow = 0;
        g.GetVisibleRange(firstRow, lastRow, firstColumn, lastColumn);
    }
    // A row draws within its own band, so rows outside the clip box would
    // only be clipped.
    long long top = 1;
    // The first row drawn starts at y 1 whatever the scroll position, because the screen starts
    // with its first visible row. Heights of 20 and 30 give bands 1 to 20 and 21 to 50, both ends
    // included.
    for (int row = firstRow; row < g.GetRowCount(); ++row) {
        const int height = g.GetRowHeight(row);
        // Rows run downwards, so the first one that starts below the clip box ends the loop.
        if (top >= clip.bottom)
            break;
        const CRect rect(0, static_cast<int>(top), m_sizeDrawing.cx, static_cast<int>(top + height - 1));
        // A row above the clip box is not drawn, but its height still counts towards the top of
        // the next one.
        if (rect.bottom >= clip.top)
            DrawRow(m_pGantDoc->GetRow(row), dc, firstColumn, lastColumn, rect);
        top += height;
        // Keeps the casts to int above in range for an extremely tall sheet.
        if (top > INT_MAX / 2)
            break;
    }

    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
    dc->SelectObject(oldFont);
    dc->SelectObject(oldPen);
}

// Paints one coloured band for each enclosing group, walking from the inside outwards. The root,
// which has no parent, gets no band in that walk. With a step of 16, a group at depth 2 fills x 32
// to 47.
void CWorkTableView::DrawIndentBands(const CSuperNode* pNode, CDC* pDC, int top, int bottom)
{
    const int step = m_pGantDoc->GetTableSetting().m_nIndentStep;
    // The bottom line is included, so the bands of neighbouring rows join into one unbroken
    // stripe.
    const int height = bottom - top + 1;
    auto band = [&](const CSuperNode* group) {
        pDC->FillSolidRect(group->GetDepth() * step, top, step, height, group->GetColour());
    };
    const CSuperNode* from = pNode->GetParent();
    // A summary belongs to its group, so the group's colour fills everything from its own band to
    // the end of the indentation. The walk then goes on from the group's parent, as the group
    // itself is already painted.
    if (pNode->GetKind() == CSuperNode::kindSummary && from != nullptr) {
        const int start = from->GetDepth() * step;
        pDC->FillSolidRect(start, top, m_pGantDoc->GetIndentWidth() - start, height, from->GetColour());
        from = from->GetParent();
    } else if (IsBranchRow(pNode)) {
        // A branch row carries its own colour and starts the walk with itself; other rows start
        // with their parent.
        from = pNode;
    }
    for (const CSuperNode* group = from; group != nullptr && group->GetParent() != nullptr;
         group = group->GetParent())
        band(group);
}

// Draws the frozen cells and then the scrolled ones from one running x, and hands back the row's
// right border in nRight so that DrawRow can line up a summary's strip with it.
void CWorkTableView::DrawCells(const CSuperNode* pNode, CDC* pDC, int nFirstColumn, int nLastColumn, int top,
                               int bottom, bool bSummary, int& nRight)
{
    const CWorkTableSetting& setting = m_pGantDoc->GetTableSetting();
    const bool printing = pDC->IsPrinting() != FALSE;
    const bool current = pNode->IsCurrent() && !printing;
    const int frozen = std::clamp(setting.m_nLockedColumns, 0, setting.GetColumnCount());
    const CWork* work = pNode->GetWork();
    // Field texts come from the project that owns the work, which for a work of a sub-project need
    // not be the bound one. The bound project stands in when there is no owner.
    const CBaseProject* owner = OwnerOf(work) != nullptr ? OwnerOf(work) : m_pProject;
    CRect clip;
    pDC->GetClipBox(&clip);

    long long x = m_pGantDoc->GetIndentWidth();
    bool first = true;
    auto cell = [&](int column, bool scrolled) {
        const int left = static_cast<int>(x);
        const int right = static_cast<int>(x + setting.GetColumnWidth(column) - 1);
        // x moves on before the visibility test, so a cell that is skipped still takes up its
        // width. At x 100 a width of 50 gives left 100 and right 149, and the next cell starts at
        // 150.
        x += setting.GetColumnWidth(column);
        const CRect box(left, top, right + 1, bottom + 1);
        if (!pDC->RectVisible(&box)) {
            // The left border belongs to the row's first cell. Once that cell is skipped, no later
            // cell may draw one in its place.
            first = false;
            return;
        }
        COLORREF fill = setting.m_crCellBack;
        // Frozen cells keep the plain background even in the current row. Printed rows have no
        // current mark, because current is FALSE while printing.
        if (scrolled && current)
            fill = column == pNode->GetCurrentColumn() ? setting.m_crCurrentCell : setting.m_crCurrentRow;
        // The fill stops one pixel short on the right and at the bottom, where the border lines
        // go.
        pDC->FillSolidRect(left, top, right - left, bottom - top, fill);
        pDC->MoveTo(left, bottom);
        pDC->LineTo(right, bottom);
        // LineTo leaves out its end point, so the line aims at top - 1 in order to cover the pixel
        // at top.
        pDC->LineTo(right, top - 1);
        if (first) {
            pDC->MoveTo(left, top);
            pDC->LineTo(left, bottom + 1);
            first = false;
        }
        // A row without a work still gets its boxes, but no text.
        if (work == nullptr)
            return;
        const CColumn* col = setting.GetColumn(column);
        CString text;
        // The number column is recognised by its caption, so changing that text turns it into an
        // ordinary field. The row at index 2 of its group shows 3. A summary takes the field text
        // instead, as it is not one of the numbered works.
        if (!bSummary && col->GetCaption() == kNumberCaption)
            text.Format("%d", pNode->GetIndexInParent() + 1);
        else
            text = owner != nullptr ? owner->GetWorkFieldText(work, col->GetField(), col->GetSubIndex()) : CString();
        CRect area(left, top, right, bottom);
        area.DeflateRect(2, 2);
        DrawTextCentredVertically(pDC, text, area, area,
                                  GetAlignmentFormat(col->GetAlignment()) | DT_WORDBREAK | DT_END_ELLIPSIS);
    };
    for (int column = 0; column < frozen; ++column)
        cell(column, false);
    for (int column = std::max(nFirstColumn, frozen); column <= nLastColumn && column < setting.GetColumnCount();
         ++column) {
        // Columns to the right of the clip box are left out on the screen. While printing the loop
        // runs through to the last column.
        if (!printing && x >= clip.right)
            break;
        cell(column, true);
    }
    // Worked out from the column range and not from x, because the loop above may have stopped
    // early.
    nRight = GetRowRight(*m_pGantDoc, nFirstColumn, nLastColumn);
}

void CWorkTableView::DrawRow(const CSuperNode* pNode, CDC* pDC, int nFirstColumn, int nLastColumn, const CRect& rect)
{
    // A band that starts above 0 is refused, which also covers a row position that has gone
    // negative.
    if (pNode == nullptr || m_pGantDoc == nullptr || rect.top < 0)
        return;
    const CWorkTableSetting& setting = m_pGantDoc->GetTableSetting();
    const int top = rect.top;
    const int bottom = rect.bottom;
    DrawIndentBands(pNode, pDC, top, bottom);

    switch (pNode->GetKind()) {
    case CSuperNode::kindGroup:
    case CSuperNode::kindChildProject: {
        // The caption starts to the right of the row's own band: at depth 1 with a step of 16 the
        // band fills 16 to 31 and the caption area begins at 32.
        const int left = (pNode->GetDepth() + 1) * setting.m_nIndentStep;
        const int right = GetRowRight(*m_pGantDoc, nFirstColumn, nLastColumn);
        const bool current = pNode->IsCurrent() && !pDC->IsPrinting();
        pDC->FillSolidRect(left, top, right - left, bottom - top,
                           current ? setting.m_crCurrentRow : pNode->GetColour());
        CRect text(left, top, right, bottom);
        pDC->DrawText((pNode->IsExpanded() ? CString("-") : CString("+")) + pNode->GetCaption(), &text,
                      DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        pDC->MoveTo(left, bottom);
        pDC->LineTo(right, bottom);
        pDC->LineTo(right, top - 1);
        break;
    }
    case CSuperNode::kindSummary: {
        const CSuperNode* group = pNode->GetParent();
        const bool expanded = group != nullptr && group->IsExpanded();
        // A closed group has no rows to tie the summary to, so its cells take the full height of
        // the row and no strip is drawn.
        if (!expanded) {
            int right = 0;
            DrawCells(pNode, pDC, nFirstColumn, nLastColumn, top, bottom, true, right);
            break;
        }
        // The strip of the extra height ties the summary to its group.
        const int cells = pNode->GetBaseRowHeight();
        // With the summary below its group the strip lies above the cells, otherwise beneath them.
        // For a row from 1 to 30 with a base height of 20, the first case gives strip 1 to 10 and
        // cells 11 to 30, the second cells 1 to 20 and strip 21 to 30.
        const bool above = group->GetSummaryPosition() == CSuperNode::summaryBottom;
        const int cellTop = above ? bottom + 1 - cells : top;
        const int stripTop = above ? top : top + cells;
        const int stripBottom = above ? cellTop - 1 : bottom;
        int right = 0;
        // The cells come before the strip because the strip needs the right border they return.
        DrawCells(pNode, pDC, nFirstColumn, nLastColumn, cellTop, cellTop + cells - 1, true, right);
        // The strip reaches left to the group's own band, over the indentation DrawIndentBands has
        // already painted.
        const int stripLeft = group->GetDepth() * setting.m_nIndentStep;
        pDC->FillSolidRect(stripLeft, stripTop, right - stripLeft, stripBottom - stripTop, group->GetColour());
        pDC->MoveTo(stripLeft, stripBottom);
        pDC->LineTo(right, stripBottom);
        pDC->LineTo(right, stripTop - 1);
        break;
    }
    default: {
        int right = 0;
        DrawCells(pNode, pDC, nFirstColumn, nLastColumn, top, bottom, false, right);
        break;
    }
    }
}

// Does nothing for a row that is out of range or scrolled out of view, so callers can pass any row
// number.
void CWorkTableView::RedrawRow(int nRow)
{
    if (m_pGantDoc == nullptr || GetSafeHwnd() == nullptr || nRow < 0 || nRow >= m_pGantDoc->GetRowCount())
        return;
    const CWorkTableGeometry g = GetGeometry();
    int firstRow, lastRow, firstColumn, lastColumn;
    g.GetVisibleRange(firstRow, lastRow, firstColumn, lastColumn);
    if (nRow < firstRow || nRow > lastRow)
        return;
    // Only the row's band is painted, at once, through the view's own paint.
    const CRect rect = g.GetRowRect(nRow);
    InvalidateRect(&rect, FALSE);
    UpdateWindow();
}

// The current cell.

CTableCell CWorkTableView::SetCurrentCell(int nRow, int nColumn)
{
    // Choosing the same cell again ends here, without repainting and without another message to
    // the chart.
    const CTableCell previous = m_current;
    if (previous == CTableCell{nRow, nColumn})
        return previous;
    if (m_pGantDoc != nullptr) {
        if (CSuperNode* old = m_pGantDoc->GetRow(previous.nRow)) {
            // The mark goes before the repaint, because DrawCells colours a row by the mark in its
            // node and not by m_current.
            old->SetCurrentMark(FALSE, -1);
            RedrawRow(previous.nRow);
        }
    }
    // The new cell is stored even if it names no row. The table then has no marked row, and the
    // project keeps its current work.
    m_current = {nRow, nColumn};
    CSuperNode* node = m_pGantDoc != nullptr ? m_pGantDoc->GetRow(nRow) : nullptr;
    if (node == nullptr)
        return previous;
    // Group, sub-project and summary rows can hold the current cell, but they neither change the
    // project's current work nor scroll the chart.
    if (node->GetKind() == CSuperNode::kindWork && node->GetWork() != nullptr) {
        if (m_pProject != nullptr)
            m_pProject->m_pCurrentWork = node->GetWork();
        if (CSplitterWnd* splitter = AfxGetParentSplitter(this)) {
            // The chart is the pane at row 1, column 1 of the splitter. SendMessage returns after
            // the chart has handled the scroll, so the new row is marked and painted after that.
            if (CWnd* chart = splitter->GetPane(1, 1))
                chart->SendMessage(WM_GANT_SCROLLTOROW, 0, static_cast<LPARAM>(nRow));
        }
    }
    node->SetCurrentMark(TRUE, nColumn);
    RedrawRow(nRow);
    return previous;
}

// Scrolling.

void CWorkTableView::ScrollLine(int nBar, UINT nCode)
{
    CSplitterWnd* splitter = AfxGetParentSplitter(this);
    CScrollBar* bar = GetScrollBarCtrl(nBar);
    // Without a shared bar the position comes from the view itself, and the scroll message goes to
    // this window alone.
    const int pos = bar != nullptr ? bar->GetScrollPos() : (nBar == SB_HORZ ? m_nHScrollPos : m_nVScrollPos);
    if (splitter != nullptr && bar != nullptr) {
        if (nBar == SB_HORZ)
            splitter->OnHScroll(nCode, static_cast<UINT>(pos), bar);
        else
            splitter->OnVScroll(nCode, static_cast<UINT>(pos), bar);
    } else {
        SendMessage(nBar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MakeScrollWParam(nCode, pos), 0);
    }
}

void CWorkTableView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const CWorkTableGeometry g = GetGeometry();
    // Adding in 64 bits before limiting keeps a large step from wrapping round. At either end of
    // the range the change is 0 and nothing moves.
    const int newPos = Clamp(static_cast<long long>(m_nVScrollPos) +
                                 g.GetVScrollChange(nSBCode, static_cast<int>(nPos), m_nVScrollMax),
                             m_nVScrollMax);
    const int change = newPos - m_nVScrollPos;
    if (change != 0) {
        m_nVScrollPos = newPos;
        SetScrollPos(SB_VERT, newPos, TRUE);
        // What is on the screen must be up to date before it is moved.
        UpdateWindow();
        m_ptOrigin.y += change;
        CRect client;
        GetClientRect(&client);
        // A shorter move shifts the pixels and repaints just the strip that came free. A move of a
        // full client height or more leaves nothing to reuse, so everything is repainted.
        if (std::abs(static_cast<long long>(change)) < client.Height()) {
            ScrollWindow(0, -change);
            CRect strip = client;
            if (change > 0)
                strip.top = client.bottom - change;
            else
                strip.bottom = client.top - change + 1;
            InvalidateRect(&strip, FALSE);
        } else {
            Invalidate(TRUE);
        }
    }
    CWorkTablePane::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CWorkTableView::EnsureCellVisible(int nRow, int nColumn)
{
    CWorkTableGeometry g = GetGeometry();
    // Cells outside the table are turned away before any scrolling, so the loops below have a real
    // target to count to.
    if (!g.IsValidCell(nRow, nColumn))
        return;
    int firstRow, lastRow, firstColumn, lastColumn;
    g.GetVisibleRange(firstRow, lastRow, firstColumn, lastColumn);
    CRect client;
    GetClientRect(&client);
    // One line step for every row between the visible rows and the cell,
    // then one more while the cell is cut at the bottom.
    if (nRow < firstRow) {
        // With rows 5 to 14 visible, row 2 takes three steps up and row 17 three steps down.
        for (int i = nRow; i < firstRow; ++i)
            ScrollLine(SB_VERT, SB_LINEUP);
    } else if (nRow > lastRow) {
        for (int i = lastRow; i < nRow; ++i)
            ScrollLine(SB_VERT, SB_LINEDOWN);
    }
    // The steps have changed the scroll position, so the old geometry no longer says where the
    // cell lies.
    g = GetGeometry();
    // The second condition keeps a row taller than the pane from being scrolled away once it is
    // the first visible one.
    if (g.GetCellRect(nRow, nColumn).bottom > client.bottom && nRow > g.GetFirstVisibleRow())
        ScrollLine(SB_VERT, SB_LINEDOWN);
    // Frozen columns do not scroll sideways, so there is nothing more to do for them.
    if (nColumn < g.GetFrozenCount())
        return;
    if (nColumn < firstColumn) {
        for (int i = nColumn; i < firstColumn; ++i)
            ScrollLine(SB_HORZ, SB_LINELEFT);
    } else if (nColumn > lastColumn) {
        for (int i = lastColumn; i < nColumn; ++i)
            ScrollLine(SB_HORZ, SB_LINERIGHT);
    }
    g = GetGeometry();
    // As with the rows, a column wider than the pane stays put once it is the first scrolled one.
    if (g.GetCellRect(nRow, nColumn).right > client.right && nColumn > g.GetFirstScrolledColumn())
        ScrollLine(SB_HORZ, SB_LINERIGHT);
}

// Scrolls first and then measures how many rows went by. If the first visible row goes from 10 to
// 25, a target of 12 becomes 27, or the last row if the table ends before that. When nothing
// scrolled, the target jumps to the very last or first row. The caller must have checked
// m_pGantDoc.
void CWorkTableView::PageRows(UINT nCode, CTableCell& target)
{
    const int before = GetGeometry().GetFirstVisibleRow();
    ScrollLine(SB_VERT, nCode);
    const int moved = GetGeometry().GetFirstVisibleRow() - before;
    const int last = m_pGantDoc->GetRowCount() - 1;
    if (nCode == SB_PAGEDOWN)
        target.nRow = moved == 0 || target.nRow + moved > last ? last : target.nRow + moved;
    else
        target.nRow = moved == 0 || target.nRow + moved < 0 ? 0 : target.nRow + moved;
}

void CWorkTableView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pGantDoc != nullptr) {
        const BOOL shift = GetKeyState(VK_SHIFT) < 0;
        const BOOL ctrl = GetKeyState(VK_CONTROL) < 0;
        CTableKeyMove move;
        if (nChar == VK_NEXT || nChar == VK_PRIOR) {
            CTableCell target = m_current;
            PageRows(nChar == VK_NEXT ? SB_PAGEDOWN : SB_PAGEUP, target);
            move.cell = target;
            // The page has scrolled by now in either case; this decides just whether the current
            // cell follows.
            move.bMoves = target != m_current && GetGeometry().IsValidCell(target.nRow, target.nColumn);
        } else {
            if (nChar == VK_HOME || nChar == VK_END) {
                // Home and End scroll before the move is worked out, so GetKeyMove sees the
                // geometry at the new position.
                ScrollLine(SB_HORZ, nChar == VK_HOME ? SB_LEFT : SB_RIGHT);
                if (ctrl)
                    ScrollLine(SB_VERT, nChar == VK_HOME ? SB_TOP : SB_BOTTOM);
            }
            move = GetGeometry().GetKeyMove(nChar, shift, ctrl, m_current);
        }
        if (move.bMoves) {
            if (!GetGeometry().IsCellVisible(move.cell.nRow, move.cell.nColumn)) {
                EnsureCellVisible(move.cell.nRow, move.cell.nColumn);
                // After the cell has been brought into view, one more step goes in the direction
                // of the move.
                if (move.nStepX != 0)
                    ScrollLine(SB_HORZ, move.nStepX > 0 ? SB_LINERIGHT : SB_LINELEFT);
                if (move.nStepY != 0)
                    ScrollLine(SB_VERT, move.nStepY > 0 ? SB_LINEDOWN : SB_LINEUP);
            }
            SetCurrentCell(move.cell.nRow, move.cell.nColumn);
        }
    }
    CWorkTablePane::OnKeyDown(nChar, nRepCnt, nFlags);
}

// The mouse.

void CWorkTableView::SetHoverState(CPoint point)
{
    const CWorkTableGeometry g = GetGeometry();
    // The border test comes first, so a point that is both on a border and in the move area
    // resizes the row.
    if (m_bRowResizing && g.IsOnRowBorder(point)) {
        ::SetCursor(AfxLoadCursor(IDC_SIZENS));
        m_nDragState = hoverRowBorder;
    } else if (m_bRowMoving && g.IsInRowMoveArea(point)) {
        ::SetCursor(AfxLoadCursor(kMoveCursor));
        m_nDragState = hoverMoveArea;
    } else if (m_nDragState != dragNone) {
        ::SetCursor(AfxLoadCursor(IDC_ARROW));
        m_nDragState = dragNone;
    }
}

void CWorkTableView::InvertRowLine(int y)
{
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Inverting the same line twice restores it, so each line drawn during a height drag has to be
    // inverted once more at the same y. The press draws the first line, each move swaps old for
    // new and the release removes the last.
    dc.PatBlt(0, y, client.Width(), 1, DSTINVERT);
}

void CWorkTableView::OnMouseMove(UINT nFlags, CPoint point)
{
    // While no height or move drag is running, a move of the mouse just updates the hover state,
    // even with the button down.
    if (!m_bButtonDown || (m_nDragState != dragRowHeight && m_nDragState != dragRowMove)) {
        SetHoverState(point);
    } else if (m_nDragState == dragRowHeight) {
        InvertRowLine(m_ptLast.y);
        InvertRowLine(point.y);
    } else {
        DrawDragOutline(m_rcDragOutline);
        // The outline follows the mouse up and down but not sideways: from y 100 to y 112 it moves
        // 12 down. The old outline is drawn again first, which removes it.
        m_rcDragOutline.OffsetRect(0, point.y - m_ptLast.y);
        DrawDragOutline(m_rcDragOutline);
    }
    // Stored after the drawing, because m_ptLast tells where the line or outline on the screen has
    // to be removed.
    m_ptLast = point;
    CWorkTablePane::OnMouseMove(nFlags, point);
}

void CWorkTableView::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_ptDown = point;
    m_ptLast = point;
    m_bButtonDown = TRUE;
    const CWorkTableGeometry g = GetGeometry();
    // The pressed row is kept for the release, which applies the new height or the move to it.
    m_pressed = g.HitTest(point.x, point.y, TRUE);
    // A press may arrive without a mouse move before it, so the hover test is made up for here.
    if (m_nDragState == dragNone)
        SetHoverState(point);
    SetCapture();
    if (m_nDragState == hoverRowBorder) {
        m_nDragState = dragRowHeight;
        InvertRowLine(point.y);
    } else if (m_nDragState == hoverMoveArea) {
        m_nDragState = dragRowMove;
        CRect client;
        GetClientRect(&client);
        const CRect row = g.GetRowRect(m_pressed.nRow);
        m_rcDragOutline = CRect(client.left, row.top, client.right, row.bottom);
        DrawDragOutline(m_rcDragOutline);
    }
    // A press in the fixed part can start a drag but leaves the current cell where it is.
    if (m_pressed.nRow >= 0 && m_pressed.nColumn >= 0 && point.x >= g.GetFixedWidth())
        SetCurrentCell(m_pressed.nRow, m_pressed.nColumn);
    m_nTimerId = SetTimer(kAutoScrollTimer, m_nTimerPeriod);
    CWorkTablePane::OnLButtonDown(nFlags, point);
}

void CWorkTableView::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bButtonDown = FALSE;
    if (GetCapture() == this) {
        ReleaseCapture();
        KillTimer(kAutoScrollTimer);
        m_nTimerId = 0;
    }
    // The state is cleared before anything is changed, so the views updated below are not met by a
    // drag that is still running.
    const int state = m_nDragState;
    m_nDragState = dragNone;
    if (state == dragRowHeight) {
        // The last line is removed before the new height repaints the rows.
        InvertRowLine(m_ptLast.y);
        if (CSuperNode* row = m_pGantDoc != nullptr ? m_pGantDoc->GetRow(m_pressed.nRow) : nullptr) {
            // The distance dragged is added to the base height: 20 with a drag from y 100 to y 112
            // gives 32. Dragging up beyond the row's height stops at 0.
            const long long height = static_cast<long long>(row->GetBaseRowHeight()) + point.y - m_ptDown.y;
            row->SetRowHeight(static_cast<int>(std::clamp<long long>(height, 0, INT_MAX / 4)));
            GetDocument()->UpdateAllViews(nullptr);
        }
    } else if (state == dragRowMove) {
        DrawDragOutline(m_rcDragOutline);
        const int target = GetGeometry().HitTest(point.x, point.y, TRUE).nRow;
        CSuperNode* pressed = m_pGantDoc != nullptr ? m_pGantDoc->GetRow(m_pressed.nRow) : nullptr;
        CSuperNode* onto = m_pGantDoc != nullptr ? m_pGantDoc->GetRow(target) : nullptr;
        auto movable = [](const CSuperNode* row) {
            return row != nullptr && row->GetWork() != nullptr &&
                   (row->GetKind() == CSuperNode::kindWork || row->GetKind() == CSuperNode::kindChildProject);
        };
        // Both rows must be works or sub-projects of the same owner project, so a drag cannot
        // carry a work from one project into another. Dropping a row on itself or on a group, a
        // summary or empty space changes nothing.
        if (pressed != onto && movable(pressed) && movable(onto) &&
            OwnerOf(pressed->GetWork()) == OwnerOf(onto->GetWork()))
            MoveRow(pressed, onto);
    }
    CWorkTablePane::OnLButtonUp(nFlags, point);
}

void CWorkTableView::MoveRow(CSuperNode* pRow, CSuperNode* pTarget)
{
    if (pRow == nullptr || pTarget == nullptr || pRow == pTarget || pRow->GetParent() == nullptr ||
        pTarget->GetParent() == nullptr || m_pGantDoc == nullptr)
        return;
    CSuperNode* from = pRow->GetParent();
    CSuperNode* into = pTarget->GetParent();
    {
        // The display rows are listed once, from the changed tree, when the
        // batch closes; every group keeps its expanded state.
        CSuperNodes::CBatch batch(m_pGantDoc->GetRoot());
        from->RemoveChild(pRow);
        // The target's index is read after the removal, which matters within one parent. Moving A
        // before C in A, B, C, D finds C at index 1 and gives B, A, C, D; the index from before,
        // 2, would put A behind C.
        into->AddChild(pRow, pTarget->GetIndexInParent());
    }
    // Stays outside the block above, so that the batch has closed and the views see the new list
    // of rows.
    GetDocument()->UpdateAllViews(nullptr);
}

void CWorkTableView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kAutoScrollTimer || m_nDragState != dragRowMove) {
        CWorkTablePane::OnTimer(nIDEvent);
        return;
    }
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    // A pointer beside the pane is drawn back to its nearest column, so that the hit test below
    // can still find a cell.
    const int x = std::clamp(static_cast<int>(point.x), static_cast<int>(client.left),
                             std::max(static_cast<int>(client.left), static_cast<int>(client.right) - 1));
    int y = 0;
    if (point.y >= client.bottom) {
        // The step is sent as an arrow key, so it takes the same path through OnKeyDown as the
        // keyboard, including the scrolling of the shared bar.
        SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        y = client.bottom;
    } else if (point.y < client.top) {
        SendMessage(WM_KEYDOWN, VK_UP, 0);
        y = 1;
    } else {
        return;
    }
    const CTableCell cell = GetGeometry().HitTest(x, y, FALSE);
    if (cell.nRow >= 0 && cell.nColumn >= 0)
        SetCurrentCell(cell.nRow, cell.nColumn);
}

BOOL CWorkTableView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Returning TRUE ends the handling here, so the default cursor does not replace the one
    // SetHoverState chose.
    if (nHitTest == HTCLIENT && m_nDragState != dragNone)
        return TRUE;
    return CWorkTablePane::OnSetCursor(pWnd, nHitTest, message);
}

void CWorkTableView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_pGantDoc != nullptr && m_pProject != nullptr) {
        const int mode = GetEditMode();
        CSuperNode* row = m_pGantDoc->GetRow(GetGeometry().HitTest(point.x, point.y, TRUE).nRow);
        CWork* work = row != nullptr ? row->GetWork() : nullptr;
        if (row == nullptr) {
            // A double click below the last row has no work to act on and can only add one.
            if (mode == CNetPlanDoc::modeAdd)
                m_pProject->AddNewWork(-1);
        } else if (IsBranchRow(row)) {
            row->SetExpanded(!row->IsExpanded());
            if (row->GetKind() == CSuperNode::kindChildProject && work != nullptr &&
                work->IsKindOf(RUNTIME_CLASS(CChildProject))) {
                auto* child = static_cast<CChildProject*>(work);
                child->Expand(!child->IsExpanded(), TRUE);
            }
            GetDocument()->UpdateAllViews(nullptr);
        } else if (mode == CNetPlanDoc::modeAdd) {
            m_pProject->AddNewWork(-1);
        } else if (row->GetKind() == CSuperNode::kindWork && OwnerOf(work) != nullptr) {
            // The edit goes to the work's owner and not to the bound project, so a work shown from
            // a sub-project is changed where it belongs.
            CBaseProject* owner = OwnerOf(work);
            if (mode == CNetPlanDoc::modeEdit) {
                owner->EditWork(work);
            } else if (mode == CNetPlanDoc::modeDelete &&
                       AfxMessageBox(kDeleteQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES) {
                CWaitCursor wait;
                // The code is passed as a string of its own, so the argument does not hang on the
                // work that is being deleted.
                owner->DeleteWork(CString(work->m_strCode), TRUE);
            }
        }
    }
    CWorkTablePane::OnLButtonDblClk(nFlags, point);
}
