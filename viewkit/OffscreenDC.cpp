#include "viewkit/OffscreenDC.h"

COffscreenDC::COffscreenDC(CDC* pDC) : m_pDC(pDC)
{
    if (!pDC->IsPrinting()) {
        pDC->GetClipBox(&m_rect);
        if (CreateCompatibleDC(pDC) && m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height())) {
            m_bOffscreen = TRUE;
            m_pOldBitmap = SelectObject(&m_bitmap);
            SetWindowOrg(m_rect.left, m_rect.top);
            FillSolidRect(&m_rect, pDC->GetBkColor());
            return;
        }
        // Without a bitmap (nothing to repaint, or no memory) the drawing
        // goes straight to the target, as on a printer.
        if (m_hDC)
            DeleteDC();
    }
    m_hDC = pDC->m_hDC;
    m_hAttribDC = pDC->m_hAttribDC;
    m_bPrinting = pDC->m_bPrinting;
}

COffscreenDC::~COffscreenDC()
{
    if (m_bOffscreen) {
        m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                      SRCCOPY);
        SelectObject(m_pOldBitmap);
    } else {
        // Borrowed from the target: released, never deleted.
        m_hDC = nullptr;
        m_hAttribDC = nullptr;
    }
    m_bitmap.DeleteObject();
}
