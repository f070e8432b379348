/*
 * Turns scroll bar codes, keys, the scroll-to message and drags near an edge into moves of one
 * scroll position per axis. They all pass through OnHScroll and OnVScroll, which work out a
 * clamped target, call MoveTo if it differs from the current position, and then refresh the
 * navigator and call the base handler. MoveTo and SetScrollRanges keep the position, the scroll
 * bar and m_ptOrigin in step by changing the origin by the same amount as the position.
 */
#include "diagrams/DiagramScrollView.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/ui/MainFrameServices.h"
#include "platform/ui/Messages.h"
#include "viewkit/KeyScroll.h"

IMPLEMENT_DYNAMIC(CDiagramScrollView, CNetPlanView)

BEGIN_MESSAGE_MAP(CDiagramScrollView, CNetPlanView)
    ON_MESSAGE(WM_DIAGRAM_SCROLLTO, OnScrollToPoint)
END_MESSAGE_MAP()

namespace {

// The position a scroll code asks for, clamped to 0..nMax; thumb tracking
// and unknown codes keep the current one.
int Requested(UINT nSBCode, UINT nPos, int nCurrent, int nMax, int nLine, int nPage)
{
    // Summed in 64 bits, so a step from a position near the top of the int range cannot overflow
    // before the clamp.
    long long wanted = nCurrent;
    switch (nSBCode) {
    case SB_LINEUP:
        wanted -= nLine;
        break;
    case SB_LINEDOWN:
        wanted += nLine;
        break;
    case SB_PAGEUP:
        wanted -= nPage;
        break;
    case SB_PAGEDOWN:
        wanted += nPage;
        break;
    case SB_THUMBPOSITION:
        wanted = static_cast<int>(nPos);
        break;
    case SB_TOP:
        wanted = 0;
        break;
    case SB_BOTTOM:
        wanted = nMax;
        break;
    default:
        break;
    }
    // With position 95, a line of 10 and a maximum of 100, SB_LINEDOWN asks for 105 and gets 100.
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    return static_cast<int>(std::clamp<long long>(wanted, 0, std::max(0, nMax)));
}

} // namespace

BOOL CDiagramScrollView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_HSCROLL | WS_VSCROLL;
    return CNetPlanView::PreCreateWindow(cs);
}

void CDiagramScrollView::SetScrollRanges(const CSize& size, BOOL bToOrigin)
{
    m_nHScrollMax = std::max<LONG>(0, size.cx);
    m_nVScrollMax = std::max<LONG>(0, size.cy);
    SetScrollRange(SB_HORZ, 0, m_nHScrollMax, TRUE);
    SetScrollRange(SB_VERT, 0, m_nVScrollMax, TRUE);
    if (bToOrigin) {
        m_nHScrollPos = m_nVScrollPos = 0;
        m_ptOrigin = CPoint(0, 0);
    } else {
        // A drawing that shrank below the scrolled-to place would leave the
        // window showing nothing.
        const int h = std::min(m_nHScrollPos, m_nHScrollMax);
        const int v = std::min(m_nVScrollPos, m_nVScrollMax);
        // The origin takes the difference, not the position itself, so an offset between the two
        // survives. A position of 500 in a range cut to 300 becomes 300, and the origin moves by
        // -200.
        m_ptOrigin.x += h - m_nHScrollPos;
        m_ptOrigin.y += v - m_nVScrollPos;
        m_nHScrollPos = h;
        m_nVScrollPos = v;
    }
    SetScrollPos(SB_HORZ, m_nHScrollPos, TRUE);
    SetScrollPos(SB_VERT, m_nVScrollPos, TRUE);
}

void CDiagramScrollView::ShiftGesture(int, int) {}

