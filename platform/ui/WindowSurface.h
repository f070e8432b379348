#pragma once
// The back image of a window: client contexts draw into it at any time,
// painting contexts draw into it clipped to the area being repainted, and
// the window shows it. Whoever owns the window is told which part changed.
//
// Sizes, positions and contexts are in device pixels, the window's own. On
// a screen that shows more than one pixel per device pixel the image holds
// that many more (the scale), and every context drawing on it draws at that
// resolution, so the window stays sharp.

#include <functional>
#include <memory>

#include "platform/core/Geometry.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"

class WindowSurfaceImage;

class CWindowSurface {
public:
    // New pixels are white.
    CWindowSurface(int cx, int cy);
    ~CWindowSurface();
    CWindowSurface(const CWindowSurface&) = delete;
    CWindowSurface& operator=(const CWindowSurface&) = delete;

    // Keeps the pixels that still fit; new ones are white.
    void Resize(int cx, int cy);
    CSize GetSize() const;

    // Image pixels per device pixel (1 by default). A new scale makes the
    // image anew, all white: the window must repaint all of it. TRUE when
    // the scale changed.
    BOOL SetScale(double scale);
    double GetScale() const;

    // A client context: the whole surface, screen metrics.
    HDC CreateClientDC();
    // A painting context, clipped to the update area (device pixels; null
    // means the whole surface). The area stays in force whatever clip
    // region the drawing code selects.
    HDC CreatePaintDC(const CRgn* pUpdate);

    // Moves the pixels of pScroll (the whole surface when null) by (dx, dy),
    // keeping within pClip (the whole surface when null); pExposed, when
    // given, receives the part of the scrolled area that no moved pixel
    // covers, which the window must repaint. At a scale that is not a whole
    // number no pixel can move by whole image pixels: nothing moves and the
    // whole scrolled area is exposed.
    void Scroll(int dx, int dy, const RECT* pScroll, const RECT* pClip, CRgn* pExposed);

    // The colour of the device pixel (its top-left image pixel).
    COLORREF GetPixel(int x, int y) const;

    // Told with the rectangle (device pixels) after drawing changed it.
    void SetChangeHandler(std::function<void(const RECT&)> handler);

    // For the window that shows the surface (platform/ui only).
    WindowSurfaceImage& Private() { return *m_image; }

private:
    std::shared_ptr<WindowSurfaceImage> m_image;
};

// For double buffering a paint of the window that pDC draws on: a memory
// context over a bitmap the window keeps from paint to paint at its own
// size, so no paint allocates or clears a bitmap of its own. The context's
// device pixels are the window's; it draws only inside rcDevice (device
// pixels of the window) whatever clip the drawing code selects. Null when
// pDC does not draw on a window, or when the window's bitmap is already
// selected in another such context.
HDC CreateWindowBufferDC(CDC* pDC, const RECT& rcDevice);
