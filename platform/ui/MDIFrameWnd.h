#pragma once
// The main frame of a multi-document program: its client area holds the
// child frames, one of which is active. Commands go to the active child
// frame (its view, the view's document, the child frame) before the main
// frame and the application.

#include "platform/ui/FrameWnd.h"

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
    DECLARE_MESSAGE_MAP()
public:
    CMDIFrameWnd() = default;

    // The active child frame (null when there is none).
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDINext();
    CWnd* GetMDIClient() const { return m_pWndMDIClient; }
    // Child frames in the order they were created.
    const std::vector<CMDIChildWnd*>& GetChildFrames() const { return m_children; }

    // Shows the menu of the active child frame, or the frame's own menu
    // when no child frame (or one without a menu) is active.
    void OnUpdateFrameMenu();

    CFrameWnd* GetActiveFrame() override;
    CDocument* GetActiveDocument() override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void OnClose() override;

private:
    friend class CMDIChildWnd;
    void ChildCreated(CMDIChildWnd* pChild);
    void ChildDestroyed(CMDIChildWnd* pChild);

    CWnd* m_pWndMDIClient = nullptr;
    CMDIChildWnd* m_pActiveChild = nullptr;
    std::vector<CMDIChildWnd*> m_children;
};
