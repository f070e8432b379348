// Scrolling the time-scaled arrow diagram: by its scroll bars, the keys and
// the navigation map, always through the frame's splitter so that the
// time-scale rulers, the row annotations and the labour curve move with it.
// A gesture's feedback is taken away before the content moves and its press
// point moved with the drawing, so the figure goes on from the same place.

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "diagrams/ScaleArrowView.h"
#include "model/NetPlanDoc.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SplitterWnd.h"
#include "viewkit/KeyScroll.h"

namespace {

int ClampPosition(long long wanted, int nMax)
{
    return static_cast<int>(std::clamp<long long>(wanted, 0, std::max(0, nMax)));
}

// The change a scroll code asks for; thumb tracking and unknown codes ask
// for none.
long long Wanted(UINT nSBCode, UINT nPos, int nPos0, int nMax, int nLine, int nPage)
{
    switch (nSBCode) {
    case SB_LINEUP:
        return static_cast<long long>(nPos0) - nLine;
    case SB_LINEDOWN:
        return static_cast<long long>(nPos0) + nLine;
    case SB_PAGEUP:
        return static_cast<long long>(nPos0) - nPage;
    case SB_PAGEDOWN:
        return static_cast<long long>(nPos0) + nPage;
    case SB_THUMBPOSITION:
        return static_cast<int>(nPos);
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return nMax;
    default:
        return nPos0;
    }
}

} // namespace

BOOL CScaleArrowView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                             CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // The tip is owned by the view's window, so the window comes first.
    if (!CNetPlanView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
        return FALSE;
    m_toolTip.Create(this);
    return TRUE;
}

void CScaleArrowView::ScrollThroughSplitter(int nBar, UINT nCode, int nPos)
{
    CSplitterWnd* splitter = AfxGetParentSplitter(this);
    CScrollBar* bar = GetScrollBarCtrl(nBar);
    if (splitter != nullptr && bar != nullptr) {
        if (nBar == SB_HORZ)
            splitter->OnHScroll(nCode, static_cast<UINT>(nPos), bar);
        else
            splitter->OnVScroll(nCode, static_cast<UINT>(nPos), bar);
    } else {
        SendMessage(nBar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MakeScrollWParam(nCode, nPos), 0);
    }
}

void CScaleArrowView::ShiftGestureForHScroll(int nChange)
{
    if (!m_bDragActive)
        return;
    CRect& band = m_rectRubberBand;
    switch (GetEditMode()) {
    case CNetPlanDoc::modeAdd:
        if (m_hitState.m_nKindAtPress >= 3 && m_hitState.m_nKindAtPress <= 5)
            XorLine(band.left, band.top, band.right, band.bottom);
        else
            XorRect(band.left, band.top, band.right, band.bottom);
        break;
    case CNetPlanDoc::modeDelete:
    case CNetPlanDoc::modeFlow:
        XorRect(band.left, band.top, band.right, band.bottom);
        break;
    case CNetPlanDoc::modeEdit: {
        XorRect(m_rectMoved.left, m_rectMoved.top, m_rectMoved.right, m_rectMoved.bottom);
        CRect client;
        GetClientRect(&client);
        CRect clip = client;
        // The bar moves with the content. The ends the drag must stay
        // within stay within reach, as at the press; the cursor goes free
        // on a side whose end has left the window.
        CPoint& anchor = m_hitState.m_ptAnchor;
        anchor.x -= nChange;
        const int left = anchor.x + m_hitState.m_rectFeedback.left;
        const int right = anchor.x + m_hitState.m_rectFeedback.right;
        const int kind = m_hitState.m_nKind;
        if ((kind == 0 || kind == 2) && client.PtInRect(CPoint(right, anchor.y)))
            clip.right = right + 1;
        if ((kind == 1 || kind == 2) && client.PtInRect(CPoint(left, anchor.y)))
            clip.left = left;
        // The figure starts again from the end that stays.
        m_rectMoved.left = m_rectMoved.right = kind == 0 ? right : left;
        ClientToScreen(&clip);
        ClipCursor(&clip);
        return;
    }
    default:
        return;
    }
    band.left -= nChange;
    band.right = band.left;
    band.bottom = band.top;
}

