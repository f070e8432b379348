/*
 * Keeps a window's pixels in a shared image and hands out drawing contexts over it. Callers give
 * sizes and positions in device pixels, while the image holds scaleNum / scaleDen times as many in
 * each direction. Code that replaces or moves pixels first ends the shared painter, which would
 * otherwise stay open on an image that is going away. Resizing and rescaling make the new image
 * before the old one is dropped and restore the old numbers if that fails. CreateWindowBufferDC
 * lends out a second bitmap, which the window keeps between paints.
 */
#include "platform/ui/WindowSurface.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/ui/GdiPrivate.h"
#include "platform/ui/WindowSurfacePrivate.h"

namespace {

// Device pixels to image pixels, rounded as contexts round them.
int ToImage(const WindowSurfaceImage& s, long long v)
{
    // Rounds halves away from zero on both sides: at a scale of 5/4, 2 gives 10/4 and so 3, and -2
    // gives -3. The product is 64 bits wide, so large coordinates do not overflow.
    const long long n = v * s.scaleNum;
    return static_cast<int>(n >= 0 ? (n + s.scaleDen / 2) / s.scaleDen : -((-n + s.scaleDen / 2) / s.scaleDen));
}

QSize ImageSize(const WindowSurfaceImage& s) { return QSize(ToImage(s, s.deviceSize.width()), ToImage(s, s.deviceSize.height())); }

QImage WhiteImage(QSize size)
{
    // At least 1 by 1, because an empty QImage is null and callers take null for a failed
    // allocation.
    QImage image(std::max(1, size.width()), std::max(1, size.height()), QImage::Format_RGB32);
    if (!image.isNull())
        image.fill(Qt::white);
    return image;
}

// RECT leaves out its right and bottom edges while QRect's corner points are included, hence the
// -1: 0, 0, 10, 10 stays 10 wide.
QRect DeviceRect(const RECT& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

} // namespace

CWindowSurface::CWindowSurface(int cx, int cy) : m_image(std::make_shared<WindowSurfaceImage>())
{
    m_image->deviceSize = QSize(std::max(1, cx), std::max(1, cy));
    m_image->image = WhiteImage(m_image->deviceSize);
}

CWindowSurface::~CWindowSurface() = default;

void CWindowSurface::Resize(int cx, int cy)
{
    m_image->EndPainting();
    const QSize deviceSize(std::max(1, cx), std::max(1, cy));
    const QSize old = m_image->deviceSize;
    // ImageSize reads this field, so it is set before the new image is made and put back when that
    // fails.
    m_image->deviceSize = deviceSize;
    QImage next = WhiteImage(ImageSize(*m_image));
    if (next.isNull()) {
        m_image->deviceSize = old;
        return;
    }
    {
        // The block ends the painter before the image it draws on is moved.
        QPainter p(&next);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, m_image->image);
    }
    m_image->image = std::move(next);
}

CSize CWindowSurface::GetSize() const { return CSize(m_image->deviceSize.width(), m_image->deviceSize.height()); }

BOOL CWindowSurface::SetScale(double scale)
{
    // Written as a negated test so that NaN is refused too.
    if (!(scale > 0) || scale > 16)
        return FALSE;
    // A ratio of whole numbers, as contexts scale: quarters and the like
    // are exact.
    int num = static_cast<int>(std::lround(scale * 120));
    // 1.25 becomes 150/120 and is reduced to 5/4; reducing also lets equal scales be compared by
    // their two numbers.
    int den = 120;
    const int g = std::gcd(num, den);
    num /= g;
    den /= g;
    // Paint passes the scale on each call, so an unchanged one has to leave the pixels alone.
    if (num == m_image->scaleNum && den == m_image->scaleDen)
        return FALSE;
    m_image->EndPainting();
    const int oldNum = m_image->scaleNum, oldDen = m_image->scaleDen;
    m_image->scaleNum = num;
    m_image->scaleDen = den;
    QImage next = WhiteImage(ImageSize(*m_image));
    if (next.isNull()) {
        m_image->scaleNum = oldNum;
        m_image->scaleDen = oldDen;
        return FALSE;
    }
    m_image->image = std::move(next);
    return TRUE;
}

double CWindowSurface::GetScale() const { return double(m_image->scaleNum) / m_image->scaleDen; }

namespace {

// The context copies the scale when it is made; a later SetScale does not reach it.
HDC ScaledDC(const std::shared_ptr<WindowSurfaceImage>& image)
{
    HDC dc = CreateSurfaceDC(image, ScreenCaps());
    dc->scaleNum = image->scaleNum;
    dc->scaleDen = image->scaleDen;
    return dc;
}

} // namespace

