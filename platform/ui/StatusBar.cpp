/*
 * Draws and manages a row of text panes, each held as an id, style, width, text and rectangle.
 * Changes to the pane set, a style or a width run through LayoutPanes, which recomputes the
 * rectangles, and then request a repaint. OnPaint and SetPaneText rely on those stored rectangles,
 * so a layout must follow any change that affects widths. Command updates reach the panes through
 * a small adapter that turns enable, check and text calls into pane styles and text.
 */
#include "platform/ui/StatusBar.h"

#include <algorithm>

#include "platform/core/SystemMetrics.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/FrameWnd.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {

constexpr int kBorder = 2; // around the panes
constexpr int kGap = 2;    // between panes

// Maps command state onto the pane at m_nIndex. The casts are unchecked, so m_pOther must point to
// a CStatusBar before any of these methods runs.
class CStatusCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CStatusBar*>(m_pOther);
        const UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex));
        bar->SetPaneStyle(static_cast<int>(m_nIndex), bOn ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED));
    }
    void SetCheck(int nCheck) override
    {
        auto* bar = static_cast<CStatusBar*>(m_pOther);
        const UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex));
        bar->SetPaneStyle(static_cast<int>(m_nIndex), nCheck ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT));
    }
    void SetText(LPCTSTR lpszText) override
    {
        // FALSE leaves the repaint pending instead of forcing one for each updated pane.
        static_cast<CStatusBar*>(m_pOther)->SetPaneText(static_cast<int>(m_nIndex), lpszText, FALSE);
    }
};

} // namespace

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateBar(pParentWnd, dwStyle, nID, nullptr);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    // Rebuilding drops all earlier panes, including texts and styles set since the last call.
    m_panes.clear();
    for (int i = 0; i < nIDCount; ++i) {
        const UINT id = lpIDArray ? lpIDArray[i] : 0;
        CString text;
        if (id != 0)
            text = AfxCommandPrompt(id);
        m_panes.push_back(Pane{id, i == 0 ? SBPS_STRETCH : SBPS_NORMAL, i == 0 ? 0 : 100, text, RECT{}});
    }
    LayoutPanes();
    Invalidate();
    return TRUE;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    // With duplicate ids the lowest index wins; searching for 0 finds the first separator.
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].nID == nIDFind)
            return static_cast<int>(i);
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].nID : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    *lpRect = nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].rect : RECT{0, 0, 0, 0};
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    // Here at() throws std::out_of_range for a bad index, a negative one included, whereas
    // GetItemID returns 0.
    const Pane& p = m_panes.at(static_cast<std::size_t>(nIndex));
    nID = p.nID;
    nStyle = p.nStyle;
    cxWidth = p.cxWidth;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    Pane& p = m_panes.at(static_cast<std::size_t>(nIndex));
    p.nID = nID;
    p.nStyle = nStyle;
    // A negative width would move the following panes left over this one.
    p.cxWidth = std::max(0, cxWidth);
    LayoutPanes();
    Invalidate();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const { return m_panes.at(static_cast<std::size_t>(nIndex)).nStyle; }

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    Pane& p = m_panes.at(static_cast<std::size_t>(nIndex));
    // Repeated command updates mostly set the same style; stopping here spares a layout and a full
    // repaint.
    if (p.nStyle == nStyle)
        return;
    p.nStyle = nStyle;
    LayoutPanes();
    Invalidate();
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].strText : CString();
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    Pane& p = m_panes[static_cast<std::size_t>(nIndex)];
    const CString text = lpszNewText ? lpszNewText : "";
    // Unchanged text still counts as success, but nothing is repainted, even with bUpdate set.
    if (p.strText == text)
        return TRUE;
    p.strText = text;
    InvalidateRect(&p.rect, TRUE);
    if (bUpdate)
        UpdateWindow();
    return TRUE;
}

CSize CStatusBar::CalcFixedLayout(BOOL, BOOL)
{
    // This height stands when there is no window yet or the font metrics can't be read.
    int height = 20;
    if (m_hWnd) {
        CClientDC dc(this);
        TEXTMETRIC tm{};
        if (dc.GetTextMetrics(&tm))
            height = tm.tmHeight + 2 * kBorder + 4;
    }
    RECT r;
    GetClientRect(&r);
    return CSize(r.right, height);
}

void CStatusBar::LayoutPanes()
{
    RECT client;
    GetClientRect(&client);
    int fixed = 0;
    int stretchers = 0;
    for (const Pane& p : m_panes) {
        if (p.nStyle & SBPS_STRETCH)
            ++stretchers;
        else
            fixed += p.cxWidth;
    }
    // The size is cast to int before subtracting, so an empty bar yields -1, clamped to 0, not a
    // huge unsigned value.
    const int gaps = kGap * std::max<int>(0, static_cast<int>(m_panes.size()) - 1);
    // For a client width of 400 with one stretching pane and two of 100, spare is 400 - 4 - 4 -
    // 200 = 192; the panes span 2-194, 196-296 and 298-398.
    const int spare = std::max(0, static_cast<int>(client.right) - 2 * kBorder - gaps - fixed);
    int x = kBorder;
    for (Pane& p : m_panes) {
        // Stretching panes share the spare width equally; the division's remainder stays unused at
        // the right.
        const int w = (p.nStyle & SBPS_STRETCH) ? spare / std::max(1, stretchers) : p.cxWidth;
        // In a very low bar the bottom is held at the top edge, so the rectangle is never
        // inverted.
        p.rect = RECT{x, kBorder, x + w, std::max<LONG>(kBorder, client.bottom - kBorder)};
        x += w + kGap;
    }
}

void CStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    LayoutPanes();
}

void CStatusBar::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    dc.SetBkMode(TRANSPARENT);
    for (const Pane& p : m_panes) {
        if (!(p.nStyle & SBPS_NOBORDERS)) {
            const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
            const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
            // Swapping the two colours makes a pane look raised instead of sunken.
            if (p.nStyle & SBPS_POPOUT)
                dc.Draw3dRect(&p.rect, light, shadow);
            else
                dc.Draw3dRect(&p.rect, shadow, light);
        }
        dc.SetTextColor(GetSysColor((p.nStyle & SBPS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        // The inset is applied to a copy, keeping the text off the border without shrinking the
        // stored rectangle.
        RECT text = p.rect;
        InflateRect(&text, -2, -1);
        dc.DrawText(p.strText, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    }
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    CStatusCmdUI state;
    state.m_pOther = this;
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        if (m_panes[i].nID == 0)
            continue;
        // The one state object serves all panes, so id and index must both be set before each
        // DoUpdate.
        state.m_nID = m_panes[i].nID;
        state.m_nIndex = static_cast<UINT>(i);
        // Indicators are not commands: one nobody answers keeps its state.
        state.DoUpdate(pTarget, FALSE);
    }
}

BOOL CStatusBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // A text given to the bar shows in its first pane; the bar keeps it as
    // its name too (the bar's caption where bars are listed).
    if (message == WM_SETTEXT) {
        // A null lParam clears the pane, since SetPaneText treats null as empty text.
        if (!m_panes.empty())
            SetPaneText(0, reinterpret_cast<LPCTSTR>(lParam), TRUE);
    }
    return CControlBar::OnWndMsg(message, wParam, lParam, pResult);
}
