#pragma once
// The main window of the program: menu bar, tool bar 128, the status bar of
// six panes, and the child frames of the open documents. It serves the
// views through IMainFrameServices (status panes, the context-menu flag,
// the flags of the diagram frames' optional panes).

#include "platform/core/String.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"

class CMainFrame : public CMDIFrameWnd, public IMainFrameServices {
    DECLARE_DYNCREATE(CMainFrame)
    DECLARE_MESSAGE_MAP()
public:
    CMainFrame();
    ~CMainFrame() override;

    // Both optional panes of the diagram frames start hidden.
    BOOL m_bRowFlagHidden = TRUE;
    BOOL m_bLabourHidden = TRUE;
    CString m_strActiveCaption;
    BOOL m_bNoContextMenu = FALSE;
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

    BOOL DestroyWindow() override;
    // Maximised at (0, 0) over the whole screen.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    // The always-on-top item of the system menu; other items go to the base.
    void OnSysCommand(UINT nID, LPARAM lParam) override;
    // The caption names the active document; without one it stays as the
    // program set it until the last document closes.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // IMainFrameServices.
    void SetPaneText(int nPane, const CString& text) override;
    CString GetPaneText(int nPane) const override;
    void SetNoContextMenu(BOOL bSuppress) override { m_bNoContextMenu = bSuppress; }
    BOOL GetNoContextMenu() const override { return m_bNoContextMenu; }
    BOOL IsRowFlagHidden() const override { return m_bRowFlagHidden; }
    BOOL IsLabourHidden() const override { return m_bLabourHidden; }
    // The navigation bar is not part of the frame yet: it never shows.
    BOOL IsNavigatorVisible() const override { return FALSE; }
    void ShowNavigator(BOOL) override {}
    void UpdateViewRect() override {}
    void InvalidateNavigator() override {}

private:
    BOOL m_bShowsDocument = FALSE;
};

// The profile prefix under which the tool bar keeps its state.
extern const char* const kToolBarProfileName;
