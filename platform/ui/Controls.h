#pragma once
// The standard controls of dialogs: statics, buttons, edits, combo and list
// boxes, spin buttons and date pickers. Each is a child window over a
// toolkit widget; it tells its parent what the user did with WM_COMMAND
// (the notification code in the high word of wParam, the control's id in
// the low word, the control's handle in lParam), as the window system's
// controls do. Changes made by code notify only where the window system's
// controls notify too (an edit's text set by code sends EN_CHANGE, a combo
// box's selection set by code sends nothing).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Wnd.h"

using DWORD_PTR = std::uintptr_t;

// Control styles.
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;

constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_OWNERDRAW = 0x000B;
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr DWORD BS_BITMAP = 0x0080;

constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_NUMBER = 0x2000;

constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;

constexpr DWORD LBS_SORT = 0x0002;

constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_NOTIFY = 0x0100;

constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

// Notification codes (the high word of WM_COMMAND's wParam).
constexpr UINT BN_CLICKED = 0;
constexpr UINT BN_DOUBLECLICKED = 5;
constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_DBLCLK = 2;
constexpr UINT CBN_SETFOCUS = 3;
constexpr UINT CBN_KILLFOCUS = 4;
constexpr UINT CBN_EDITCHANGE = 5;
constexpr UINT CBN_DROPDOWN = 7;
constexpr UINT CBN_CLOSEUP = 8;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;
constexpr UINT STN_CLICKED = 0;
constexpr UINT DTN_DATETIMECHANGE = 0x0301; // sent as WM_COMMAND by our picker
constexpr UINT UDN_DELTAPOS = 0x0302;       // sent as WM_COMMAND by our spin button

// Answers of list and combo boxes.
constexpr int CB_ERR = -1;
constexpr int LB_ERR = -1;

// Button check states.
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;

// Messages of owner drawing and of control colours, sent to the parent and
// reflected to the control.
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_CTLCOLOR = 0x0019;

constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_FOCUS = 0x0010;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_STATIC = 6;

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    DWORD_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    DWORD_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

// Sends a notification from a control to its parent as WM_COMMAND.
void NotifyParent(CWnd* pControl, UINT nCode);

// A picture of the window and its children as the screen would show them,
// into a bitmap of the window's size (for checks of what a window shows).
BOOL GrabWindow(CWnd* pWnd, CBitmap& bitmap);

// The font of dialogs and their controls: 9-point "宋体".
const LOGFONT& DialogLogFont();

// Makes pNewObject the object of pControl's window, which keeps its place
// among its parent's children; pControl gives the window up. FALSE when
// either is unfit (no window, or the new object has one already), or the
// window has the focus or the capture.
BOOL SubclassControl(CWnd* pControl, CWnd* pNewObject);

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
    // An icon static shows the icon given by its resource id (0 hides it).
    UINT SetIcon(UINT nIconId);
    UINT GetIcon() const { return m_nIcon; }
    // A link label: the hand cursor over it, and a click reported to the
    // parent as STN_CLICKED.
    void SetLink(BOOL bLink);
    BOOL IsLink() const { return m_bLink; }

    // The colours of the label, asked before each repaint: the parent's
    // answer to WM_CTLCOLOR first, else this reflected one (null brush:
    // the standard colours).
    virtual HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

private:
    UINT m_nIcon = 0;
    BOOL m_bLink = FALSE;
};

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCheck() const;
    // Sets the state without notifying, as BM_SETCHECK does.
    void SetCheck(int nCheck);
    // What a user's click does: auto check boxes toggle, auto radio buttons
    // check themselves and clear the others of their group, then BN_CLICKED
    // goes to the parent. A disabled button ignores it.
    void Click();
    // A picture button shows the bitmap (resource id) beside its text.
    UINT SetBitmapId(UINT nBitmapId);
    UINT GetBitmapId() const { return m_nBitmap; }
    UINT GetButtonStyle() const { return GetStyle() & BS_TYPEMASK; }

    // Owner-drawn buttons draw themselves here (reflected WM_DRAWITEM).
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend struct ButtonAccess;
    UINT m_nBitmap = 0;
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Characters, not bytes; 0 lifts the limit.
    void LimitText(int nChars = 0);
    int GetLimitText() const { return m_nLimit; }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    void SetSel(int nStart, int nEnd, BOOL bNoScroll = FALSE);
    void GetSel(int& nStart, int& nEnd) const;
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    // What a user's typing does: the text is replaced and the parent hears
    // EN_CHANGE. Number-only edits refuse anything but digits, and the
    // length limit cuts the text, as typing would.
    void TypeText(LPCTSTR lpszText);

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;

private:
    int m_nLimit = 0;
};

