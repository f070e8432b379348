/*
 * Implements an owner-drawn button that shows one colour and opens a palette window under itself.
 * A reflected click creates the palette, which answers with messages; their handlers store the
 * colue where needed and pass the news to the parent with the button's control id. m_bActive and
 * m_hPalette describe the open palette: they are filled in while it opens and cleared when it ends
 * or the button is destroyed, and m_bActive keeps a second click from opening another. The
 * selection mode decides which of the two stored colours is shown to the palette and changed by
 * it.
 */
#include "viewkit/ColourPicker.h"

#include <algorithm>

#include "platform/core/SystemMetrics.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageReflection.h"
#include "viewkit/ColourPaletteWnd.h"

// The class information leads from the picker straight to the plain
// button; the kit's button only lends its look.
IMPLEMENT_DYNCREATE(CColourPicker, CButton)

BEGIN_MESSAGE_MAP(CColourPicker, CXTButton)
ON_MESSAGE(WM_COLOUR_SELENDOK, OnSelEndOK)
ON_MESSAGE(WM_COLOUR_SELENDCANCEL, OnSelEndCancel)
ON_MESSAGE(WM_COLOUR_SELCHANGE, OnSelChange)
ON_MESSAGE(WM_REFLECT_BASE + WM_COMMAND, OnReflectedCommand)
END_MESSAGE_MAP()

namespace {
// The kit's button look the picker asks for when it is created.
constexpr DWORD kPickerButtonStyle = 64;
} // namespace

CColourPicker::CColourPicker()
    : m_crColourBk(GetSysColor(COLOR_3DFACE)), m_crColourText(GetSysColor(COLOR_BTNTEXT)),
      m_strDefaultText("Automatic"), m_strCustomText("More Colours...")
{
}

CColourPicker::~CColourPicker()
{
    // Here, not in the base: only this class knows about its palette.
    if (m_hWnd)
        DestroyWindow();
}

void CColourPicker::OnDestroy()
{
    // The palette deletes itself, so it is looked up by handle rather than held by pointer; a
    // handle that no longer maps to a palette gives null here.
    if (auto* pPalette = dynamic_cast<CColourPaletteWnd*>(CWnd::FromHandlePermanent(m_hPalette))) {
        // Must come before DestroyWindow, so that the closing palette has no picker left to send
        // messages to.
        pPalette->ForgetPicker();
        pPalette->DestroyWindow();
    }
    m_hPalette = nullptr;
    m_bActive = FALSE;
    CXTButton::OnDestroy();
}

BOOL CColourPicker::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The button type is a number within the mask, not a set of flags, so the old one is cleared
    // first: BS_GROUPBOX (7) ORed with BS_OWNERDRAW (11) would give 15.
    return CXTButton::Create(lpszCaption, (dwStyle & ~BS_TYPEMASK) | BS_OWNERDRAW, rect, pParentWnd, nID);
}

BOOL CColourPicker::SubclassDlgItem(UINT nID, CDialog* pParent)
{
    if (pParent == nullptr || !pParent->SubclassDlgItem(nID, this))
        return FALSE;
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    // The window already exists when it is subclassed, so OnCreate does not run for it and the
    // size has to be set here.
    SetWindowSize();
    return TRUE;
}

int CColourPicker::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CXTButton::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetWindowSize();
    SetXButtonStyle(kPickerButtonStyle, FALSE);
    return 0;
}

COLORREF CColourPicker::GetColour() const
{
    // SetColour makes the same test, so reading and writing always reach the same field; the two
    // must change together.
    return m_nSelectionMode == 1 ? m_crColourText : m_crColourBk;
}

void CColourPicker::SetColour(COLORREF crColour)
{
    if (m_nSelectionMode == 1)
        SetTextColour(crColour);
    else
        SetBkColour(crColour);
}

void CColourPicker::SetBkColour(COLORREF crColourBk)
{
    m_crColourBk = crColourBk;
    Repaint();
}