HDC CWindowSurface::CreateClientDC() { return ScaledDC(m_image); }

HDC CWindowSurface::CreatePaintDC(const CRgn* pUpdate)
{
    HDC dc = ScaledDC(m_image);
    const RegionData* r = pUpdate ? AsRegion(pUpdate->m_hObject) : nullptr;
    // Without region data no system clip is set and the whole surface can be drawn on.
    if (r)
        dc->systemClip = DeviceRegionToOutput(*dc, r->region);
    return dc;
}

void CWindowSurface::Scroll(int dx, int dy, const RECT* pScroll, const RECT* pClip, CRgn* pExposed)
{
    WindowSurfaceImage& s = *m_image;
    const QRect all(QPoint(0, 0), s.deviceSize);
    const QRect scroll = pScroll ? DeviceRect(*pScroll) & all : all;
    const QRect clip = pClip ? DeviceRect(*pClip) & all : all;
    const bool whole = s.scaleNum % s.scaleDen == 0;
    // Stays empty at a scale such as 5/4, so the move below is skipped and the exposed part
    // becomes the whole scrolled area within the clip.
    const QRect target = whole ? scroll.translated(dx, dy) & clip : QRect();
    if (!target.isEmpty()) {
        s.EndPainting();
        const int k = s.scaleNum / s.scaleDen;
        const QRect to(target.topLeft() * k, target.size() * k);
        // Copied out first because source and target overlap in one image. With dy = -10 at scale
        // 2, image row 0 is filled from row 20.
        const QImage moved = s.image.copy(to.translated(-dx * k, -dy * k));
        QPainter p(&s.image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(to.topLeft(), moved);
        p.end();
        s.Touched(to);
    }
    if (pExposed) {
        // Scrolling 100 rows by dy = -10 fills rows 0 to 89, which leaves rows 90 to 99 exposed.
        const QRegion exposed = QRegion(scroll & clip).subtracted(QRegion(target));
        pExposed->DeleteObject();
        pExposed->CreateRectRgn(0, 0, 0, 0);
        if (RegionData* data = AsRegion(pExposed->m_hObject))
            data->region = exposed;
    }
}

COLORREF CWindowSurface::GetPixel(int x, int y) const
{
    if (!QRect(QPoint(0, 0), m_image->deviceSize).contains(x, y))
        return 0xFFFFFFFF;
    const int ix = ToImage(*m_image, x), iy = ToImage(*m_image, y);
    if (!m_image->image.valid(ix, iy))
        return 0xFFFFFFFF;
    const QRgb c = m_image->image.pixel(ix, iy);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

void CWindowSurface::SetChangeHandler(std::function<void(const RECT&)> handler)
{
    m_image->onChange = std::move(handler);
}

HDC CreateWindowBufferDC(CDC* pDC, const RECT& rcDevice)
{
    const HDC target = pDC ? pDC->m_hDC : nullptr;
    // The cast fails for contexts that draw on something other than a window's image, such as a
    // memory bitmap.
    auto* window = target ? dynamic_cast<WindowSurfaceImage*>(target->surface.get()) : nullptr;
    if (!window)
        return nullptr;
    BitmapData*& buffer = window->buffer;
    // The window holds one reference itself, so a higher count means that another buffer context
    // still uses the bitmap.
    if (buffer && buffer->refs > 1)
        return nullptr;
    // Sizes are compared in image pixels, so a new scale also makes a new bitmap. A bitmap that is
    // kept still shows the last paint and a new one is not filled, so the caller has to draw over
    // the whole area it shows.
    if (!buffer || buffer->image.size() != window->image.size()) {
        GdiRelease(buffer);
        buffer = nullptr;
        auto* made = new BitmapData;
        made->image = QImage(window->image.size(), QImage::Format_RGB32);
        if (made->image.isNull()) {
            delete made;
            return nullptr;
        }
        buffer = made;
    }
    auto* dc = new DcImpl;
    dc->memoryDc = true;
    dc->caps = target->caps;
    dc->scaleNum = target->scaleNum;
    dc->scaleDen = target->scaleDen;
    // This reference belongs to the context's bitmap field; the window keeps its own.
    GdiAddRef(buffer);
    dc->bitmap = buffer;
    dc->surface = std::make_shared<BitmapSurface>(buffer);
    const QRect area = QRect(QPoint(rcDevice.left, rcDevice.top), QPoint(rcDevice.right - 1, rcDevice.bottom - 1));
    dc->systemClip = DeviceRegionToOutput(*dc, QRegion(area.normalized()));
    return dc;
}
