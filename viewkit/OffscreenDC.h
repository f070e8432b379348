#pragma once
// Double buffering of one paint. Made on the stack around the context a
// view's OnDraw was given: on the screen it draws into a bitmap of the
// target's clip box (the invalid area alone), with the target's logical
// coordinates and filled with the target's background colour, and copies
// it back in one block transfer when it goes. On a printer or preview
// context it draws straight into the target, so the same drawing code
// serves screen, preview and printer.

#include "platform/core/Geometry.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"

class COffscreenDC : public CDC {
public:
    explicit COffscreenDC(CDC* pDC);
    ~COffscreenDC() override;

    // TRUE while drawing goes to the bitmap.
    BOOL IsOffscreen() const { return m_bOffscreen; }
    // The buffered area in the target's logical units.
    const CRect& GetBufferRect() const { return m_rect; }

private:
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    CDC* m_pDC;
    CRect m_rect;
    BOOL m_bOffscreen = FALSE;
};