// A drop-down box (CBS_DROPDOWN) holds its text in an edit part: a child
// edit window, the box's first child, over the selection field. The box's
// text is the edit part's (read and set through WM_GETTEXT and WM_SETTEXT,
// so an object that takes the edit part over with SubclassControl decides
// what is shown and what is read); choosing an item sets the item's text
// into it; the edit part's notifications reach the box's parent as
// CBN_EDITCHANGE (typing only), CBN_SETFOCUS and CBN_KILLFOCUS.
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    // The id of a drop-down box's edit part.
    static constexpr UINT kEditPartId = 1001;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // The edit part's window (whatever object holds it now); null for a
    // drop-down list.
    CWnd* GetEditPart() const;
    // The least width of the dropped list in pixels; it is never narrower
    // than the box. CB_ERR for a width below 0.
    int SetDroppedWidth(UINT nWidth);
    int GetDroppedWidth() const;

    // Sorted boxes place the string where the window system's sort puts it
    // (case-insensitive order of the text, after its equals); returns the
    // index or CB_ERR.
    int AddString(LPCTSTR lpszString);
    // That order: negative, 0 or positive as a sorts before, with or after
    // b (ASCII letters without regard to case, two-byte characters whole).
    static int CompareItemTexts(LPCTSTR a, LPCTSTR b);
    int InsertString(int nIndex, LPCTSTR lpszString);
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    int GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const;
    // Searches after nStartAfter (-1 from the top) to the end and then from
    // the top; case-insensitive. FindString matches a prefix.
    int FindString(int nStartAfter, LPCTSTR lpszString) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    // Selects the first item with that prefix; CB_ERR leaves the selection.
    int SelectString(int nStartAfter, LPCTSTR lpszString);
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    DWORD_PTR GetItemData(int nIndex) const;
    void ShowDropDown(BOOL bShowIt = TRUE);
    BOOL GetDroppedState() const;
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    int GetItemHeight(int nIndex) const;
    // A user's choice from the list: selects and sends CBN_SELCHANGE.
    void ChooseItem(int nIndex);
    // A user's typing in a drop-down's edit field: CBN_EDITCHANGE.
    void TypeText(LPCTSTR lpszText);

    // Owner-drawn boxes measure and draw their items here (reflected
    // WM_MEASUREITEM and WM_DRAWITEM).
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    BOOL IsOwnerDraw() const { return (GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;

private:
    friend struct ComboAccess;
    struct Item {
        CString text;
        DWORD_PTR data = 0;
        int height = -1;
    };
    void Measure(int nIndex);
    void SyncWidget();
    void SyncSelection();
    // Sets the edit part's text by code: no CBN_EDITCHANGE follows.
    void SetEditText(LPCTSTR lpszText);
    std::vector<Item> m_items;
    int m_nCurSel = -1;
    int m_nFixedHeight = -1;
    int m_nDroppedWidth = 0;
    bool m_bSettingEdit = false;
    std::unique_ptr<CEdit> m_pEditPart;
};

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int AddString(LPCTSTR lpszItem);
    int InsertString(int nIndex, LPCTSTR lpszItem);
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    int GetText(int nIndex, CString& rString) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    DWORD_PTR GetItemData(int nIndex) const;
    // A user's click on an item: selects and sends LBN_SELCHANGE.
    void ChooseItem(int nIndex);

private:
    friend struct ListAccess;
    struct Item {
        CString text;
        DWORD_PTR data = 0;
    };
    void SyncWidget();
    std::vector<Item> m_items;
    int m_nCurSel = -1;
};

// A spin button beside a buddy edit: the buddy shows the position as plain
// digits (no thousands separators), within the range the dialog sets.
class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const { return m_pBuddy; }
    void SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
    void SetRange32(int nLower, int nUpper);
    void GetRange32(int& nLower, int& nUpper) const;
    // Clamped to the range; the buddy shows it.
    int SetPos(int nPos);
    // The buddy's number when it holds one inside the range.
    int GetPos() const;
    // A click on an arrow: one step up (positive) or down, within the range.
    void Step(int nDelta);

    // The upper half is the up arrow, the lower half the down arrow.
    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;

private:
    CWnd* m_pBuddy = nullptr;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
};

constexpr DWORD GDT_VALID = 0;
constexpr DWORD GDT_NONE = 1;

// A date and time picker with a custom display format in the window
// system's notation: yyyy (yyy too) year, MM month, dd day, HH hour,
// mm minute, ss second; anything else is shown as written.
class CDateTimeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL SetFormat(LPCTSTR pstrFormat);
    CString GetFormat() const { return m_format; }
    BOOL SetTime(const COleDateTime& time);
    DWORD GetTime(COleDateTime& time) const;
    // The text shown: the time in the display format.
    CString GetDisplayText() const;
    // A user's change of the time: DTN_DATETIMECHANGE to the parent.
    void ChooseTime(const COleDateTime& time);

    // The format in the toolkit's notation (for the widget).
    static CString ToolkitFormat(LPCTSTR pstrFormat);

private:
    void SyncWidget();
    CString m_format = "yyyy-MM-dd";
    COleDateTime m_time;
};
