/*
 * Supplies the scrolling, coordinate and drag-feedback plumbing that project views share, with
 * empty drawing operations for derived classes to override. Scrolling is not carried out here:
 * OnScroll and OnMouseWheel turn input into scroll messages, or into calls on a parent splitter,
 * and whoever handles those moves the drawing. The coordinate methods read m_ptOrigin, so it must
 * be up to date before they are called. The project and settings pointers stay null until
 * OnInitialUpdate has run with a CNetPlanDoc.
 */
#include "viewkit/NetPlanView.h"

#include <cstdlib>

#include "model/NetPlanDoc.h"
#include "platform/ui/SplitterWnd.h"

IMPLEMENT_DYNCREATE(CNetPlanView, CView)

BEGIN_MESSAGE_MAP(CNetPlanView, CView)
    ON_COMMAND(ID_CANCEL_EDIT_SRVR, OnCancelEditSrvr)
    ON_MESSAGE(WM_DIAGRAM_SCROLLTO, OnDiagramScrollTo)
END_MESSAGE_MAP()

namespace {

// The scroll-bar codes a scroll request may carry on to the view: line,
// page, top, bottom and thumb tracking. The thumb position (4) needs a
// position the request does not carry, and higher values are no request.
bool IsForwardedScrollCode(UINT nCode) { return nCode <= SB_PAGEDOWN || (nCode >= SB_THUMBTRACK && nCode <= SB_BOTTOM); }

} // namespace

CNetPlanView::CNetPlanView() = default;
CNetPlanView::~CNetPlanView() = default;

void CNetPlanView::OnInitialUpdate()
{
    // The pointers are set before the base call, because that call runs the first update and a
    // derived view may need them in it. With another kind of document both stay null.
    if (auto* doc = dynamic_cast<CNetPlanDoc*>(GetDocument())) {
        m_pProject = &doc->GetProject();
        m_pSetting = &m_pProject->m_planSetting;
    }
    CView::OnInitialUpdate();
}

void CNetPlanView::OnDraw(CDC*) {}

BOOL CNetPlanView::OnScroll(UINT nScrollCode, UINT, BOOL)
{
    BOOL sent = FALSE;
    // The two bytes are judged apart: 0xFF01 sends one line to the right and nothing vertically,
    // since 0xFF is no forwarded code.
    const UINT horz = nScrollCode & 0xFFu;
    const UINT vert = (nScrollCode >> 8) & 0xFFu;
    if (IsForwardedScrollCode(horz)) {
        SendMessage(WM_HSCROLL, MakeScrollWParam(horz, 0), 0);
        sent = TRUE;
    }
    if (IsForwardedScrollCode(vert)) {
        SendMessage(WM_VSCROLL, MakeScrollWParam(vert, 0), 0);
        sent = TRUE;
    }
    return sent;
}

BOOL CNetPlanView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (nFlags & MK_CONTROL)
        return CView::OnMouseWheel(nFlags, zDelta, pt);
    // Fine-grained wheels send less than a notch at a time. With WHEEL_DELTA at 120, three turns
    // of 50 add up to 150, which gives one notch and keeps 30; division truncates towards zero, so
    // -150 gives -1 and keeps -30.
    m_nWheelRest += zDelta;
    const int notches = m_nWheelRest / WHEEL_DELTA;
    m_nWheelRest -= notches * WHEEL_DELTA;
    if (notches == 0)
        return TRUE;
    const int nBar = (nFlags & MK_SHIFT) != 0 || !CanScroll(SB_VERT) ? SB_HORZ : SB_VERT;
    if (!CanScroll(nBar))
        return TRUE;
    // These codes serve both bars, as SB_LINEUP and SB_LINELEFT have the same value, and so have
    // SB_LINEDOWN and SB_LINERIGHT.
    const UINT code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
    // Two notches at three lines each make six single steps. The handle is tested each time
    // because handling a step could destroy the window.
    for (int i = std::abs(notches) * GetWheelScrollLines(); i > 0 && m_hWnd; --i)
        ScrollLine(nBar, code);
    return TRUE;
}

