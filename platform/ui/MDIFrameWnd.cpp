/*
 * Manages the child frames of the main window and keeps menu, caption and command routing in step
 * with the active one. OnCreateClient makes the client window that holds the children; each child
 * then reports its creation and destruction through ChildCreated and ChildDestroyed. MDIActivate
 * is the one place where a child becomes active, and it refreshes the menu and title afterwards.
 * Commands and accelerator keys are offered to the active child first and fall back to the base
 * frame.
 */
#include "platform/ui/MDIFrameWnd.h"

#include <algorithm>

#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/WinApp.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
END_MESSAGE_MAP()

namespace {

// The client area of the main frame: child frames fill it.
class CMDIClientWnd : public CWnd {
public:
    void OnSize(UINT nType, int cx, int cy) override
    {
        CWnd::OnSize(nType, cx, cy);
        for (int i = 0; i < GetChildCount(); ++i)
            GetChild(i)->MoveWindow(0, 0, cx, cy, TRUE);
    }
    // OnCreateClient allocates this window with new, and it frees itself once its window is gone;
    // the frame's pointer does not own it.
    void PostNcDestroy() override { delete this; }
};

} // namespace

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*)
{
    auto* client = new CMDIClientWnd;
    if (!client->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 0, 0}, this,
                        AFX_IDW_PANE_FIRST)) {
        delete client;
        return FALSE;
    }
    m_pWndMDIClient = client;
    return TRUE;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    if (pbMaximized)
        *pbMaximized = m_pActiveChild != nullptr;
    return m_pActiveChild;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    auto* child = dynamic_cast<CMDIChildWnd*>(pWndActivate);
    // Only a registered child can become active, so m_pActiveChild is either null or an element of
    // m_children.
    if (!child || std::find(m_children.begin(), m_children.end(), child) == m_children.end())
        return;
    CMDIChildWnd* old = m_pActiveChild;
    m_pActiveChild = child;
    child->BringWindowToTop();
    // Activating the child that is already active still raises it and refreshes menu and title,
    // but its view gets no second notice. On a change, the old view is told before the new one.
    if (old != child) {
        if (old && old->m_hWnd)
            if (CView* v = old->GetActiveView())
                v->OnActivateFrame(WA_INACTIVE, old);
        if (CView* v = child->GetActiveView())
            v->OnActivateFrame(WA_ACTIVE, child);
    }
    OnUpdateFrameMenu();
    OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::OnUpdateFrameMenu()
{
    UINT wanted = m_nIDHelp;
    if (m_pActiveChild && m_pActiveChild->GetSharedMenuID() != 0)
        wanted = m_pActiveChild->GetSharedMenuID();
    // The menu is loaded only when the id changes. A failed load keeps the old menu and the old
    // id, so the next call tries again.
    if (wanted == 0 || wanted == m_nIDMenuShown)
        return;
    auto menu = std::make_unique<CMenu>();
    if (!menu->LoadMenu(wanted))
        return;
    m_nIDMenuShown = wanted;
    SetMenu(std::move(menu));
}

void CMDIFrameWnd::MDINext()
{
    if (m_children.size() < 2 || !m_pActiveChild)
        return;
    auto it = std::find(m_children.begin(), m_children.end(), m_pActiveChild);
    // The active child is in the list, so the step is valid; past the end it wraps. With A, B, C
    // and C active, A comes next.
    ++it;
    MDIActivate(it == m_children.end() ? m_children.front() : *it);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    return m_pActiveChild ? static_cast<CFrameWnd*>(m_pActiveChild) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    return m_pActiveChild ? m_pActiveChild->GetActiveDocument() : CFrameWnd::GetActiveDocument();
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_pActiveChild && m_pActiveChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && m_pActiveChild) {
        // FindAccelerator gives 0 for a key without a command. The command is sent to this frame,
        // whose OnCmdMsg offers it to the child again.
        if (const UINT cmd = m_pActiveChild->FindAccelerator(static_cast<UINT>(pMsg->wParam))) {
            SendMessage(WM_COMMAND, cmd, 0);
            return TRUE;
        }
    }
    return CFrameWnd::PreTranslateMessage(pMsg);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument* doc = GetActiveDocument();
    // With "Planner" as the frame's title and "Week 1" as the document's, the caption reads
    // "Planner - Week 1".
    if (bAddToTitle && doc && (GetStyle() & FWS_ADDTOTITLE))
        SetWindowText(m_strTitle.IsEmpty() ? doc->GetTitle() : m_strTitle + " - " + doc->GetTitle());
    else
        SetWindowText(m_strTitle);
}

void CMDIFrameWnd::OnClose()
{
    // An installed close procedure replaces the whole sequence below, including the destruction of
    // the window.
    if (m_lpfnCloseProc) {
        m_lpfnCloseProc(this);
        return;
    }
    // Closing the main frame closes every document with it.
    const std::vector<CMDIChildWnd*> children = m_children;
    // The loop walks a copy because a closing child leaves m_children. The lookup skips a child
    // that an earlier close has already taken down.
    for (CMDIChildWnd* child : children)
        if (std::find(m_children.begin(), m_children.end(), child) != m_children.end() && child->m_hWnd)
            child->SendMessage(WM_CLOSE);
    // A document the user kept open keeps the program open.
    if (!m_children.empty())
        return;
    DestroyWindow();
}

void CMDIFrameWnd::ChildCreated(CMDIChildWnd* pChild)
{
    m_children.push_back(pChild);
}

void CMDIFrameWnd::ChildDestroyed(CMDIChildWnd* pChild)
{
    // Removed first, so that back() below cannot pick the child that is going away.
    m_children.erase(std::remove(m_children.begin(), m_children.end(), pChild), m_children.end());
    if (m_pActiveChild == pChild) {
        // Cleared before MDIActivate, which would otherwise notify the destroyed child's view. The
        // most recently created remaining child takes over: of A, B, C with C closing, B.
        m_pActiveChild = nullptr;
        if (!m_children.empty()) {
            MDIActivate(m_children.back());
        } else {
            OnUpdateFrameMenu();
            OnUpdateFrameTitle(TRUE);
        }
    }
}
