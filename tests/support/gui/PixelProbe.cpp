/*
 * Reads pixels from a QImage that the probe points to but does not own, whether it comes from a
 * bitmap, a window surface or the caller. Every colour passes through one conversion to COLORREF,
 * so results can be compared with RGB values.
 */
#include "tests/support/gui/PixelProbe.h"

#include <QImage>

#include <algorithm>

#include "platform/ui/GdiPrivate.h"
#include "platform/ui/WindowSurface.h"
#include "platform/ui/WindowSurfacePrivate.h"

namespace {

const QImage& NoImage()
{
    // Static, so the pointer a probe keeps to it stays valid; a bitmap without data then reads as
    // a picture of size 0 x 0.
    static const QImage none;
    return none;
}

const QImage* ImageOf(const CBitmap& bitmap)
{
    const BitmapData* data = AsBitmap(bitmap.m_hObject);
    return data ? &data->image : &NoImage();
}

// The two layouts hold red and blue in opposite places and COLORREF has no alpha: opaque red is
// 0xFFFF0000 as QRgb and 0x000000FF as COLORREF.
COLORREF ToColorRef(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

} // namespace

PixelProbe::PixelProbe(const CBitmap& bitmap) : m_image(ImageOf(bitmap)) {}
PixelProbe::PixelProbe(CWindowSurface& surface) : m_image(&surface.Private().image) {}
PixelProbe::PixelProbe(const QImage& image) : m_image(&image) {}

int PixelProbe::Width() const { return m_image->width(); }
int PixelProbe::Height() const { return m_image->height(); }

COLORREF PixelProbe::At(int x, int y) const
{
    // The value returned outside cannot be mistaken for a pixel, because RGB leaves the top byte
    // zero.
    if (!m_image->valid(x, y))
        return 0xFFFFFFFF;
    return ToColorRef(m_image->pixel(x, y));
}

std::vector<COLORREF> PixelProbe::Snapshot() const
{
    const int width = Width(), height = Height();
    std::vector<COLORREF> out;
    out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Only these two formats store each pixel as a QRgb that can be read straight from the scan
    // line; others need pixel() to convert them.
    if (m_image->format() != QImage::Format_RGB32 && m_image->format() != QImage::Format_ARGB32) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.push_back(ToColorRef(m_image->pixel(x, y)));
        return out;
    }
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(m_image->constScanLine(y));
        for (int x = 0; x < width; ++x)
            out.push_back(ToColorRef(line[x]));
    }
    return out;
}

int PixelProbe::CountNot(COLORREF color, int l, int t, int r, int b) const
{
    // With l = -5 and r = 3, columns 0 to 2 are counted; a rectangle wholly outside leaves the
    // loops empty and gives 0.
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, Width());
    b = std::min(b, Height());
    int n = 0;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            n += ToColorRef(m_image->pixel(x, y)) != color;
    return n;
}
