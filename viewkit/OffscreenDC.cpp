#include "viewkit/OffscreenDC.h"

#include "platform/ui/WindowSurface.h"

COffscreenDC::COffscreenDC(CDC* pDC) : m_pDC(pDC)
{
    if (!pDC->IsPrinting()) {
        pDC->GetClipBox(&m_rect);
        // A window's paints share one bitmap of the window's size, kept
        // from paint to paint; its device pixels are the window's.
        if (!m_rect.IsRectEmpty() && pDC->GetMapMode() == MM_TEXT) {
            CRect device = m_rect;
            pDC->LPtoDP(&device);
            if (HDC buffer = CreateWindowBufferDC(pDC, device)) {
                Attach(buffer);
                m_bOffscreen = TRUE;
                SetWindowOrg(m_rect.left, m_rect.top);
                SetViewportOrg(device.left, device.top);
                FillSolidRect(&m_rect, pDC->GetBkColor());
                return;
            }
        }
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
        if (m_pOldBitmap)
            SelectObject(m_pOldBitmap);
    } else {
        // Borrowed from the target: released, never deleted.
        m_hDC = nullptr;
        m_hAttribDC = nullptr;
    }
    m_bitmap.DeleteObject();
}
