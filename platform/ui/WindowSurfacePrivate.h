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
        if (!onChange || rect.isEmpty())
            return;
        // The window is told in its own pixels: every device pixel that
        // shares an image pixel with the change.
        const long long l = rect.left(), t = rect.top(), r = rect.right() + 1LL, b = rect.bottom() + 1LL;
        auto down = [&](long long v) { return static_cast<LONG>((v * scaleDen) / scaleNum); };
        auto up = [&](long long v) { return static_cast<LONG>((v * scaleDen + scaleNum - 1) / scaleNum); };
        onChange(RECT{down(l), down(t), up(r), up(b)});
    }

    QPainter* SharedPainter() override { return painter.Begin(image); }
    void EndPainting() override { painter.End(); }

    QImage image;
    // Kept open while contexts draw on the window; goes before the image.
    ImagePainter painter;
    std::function<void(const RECT&)> onChange;
    // Image pixels per device pixel: scaleNum / scaleDen (the screen's
    // device-pixel ratio).
    int scaleNum = 1;
    int scaleDen = 1;
    QSize deviceSize;
    // The bitmap double-buffered paints of the window draw into, kept from
    // paint to paint at the image's size (CreateWindowBufferDC).
    BitmapData* buffer = nullptr;
};
