/*
 * Stacks white caption cells down the pane and scrolls them by moving the drawing's origin.
 * UpdateSize stores the drawing size and the scroll limits, which DrawBands and OnVScroll work
 * from, so it runs at the start and again on each update. OnVScroll changes m_nVScrollPos and
 * m_ptOrigin.y by the same amount, and DrawBands subtracts the origin on screen. A printer is
 * drawn to directly and ignores the scroll position.
 */
#include "charts/RowFlagTableView.h"

#include <algorithm>
#include <cstdlib>

#include "charts/CentredText.h"
#include "model/NetPlanDoc.h"
#include "model/VelkoryProject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "viewkit/OffscreenDC.h"

IMPLEMENT_DYNCREATE(CRowFlagTableView, CNetPlanView)

CRowFlagTableView::CRowFlagTableView() = default;
CRowFlagTableView::~CRowFlagTableView() = default;

CSize CRowFlagTableView::GetDrawingSize()
{
    CRect window;
    GetWindowRect(&window);
    int lowest = 0;
    if (m_pProject != nullptr) {
        for (INT_PTR i = 0; i < m_pProject->m_arrDisplayLines.GetSize(); ++i) {
            const CLine* line = m_pProject->m_arrDisplayLines.GetAt(i);
            // Deleted items do not count: live nodes at 120 and 480 with a deleted one at 900 give
            // a height of 480.
            if (line != nullptr && !line->m_bDeleted)
                lowest = std::max(lowest, line->m_nY);
        }
        for (INT_PTR i = 0; i < m_pProject->m_arrDisplayNodes.GetSize(); ++i) {
            const CNode* node = m_pProject->m_arrDisplayNodes.GetAt(i);
            if (node != nullptr && !node->m_bDeleted)
                lowest = std::max(lowest, node->m_nY);
        }
    }
    return CSize(window.Width(), lowest > 0 ? lowest : window.Height());
}

void CRowFlagTableView::UpdateSize()
{
    m_sizeDrawing = GetDrawingSize();
    m_nHScrollMax = m_sizeDrawing.cx;
    m_nVScrollMax = m_sizeDrawing.cy;
    CRect client;
    GetClientRect(&client);
    if (CScrollBar* bar = GetScrollBarCtrl(SB_HORZ)) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMax = m_sizeDrawing.cx;
        info.nPage = static_cast<UINT>(std::max(0, client.Width()));
        bar->SetScrollInfo(&info, TRUE);
    }
    if (CScrollBar* bar = GetScrollBarCtrl(SB_VERT)) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMax = m_sizeDrawing.cy;
        info.nPage = static_cast<UINT>(std::max(0, client.Height()));
        bar->SetScrollInfo(&info, TRUE);
    }
}

void CRowFlagTableView::OnInitialUpdate()
{
    // The project has to be set before UpdateSize, which without one finds no lines or nodes and
    // takes the window's height.
    if (auto* doc = dynamic_cast<CNetPlanDoc*>(GetDocument()))
        m_pProject = &doc->GetProject();
    UpdateSize();
    CNetPlanView::OnInitialUpdate();
}

void CRowFlagTableView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    UpdateSize();
    CView::OnUpdate(pSender, lHint, pHint);
}

bool CRowFlagTableView::HasNetwork() const
{
    // DrawBands dereferences m_pProject unchecked, so OnDraw makes this test first.
    return m_pProject != nullptr && m_pProject->m_pFirstNode != nullptr && m_pProject->m_pLastNode != nullptr &&
           m_pProject->m_arrFlatWorks.GetSize() != 0 && m_pProject->m_planSetting.m_rowFlagSetting.IsShown();
}

void CRowFlagTableView::OnDraw(CDC* pDC)
{
    if (pDC == nullptr || !HasNetwork())
        return;
    if (pDC->IsPrinting()) {
        DrawBands(pDC);
    } else {
        COffscreenDC dc(pDC);
        DrawBands(&dc);
    }
}

