/*
 * Draws the work table's column titles and turns mouse drags on them into width and order changes
 * of the table setting. Each update measures the drawing again and keeps its size in
 * m_sizeDrawing, whose height the drawing code and the hit tests then read, so a measurement must
 * come before either. Column edges come from a geometry object built anew for each question. The
 * mouse handlers share m_nDragState: a hover state turns into a drag state on the press and falls
 * back to none on the release, which stores the result and updates the document's views.
 */
#include "charts/TableHeadView.h"

#include <algorithm>
#include <climits>

#include "charts/CentredText.h"
#include "model/Calendar.h"
#include "model/GantViewDoc.h"
#include "model/NetPlanDoc.h"
#include "model/VelkoryProject.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/Messages.h"
#include "viewkit/OffscreenDC.h"

IMPLEMENT_DYNCREATE(CTableHeadView, CWorkTablePane)

CTableHeadView::CTableHeadView() = default;
CTableHeadView::~CTableHeadView() = default;

CSize CTableHeadView::GetDrawingSize()
{
    if (m_pGantDoc == nullptr)
        return CSize(0, 0);
    const CCalendar* scale = m_pProject != nullptr ? m_pProject->GetTimeScale() : nullptr;
    // Without a project or time scale the height is 0; the titles then take no room, and both hit
    // tests reject any point at y 0 or below.
    const int height = scale != nullptr ? scale->GetScaleSize(TRUE).cy : 0;
    return CSize(GetTableWidth(), height);
}

void CTableHeadView::UpdateScrollRange(bool bReset)
{
    m_sizeDrawing = GetDrawingSize();
    m_nHScrollMax = m_sizeDrawing.cx;
    if (bReset) {
        m_nHScrollPos = 0;
        m_ptOrigin.x = 0;
    }
    CRect client;
    GetClientRect(&client);
    SCROLLINFO horz{};
    horz.cbSize = sizeof(horz);
    // Without SIF_POS the nPos of 0 is ignored, so a refresh does not throw the scroll thumb back
    // to the left end.
    horz.fMask = SIF_RANGE | SIF_PAGE | (bReset ? SIF_POS : 0);
    horz.nMax = m_sizeDrawing.cx;
    horz.nPage = static_cast<UINT>(std::max(0, client.Width()));
    horz.nPos = 0;
    SetScrollInfo(SB_HORZ, &horz, TRUE);
}

void CTableHeadView::OnInitialUpdate()
{
    Bind();
    // The position is back at 0 and the size measured before the base class does its own initial
    // work.
    UpdateScrollRange(true);
    CWorkTablePane::OnInitialUpdate();
}

void CTableHeadView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // The hint is merely passed on: whatever it says, the size is measured again. That is how this
    // view picks up a new column width after its own drag, since OnLButtonUp updates all views
    // with no sender to leave out.
    Bind();
    UpdateScrollRange(false);
    CView::OnUpdate(pSender, lHint, pHint);
}

int CTableHeadView::HitTestColumn(int x, int /*y*/, BOOL bFixedPart) const
{
    return GetGeometry().HitTestColumn(x, bFixedPart);
}

BOOL CTableHeadView::IsOnColumnBorder(CPoint point) const
{
    return GetGeometry().IsOnColumnBorder(point, m_sizeDrawing.cy);
}

BOOL CTableHeadView::IsInColumnTitle(CPoint point) const
{
    return GetGeometry().IsInColumnTitle(point, m_sizeDrawing.cy);
}

// Drawing.

void CTableHeadView::OnDraw(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    // Sent with each draw, so the first screen draw after a print job passes FALSE again.
    if (IMainFrameServices* frame = GetMainFrameServices())
        frame->SetNoContextMenu(pDC->IsPrinting());
    if (pDC->IsPrinting())
        DrawForPrint(pDC);
    else
        DrawForScreen(pDC);
}

// Both drawing methods check m_pGantDoc before they call this; it does not check again.
void CTableHeadView::DrawCaption(CDC* pDC, int nColumn, const CRect& cell) const
{
    const CColumn* column = m_pGantDoc->GetTableSetting().GetColumn(nColumn);
    if (column == nullptr)
        return;
    // The inset keeps the text off the borders: a cell of 0..80 by 0..40 leaves 2..78 by 4..38 for
    // the caption.
    const CRect area(cell.left + 2, cell.top + 4, cell.right - 2, cell.bottom - 2);
    DrawTextCentredVertically(pDC, column->GetCaption(), area, area,
                              GetAlignmentFormat(m_pGantDoc->GetTableSetting().m_nHeaderAlignment) | DT_WORDBREAK |
                                  DT_END_ELLIPSIS);
}

