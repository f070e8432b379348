#pragma once
// Private to platform/ui: what a context handle points at, and the surfaces
// contexts draw on.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QRegion>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/GdiPrivate.h"

// Where a context's pixels go. Coordinates are output pixels of the surface.
class Surface {
public:
    virtual ~Surface();
    // Raster surfaces answer their image; the pixel rules work on it.
    virtual QImage* Image() { return nullptr; }
    // Vector devices (printers) answer their painter while a page is open.
    virtual QPainter* ActivePainter() { return nullptr; }
    virtual QSize Size() const = 0;
    // Called after drawing that may have changed pixels inside rect.
    virtual void Touched(const QRect& rect) {}
    // A painter on Image() that stays open from one drawing call to the
    // next; null where every call opens its own (images that may move).
    virtual QPainter* SharedPainter() { return nullptr; }
    // Closes the shared painter: at the end of a paint and before anyone
    // else paints on, resizes or replaces the image.
    virtual void EndPainting() {}
};

// A surface that holds a print job (printers, the fake printer).
class PrintSurface : public Surface {
public:
    virtual bool StartDoc(const std::string& titleUtf8, const std::string& outputPathUtf8) = 0;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    virtual bool EndDoc() = 0;
    virtual void AbortDoc() = 0;
};

struct DeviceCapsData {
    int technology = DT_RASDISPLAY;
    int dpiX = 96;
    int dpiY = 96;
    int horzRes = 1024;
    int vertRes = 768;
    int physWidth = 0;
    int physHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
    int bitsPixel = 32;
};

// Text measurements a recording context answers instead of a font's.
struct InjectedTextMetrics {
    int cxSingleByte = 8;
    int cxDoubleByte = 16;
    int cyLine = 16;
    int ascent = 13;
};

struct DcState {
    int mapMode = MM_TEXT;
    QPoint windowOrg{0, 0};
    QSize windowExt{1, 1};
    QPoint viewportOrg{0, 0};
    QSize viewportExt{1, 1};
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    QPoint brushOrg{0, 0};
    QPoint currentPos{0, 0}; // logical
    // Output coordinates; none means unclipped.
    std::optional<QRegion> clip;
};

// The clip a context last worked out, with what it was worked out from.
struct ClipCache {
    bool valid = false;
    const Surface* surface = nullptr;
    QSize size;
    std::optional<QRegion> systemClip;
    std::optional<QRegion> clip;
    QRegion region;
    QRect bounds;
};

struct DcImpl {
    DcImpl();
    ~DcImpl();
    DcImpl(const DcImpl&) = delete;
    DcImpl& operator=(const DcImpl&) = delete;

    DcState st;
    std::vector<DcState> saved;
    DeviceCapsData caps;
    bool memoryDc = false;
    bool printer = false;
    HBITMAP bitmap = nullptr; // memory contexts
    // Objects deselected after their last wrapper went; freed with the context.
    std::vector<HGDIOBJ> graveyard;
    std::shared_ptr<Surface> surface;
    // The area a painting context may draw in (output coordinates).
    std::optional<QRegion> systemClip;
    // Device pixels to output pixels: output = device * num / den + offset.
    int scaleNum = 1;
    int scaleDen = 1;
    QPoint outputOffset{0, 0};

    // Path recording (device coordinates).
    bool pathOpen = false;
    bool pathReady = false;
    QPainterPath path;

    ABORTPROC abortProc = nullptr;
    bool jobOpen = false;
    bool pageOpen = false;

    // Recording contexts.
    std::vector<std::string>* log = nullptr;
    std::optional<InjectedTextMetrics> injectedMetrics;
    int logDepth = 0;

    mutable ClipCache clipCache;
};

// A surface over a bitmap selected into a memory context.
class BitmapSurface : public Surface {
public:
    explicit BitmapSurface(BitmapData* data) : m_data(data) {}
    QImage* Image() override { return &m_data->image; }
    QSize Size() const override { return m_data->image.size(); }
    void Touched(const QRect& rect) override { m_data->SyncToDib(rect); }
    QPainter* SharedPainter() override { return m_data->painter.Begin(m_data->image); }
    void EndPainting() override { m_data->painter.End(); }

private:
    BitmapData* m_data;
};

// Makes a context that draws on a surface with the given device metrics.
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, const DeviceCapsData& caps);

// The device metrics of the screen (96 pixels per inch, the system table's
// screen size).
DeviceCapsData ScreenCaps();

// A region in a context's device pixels in the pixels of its surface.
QRegion DeviceRegionToOutput(const DcImpl& d, const QRegion& region);

// The text of a GBK string for the toolkit.
QString QStringFromGbk(const char* text, int length);
