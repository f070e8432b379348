#pragma once
// Windows over the toolkit's widgets, with the window system's messages and
// order of events as the views rely on them:
//
// - Every window draws on its own back image (CWindowSurface): client
//   contexts draw into it at any time, WM_PAINT draws into it clipped to the
//   update area, and the widget shows it.
// - Standard messages reach virtual handlers with the class library's names
//   (OnPaint, OnSize, OnLButtonDown, OnSetCursor, OnTimer, OnHScroll ...);
//   private messages and commands go through the message map (CmdTarget.h).
//   A handler that wants the default processing calls its base class's
//   handler, or Default() for the message being handled.
// - Mouse input, real or synthetic (SyntheticInput.h), follows one road: the
//   position is clamped to the ClipCursor rectangle, the captured window (or
//   else the window under the cursor) is the target, WM_SETCURSOR with
//   HTCLIENT comes before every move and press while nothing is captured,
//   and every mouse message carries MK_ flags of the buttons and of Shift
//   and Ctrl. A double click arrives as down, up, double click, up.
// - Scroll messages pack the code in the low 16 bits of wParam and the 32-bit
//   position above it, so positions on large drawings do not wrap.

#include <functional>

#include "platform/core/CmdTarget.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ResourceImages.h"

class CScrollBar;
class CFrameWnd;
class CWindowSurface;
class CDocument;
class CDocTemplate;
class CView;
struct CCreateContext;

struct CREATESTRUCT {
    void* lpCreateParams;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCTSTR lpszName;
    LPCTSTR lpszClass;
    DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

constexpr WPARAM MakeScrollWParam(UINT nCode, int nPos)
{
    return static_cast<WPARAM>(nCode & 0xFFFF) | (static_cast<WPARAM>(static_cast<std::uint32_t>(nPos)) << 16);
}
constexpr LPARAM MakePointLParam(int x, int y)
{
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(x & 0xFFFF), static_cast<WORD>(y & 0xFFFF)));
}

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
    DECLARE_MESSAGE_MAP()
