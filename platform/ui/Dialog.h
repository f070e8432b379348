#pragma once
// Modal dialogs. A dialog's controls come from its template, registered
// under the dialog's numeric id (DialogTemplate.h). Code and tests find
// every control by its id.
//
// DoModal creates the window and the template's controls, runs
// OnInitDialog (which loads the members into the controls with
// UpdateData(FALSE)) and waits until EndDialog. Enter presses the default
// button (IDOK unless the template names another), Esc and the close box
// press Cancel; OnOK saves the controls into the members with
// UpdateData(TRUE) and closes only when that succeeds.
//
// With a dialog driver installed (tests), DoModal hands the open dialog to
// the driver instead of waiting for a user: the driver sets controls by id
// and presses buttons; a dialog the driver leaves open ends as cancelled.

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/MessageBox.h"
#include "platform/core/String.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/Wnd.h"

class CDataExchange;

// Message-map entries of control notifications: WM_COMMAND codes of the
// standard controls, and WM_NOTIFY codes (handler: void (NMHDR*, LRESULT*);
// the result goes back to the control).
namespace afx_detail {
template <auto F>
LRESULT ThunkNotify(CCmdTarget* p, UINT, WPARAM, LPARAM l)
{
    LRESULT result = 0;
    (static_cast<ClassOf<F>*>(p)->*F)(reinterpret_cast<NMHDR*>(l), &result);
    return result;
}
} // namespace afx_detail

#define ON_CONTROL(code, id, memberFxn)                                                                               \
    {WM_COMMAND, static_cast<int>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig::Command,              \
     &afx_detail::ThunkCommand<&ThisClass::memberFxn>},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_NOTIFY(code, id, memberFxn)                                                                                \
    {WM_NOTIFY, static_cast<int>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig::Command,               \
     &afx_detail::ThunkNotify<&ThisClass::memberFxn>},

class CDialog;

// Runs an open modal dialog instead of a user (tests).
class IDialogDriver {
public:
    virtual ~IDialogDriver() = default;
    virtual void Drive(CDialog& dialog) = 0;
};

// Installs a driver (not owned) and returns the one it replaces; null
// gives dialogs back to the user.
IDialogDriver* SetDialogDriver(IDialogDriver* pDriver);
IDialogDriver* GetDialogDriver();

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
    DECLARE_MESSAGE_MAP()
public:
    explicit CDialog(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    UINT GetTemplateId() const { return m_nIDTemplate; }

    // IDOK or IDCANCEL (or what EndDialog was given); -1 when the window
    // could not be made.
    virtual INT_PTR DoModal();
    // Creates the dialog without running it (modeless use, and tests).
    BOOL CreateDialogWindow(CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);
    BOOL IsEnding() const { return m_bEnded; }
    int GetModalResult() const { return m_nModalResult; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);
    // Loads (FALSE) or saves (TRUE) the members; FALSE when a field failed,
    // after its message was shown and the focus put on it.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Reflected owner drawing, control colours and the close box.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnClose() override;
    // The brush behind a control; null keeps the standard colours.
    virtual HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    // Controls by id.
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    CString GetDlgItemText(int nID) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    // The control the Tab key (Shift+Tab when bPrevious) moves the focus to
    // from pWndCtl (or from the control that holds it): the next enabled,
    // visible tab stop in template order; from null, the first (the last).
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    // What the Tab key does (Shift+Tab when bPrevious): the focus moves to
    // the next tab stop in template order, past statics and hidden or
    // disabled controls, wrapping round; an edit gets its text selected.
    void PressTab(BOOL bPrevious = FALSE);
    // The default button's id (IDOK unless the template names another).
    UINT GetDefID() const { return m_nDefId; }
    void SetDefID(UINT nID) { m_nDefId = nID; }

    // What a user does, for drivers: a click on a button (it must be
    // enabled and visible to act), typing into an edit, a choice in a
    // combo or list box, the keys Enter and Esc.
    BOOL ClickButton(int nID);
    BOOL TypeInto(int nID, LPCTSTR lpszText);
    BOOL ChooseItem(int nID, int nIndex);
    void PressEnter();
    void PressEscape();

    // Makes pControl the object of the window with that id, which the
    // template made: the template's object gives the window up.
    BOOL SubclassDlgItem(UINT nID, CWnd* pControl);

private:
    void BuildFromTemplate();
    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    UINT m_nDefId = IDOK;
    int m_nModalResult = -1;
    BOOL m_bEnded = FALSE;
    void* m_pLoop = nullptr;
    std::vector<std::unique_ptr<CWnd>> m_templateControls;
};

