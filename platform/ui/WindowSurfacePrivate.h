#pragma once
// Private to platform/ui: the image behind a window surface, which the
// window paints.

#include <QImage>

#include <functional>

#include "platform/ui/DcPrivate.h"

class WindowSurfaceImage : public Surface {
public:
    QImage* Image() override { return &image; }
    QSize Size() const override { return image.size(); }
    void Touched(const QRect& rect) override
    {
        if (onChange && !rect.isEmpty())
            onChange(RECT{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1});
    }

    QImage image;
    std::function<void(const RECT&)> onChange;
};