public:
    HWND m_hWnd = nullptr;

    // Places for SetWindowPos: the top of the z-order, and in and out of the
    // always-on-top band.
    static const CWnd wndTop;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    CWnd();
    // Destroys the window when it still exists.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    static CWnd* FromHandle(HWND hWnd) { return FromHandlePermanent(hWnd); }
    static CWnd* FromHandlePermanent(HWND hWnd);
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // Creation. The rectangle is in the parent's client coordinates (screen
    // coordinates for a window without parent). WM_CREATE reaches OnCreate;
    // -1 from it destroys the window and Create returns FALSE.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Destroys the children first, then the window (WM_DESTROY, then
    // PostNcDestroy, where self-deleting windows delete themselves).
    virtual BOOL DestroyWindow();
    virtual void PostNcDestroy() {}

    // Geometry. Windows have no frame: the client area is the whole window.
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const; // screen coordinates
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsWindow() const { return m_hWnd != nullptr; }
    void BringWindowToTop();

    void SetWindowText(LPCTSTR lpszString);
    void GetWindowText(CString& rString) const;
    // The window's icon (bBigIcon: the one the window manager shows for the
    // window); returns the previous one.
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;
    int GetWindowTextLength() const;

    // Family.
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    // The owner of a top-level window; a child's owner is its parent unless set.
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame() const;
    CWnd* GetTopLevelParent() const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    // The direct child with that id, or null.
    CWnd* GetDlgItem(int nID) const;
    // Direct children in creation order.
    int GetChildCount() const;
    CWnd* GetChild(int nIndex) const;
    BOOL IsChild(const CWnd* pWnd) const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

    // Painting.
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void ValidateRgn(CRgn* pRgn);
    // The bounding box of the update area; FALSE when nothing is to paint.
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
    // Paints now (WM_PAINT sent synchronously) when anything is invalid.
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    // Moves the pixels of the back image and invalidates the strip that no
    // moved pixel covers; the pending update area moves along.
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr, LPCRECT lpClipRect = nullptr);
    // A client context on the back image, freed with ReleaseDC.
    CDC* GetDC();
    CDC* GetWindowDC() { return GetDC(); }
    int ReleaseDC(CDC* pDC);
    CWindowSurface* GetSurface() const;

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Queued; delivered from the event loop unless the window is gone by then.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default processing of the message being handled.
    LRESULT Default();
    static const MSG* GetCurrentMessage();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // WM_COMMAND: routed through OnCmdMsg.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Sends the message to every descendant (all levels when bDeep).
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);

    // Mouse, keyboard and timers.
    CWnd* SetCapture();
    static CWnd* GetCapture();
    CWnd* SetFocus();
    static CWnd* GetFocus();
    static CWnd* GetActiveWindow();
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);
    static CWnd* WindowFromPoint(POINT point);

    // Scroll bars. A window keeps the state of its own two bars whether or
    // not they show; views in a splitter use the splitter's shared bars,
    // which GetScrollBarCtrl returns. A window that draws itself shows its
    // own bars along its right and bottom edges, outside the client area:
    // from creation with WS_HSCROLL / WS_VSCROLL, by ShowScrollBar, and
    // whenever a new range or page leaves something to scroll (a range that
    // fits hides the bar, or with SIF_DISABLENOSCROLL disables it). Showing
    // or hiding a bar resizes the client area and sends WM_SIZE. The user's
    // actions on them arrive as WM_HSCROLL / WM_VSCROLL without a bar.
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const;
    int GetScrollLimit(int nBar);
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
    virtual CScrollBar* GetScrollBarCtrl(int nBar) const;

    // Handlers of the standard messages; each default is the window
    // system's default processing.
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    virtual void OnDestroy();
    virtual void OnSize(UINT nType, int cx, int cy);
    virtual void OnMove(int x, int y);
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* pDC);
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnRButtonDown(UINT nFlags, CPoint point);
    virtual void OnRButtonUp(UINT nFlags, CPoint point);
    virtual void OnRButtonDblClk(UINT nFlags, CPoint point);
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    virtual BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    virtual int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnTimer(UINT_PTR nIDEvent);
    virtual void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    virtual void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    virtual void OnContextMenu(CWnd* pWnd, CPoint pos);
    virtual void OnCaptureChanged(CWnd* pWnd);
    virtual void OnSetFocus(CWnd* pOldWnd);
    virtual void OnKillFocus(CWnd* pNewWnd);
    virtual void OnClose();
    virtual void OnShowWindow(BOOL bShow, UINT nStatus);
    virtual void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    virtual void OnSysCommand(UINT nID, LPARAM lParam);

private:
    friend struct WndImpl;
    const MSG* m_pCurrentMsg = nullptr;
};

// A client context of a window: draws on its back image at any time.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    CWnd* m_pWnd;
};
using CWindowDC = CClientDC;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

// The context of WM_PAINT: clipped to the update area, which it validates.
// A pending erase runs first (WM_ERASEBKGND).
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

protected:
    CWnd* m_pWnd;
};

// A scroll-bar control: a child window that sends WM_HSCROLL or WM_VSCROLL
// with itself as the bar to its parent when the user moves it.
class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar() = default;
    // SBS_HORZ or SBS_VERT (SBS_SIZEBOX makes a size box).
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL IsHorizontal() const { return (GetStyle() & SBS_VERT) == 0; }

    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos() const;
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const;
    int GetScrollLimit();
    BOOL EnableScrollBar(UINT nArrowFlags = 0);

    // What the user's action on the bar sends: the code and, for thumb
    // tracking and position, the position.
    void Notify(UINT nSBCode, int nPos);
};

// The cursor, kept for the whole program as the window system keeps it.
// Resource cursors are named by their ids; tests read back what was set.
HCURSOR AfxLoadCursor(UINT nIDResource);
UINT AfxCursorId(HCURSOR hCursor); // 0 for null
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
BOOL GetCursorPos(LPPOINT lpPoint);
BOOL SetCursorPos(int x, int y);
// Confines every delivered mouse position to the rectangle (screen
// coordinates, right and bottom excluded); null lifts the confinement.
BOOL ClipCursor(LPCRECT lpRect);
// FALSE when the cursor is not confined.
BOOL GetClipCursor(LPRECT lpRect);
BOOL ReleaseCapture();
// One notch of the mouse wheel, and the lines the desktop scrolls for it.
constexpr int WHEEL_DELTA = 120;
int GetWheelScrollLines();
// Negative (high bit set) while the key is down.
short GetKeyState(int nVirtKey);
short GetAsyncKeyState(int nVirtKey);
