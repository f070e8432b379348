#include "viewkit/ToolTip2.h"

#include "platform/core/SystemMetrics.h"
#include "platform/ui/PopupWindow.h"

IMPLEMENT_DYNAMIC(CToolTip2, CWnd)

namespace {

// Keeps the owner's place in the z-order when the tip comes to the top.
constexpr UINT kSwpNoOwnerZOrder = 0x0200;

} // namespace

CToolTip2::CToolTip2() = default;

CToolTip2::~CToolTip2() { m_font.DeleteObject(); }

BOOL CToolTip2::Create(CWnd* pParent)
{
    m_pParent = pParent;
    m_font.CreateFont(15, 0, 0, 0, 400, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "MS Sans Serif");
    // A popup owned by the view, placed in screen coordinates, so that it is
    // not cut off at the edges of the view.
    if (!CreateEx(0, nullptr, "", WS_POPUP | WS_CLIPSIBLINGS, RECT{0, 0, 0, 0}, pParent, 0))
        return FALSE;
    MakeBorderlessPopup(this);
    return TRUE;
}

void CToolTip2::SetTexts(const CString& s1, const CString& s2, const CString& s3, const CString& s4,
                         const CString& s5, const CString& s6)
{
    const CString* texts[6] = {&s1, &s2, &s3, &s4, &s5, &s6};
    for (int i = 0; i < 6; ++i) {
        m_texts[i] = *texts[i];
        m_texts[i].TrimRight();
    }
}

BOOL CToolTip2::Show(CPoint point)
{
    for (const CString& text : m_texts)
        if (text.IsEmpty())
            return FALSE;
    if (m_bShown)
        return FALSE;
    m_point = point;
    m_bShown = TRUE;
    {
        CClientDC dc(this);
        DrawAndPlace(&dc);
    }
    // The drawing above went to the window's image at its old size; the
    // newly sized tip paints itself at once.
    RedrawWindow();
    return TRUE;
}

void CToolTip2::Hide()
{
    ShowWindow(SW_HIDE);
    m_bShown = FALSE;
}

void CToolTip2::OnPaint()
{
    CPaintDC dc(this);
    // Placing shows the tip, so a repaint that comes after Hide must not.
    if (m_bShown)
        DrawAndPlace(&dc);
}

void CToolTip2::DrawAndPlace(CDC* pDC)
{
    CFont* oldFont = pDC->SelectObject(&m_font);
    const CSize first = pDC->GetTextExtent(m_texts[0]);
    const CSize second = pDC->GetTextExtent(m_texts[3]);
    CSize size = first.cx > second.cx ? first : second;
    pDC->LPtoDP(&size);

    // Only the first column's texts decide the width of all three.
    const int width = 3 * (size.cx + 7);
    const int height = 2 * size.cy + 4;

    pDC->SetBkMode(TRANSPARENT);
    CBrush brush(GetSysColor(COLOR_INFOBK));
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->Rectangle(0, 0, width, height);
    pDC->MoveTo(0, height / 2);
    pDC->LineTo(width, height / 2);
    pDC->MoveTo(width / 3, 0);
    pDC->LineTo(width / 3, height);
    pDC->MoveTo(2 * width / 3, 0);
    pDC->LineTo(2 * width / 3, height);

    pDC->SetTextColor(GetSysColor(COLOR_INFOTEXT));
    pDC->SetTextAlign(TA_LEFT | TA_TOP);
    const int columns[3] = {3, width / 3 + 3, 2 * width / 3 + 3};
    const int rows[2] = {1, height / 2 + 1};
    for (int i = 0; i < 6; ++i)
        pDC->TextOut(columns[i % 3], rows[i / 3], m_texts[i]);

    POINT corner = m_point;
    if (m_pParent)
        m_pParent->ClientToScreen(&corner);
    SetWindowPos(&wndTop, corner.x + 1, corner.y + 1, width, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW | kSwpNoOwnerZOrder);

    pDC->SelectObject(oldFont);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}