// Where a control's corner follows the dialog's size: x and y are the
// shares (0 to 1) of the width and height change it moves by.
struct CXTResizePoint {
    float x;
    float y;
};
inline constexpr CXTResizePoint SZ_TOP_LEFT{0, 0};
inline constexpr CXTResizePoint SZ_TOP_CENTER{0.5f, 0};
inline constexpr CXTResizePoint SZ_TOP_RIGHT{1, 0};
inline constexpr CXTResizePoint SZ_MIDDLE_LEFT{0, 0.5f};
inline constexpr CXTResizePoint SZ_MIDDLE_CENTER{0.5f, 0.5f};
inline constexpr CXTResizePoint SZ_MIDDLE_RIGHT{1, 0.5f};
inline constexpr CXTResizePoint SZ_BOTTOM_LEFT{0, 1};
inline constexpr CXTResizePoint SZ_BOTTOM_CENTER{0.5f, 1};
inline constexpr CXTResizePoint SZ_BOTTOM_RIGHT{1, 1};

// The resizable dialog: controls given anchors keep their distances to the
// anchored sides as the dialog changes size (the template's stretching rows
// and columns place the others).
class CXTResizeDialog : public CDialog {
    DECLARE_DYNAMIC(CXTResizeDialog)
public:
    explicit CXTResizeDialog(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr) : CDialog(nIDTemplate, pParentWnd) {}
    // Anchors the control's top-left and bottom-right corners from its
    // place now.
    BOOL SetResize(int nID, CXTResizePoint topLeft, CXTResizePoint bottomRight);
    void OnSize(UINT nType, int cx, int cy) override;

private:
    struct Anchor {
        int id;
        CXTResizePoint topLeft;
        CXTResizePoint bottomRight;
        CRect start;
    };
    std::vector<Anchor> m_anchors;
    CSize m_start;
};

// The kit's push button: a picture beside the text and a look style.
class CXTButton : public CButton {
    DECLARE_DYNAMIC(CXTButton)
public:
    // The picture is a bitmap resource of the given size.
    BOOL SetBitmap(CSize size, UINT nID, BOOL bRedraw = TRUE);
    DWORD SetXButtonStyle(DWORD dwxStyle, BOOL bRedraw = TRUE);
    DWORD GetXButtonStyle() const { return m_xStyle; }

private:
    DWORD m_xStyle = 0;
};

// The kit's flat combo box: a combo box with a flat look.
class CXTFlatComboBox : public CComboBox {
    DECLARE_DYNAMIC(CXTFlatComboBox)
};

// A driver that runs queued scripts, one per dialog shown, in order. A
// dialog shown with no script left is cancelled (as a user's Esc). Records
// the template id of every dialog it ran.
class CScriptedDialogRunner : public IDialogDriver {
public:
    using Script = std::function<void(CDialog& dialog)>;
    CScriptedDialogRunner();
    ~CScriptedDialogRunner() override;
    CScriptedDialogRunner(const CScriptedDialogRunner&) = delete;
    CScriptedDialogRunner& operator=(const CScriptedDialogRunner&) = delete;

    void Then(Script script) { m_scripts.push_back(std::move(script)); }
    void Drive(CDialog& dialog) override;
    const std::vector<UINT>& GetShown() const { return m_shown; }

private:
    std::deque<Script> m_scripts;
    std::vector<UINT> m_shown;
    IDialogDriver* m_previous;
};
