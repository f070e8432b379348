#pragma once
// One user-interface item (menu item, toolbar button, status pane) asked
// whether its command is enabled, checked or has a new text. The update pass
// routes the question like the command itself; an item nobody answers is
// disabled when its command has no handler either.

#include <functional>
#include <memory>

#include "platform/core/CmdTarget.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CMenu;
class CWnd;

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    // The menu of a menu item, the bar of a button or pane.
    CMenu* m_pMenu = nullptr;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;

    virtual void Enable(BOOL bOn = TRUE);
    // 0 clear, 1 checked, 2 indeterminate (toolbar buttons show it pressed).
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE) { SetCheck(bOn ? 1 : 0); }
    virtual void SetText(LPCTSTR lpszText);

    // Asks pTarget (which routes on); with bDisableIfNoHandler an item whose
    // command has no handler anywhere on the route is disabled. TRUE when
    // some update handler answered.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);
};

// A CCmdUI that only remembers the answers: the state of an item that is
// not a menu, a button or a pane (and what tests read).
class CCmdUIState : public CCmdUI {
public:
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    BOOL m_bTextSet = FALSE;
    CString m_strText;

    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetText(LPCTSTR lpszText) override;
};

// The idle pass of the message loop (the main frame's command states): run
// once when the queue has drained after input, a timer, a posted message or
// a change of focus or activation, rather than on a clock, so a program
// nobody touches does no idle work. Runs once after it is made, and until
// it goes.
class CIdleUpdatePass {
public:
    explicit CIdleUpdatePass(std::function<void()> pass);
    ~CIdleUpdatePass();
    CIdleUpdatePass(const CIdleUpdatePass&) = delete;
    CIdleUpdatePass& operator=(const CIdleUpdatePass&) = delete;

private:
    class Watcher;
    std::unique_ptr<Watcher> m_watcher;
};