void CScaleArrowView::ShiftGestureForVScroll(int nChange)
{
    if (!m_bDragActive)
        return;
    CRect& band = m_rectRubberBand;
    switch (GetEditMode()) {
    case CNetPlanDoc::modeAdd:
        if (m_hitState.m_nKindAtPress >= 3 && m_hitState.m_nKindAtPress <= 5)
            XorLine(band.left, band.top, band.right, band.bottom);
        else
            XorRect(band.left, band.top, band.right, band.bottom);
        break;
    case CNetPlanDoc::modeDelete:
    case CNetPlanDoc::modeFlow:
        XorRect(band.left, band.top, band.right, band.bottom);
        break;
    case CNetPlanDoc::modeAdjust: {
        CPoint& a = m_hitState.m_ptAnchor;
        const CRect& r = m_hitState.m_rectFeedback;
        if (m_bFeedbackDrawn) {
            if (m_hitState.m_nKindAtPress == 6)
                XorNode(a.x, a.y);
            else
                XorRect(a.x + r.left, a.y + r.top, a.x + r.right, a.y + r.bottom);
        }
        m_bFeedbackDrawn = FALSE;
        a.y -= nChange;
        return;
    }
    default:
        return;
    }
    band.top -= nChange;
    band.right = band.left;
    band.bottom = band.top;
}

void CScaleArrowView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const int newPos = ClampPosition(
        Wanted(nSBCode, nPos, m_nHScrollPos, m_nHScrollMax, m_nHLineStep, m_nHPageStep), m_nHScrollMax);
    const int change = newPos - m_nHScrollPos;
    if (change != 0) {
        ShiftGestureForHScroll(change);
        m_nHScrollPos = newPos;
        SetScrollPos(SB_HORZ, newPos, TRUE);
        UpdateWindow();
        m_ptOrigin.x += change;
        Invalidate(TRUE);
        if (auto* doc = dynamic_cast<CNetPlanDoc*>(GetDocument()))
            doc->UpdateCalendarViews(nullptr);
    }
    IMainFrameServices* frame = GetMainFrameServices();
    if (m_bUpdateNavigator && frame != nullptr && frame->IsNavigatorVisible())
        frame->UpdateViewRect();
    CNetPlanView::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CScaleArrowView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CRect client;
    GetClientRect(&client);
    const int newPos = ClampPosition(
        Wanted(nSBCode, nPos, m_nVScrollPos, m_nVScrollMax, m_nVLineStep, client.Height()), m_nVScrollMax);
    const int change = newPos - m_nVScrollPos;
    if (change != 0) {
        ShiftGestureForVScroll(change);
        m_nVScrollPos = newPos;
        SetScrollPos(SB_VERT, newPos, TRUE);
        // What is on the screen must be up to date before it is moved.
        UpdateWindow();
        m_ptOrigin.y += change;
        if (std::abs(change) < client.Height()) {
            ScrollWindow(0, -change);
            CRect strip = client;
            if (change > 0)
                strip.top = client.bottom - change;
            else
                strip.bottom = client.top - change;
            InvalidateRect(&strip, FALSE);
        } else {
            Invalidate(TRUE);
        }
    }
    IMainFrameServices* frame = GetMainFrameServices();
    if (m_bUpdateNavigator && frame != nullptr && frame->IsNavigatorVisible())
        frame->UpdateViewRect();
    CNetPlanView::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CScaleArrowView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    int nBar = SB_HORZ;
    UINT nCode = 0;
    if (GetKeyScroll(nChar, GetKeyState(VK_CONTROL) < 0, nBar, nCode)) {
        CScrollBar* bar = GetScrollBarCtrl(nBar);
        const int pos = bar != nullptr ? bar->GetScrollPos() : (nBar == SB_HORZ ? m_nHScrollPos : m_nVScrollPos);
        ScrollThroughSplitter(nBar, nCode, pos);
    }
    CNetPlanView::OnKeyDown(nChar, nRepCnt, nFlags);
}

LRESULT CScaleArrowView::OnScrollToPoint(WPARAM wParam, LPARAM lParam)
{
    const auto position = [](long long n) { return static_cast<int>(std::clamp<long long>(n, 0, INT_MAX)); };
    ScrollThroughSplitter(SB_HORZ, SB_THUMBPOSITION, position(static_cast<long long>(lParam)));
    ScrollThroughSplitter(SB_VERT, SB_THUMBPOSITION, position(static_cast<long long>(wParam)));
    return 0;
}
