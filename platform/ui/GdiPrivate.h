#pragma once
// Private to platform/ui: what a drawing-object handle points at.

#include <QImage>
#include <QRegion>

#include <memory>
#include <vector>

#include "platform/ui/Gdi.h"
#include "platform/ui/ImagePainter.h"

struct GdiObjectData {
    explicit GdiObjectData(int type) : objectType(type) {}
    virtual ~GdiObjectData();

    int objectType;
    int refs = 1;
    bool stock = false;
    // The wrapper that owns a reference, if any; FromHandle answers with it.
    CGdiObject* owner = nullptr;
    // A non-owning wrapper made by FromHandle when no owner exists.
    std::unique_ptr<CGdiObject> temporary;
};

struct PenData : GdiObjectData {
    PenData() : GdiObjectData(OBJ_PEN) {}
    UINT style = PS_SOLID;    // full style word, type, caps and joins included
    int width = 0;            // logical units
    COLORREF color = 0;
    bool extended = false;    // made by the extended form
    std::vector<DWORD> userStyle;

    UINT Style() const { return style & PS_STYLE_MASK; }
    bool Geometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC; }
};

struct BrushData : GdiObjectData {
    BrushData() : GdiObjectData(OBJ_BRUSH) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    // Pattern brushes: the pattern and whether it is monochrome (then drawn in
    // the context's text and background colours).
    QImage pattern;
    bool monoPattern = false;
};

struct FontData : GdiObjectData {
    FontData() : GdiObjectData(OBJ_FONT) {}
    LOGFONT lf{};
};

struct BitmapData : GdiObjectData {
    BitmapData() : GdiObjectData(OBJ_BITMAP) {}
    ~BitmapData() override;
    QImage image; // Format_RGB32
    bool monochrome = false;
    // A caller's bottom-up 24-bit buffer that mirrors the image.
    unsigned char* dibBits = nullptr;
    int dibStride = 0;
    // Kept open while contexts draw on the bitmap; goes before the image.
    ImagePainter painter;

    // Copies the part of the image inside rect into the caller's buffer.
    void SyncToDib(const QRect& rect);
};

struct RegionData : GdiObjectData {
    RegionData() : GdiObjectData(OBJ_REGION) {}
    QRegion region;
};

void GdiAddRef(HGDIOBJ h);
void GdiRelease(HGDIOBJ h);

// Casts that return null when the handle is of another kind.
PenData* AsPen(HGDIOBJ h);
BrushData* AsBrush(HGDIOBJ h);
FontData* AsFont(HGDIOBJ h);
BitmapData* AsBitmap(HGDIOBJ h);
RegionData* AsRegion(HGDIOBJ h);

// A new one-pixel bitmap, the default bitmap of every memory context.
HBITMAP CreateDefaultMemoryBitmap();

// The stock font of a fresh context and of system texts.
const LOGFONT& SystemFontLogFont();
