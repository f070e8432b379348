/*
 * Ties a bar to the frame window that lays it out. CreateBar enters the bar in its parent frame's
 * list, and OnDestroy or the destructor takes it out again, with m_pDockSite as the record of that
 * membership. In the idle pass the bar turns WM_IDLEUPDATECMDUI into a call of OnUpdateCmdUI,
 * handing over the frame whose handlers answer for its items.
 */
#include "platform/ui/ControlBar.h"

#include "platform/ui/FrameWnd.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

CControlBar::~CControlBar()
{
    // A bar destroyed as an object (not through its window) leaves its frame.
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
}

CSize CControlBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    RECT r;
    GetClientRect(&r);
    (void)bHorz;
    return CSize(r.right, r.bottom);
}

BOOL CControlBar::CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID, LPCTSTR lpszName)
{
    m_dwStyle = dwStyle & (CBRS_ALIGN_ANY | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC |
                           CBRS_HIDE_INPLACE);
    // The window starts with an empty rectangle, and of the caller's window styles just visibility
    // and the disabled state are kept.
    const DWORD windowStyle = (dwStyle & (WS_VISIBLE | WS_DISABLED)) | WS_CHILD;
    if (!CWnd::Create(nullptr, lpszName, windowStyle, RECT{0, 0, 0, 0}, pParentWnd, nID))
        return FALSE;
    m_pDockSite = pParentWnd && pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(pParentWnd)
                                                                               : nullptr;
    if (m_pDockSite)
        m_pDockSite->AddControlBar(this);
    return TRUE;
}

void CControlBar::OnDestroy()
{
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
    // Cleared so that the destructor, which runs later, does not remove the bar a second time.
    m_pDockSite = nullptr;
    CWnd::OnDestroy();
}

BOOL CControlBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_IDLEUPDATECMDUI) {
        // Bars of a frame answer through that frame's routing, so the active
        // view and document decide first.
        CFrameWnd* target = m_pDockSite;
        if (CWnd* owner = GetOwner(); owner && owner->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            target = static_cast<CFrameWnd*>(owner);
        if (target && (GetStyle() & WS_VISIBLE))
            OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
        *pResult = 0;
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}