void CDiagramScrollView::MoveTo(int nBar, int nNew)
{
    CRect client;
    GetClientRect(&client);
    if (nBar == SB_HORZ) {
        const int change = nNew - m_nHScrollPos;
        // Called while the position and m_ptOrigin still hold their old values, so an override can
        // still find its feedback where it was drawn.
        ShiftGesture(SB_HORZ, change);
        m_nHScrollPos = nNew;
        SetScrollPos(SB_HORZ, nNew, TRUE);
        // Pending paints must be done with the old origin, before it changes on the next line.
        UpdateWindow();
        m_ptOrigin.x += change;
        Invalidate(TRUE);
        return;
    }
    const int change = nNew - m_nVScrollPos;
    ShiftGesture(SB_VERT, change);
    m_nVScrollPos = nNew;
    SetScrollPos(SB_VERT, nNew, TRUE);
    // What is on the screen must be up to date before it is moved.
    UpdateWindow();
    m_ptOrigin.y += change;
    if (std::abs(static_cast<long long>(change)) < client.Height()) {
        // Scrolling down moves the pixels up, hence the minus sign. With a client height of 600, a
        // change of 40 shifts them up by 40 and leaves the strip 560 to 600 to paint; a change of
        // -40 leaves 0 to 40.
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

void CDiagramScrollView::RefreshNavigator()
{
    IMainFrameServices* frame = GetMainFrameServices();
    if (m_bUpdateNavigator && frame != nullptr && frame->IsNavigatorVisible())
        frame->UpdateViewRect();
}

void CDiagramScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CRect client;
    GetClientRect(&client);
    const int wanted = Requested(nSBCode, nPos, m_nVScrollPos, m_nVScrollMax, m_nVLineStep, client.Height());
    // At the end of a range the target equals the position, so nothing is moved or repainted, but
    // the navigator and the base handler still get their calls.
    if (wanted != m_nVScrollPos)
        MoveTo(SB_VERT, wanted);
    RefreshNavigator();
    CNetPlanView::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CDiagramScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const int wanted = Requested(nSBCode, nPos, m_nHScrollPos, m_nHScrollMax, m_nHLineStep, m_nHPageStep);
    if (wanted != m_nHScrollPos)
        MoveTo(SB_HORZ, wanted);
    RefreshNavigator();
    CNetPlanView::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CDiagramScrollView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    int nBar = SB_HORZ;
    UINT nCode = 0;
    if (GetKeyScroll(nChar, GetKeyState(VK_CONTROL) < 0, nBar, nCode)) {
        if (nBar == SB_HORZ)
            OnHScroll(nCode, static_cast<UINT>(m_nHScrollPos), nullptr);
        else
            OnVScroll(nCode, static_cast<UINT>(m_nVScrollPos), nullptr);
    }
    CNetPlanView::OnKeyDown(nChar, nRepCnt, nFlags);
}

LRESULT CDiagramScrollView::OnScrollToPoint(WPARAM wParam, LPARAM lParam)
{
    // Limited to what an int holds because Requested casts the thumb position back to int; a
    // negative coordinate becomes 0.
    const auto position = [](long long n) { return static_cast<UINT>(std::clamp<long long>(n, 0, INT_MAX)); };
    OnHScroll(SB_THUMBPOSITION, position(static_cast<long long>(lParam)), nullptr);
    OnVScroll(SB_THUMBPOSITION, position(static_cast<long long>(wParam)), nullptr);
    return 0;
}

void CDiagramScrollView::ScrollAtEdge(CPoint point, BOOL bHorizontal, BOOL bVertical)
{
    CRect client;
    GetClientRect(&client);
    if (bHorizontal) {
        // In a client 800 wide, x = 799 or more scrolls right and x = 1 or less scrolls left. Each
        // call moves one line at most per axis, so continued scrolling needs repeated calls.
        if (point.x > client.right - 2)
            OnHScroll(SB_LINEDOWN, 0, nullptr);
        else if (point.x < client.left + 2)
            OnHScroll(SB_LINEUP, 0, nullptr);
    }
    if (bVertical) {
        if (point.y > client.bottom - 2)
            OnVScroll(SB_LINEDOWN, 0, nullptr);
        else if (point.y < client.top + 2)
            OnVScroll(SB_LINEUP, 0, nullptr);
    }
}