void CColourPicker::SetTextColour(COLORREF crColourText)
{
    m_crColourText = crColourText;
    Repaint();
}

void CColourPicker::SetDefaultText(LPCTSTR lpszDefaultText)
{
    // Takes effect at the next opening, because OnClicked hands the texts to the palette when it
    // creates it.
    m_strDefaultText = lpszDefaultText ? lpszDefaultText : "";
}

void CColourPicker::SetCustomText(LPCTSTR lpszCustomText)
{
    m_strCustomText = lpszCustomText ? lpszCustomText : "";
}

void CColourPicker::Repaint()
{
    // Colours may be set before the window exists; they are then just stored and appear with the
    // first paint.
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CColourPicker::SetWindowSize()
{
    if (!m_hWnd)
        return;
    const int cxEdge = GetSystemMetrics(SM_CXEDGE);
    const int cyEdge = GetSystemMetrics(SM_CYEDGE);
    const int cxArrow = std::max(GetSystemMetrics(SM_CXHTHUMB), 5 * cxEdge);
    const int cyArrow = std::max(GetSystemMetrics(SM_CYVTHUMB), 5 * cyEdge);
    // The larger side makes the arrow box square. With edges of 2 and thumbs of 17, a is 17, the
    // least width 38, the height 21 and the arrow box (19, 2)-(36, 19).
    const int a = std::max(cxArrow, cyArrow);

    // The window's place in its parent's client coordinates.
    CRect rect;
    GetWindowRect(&rect);
    // MoveWindow expects a child's position in its parent's client coordinates, while
    // GetWindowRect gives screen coordinates.
    if (CWnd* pParent = GetParent())
        pParent->ScreenToClient(&rect);
    const int cx = std::max(static_cast<int>(rect.Width()), 2 * (a + cxEdge));
    const int cy = a + 2 * cyEdge;
    MoveWindow(rect.left, rect.top, cx, cy);

    m_ArrowRect = CRect(cx - a - cxEdge, cyEdge, cx - cxEdge, cy - cyEdge);
}

void CColourPicker::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct == nullptr || lpDrawItemStruct->hDC == nullptr)
        return;
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    const UINT state = lpDrawItemStruct->itemState;
    const BOOL bDisabled = (state & ODS_DISABLED) != 0;
    CRect rect = lpDrawItemStruct->rcItem;

    UINT nArrowState = DFCS_SCROLLDOWN;
    if (m_bActive)
        nArrowState |= DFCS_PUSHED;
    if (bDisabled)
        nArrowState |= DFCS_INACTIVE;
    CRect arrow = m_ArrowRect;
    dc.DrawFrameControl(&arrow, DFC_SCROLL, nArrowState);

    dc.DrawEdge(&rect, EDGE_SUNKEN, BF_RECT);
    CRect inner = rect;
    inner.DeflateRect(GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE));
    // What remains is the colour field, ending where the arrow box starts: in a button 38 wide
    // with edges of 2 and an arrow of 17, at 38 - 2 - 17 = 19.
    inner.right -= m_ArrowRect.Width();
    // CLR_DEFAULT is a marker, not a colour to paint, so the field falls back to the button face,
    // as it does when disabled.
    const BOOL bAutoBk = m_crColourBk == CLR_DEFAULT;
    dc.FillSolidRect(&inner, (bDisabled || bAutoBk) ? GetSysColor(COLOR_3DFACE) : m_crColourBk);

    CString text;
    GetWindowText(text);
    if (!text.IsEmpty()) {
        dc.SetBkMode(TRANSPARENT);
        const UINT fmt = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        if (bDisabled) {
            // Disabled text looks engraved: a highlight copy one pixel down and right, then the
            // shadow copy over it at the proper place.
            inner.OffsetRect(1, 1);
            dc.SetTextColor(GetSysColor(COLOR_3DHILIGHT));
            dc.DrawText(text, &inner, fmt);
            inner.OffsetRect(-1, -1);
            dc.SetTextColor(GetSysColor(COLOR_3DSHADOW));
            dc.DrawText(text, &inner, fmt);
        } else {
            dc.SetTextColor(m_crColourText == CLR_DEFAULT ? RGB(0, 0, 0) : m_crColourText);
            dc.DrawText(text, &inner, fmt);
        }
    }

    if (state & ODS_FOCUS) {
        CRect focus = lpDrawItemStruct->rcItem;
        focus.DeflateRect(1, 1);
        dc.DrawFocusRect(&focus);
    }
    // The context belongs to the sender of the draw request, so the wrapper gives it up before
    // going out of scope.
    dc.Detach();
}

