// The bar chart's keyboard scrolling.

#include "charts/GantView.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SplitterWnd.h"
#include "viewkit/KeyScroll.h"

// Needs both the splitter and a scroll bar control to move the other panes; with either one null
// the scroll reaches this window alone.
void CGantView::ScrollThroughSplitter(int nBar, UINT nCode)
{
    // Through the splitter, so that every pane of the row or column moves
    // with the chart.
    CSplitterWnd* splitter = AfxGetParentSplitter(this);
    CScrollBar* bar = GetScrollBarCtrl(nBar);
    // Without a scroll bar control, the position the view itself keeps for that direction is sent.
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

void CGantView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    int nBar = SB_HORZ;
    UINT nCode = 0;
    // The sign bit of GetKeyState means Ctrl is down. nBar and nCode are used only when the key
    // maps to a scroll.
    if (GetKeyScroll(nChar, GetKeyState(VK_CONTROL) < 0, nBar, nCode))
        ScrollThroughSplitter(nBar, nCode);
    // The base class gets every key, including one that has just scrolled.
    CNetPlanView::OnKeyDown(nChar, nRepCnt, nFlags);
}
