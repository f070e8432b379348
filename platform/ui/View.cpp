/*
 * Connects a document to the window that displays it, and adds scrolling on top. A view joins its
 * document while its window is being created, repaints when the document broadcasts a change, and
 * leaves the document when the window or the object goes. Painting runs OnPrepareDC before OnDraw,
 * which is where the scrolling view applies its mapping mode and offset. Bar messages are packed
 * into one code for OnScroll, which turns them into a distance for OnScrollBy; the wheel calls
 * OnScrollBy directly. Scroll positions, limits and step sizes are held in device units, and
 * logical units appear only at the public calls.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <climits>

#include "platform/core/SystemMetrics.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/SplitterWnd.h"

IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

CView::~CView()
{
    m_bAutoDelete = FALSE; // being deleted already
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A view made for a document joins it as soon as its window exists.
    auto* context = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    // The create parameter is cast unchecked, so whoever creates a view must pass either null or a
    // CCreateContext.
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    // Done before the base handler, so that the frame does not keep a window that is going away as
    // its active view.
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

void CView::PostNcDestroy()
{
    // The document is left before the delete, which must stay last: no member may be touched after
    // it.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    if (m_bAutoDelete)
        delete this;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView* pSender, LPARAM, CObject*)
{
    // The view that made the change is expected to show it already. A null sender never equals
    // this, so it repaints every view it reaches.
    if (pSender != this)
        Invalidate(TRUE);
}

// The flag is written both ways whenever print info is given, so an override that decides it for
// itself must do so after calling this. With the maximum still 0xFFFF, page 1 continues and page 2
// stops.
void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo)
{
    // A job whose page count nobody set prints its first page only.
    if (pInfo)
        pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

BOOL CView::OnScroll(UINT, UINT, BOOL) { return FALSE; }
BOOL CView::OnScrollBy(CSize, BOOL) { return FALSE; }

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*)
{
    if (bActivate && pActivateView == this)
        SetFocus();
}

CScrollBar* CView::GetScrollBarCtrl(int nBar) const
{
    const DWORD style = GetStyle();
    // Null tells callers that the bar belongs to the window itself; UpdateBars relies on this to
    // decide whether a bar takes room.
    if ((nBar == SB_HORZ && (style & WS_HSCROLL)) || (nBar == SB_VERT && (style & WS_VSCROLL)))
        return nullptr;
    CSplitterWnd* splitter = AfxGetParentSplitter(this);
    if (!splitter)
        return nullptr;
    // Pane ids count 16 to a row. Offset 18 is row 1, column 2, so it takes the third horizontal
    // bar id and the second vertical one.
    const int id = GetDlgCtrlID() - static_cast<int>(AFX_IDW_PANE_FIRST);
    if (id < 0 || id > 255)
        return nullptr;
    const int barId = nBar == SB_HORZ ? static_cast<int>(AFX_IDW_HSCROLL_FIRST) + id % 16
                                      : static_cast<int>(AFX_IDW_VSCROLL_FIRST) + id / 16;
    return dynamic_cast<CScrollBar*>(splitter->GetDlgItem(barId));
}

void CView::OnEndPrintPreview(CDC*, CPrintInfo*, POINT, CView*) {}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CView::OnDocumentUpdate(const void* pSender, LPARAM lHint, CObject* pHint)
{
    // The sender arrives as the object that asked; it is a view when a view
    // of this document asked.
    CView* sender = nullptr;
    if (pSender && m_pDocument) {
        POSITION pos = m_pDocument->GetFirstViewPosition();
        while (pos) {
            IDocumentView* v = m_pDocument->GetNextView(pos);
            // The view is reached here through its IDocumentView base, whose address can differ
            // from that of the whole object. The cast to void yields the start of the complete
            // object, which is what the sender's address is compared with. Without a match the
            // sender stays null and this view repaints.
            if (dynamic_cast<const void*>(v) == pSender) {
                sender = dynamic_cast<CView*>(v);
                break;
            }
        }
    }
    OnUpdate(sender, lHint, pHint);
}

void CView::OnDocumentClosing()
{
    // The view may have deleted itself by the time either call returns, so nothing may follow that
    // uses it.
    if (CFrameWnd* frame = GetParentFrame())
        frame->DestroyWindow();
    else
        DestroyWindow();
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    const int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    // A click that must not activate the window leaves the frame's active view as it was.
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT)
        return result;
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() != this)
        frame->SetActiveView(this);
    return result;
}

// ---------------------------------------------------------------------------
// CScrollView

const SIZE CScrollView::sizeDefault = {0, 0};

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    CSize total = sizeTotal;
    CSize page = sizePage;
    CSize line = sizeLine;
    if (nMapMode != MM_TEXT && m_hWnd) {
        CClientDC dc(this);
        dc.SetMapMode(nMapMode);
        dc.LPtoDP(&total);
        dc.LPtoDP(&page);
        dc.LPtoDP(&line);
        // Mapping modes whose y axis points up convert a height to a negative device value; only
        // the extent matters here.
        total = CSize(std::abs(total.cx), std::abs(total.cy));
        page = CSize(std::abs(page.cx), std::abs(page.cy));
        line = CSize(std::abs(line.cx), std::abs(line.cy));
    }
    m_totalDev = total;
    // Defaults apply only when both parts are zero: a total of 2000 gives a page of 200 and a line
    // of 20, while a page of (0, 50) is kept as given.
    m_pageDev = page.cx || page.cy ? page : CSize(total.cx / 10, total.cy / 10);
    m_lineDev = line.cx || line.cy ? line : CSize(m_pageDev.cx / 10, m_pageDev.cy / 10);
    UpdateBars();
    Invalidate(TRUE);
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const
{
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

void CScrollView::UpdateBars()
{
    if (!m_hWnd || m_bInsideUpdate)
        return;
    m_bInsideUpdate = true;
    // Bars of the view's own take room from the client area; the splitter's
    // shared bars do not.
    RECT window;
    GetWindowRect(&window);
    const bool ownHorz = GetScrollBarCtrl(SB_HORZ) == nullptr;
    const bool ownVert = GetScrollBarCtrl(SB_VERT) == nullptr;
    const int cxBar = ownVert ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int cyBar = ownHorz ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    RECT client;
    GetClientRect(&client);
    // An own bar already on display has reduced the client area, so the sum starts from the window
    // size and the bars' room is taken off below.
    CSize size(ownVert ? window.right - window.left : client.right, ownHorz ? window.bottom - window.top : client.bottom);
    bool needHorz = false;
    bool needVert = false;
    // One bar's room may make the other needed, and then the first again.
    for (int pass = 0; pass < 2; ++pass) {
        // With room for 200 by 200, bars 16 wide and a drawing of 190 by 250, the first pass asks
        // only for the vertical bar. The second finds 190 greater than 184 and asks for the
        // horizontal one too.
        needHorz = m_totalDev.cx > size.cx - (needVert ? cxBar : 0);
        needVert = m_totalDev.cy > size.cy - (needHorz ? cyBar : 0);
    }
    size.cx -= needVert ? cxBar : 0;
    size.cy -= needHorz ? cyBar : 0;
    // The range includes both ends, hence the total less one: 190 pixels run from 0 to 189.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, std::max(0, m_totalDev.cx - 1),
                  static_cast<UINT>(std::max(0, static_cast<int>(size.cx))), 0, 0};
    SetScrollInfo(SB_HORZ, &si, TRUE);
    si.nMax = std::max(0, m_totalDev.cy - 1);
    si.nPage = static_cast<UINT>(std::max(0, static_cast<int>(size.cy)));
    SetScrollInfo(SB_VERT, &si, TRUE);
    m_bInsideUpdate = false;
}

CPoint CScrollView::GetScrollPosition() const
{
    CPoint pt(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
    if (m_nMapMode != MM_TEXT && m_hWnd) {
        CClientDC dc(const_cast<CScrollView*>(this));
        dc.SetMapMode(m_nMapMode);
        dc.DPtoLP(&pt);
    }
    return pt;
}

void CScrollView::ScrollToPosition(POINT pt)
{
    CPoint dev(pt);
    if (m_nMapMode != MM_TEXT && m_hWnd) {
        CClientDC dc(this);
        dc.SetMapMode(m_nMapMode);
        dc.LPtoDP(&dev);
    }
    const int x = std::clamp<int>(dev.x, 0, std::max(0, GetScrollLimit(SB_HORZ)));
    const int y = std::clamp<int>(dev.y, 0, std::max(0, GetScrollLimit(SB_VERT)));
    // The distances need the old positions, so they are taken before the new ones are set. Going
    // from 30 to 50 gives -20, which moves the picture back.
    const int dx = GetScrollPos(SB_HORZ) - x;
    const int dy = GetScrollPos(SB_VERT) - y;
    SetScrollPos(SB_HORZ, x);
    SetScrollPos(SB_VERT, y);
    ScrollWindow(dx, dy);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    pDC->SetMapMode(m_nMapMode);
    // A printed page must not shift with what the screen happens to show. The viewport origin is
    // in device units, as the bar positions are, so no conversion is needed.
    if (!pDC->IsPrinting())
        pDC->SetViewportOrg(-GetScrollPos(SB_HORZ), -GetScrollPos(SB_VERT));
    CView::OnPrepareDC(pDC, pInfo);
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    const int xOrig = GetScrollPos(SB_HORZ);
    const int yOrig = GetScrollPos(SB_VERT);
    // Gives the wanted position on one axis, not yet limited; OnScrollBy clamps it, which is why
    // the bottom can be INT_MAX. The 0xFF filler and codes not listed keep the old position.
    auto step = [&](UINT code, int orig, int page, int line) -> int {
        switch (code) {
        case SB_TOP: return 0;
        case SB_BOTTOM: return INT_MAX;
        case SB_LINEUP: return orig - line;
        case SB_LINEDOWN: return orig + line;
        case SB_PAGEUP: return orig - page;
        case SB_PAGEDOWN: return orig + page;
        case SB_THUMBTRACK: return static_cast<int>(nPos);
        default: return orig;
        }
    };
    const int x = step(nScrollCode & 0xFF, xOrig, m_pageDev.cx, m_lineDev.cx);
    const int y = step((nScrollCode >> 8) & 0xFF, yOrig, m_pageDev.cy, m_lineDev.cy);
    const BOOL result = OnScrollBy(CSize(static_cast<int>(static_cast<long long>(x) - xOrig),
                                         static_cast<int>(static_cast<long long>(y) - yOrig)),
                                   bDoScroll);
    if (result && bDoScroll)
        UpdateWindow();
    return result;
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    const int xOrig = GetScrollPos(SB_HORZ);
    const int yOrig = GetScrollPos(SB_VERT);
    const int x = static_cast<int>(std::clamp<long long>(static_cast<long long>(xOrig) + sizeScroll.cx, 0,
                                                         std::max(0, GetScrollLimit(SB_HORZ))));
    const int y = static_cast<int>(std::clamp<long long>(static_cast<long long>(yOrig) + sizeScroll.cy, 0,
                                                         std::max(0, GetScrollLimit(SB_VERT))));
    // At the edge nothing moves and the caller learns it from FALSE. With bDoScroll off, the
    // result only tells whether a move is possible.
    if (x == xOrig && y == yOrig)
        return FALSE;
    if (bDoScroll) {
        ScrollWindow(xOrig - x, yOrig - y);
        SetScrollPos(SB_HORZ, x);
        SetScrollPos(SB_VERT, y);
    }
    return TRUE;
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // The window's own bars send no control pointer; any control other than this pane's shared bar
    // is ignored.
    if (pScrollBar && pScrollBar != GetScrollBarCtrl(SB_HORZ))
        return;
    OnScroll(nSBCode | 0xFF00u, nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar && pScrollBar != GetScrollBarCtrl(SB_VERT))
        return;
    // The horizontal byte is filled with 0xFF so that axis rests: line down, code 1, becomes
    // 0x01FF.
    OnScroll(0x00FFu | (nSBCode << 8), nPos);
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

BOOL CScrollView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // Ctrl with the wheel is not scrolling; the frame may use it.
    if (nFlags & MK_CONTROL)
        return CView::OnMouseWheel(nFlags, zDelta, pt);
    m_nWheelRest += zDelta;
    // Three turns of 50 add up to 150, which makes one notch of 120 and leaves 30. Division
    // truncates toward zero, so turns the other way add up alike.
    const int notches = m_nWheelRest / WHEEL_DELTA;
    m_nWheelRest -= notches * WHEEL_DELTA;
    if (notches == 0)
        return TRUE;
    const bool canVert = GetScrollLimit(SB_VERT) > 0 && m_totalDev.cy > 0;
    const bool across = (nFlags & MK_SHIFT) != 0 || !canVert;
    const int line = across ? m_lineDev.cx : m_lineDev.cy;
    const int page = across ? m_pageDev.cx : m_pageDev.cy;
    // A notch scrolls the desktop's lines, never more than a page.
    long long step = static_cast<long long>(std::abs(notches)) * GetWheelScrollLines() * std::max(1, line);
    // Two notches of 3 lines at 50 pixels make 300, cut to 200 when a page is 100. A page of zero
    // sets no cap.
    if (page > 0)
        step = std::min<long long>(step, static_cast<long long>(std::abs(notches)) * page);
    // A positive turn moves toward the start, so its sign is reversed.
    const int delta = static_cast<int>(std::min<long long>(step, INT_MAX)) * (notches > 0 ? -1 : 1);
    if (OnScrollBy(across ? CSize(delta, 0) : CSize(0, delta), TRUE))
        UpdateWindow();
    return TRUE;
}
