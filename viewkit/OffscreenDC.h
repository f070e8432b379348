#pragma once
// Double buffering of one paint. Made on the stack around the context a
// view's OnDraw was given: on the screen it draws into a bitmap, with the
// target's logical coordinates, limited to the target's clip box (the
// invalid area alone) and filled there with the target's background
// colour, and copies that box back in one block transfer when it goes. On
// a window the bitmap is the window's own, kept from paint to paint at the
// window's size; elsewhere, or while the window's is in use, it is a bitmap
// of the clip box's size made for the paint. On a printer or preview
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
    // The bitmap made for this paint, and the one it replaced in the memory
    // context; both unused while drawing into the window's own bitmap.
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    CDC* m_pDC;
    CRect m_rect;
    BOOL m_bOffscreen = FALSE;
};
