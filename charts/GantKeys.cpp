// The bar chart's keyboard scrolling.

#include "charts/GantKeys.h"

#include "charts/GantView.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SplitterWnd.h"

BOOL GetGantKeyScroll(UINT nChar, bool bCtrl, int& nBar, UINT& nCode)
{
    struct Key {
        UINT nChar;
        int nBar;
        UINT nCode;
        int nCtrlBar;
        UINT nCtrlCode;
    };
    static constexpr Key kKeys[] = {
        {VK_PRIOR, SB_VERT, SB_PAGEUP, SB_HORZ, SB_PAGELEFT},
        {VK_NEXT, SB_VERT, SB_PAGEDOWN, SB_HORZ, SB_PAGERIGHT},
        {VK_HOME, SB_VERT, SB_TOP, SB_HORZ, SB_LEFT},
        {VK_END, SB_VERT, SB_BOTTOM, SB_HORZ, SB_RIGHT},
        {VK_LEFT, SB_HORZ, SB_LINELEFT, SB_HORZ, SB_LINELEFT},
        {VK_RIGHT, SB_HORZ, SB_LINERIGHT, SB_HORZ, SB_LINERIGHT},
        {VK_UP, SB_VERT, SB_LINEUP, SB_VERT, SB_LINEUP},
        {VK_DOWN, SB_VERT, SB_LINEDOWN, SB_VERT, SB_LINEDOWN},
    };
    for (const Key& key : kKeys) {
        if (key.nChar == nChar) {
            nBar = bCtrl ? key.nCtrlBar : key.nBar;
            nCode = bCtrl ? key.nCtrlCode : key.nCode;
            return TRUE;
        }
    }
    return FALSE;
}

void CGantView::ScrollThroughSplitter(int nBar, UINT nCode)
{
    // Through the splitter, so that every pane of the row or column moves
    // with the chart.
    CSplitterWnd* splitter = AfxGetParentSplitter(this);
    CScrollBar* bar = GetScrollBarCtrl(nBar);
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
    if (GetGantKeyScroll(nChar, GetKeyState(VK_CONTROL) < 0, nBar, nCode))
        ScrollThroughSplitter(nBar, nCode);
    CNetPlanView::OnKeyDown(nChar, nRepCnt, nFlags);
}
