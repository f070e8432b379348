#pragma once
// Reads the pixels of a bitmap or a window's back image straight from the
// image behind it, without a device context per pixel, so tests can look
// at every pixel of a big picture. The probe reads the live pixels: it sees
// what is drawn after it was made, and must not outlive what it reads.

#include <vector>

#include "platform/core/WinTypes.h"
#include "platform/ui/Gdi.h"

class CWindowSurface;
class QImage;

class PixelProbe {
public:
    explicit PixelProbe(const CBitmap& bitmap);
    explicit PixelProbe(CWindowSurface& surface);
    explicit PixelProbe(const QImage& image);

    int Width() const;
    int Height() const;
    // 0xFFFFFFFF outside the picture.
    COLORREF At(int x, int y) const;
    // Row by row, top row first.
    std::vector<COLORREF> Snapshot() const;
    // Pixels that differ from a colour inside [l, r) x [t, b), clipped to
    // the picture.
    int CountNot(COLORREF color, int l, int t, int r, int b) const;

private:
    const QImage* m_image;
};