void CTableHeadView::DrawForScreen(CDC* pDC)
{
    if (m_pGantDoc == nullptr)
        return;
    COffscreenDC dc(pDC);
    const CWorkTableSetting& setting = m_pGantDoc->GetTableSetting();
    const CWorkTableGeometry g = GetGeometry();
    const int height = m_sizeDrawing.cy;
    // Declared after dc, the font is destroyed before it, so the old font must be selected back at
    // the end; GDI does not delete a font that is still selected.
    CFont font;
    font.CreateFontIndirect(&setting.m_lfHeader);
    CFont* oldFont = dc.SelectObject(&font);
    const COLORREF oldColour = dc.SetTextColor(setting.m_crHeaderText);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    CRect clip;
    dc.GetClipBox(&clip);

    if (g.GetIndentWidth() > 0) {
        CRect indent(0, 0, g.GetIndentWidth(), height);
        dc.FillSolidRect(&indent, setting.m_crHeaderBack);
        dc.DrawEdge(&indent, EDGE_RAISED, BF_RECT);
    }
    // Each title owns its right border, as the table's cells do, so the
    // borders of head and table meet.
    long long x = g.GetIndentWidth();
    auto cell = [&](int column) {
        CRect rect(static_cast<int>(x), 0, static_cast<int>(x + g.GetColumnWidth(column)), height);
        // Moves on before the visibility test, so a title outside the clip box still takes up its
        // width and the next one lands in the right place.
        x += g.GetColumnWidth(column);
        if (!dc.RectVisible(&rect))
            return;
        dc.FillSolidRect(&rect, setting.m_crHeaderBack);
        // No left edge, because that line belongs to the cell before. With an indentation of 20
        // and widths of 60 and 40 the cells are 20..80 and 80..120, their border lines on pixels
        // 79 and 119.
        dc.DrawEdge(&rect, EDGE_RAISED, BF_TOP | BF_RIGHT | BF_BOTTOM);
        DrawCaption(&dc, column, rect);
    };
    for (int column = 0; column < g.GetFrozenCount(); ++column)
        cell(column);
    // Scrolled columns left of the first visible one are skipped without adding their width, so
    // this one follows the frozen columns directly.
    for (int column = g.GetFirstScrolledColumn(); column < g.GetColumnCount() && x < clip.right; ++column)
        cell(column);

    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColour);
    dc.SelectObject(oldFont);
}

void CTableHeadView::DrawForPrint(CDC* pDC)
{
    if (m_pGantDoc == nullptr || pDC == nullptr)
        return;
    const bool printing = pDC->IsPrinting() != FALSE;
    COffscreenDC buffer(pDC);
    // A printer gets the output directly; any other context gets it through the buffer.
    CDC* dc = printing ? pDC : &buffer;
    const CWorkTableSetting& setting = m_pGantDoc->GetTableSetting();
    const CWorkTableGeometry g = GetGeometry();
    const int height = m_sizeDrawing.cy;
    CFont font;
    font.CreateFontIndirect(&setting.m_lfHeader);
    CFont* oldFont = dc->SelectObject(&font);
    const COLORREF oldColour = dc->SetTextColor(setting.m_crHeaderText);
    const int oldMode = dc->SetBkMode(TRANSPARENT);

    auto outline = [&](const CRect& rect) {
        dc->FillSolidRect(&rect, setting.m_crHeaderBack);
        dc->Rectangle(&rect);
    };
    outline(CRect(0, 0, g.GetIndentWidth(), height));
    long long x = g.GetIndentWidth();
    auto cell = [&](int column) {
        const CRect rect(static_cast<int>(x), 0, static_cast<int>(x + g.GetColumnWidth(column)), height);
        x += g.GetColumnWidth(column);
        outline(rect);
        DrawCaption(dc, column, rect);
    };
    for (int column = 0; column < g.GetFrozenCount(); ++column)
        cell(column);
    // With two frozen columns and column 5 the first visible one, a printer gets 0, 1, 2, 3 and so
    // on, the picture 0, 1, 5, 6. Unlike on the screen, nothing stops at the clip edge, so the
    // titles run to the last column.
    for (int column = printing ? g.GetFrozenCount() : g.GetFirstScrolledColumn(); column < g.GetColumnCount();
         ++column)
        cell(column);

    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
    dc->SelectObject(oldFont);
}

// The mouse.

