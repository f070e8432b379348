/*
 * Builds the main window's bars and system menu during creation, then publishes the window as the
 * services object through which views reach the status panes. That registration is withdrawn on
 * destruction, but only while it still points at this frame. The tool bar's state is restored on
 * creation and saved before the window goes, under one profile name.
 */
#include "shell/MainFrame.h"

#include "platform/core/SystemMetrics.h"
#include "shell/ShellResources.h"

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
END_MESSAGE_MAP()

const char* const kToolBarProfileName = "ToolBarState";

namespace {

// The bars of the kit frame: top, gripper, tips, prompts while the mouse
// passes, sizes computed as they are laid out.
constexpr DWORD kBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                            CBRS_SIZE_DYNAMIC;
constexpr int kStatusPanes = 6;
constexpr int kStatusPaneWidth = 100;

} // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame()
{
    // If the base destructor still has to destroy the window, virtual calls no longer reach this
    // class's OnDestroy, so the pointer is cleared here too.
    if (GetMainFrameServices() == this)
        SetMainFrameServices(nullptr);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CMDIFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // Assigned rather than or-ed, so it replaces the style the base class left; the base call must
    // therefore come first.
    cs.style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | WS_VISIBLE | WS_MAXIMIZE;
    cs.x = 0;
    cs.y = 0;
    cs.cx = GetSystemMetrics(SM_CXSCREEN);
    cs.cy = GetSystemMetrics(SM_CYSCREEN);
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    EnableDocking(CBRS_ALIGN_ANY);
    // The menu bar is the frame's own, loaded with the frame from menu 128.

    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_LIST, kBarStyle | CBRS_HIDE_INPLACE, RECT{0, 0, 0, 0},
                               AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    m_wndToolBar.SetWindowText("工具栏");
    m_wndToolBar.RestoreState(kToolBarProfileName);

    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR))
        return -1;
    // Six panes without keyboard indicators: pane 0 stretches and takes the
    // prompts, the views write the other five.
    const UINT indicators[kStatusPanes] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR,
                                           ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR};
    if (!m_wndStatusBar.SetIndicators(indicators, kStatusPanes))
        return -1;
    for (int i = 1; i < kStatusPanes; ++i)
        m_wndStatusBar.SetPaneInfo(i, ID_SEPARATOR, SBPS_NORMAL, kStatusPaneWidth);
    m_wndStatusBar.SetWindowText("状态栏");
    SetMessageText(AFX_IDS_IDLEMESSAGE);

    CMenu* systemMenu = GetSystemMenu(FALSE);
    systemMenu->AppendMenu(MF_SEPARATOR);
    systemMenu->AppendMenu(MF_STRING, IDM_ALWAYS_ON_TOP, "总在最前面(&T)");
    DrawMenuBar();

    // Published only once the bars exist: the failure returns above leave the frame unregistered.
    SetMainFrameServices(this);
    RecalcLayout();
    return 0;
}

BOOL CMainFrame::DestroyWindow()
{
    // The base call destroys the children before WM_DESTROY arrives, so OnDestroy would be too
    // late to save.
    if (m_wndToolBar.m_hWnd)
        m_wndToolBar.SaveState(kToolBarProfileName);
    return CMDIFrameWnd::DestroyWindow();
}

void CMainFrame::OnDestroy()
{
    if (GetMainFrameServices() == this)
        SetMainFrameServices(nullptr);
    CMDIFrameWnd::OnDestroy();
}

void CMainFrame::OnSysCommand(UINT nID, LPARAM lParam)
{
    if (nID != IDM_ALWAYS_ON_TOP) {
        CMDIFrameWnd::OnSysCommand(nID, lParam);
        return;
    }
    // The window's extended style is the only state kept: a topmost window yields FALSE and leaves
    // the band, any other yields TRUE and enters it.
    const BOOL onTop = (GetExStyle() & WS_EX_TOPMOST) == 0;
    SetWindowPos(onTop ? &wndTopMost : &wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    GetSystemMenu(FALSE)->CheckMenuItem(IDM_ALWAYS_ON_TOP, onTop ? MF_CHECKED : MF_UNCHECKED);
}

void CMainFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // The text the program gave the window (the configuration file's
    // name) stands until a document is shown.
    const BOOL showsDocument = GetActiveDocument() != nullptr;
    // When the last document closes, the member is still TRUE, so one update passes and resets the
    // caption; later ones stop here.
    if (!showsDocument && !m_bShowsDocument)
        return;
    m_bShowsDocument = showsDocument;
    CMDIFrameWnd::OnUpdateFrameTitle(bAddToTitle);
}

void CMainFrame::SetPaneText(int nPane, const CString& text)
{
    // With six panes, indexes 0 to 5 are written; others, or a call without a status bar window,
    // do nothing.
    if (m_wndStatusBar.m_hWnd && nPane >= 0 && nPane < m_wndStatusBar.GetCount())
        m_wndStatusBar.SetPaneText(nPane, text, TRUE);
}

CString CMainFrame::GetPaneText(int nPane) const
{
    if (!m_wndStatusBar.m_hWnd || nPane < 0 || nPane >= m_wndStatusBar.GetCount())
        return CString();
    return m_wndStatusBar.GetPaneText(nPane);
}
