/*
 * Document frames that live inside the main frame's client window. LoadFrame collects the title,
 * accelerators and menu id of a resource, then Create finds the main frame and makes the window a
 * child of its client. OnCreate and OnDestroy enter the frame in the main frame's list and take it
 * out again, and activation is handed to the main frame, which alone records the active child.
 */
#include "platform/ui/MDIChildWnd.h"

#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/WinApp.h"

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    // Without a usable parent argument the application's main window is tried; creation fails when
    // that is no MDI frame or has no client yet.
    if (!pParentWnd) {
        CWinApp* app = AfxGetApp();
        pParentWnd = app ? dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr;
    }
    if (!pParentWnd || !pParentWnd->GetMDIClient())
        return FALSE;
    // Stored before CreateEx, because OnCreate needs it to register this frame.
    m_pMDIFrame = pParentWnd;
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    RECT client;
    pParentWnd->GetMDIClient()->GetClientRect(&client);
    (void)rect;
    // Child frames are shown maximised: they fill the client area.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, client, pParentWnd->GetMDIClient(), 0,
                    pContext);
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    CString title;
    AfxLoadString(nIDResource, title);
    // Only the first line of the resource string becomes the title: "Plan\nSheet" gives "Plan".
    if (const int lineBreak = title.Find('\n'); lineBreak >= 0)
        title = title.Left(lineBreak);
    LoadAccelTable(nIDResource);
    m_nIDHelp = nIDResource;
    CMenu probe;
    // Loaded only to learn whether the id has a menu; the main frame loads its own copy when this
    // child becomes active.
    m_nIDMenuShared = AfxLoadMenu(nIDResource, probe) ? nIDResource : 0;
    return Create(nullptr, title, dwDefaultStyle, rectDefault, dynamic_cast<CMDIFrameWnd*>(pParentWnd), pContext);
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Registration precedes the base class's work, since MDIActivate ignores a frame that is not
    // in the list.
    if (m_pMDIFrame)
        m_pMDIFrame->ChildCreated(this);
    return CFrameWnd::OnCreate(lpCreateStruct);
}

void CMDIChildWnd::OnDestroy()
{
    CFrameWnd::OnDestroy();
    // May activate another child, so it runs after the base class has finished with this one.
    if (m_pMDIFrame)
        m_pMDIFrame->ChildDestroyed(this);
    m_pMDIFrame = nullptr;
}

void CMDIChildWnd::MDIActivate()
{
    if (m_pMDIFrame)
        m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
    MDIActivate();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument* doc = GetActiveDocument();
    if (bAddToTitle && doc && (GetStyle() & FWS_ADDTOTITLE))
        SetWindowText(doc->GetTitle());
    // The main caption follows the active document, so an inactive child leaves it alone.
    if (m_pMDIFrame && m_pMDIFrame->MDIGetActive() == this)
        m_pMDIFrame->OnUpdateFrameTitle(TRUE);
}
