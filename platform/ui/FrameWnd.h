#pragma once
// Frames: windows that hold views, bars and a menu, route commands and keep
// the active view. A frame's command routing is: its active view (which goes
// on to the view's document), the frame itself, then the application; an
// MDI main frame asks its active child frame first (MDIFrameWnd.h).

#include <memory>
#include <vector>

#include "platform/ui/Menu.h"
#include "platform/ui/Resources.h"
#include "platform/ui/View.h"
#include "platform/ui/Wnd.h"

class CControlBar;
class CDocument;
class CFrameWnd;

constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
constexpr UINT AFX_IDW_PANE_SAVE = 0xEA21 + 0x100;

// Kept while a frame shows a print preview in place of its client.
struct CPrintPreviewState {
    UINT nIDMainPane = AFX_IDW_PANE_FIRST;
    CView* pViewActiveOld = nullptr;
    // Closing the frame during the preview runs this instead (it closes the
    // preview).
    BOOL (*lpfnCloseProc)(CFrameWnd* pFrameWnd) = nullptr;
    std::vector<CControlBar*> hiddenBars;
    BOOL bMenuShown = TRUE;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
    DECLARE_MESSAGE_MAP()
public:
    static const RECT rectDefault;

    CFrameWnd();
    ~CFrameWnd() override;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // Creates the frame with the menu and accelerators registered under
    // nIDResource (the title is the string of that id, when there is one).
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    // Builds the client: by default one view of the context's class.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

    // Views and documents.
    CView* GetActiveView() const { return m_pViewActive; }
    // Tells the old and the new view (OnActivateView) and focuses the new one.
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame() { return this; }
    // Sends the first update to every view of the frame, activates the
    // first view and shows the frame.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);

    // Layout: bars along the edges, then the pane AFX_IDW_PANE_FIRST in the
    // rest.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    void GetClientAreaRect(LPRECT lpRect) const { *lpRect = m_rectClientArea; }

    // Bars.
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    CControlBar* GetControlBar(UINT nID) const;
    const std::vector<CControlBar*>& GetControlBars() const { return m_bars; }
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle; }
    void DockControlBar(CControlBar* pBar) {}

    // The status bar (the bar with id AFX_IDW_STATUS_BAR) and its first pane.
    CWnd* GetMessageBar() const;
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);

    // Menu bar and accelerators.
    void SetMenu(std::unique_ptr<CMenu> pMenu);
    CMenu* GetMenu() const { return m_pMenu.get(); }
    void DrawMenuBar();
    // The system menu; Linux window managers do not show it, so its items
    // appear at the end of the menu bar and send WM_SYSCOMMAND.
    CMenu* GetSystemMenu(BOOL bRevert);
    BOOL LoadAccelTable(UINT nIDResource);
    void SetAccelerators(std::vector<ACCEL> table) { m_accelerators = std::move(table); }
    // The command of an accelerator matching the key (with the current
    // state of Shift, Ctrl and Alt), or 0.
    UINT FindAccelerator(UINT nVirtKey) const;

    // The idle update pass over the bars and the menu bar.
    void UpdateCmdUI();

    // Print preview in place of the client.
    virtual void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState);
    BOOL IsInPreviewMode() const { return m_lpfnCloseProc != nullptr || m_bInPreview; }

    // Frames made with new delete themselves with their window.
    BOOL m_bAutoDelete = TRUE;
    // The resource id the frame was loaded from (its menu, accelerators and
    // title).
    UINT m_nIDHelp = 0;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnClose() override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void PostNcDestroy() override;
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

protected:
    // The client pane's parent frame for the routing of MDI children.
    virtual BOOL RoutesToApplication() const { return TRUE; }
    BOOL OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext);

    CView* m_pViewActive = nullptr;
    std::vector<CControlBar*> m_bars;
    std::unique_ptr<CMenu> m_pMenu;
    // The resource id of the menu shown (0 for a menu built otherwise).
    UINT m_nIDMenuShown = 0;
    std::unique_ptr<CMenu> m_pSystemMenu;
    std::vector<ACCEL> m_accelerators;
    DWORD m_dwDockStyle = 0;
    UINT m_nIDLastMessage = 0;
    CString m_strTitle;
    RECT m_rectClientArea{};
    BOOL (*m_lpfnCloseProc)(CFrameWnd*) = nullptr;
    BOOL m_bInPreview = FALSE;
    struct MenuBarImpl;
    std::unique_ptr<MenuBarImpl> m_pMenuBar;
};