BOOL CColourPicker::OnClicked()
{
    if (!m_hWnd || m_bActive)
        return TRUE;
    // Set before the palette is created, so that a click handled during creation returns at the
    // test above.
    m_bActive = TRUE;
    CRect rect;
    GetWindowRect(&rect);
    auto* pPalette =
        new CColourPaletteWnd(CPoint(rect.left, rect.bottom), GetColour(), this, m_strDefaultText, m_strCustomText);
    if (pPalette->GetSafeHwnd() == nullptr) {
        // Without a window the palette cannot end itself: nothing opened.
        delete pPalette;
        m_bActive = FALSE;
        return TRUE;
    }
    m_hPalette = pPalette->GetSafeHwnd();
    Repaint();
    // Sent last, so a parent that asks during the message already finds the picker active.
    NotifyParentOf(WM_COLOUR_DROPDOWN, GetColour());
    return TRUE;
}

LRESULT CColourPicker::OnReflectedCommand(WPARAM wParam, LPARAM)
{
    if (HIWORD(wParam) != BN_CLICKED)
        return 0;
    return OnClicked();
}

void CColourPicker::NotifyParentOf(UINT nMessage, COLORREF crColour)
{
    // The control id replaces the palette's zero lParam, letting a parent with several pickers
    // tell them apart.
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(nMessage, static_cast<WPARAM>(crColour), static_cast<LPARAM>(GetDlgCtrlID()));
}

LRESULT CColourPicker::OnSelEndOK(WPARAM wParam, LPARAM)
{
    const auto crColour = static_cast<COLORREF>(wParam);
    // Cleared before SetColour, which repaints at once and would otherwise draw the arrow still
    // pushed. The parent then hears of the closing first and of the result second.
    m_bActive = FALSE;
    m_hPalette = nullptr;
    SetColour(crColour);
    NotifyParentOf(WM_COLOUR_CLOSEUP, crColour);
    NotifyParentOf(WM_COLOUR_SELENDOK, crColour);
    return TRUE;
}

LRESULT CColourPicker::OnSelEndCancel(WPARAM wParam, LPARAM)
{
    const auto crColour = static_cast<COLORREF>(wParam);
    m_bActive = FALSE;
    m_hPalette = nullptr;
    // The palette sends back the colour it opened with, so this undoes whatever tracking had shown
    // on the button.
    SetColour(crColour);
    NotifyParentOf(WM_COLOUR_CLOSEUP, crColour);
    NotifyParentOf(WM_COLOUR_SELENDCANCEL, crColour);
    return TRUE;
}

LRESULT CColourPicker::OnSelChange(WPARAM wParam, LPARAM)
{
    const auto crColour = static_cast<COLORREF>(wParam);
    // Without tracking the button keeps its colour, but the parent is still told of each
    // highlighted one.
    if (m_bTrackSelection)
        SetColour(crColour);
    NotifyParentOf(WM_COLOUR_SELCHANGE, crColour);
    return TRUE;
}

void DDX_ColourPicker(CDataExchange* pDX, int nIDC, COLORREF& crColour)
{
    auto* pPicker = dynamic_cast<CColourPicker*>(pDX->PrepareCtrl(nIDC));
    // A control of another class is left alone, and crColour keeps its value.
    if (pPicker == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        crColour = pPicker->GetColour();
    else
        pPicker->SetColour(crColour);
}
