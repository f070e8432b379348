#pragma once
// Private to platform/ui: the image behind a window surface, which the
// window paints.

#include <QImage>

#include <functional>

#include "platform/ui/DcPrivate.h"
#include "platform/ui/ImagePainter.h"

class WindowSurfaceImage : public Surface {
public:
    ~WindowSurfaceImage() override
    {
        painter.End();
        GdiRelease(buffer);
    }
    QImage* Image() override { return &image; }
    QSize Size() const override { return image.size(); }
    void Touched(const QRect& rect) override
    {
        if (onChange && !rect.isEmpty())
            onChange(RECT{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1});
    }

    QPainter* SharedPainter() override { return painter.Begin(image); }
    void EndPainting() override { painter.End(); }

    QImage image;
    // Kept open while contexts draw on the window; goes before the image.
    ImagePainter painter;
    std::function<void(const RECT&)> onChange;
    // The bitmap double-buffered paints of the window draw into, kept from
    // paint to paint at the image's size (CreateWindowBufferDC).
    BitmapData* buffer = nullptr;
};