void CTableHeadView::SetHoverState(CPoint point)
{
    // Between the two zones lies a strip that is neither. For a scrolled column at 100 of width
    // 60, x 158 and 159 are border, 104 to 156 title, and the rest shows the arrow.
    if (IsOnColumnBorder(point)) {
        ::SetCursor(AfxLoadCursor(IDC_SIZEWE));
        m_nDragState = hoverBorder;
    } else if (IsInColumnTitle(point)) {
        ::SetCursor(AfxLoadCursor(kMoveCursor));
        m_nDragState = hoverTitle;
    } else if (m_nDragState != dragNone) {
        ::SetCursor(AfxLoadCursor(IDC_ARROW));
        m_nDragState = dragNone;
    }
}

void CTableHeadView::InvertColumnLine(int x)
{
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Inverting the same pixels twice restores them, so each line drawn needs a second call with
    // the same x to remove it.
    dc.PatBlt(x, 0, 1, client.Height(), DSTINVERT);
}

void CTableHeadView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bButtonDown || (m_nDragState != dragWidth && m_nDragState != dragColumn)) {
        SetHoverState(point);
    } else if (m_nDragState == dragWidth) {
        // The old line stands at m_ptLast.x, so this must run before m_ptLast takes the new point;
        // otherwise the line would stay on the screen.
        InvertColumnLine(m_ptLast.x);
        InvertColumnLine(point.x);
    } else {
        DrawDragOutline(m_rcDragOutline);
        // Moves by the step since the last event, and sideways only, so the outline keeps its
        // distance from the pointer.
        m_rcDragOutline.OffsetRect(point.x - m_ptLast.x, 0);
        DrawDragOutline(m_rcDragOutline);
    }
    m_ptLast = point;
    CWorkTablePane::OnMouseMove(nFlags, point);
}

void CTableHeadView::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_ptDown = point;
    m_ptLast = point;
    m_bButtonDown = TRUE;
    const CWorkTableGeometry g = GetGeometry();
    m_nPressedColumn = g.HitTestColumn(point.x, TRUE);
    // A press may come with no mouse move before it; the hover state decides which drag starts, so
    // it is found here.
    if (m_nDragState == dragNone)
        SetHoverState(point);
    // With the capture, moves and the release arrive even when the pointer has left the window.
    SetCapture();
    if (m_nDragState == hoverBorder) {
        m_nDragState = dragWidth;
        InvertColumnLine(point.x);
    } else if (m_nDragState == hoverTitle) {
        m_nDragState = dragColumn;
        CRect client;
        GetClientRect(&client);
        const int left = g.GetColumnLeft(m_nPressedColumn);
        m_rcDragOutline = CRect(left, client.top, left + g.GetColumnWidth(m_nPressedColumn), client.bottom);
        DrawDragOutline(m_rcDragOutline);
    }
    CWorkTablePane::OnLButtonDown(nFlags, point);
}

void CTableHeadView::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bButtonDown = FALSE;
    if (GetCapture() == this)
        ReleaseCapture();
    const int state = m_nDragState;
    // Cleared before the views are updated, so that code reached from there no longer sees a drag
    // in progress.
    m_nDragState = dragNone;
    CColumn* pressed = m_pGantDoc != nullptr ? m_pGantDoc->GetTableSetting().GetColumn(m_nPressedColumn) : nullptr;
    if (state == dragWidth) {
        // Removes the line where the last move drew it, which need not be the x of the release.
        InvertColumnLine(m_ptLast.x);
        if (pressed != nullptr) {
            // A column of 80 pressed at x 158 and released at 178 becomes 100 wide. The sum is
            // taken wide, and dragging past the left edge stops at 0.
            const long long width = static_cast<long long>(pressed->GetWidth()) + point.x - m_ptDown.x;
            pressed->SetWidth(static_cast<int>(std::clamp<long long>(width, 0, INT_MAX / 4)));
            GetDocument()->UpdateAllViews(nullptr);
        }
    } else if (state == dragColumn) {
        DrawDragOutline(m_rcDragOutline);
        const CWorkTableGeometry g = GetGeometry();
        const int target = g.HitTestColumn(point.x, TRUE);
        // A drop on a frozen column or past the last column (-1) changes nothing. With no column
        // frozen, a drop on the indentation counts as column 0.
        if (pressed != nullptr && target >= g.GetFrozenCount() && target != -1) {
            m_pGantDoc->MoveColumn(m_nPressedColumn, target);
            GetDocument()->UpdateAllViews(nullptr);
        }
    }
    CWorkTablePane::OnLButtonUp(nFlags, point);
}

BOOL CTableHeadView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Reports the message as handled, so that default handling does not replace the cursor
    // SetHoverState chose.
    if (nHitTest == HTCLIENT && m_nDragState != dragNone)
        return TRUE;
    return CWorkTablePane::OnSetCursor(pWnd, nHitTest, message);
}
