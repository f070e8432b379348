#include "platform/ui/WindowSurface.h"

#include <QPainter>

#include <algorithm>

#include "platform/ui/GdiPrivate.h"
#include "platform/ui/WindowSurfacePrivate.h"

CWindowSurface::CWindowSurface(int cx, int cy) : m_image(std::make_shared<WindowSurfaceImage>())
{
    m_image->image = QImage(std::max(1, cx), std::max(1, cy), QImage::Format_RGB32);
    m_image->image.fill(Qt::white);
}

CWindowSurface::~CWindowSurface() = default;

void CWindowSurface::Resize(int cx, int cy)
{
    m_image->EndPainting();
    QImage next(std::max(1, cx), std::max(1, cy), QImage::Format_RGB32);
    if (next.isNull())
        return;
    next.fill(Qt::white);
    {
        QPainter p(&next);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, m_image->image);
    }
    m_image->image = std::move(next);
}

CSize CWindowSurface::GetSize() const { return CSize(m_image->image.width(), m_image->image.height()); }

HDC CWindowSurface::CreateClientDC() { return CreateSurfaceDC(m_image, ScreenCaps()); }

HDC CWindowSurface::CreatePaintDC(const CRgn* pUpdate)
{
    HDC dc = CreateSurfaceDC(m_image, ScreenCaps());
    const RegionData* r = pUpdate ? AsRegion(pUpdate->m_hObject) : nullptr;
    if (r)
        dc->systemClip = r->region;
    return dc;
}

void CWindowSurface::Scroll(int dx, int dy, const RECT* pScroll, const RECT* pClip, CRgn* pExposed)
{
    QImage& image = m_image->image;
    const QRect all = image.rect();
    const QRect scroll = pScroll ? QRect(QPoint(pScroll->left, pScroll->top), QPoint(pScroll->right - 1, pScroll->bottom - 1)) & all : all;
    const QRect clip = pClip ? QRect(QPoint(pClip->left, pClip->top), QPoint(pClip->right - 1, pClip->bottom - 1)) & all : all;
    const QRect target = scroll.translated(dx, dy) & clip;
    if (!target.isEmpty()) {
        m_image->EndPainting();
        const QImage moved = image.copy(target.translated(-dx, -dy));
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(target.topLeft(), moved);
        p.end();
        m_image->Touched(target);
    }
    if (pExposed) {
        const QRegion exposed = QRegion(scroll & clip).subtracted(QRegion(target));
        pExposed->DeleteObject();
        pExposed->CreateRectRgn(0, 0, 0, 0);
        if (RegionData* data = AsRegion(pExposed->m_hObject))
            data->region = exposed;
    }
}

COLORREF CWindowSurface::GetPixel(int x, int y) const
{
    if (!m_image->image.valid(x, y))
        return 0xFFFFFFFF;
    const QRgb c = m_image->image.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

void CWindowSurface::SetChangeHandler(std::function<void(const RECT&)> handler)
{
    m_image->onChange = std::move(handler);
}

HDC CreateWindowBufferDC(CDC* pDC, const RECT& rcDevice)
{
    const HDC target = pDC ? pDC->m_hDC : nullptr;
    auto* window = target ? dynamic_cast<WindowSurfaceImage*>(target->surface.get()) : nullptr;
    if (!window)
        return nullptr;
    BitmapData*& buffer = window->buffer;
    if (buffer && buffer->refs > 1)
        return nullptr;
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
    GdiAddRef(buffer);
    dc->bitmap = buffer;
    dc->surface = std::make_shared<BitmapSurface>(buffer);
    const QRect area = QRect(QPoint(rcDevice.left, rcDevice.top), QPoint(rcDevice.right - 1, rcDevice.bottom - 1));
    dc->systemClip = DeviceRegionToOutput(*dc, QRegion(area.normalized()));
    return dc;
}
