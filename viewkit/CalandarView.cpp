/*
 * Shows the project's time scale as a ruler pane that scrolls sideways with the chart. Drawing and
 * measuring are left to the project's CCalendar; the view supplies the origin and its two flags.
 * UpdateSize turns the scale's width into the scroll range, and OnHScroll keeps the position
 * inside that range and shifts the origin from which OnDraw places the scale. Initial and later
 * updates both refresh the size first.
 */
#include "viewkit/CalandarView.h"

#include <algorithm>
#include <cstdlib>

#include "model/Calendar.h"
#include "model/VelkoryProject.h"
#include "platform/ui/Controls.h"
#include "viewkit/OffscreenDC.h"

IMPLEMENT_DYNCREATE(CCalandarView, CNetPlanView)

namespace {

// The page of the shared bar; the ruler's own page step is the base view's.
constexpr int kBarPage = 30;

} // namespace

CCalandarView::CCalandarView() = default;
CCalandarView::~CCalandarView() = default;

// Null without a project, and callers must allow for that. Not a const pointer, because DrawScale
// stores the line colour and band height in the scale.
CCalendar* CCalandarView::GetScale() const
{
    return m_pProject != nullptr ? m_pProject->GetTimeScale() : nullptr;
}

CSize CCalandarView::GetDrawingSize()
{
    const CCalendar* pScale = GetScale();
    return pScale != nullptr ? pScale->GetScaleSize(m_bUseExtends) : CSize(0, 0);
}

void CCalandarView::PrintScale(CDC* pDC, int nWidth)
{
    if (CCalendar* pScale = GetScale())
        pScale->DrawScale(m_bUseExtends, m_bTopRuler, pDC, 0, 0, nWidth, TRUE);
}

void CCalandarView::UpdateSize()
{
    m_sizeDrawing = GetDrawingSize();
    if (CScrollBar* pBar = GetScrollBarCtrl(SB_HORZ)) {
        // The scroll limit follows the drawing only when there is a bar; without one it keeps its
        // former value.
        m_nHScrollMax = m_sizeDrawing.cx;
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMin = 0;
        info.nMax = m_sizeDrawing.cx;
        info.nPage = kBarPage;
        pBar->SetScrollInfo(&info, TRUE);
    }
}

void CCalandarView::OnInitialUpdate()
{
    CNetPlanView::OnInitialUpdate();
    UpdateSize();
}

void CCalandarView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    UpdateSize();
    CView::OnUpdate(pSender, lHint, pHint);
}

void CCalandarView::OnDraw(CDC* pDC)
{
    if (pDC == nullptr || pDC->IsPrinting())
        return;
    CCalendar* pScale = GetScale();
    if (pScale == nullptr)
        return;
    COffscreenDC dc(pDC);
    // The last argument marks a screen paint, for which the scale takes the covered dates from the
    // clip box, so the print width of 0 is not used.
    pScale->DrawScale(m_bUseExtends, m_bTopRuler, &dc, -m_ptOrigin.x, -m_ptOrigin.y, 0, FALSE);
}

void CCalandarView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // Positions and changes are 32-bit, so long scales never wrap.
    long long change = 0;
    switch (nSBCode) {
    case SB_LINELEFT:
        change = -m_nHLineStep;
        break;
    case SB_LINERIGHT:
        change = m_nHLineStep;
        break;
    case SB_PAGELEFT:
        change = -m_nHPageStep;
        break;
    case SB_PAGERIGHT:
        change = m_nHPageStep;
        break;
    case SB_THUMBPOSITION:
        change = static_cast<long long>(static_cast<int>(nPos)) - m_nHScrollPos;
        break;
    case SB_LEFT:
        change = -static_cast<long long>(m_nHScrollPos);
        break;
    case SB_RIGHT:
        change = static_cast<long long>(m_nHScrollMax) - m_nHScrollPos;
        break;
    default:
        // Thumb tracking and anything else: no move.
        break;
    }
    const long long wanted = static_cast<long long>(m_nHScrollPos) + change;
    // At position 990 with a maximum of 1000, a step of 20 asks for 1010 and is cut to 1000, so
    // delta is 10 and not the full step.
    const int newPos = static_cast<int>(std::clamp<long long>(wanted, 0, std::max(0, m_nHScrollMax)));
    const int delta = newPos - m_nHScrollPos;
    if (delta != 0) {
        m_nHScrollPos = newPos;
        SetScrollPos(SB_HORZ, newPos, TRUE);
        // What is already shown must be on the screen before it is moved.
        UpdateWindow();
        // OnDraw places the scale by this origin. Changed before UpdateWindow, it would let a
        // pending paint use the new place, which ScrollWindow would then shift a second time.
        m_ptOrigin.x += delta;
        CRect client;
        GetClientRect(&client);
        // After a move of a full client width or more, no shown pixel can be reused.
        if (std::abs(static_cast<long long>(delta)) >= client.Width()) {
            Invalidate(TRUE);
        } else {
            ScrollWindow(-delta, 0);
            // In a client 500 wide, a delta of 10 uncovers 490 to 500 on the right, and a delta of
            // -30 uncovers 0 to 30 on the left.
            CRect strip = client;
            if (delta > 0)
                strip.left = client.right - delta;
            else
                strip.right = client.left - delta;
            InvalidateRect(&strip, FALSE);
        }
    }
    CNetPlanView::OnHScroll(nSBCode, nPos, pScrollBar);
}