void CRowFlagTableView::DrawBands(CDC* pDC)
{
    const bool printing = pDC->IsPrinting() != FALSE;
    const CRowFlagSetting& setting = m_pProject->m_planSetting.m_rowFlagSetting;
    pDC->SetBkMode(TRANSPARENT);
    const int right = m_sizeDrawing.cx - 1;
    const int sy = printing ? 0 : m_ptOrigin.y;
    const long long spacing = m_pProject->m_planSetting.m_arrowSetting.GetLayerSpacing();
    // Cell ends lie at base plus the spacing times the rows so far. With a spacing of 100, a frame
    // height of 60 and no scroll, base is 20; cells of 2 and 1 rows then end at 220 and 320, the
    // first starting at 0.
    const int base = static_cast<int>((spacing - setting.GetFrameHeight()) / 2) - sy;
    const UINT format = GetAlignmentFormat(setting.GetAlignment()) | DT_WORDBREAK;

    CRect clip;
    pDC->GetClipBox(&clip);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush white;
    white.CreateStockObject(WHITE_BRUSH);
    long long rows = 0;
    int top = -sy;
    const CRowFlagShowArray& columns = setting.GetColumns();
    for (INT_PTR i = 0; i < columns.GetSize(); ++i) {
        const CRowFlagShow* column = columns.GetAt(i);
        if (column == nullptr)
            continue;
        rows += column->GetRowCount();
        const long long reach = spacing * rows;
        // The sum is formed in long long and clamped to half the int range, so that a huge row
        // count stays within range in the cast.
        const int bottom = static_cast<int>(std::clamp<long long>(base + reach, INT_MIN / 2, INT_MAX / 2));

        CPen* oldPen = pDC->SelectObject(&pen);
        // This line runs down the clip box, so the right edge goes on below the last cell; on a
        // printer it stops 3 units short.
        pDC->MoveTo(right, clip.top);
        pDC->LineTo(right, printing ? clip.bottom - 3 : clip.bottom);
        const CRect band(0, top, right, bottom);
        if (pDC->RectVisible(&band)) {
            pDC->BeginPath();
            pDC->MoveTo(0, top);
            pDC->LineTo(right, top);
            pDC->LineTo(right, bottom);
            pDC->LineTo(0, bottom);
            pDC->LineTo(0, top);
            pDC->EndPath();
            CBrush* oldBrush = pDC->SelectObject(&white);
            pDC->StrokeAndFillPath();
            pDC->SelectObject(oldBrush);

            CFont font;
            font.CreateFontIndirect(column->GetLogFont());
            CFont* oldFont = pDC->SelectObject(&font);
            const COLORREF oldColour = pDC->SetTextColor(column->GetTextColor());
            CRect measure = band;
            measure.DeflateRect(4, 2);
            CRect text = band;
            text.DeflateRect(6, 4);
            DrawTextCentredVertically(pDC, column->GetCaption(), measure, text, format);
            pDC->SetTextColor(oldColour);
            pDC->SetBkMode(OPAQUE);
            pDC->SelectObject(oldFont);
            pDC->SelectObject(oldPen);
            // Once the rows counted reach past the drawing's height, the cells further down are
            // skipped.
            if (reach > m_sizeDrawing.cy)
                break;
        } else {
            pDC->SelectObject(oldPen);
        }
        // A cell out of sight still moves top on, because the next one starts at its end.
        top = bottom;
    }
}

void CRowFlagTableView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CRect client;
    GetClientRect(&client);
    long long change = 0;
    switch (nSBCode) {
    case SB_LINEUP:
        change = -m_nVLineStep;
        break;
    case SB_LINEDOWN:
        change = m_nVLineStep;
        break;
    case SB_PAGEUP:
        change = -client.Height();
        break;
    case SB_PAGEDOWN:
        change = client.Height();
        break;
    case SB_THUMBPOSITION:
        // The thumb gives an absolute position, turned here into a change like the other cases:
        // from 50, a thumb at 80 means 30.
        change = static_cast<long long>(static_cast<int>(nPos)) - m_nVScrollPos;
        break;
    case SB_TOP:
        change = -static_cast<long long>(m_nVScrollPos);
        break;
    case SB_BOTTOM:
        change = static_cast<long long>(m_nVScrollMax) - m_nVScrollPos;
        break;
    default:
        // Thumb tracking and the end of a scroll: no move.
        break;
    }
    // Clamping before delta is taken makes a scroll past either end do nothing: at position 0 a
    // line up gives delta 0, so nothing is moved or repainted here.
    const int newPos = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(m_nVScrollPos) + change, 0, std::max(0, m_nVScrollMax)));
    const int delta = newPos - m_nVScrollPos;
    if (delta != 0) {
        m_nVScrollPos = newPos;
        SetScrollPos(SB_VERT, newPos, TRUE);
        // What is shown must be on the screen before it is moved.
        UpdateWindow();
        m_ptOrigin.y += delta;
        // A move shorter than the client keeps the overlap and repaints only the strip laid bare.
        // In a client 400 high, delta 30 shifts the picture up and repaints 370 to 400, while
        // delta -30 repaints 0 to 30. A longer move leaves no overlap, so everything is repainted.
        if (std::abs(static_cast<long long>(delta)) < client.Height()) {
            ScrollWindow(0, -delta);
            CRect strip = client;
            if (delta > 0)
                strip.top = client.bottom - delta;
            else
                strip.bottom = client.top - delta;
            InvalidateRect(&strip, FALSE);
        } else {
            Invalidate(TRUE);
        }
    }
    CNetPlanView::OnVScroll(nSBCode, nPos, pScrollBar);
}
