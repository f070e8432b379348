#pragma once
// Private to platform/ui: one painter kept open on an image from one
// drawing call to the next, so that a paint of many small figures and texts
// opens the toolkit's painter once rather than once per call. Whoever owns
// the image ends it before the image is replaced, resized, painted by
// another painter or destroyed; it reopens on the next drawing call.

#include <QImage>
#include <QPainter>

#include <memory>

class ImagePainter {
public:
    ImagePainter() = default;
    ~ImagePainter() { End(); }
    ImagePainter(const ImagePainter&) = delete;
    ImagePainter& operator=(const ImagePainter&) = delete;

    // The painter on image, opened when it is not; null when the image
    // cannot be painted (a null image).
    QPainter* Begin(QImage& image)
    {
        if (m_painter && m_painter->isActive())
            return m_painter.get();
        if (image.isNull())
            return nullptr;
        if (!m_painter)
            m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(&image))
            return nullptr;
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        return m_painter.get();
    }

    void End()
    {
        if (m_painter && m_painter->isActive())
            m_painter->end();
    }

private:
    std::unique_ptr<QPainter> m_painter;
};