bool CNetPlanView::CanScroll(int nBar) const
{
    SCROLLINFO si{};
    if (CScrollBar* bar = GetScrollBarCtrl(nBar)) {
        bar->GetScrollInfo(&si, SIF_RANGE);
        return si.nMax > si.nMin;
    }
    // A bar of the view's own counts while it shows.
    if (!(GetStyle() & (nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)))
        return false;
    const_cast<CNetPlanView*>(this)->GetScrollInfo(nBar, &si, SIF_RANGE);
    return si.nMax > si.nMin;
}

void CNetPlanView::ScrollLine(int nBar, UINT nCode)
{
    CScrollBar* bar = GetScrollBarCtrl(nBar);
    CSplitterWnd* splitter = bar ? AfxGetParentSplitter(this) : nullptr;
    // The splitter is looked up only if a bar control exists, so past this test bar is not null
    // either.
    if (!splitter) {
        SendMessage(nBar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MakeScrollWParam(nCode, 0), 0);
        return;
    }
    const auto pos = static_cast<UINT>(bar->GetScrollPos());
    if (nBar == SB_HORZ)
        splitter->OnHScroll(nCode, pos, bar);
    else
        splitter->OnVScroll(nCode, pos, bar);
}

// A client area of 800 x 600 with the origin at (300, 50) gives (300, 50, 1100, 650).
void CNetPlanView::GetViewRect(LPRECT lpRect) const
{
    GetClientRect(lpRect);
    lpRect->left += m_ptOrigin.x;
    lpRect->right += m_ptOrigin.x;
    lpRect->top += m_ptOrigin.y;
    lpRect->bottom += m_ptOrigin.y;
}

void CNetPlanView::DrawOverview(CDC*) {}

CSize CNetPlanView::GetDrawingSize() { return CSize(0, 0); }

void CNetPlanView::DrawTo(CDC* pDC) { OnDraw(pDC); }

void CNetPlanView::XorDottedLine(int x1, int y1, int x2, int y2, COLORREF cr)
{
    CDC* dc = GetDC();
    if (dc == nullptr)
        return;
    CPen pen(PS_DOT, 1, cr);
    CPen* oldPen = dc->SelectObject(&pen);
    const int oldRop = dc->SetROP2(R2_XORPEN);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
    dc->SetROP2(oldRop);
    // The local pen must be out of the context before it is destroyed at the end of the method.
    dc->SelectObject(oldPen);
    ReleaseDC(dc);
}

void CNetPlanView::XorOutline(int l, int t, int r, int b, int nPenStyle, COLORREF cr)
{
    CDC* dc = GetDC();
    if (dc == nullptr)
        return;
    CPen pen(nPenStyle, 1, cr);
    CPen* oldPen = dc->SelectObject(&pen);
    const int oldRop = dc->SetROP2(R2_XORPEN);
    // LineTo leaves out its end pixel, so the closed path touches each corner once; a corner
    // XOR-ed twice would vanish.
    dc->MoveTo(l, t);
    dc->LineTo(r, t);
    dc->LineTo(r, b);
    dc->LineTo(l, b);
    dc->LineTo(l, t);
    dc->SetROP2(oldRop);
    dc->SelectObject(oldPen);
    ReleaseDC(dc);
}

void CNetPlanView::XorDottedEllipse(int x, int y, int rx, int ry)
{
    CDC* dc = GetDC();
    if (dc == nullptr)
        return;
    CPen pen(PS_DOT, 1, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    // Without the null brush, Ellipse would also fill the inside.
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    const int oldRop = dc->SetROP2(R2_XORPEN);
    dc->Ellipse(x - rx, y - ry, x + rx, y + ry);
    dc->SetROP2(oldRop);
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    ReleaseDC(dc);
}

void CNetPlanView::ClientToDrawing(LPPOINT lpPoint) const
{
    lpPoint->x += m_ptOrigin.x;
    lpPoint->y += m_ptOrigin.y;
}

void CNetPlanView::DrawingToClient(LPPOINT lpPoint) const
{
    lpPoint->x -= m_ptOrigin.x;
    lpPoint->y -= m_ptOrigin.y;
}

// Embedding does not exist on this platform, so a view is never active in
// place and the in-place Esc has nothing to end; the command stops here as
// it does for a document that is not embedded.
void CNetPlanView::OnCancelEditSrvr() {}

LRESULT CNetPlanView::OnDiagramScrollTo(WPARAM, LPARAM) { return 0; }
