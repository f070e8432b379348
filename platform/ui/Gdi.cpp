/*
 * Implements reference-counted drawing objects and the wrappers that hold them. Creation methods
 * validate their input, fill a fresh data object whose count starts at one, and hand it to Adopt,
 * which drops the wrapper's previous object and attaches the new one. From then on the count alone
 * decides lifetime, so an object can outlive its wrapper while something else holds a reference.
 * Stock objects stay outside the counting and are shared through one table. Queries and region
 * operations first cast the handle by its type tag, and a missing or mismatched handle makes them
 * return zero, FALSE or ERROR.
 */
#include "platform/ui/Gdi.h"

#include <QImageReader>

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdlib>

#include "platform/core/MulDiv.h"
#include "platform/core/SystemMetrics.h"
#include "platform/core/TextCodec.h"
#include "imaging/Dib.h"
#include "platform/ui/DcPrivate.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/GdiPrivate.h"

GdiObjectData::~GdiObjectData()
{
    // The temporary wrapper's own destructor would call DeleteObject and release this object again
    // while it is being destroyed. Clearing its handle first turns that call into a no-op.
    if (temporary)
        temporary->m_hObject = nullptr; // it never owned a reference
}

BitmapData::~BitmapData() = default;

// Mirrors changed pixels from the top-down 32-bit image into the caller's bottom-up 24-bit buffer.
// Bitmaps without such a buffer return at once.
void BitmapData::SyncToDib(const QRect& rect)
{
    if (!dibBits)
        return;
    // Clipping keeps both scan lines and buffer offsets in bounds. A rectangle wholly outside the
    // image becomes empty, and the loops then do not run.
    const QRect r = rect.intersected(image.rect());
    const int height = image.height();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Rows are flipped: with a height of 10, image row 0 lands in buffer row 9. The cast
        // widens the product before it is used as a pointer offset.
        unsigned char* dst = dibBits + static_cast<std::ptrdiff_t>(height - 1 - y) * dibStride;
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = src[x];
            dst[x * 3] = static_cast<unsigned char>(qBlue(c));
            dst[x * 3 + 1] = static_cast<unsigned char>(qGreen(c));
            dst[x * 3 + 2] = static_cast<unsigned char>(qRed(c));
        }
    }
}

// A new object already counts its creator, so this is called only for an additional holder and
// must be paired with GdiRelease. Null and stock handles are ignored.
void GdiAddRef(HGDIOBJ h)
{
    if (h && !h->stock)
        ++h->refs;
}

// The holder that brings the count to zero deletes the object, and the virtual destructor then
// frees the derived data. Stock objects never reach the decrement.
void GdiRelease(HGDIOBJ h)
{
    if (h && !h->stock && --h->refs == 0)
        delete h;
}

// The type tag is checked before the static cast, so a wrong kind of handle gives null instead of
// a misread object. Extended pens pass too, because PenData sets OBJ_PEN for both forms.
PenData* AsPen(HGDIOBJ h) { return h && h->objectType == OBJ_PEN ? static_cast<PenData*>(h) : nullptr; }
BrushData* AsBrush(HGDIOBJ h) { return h && h->objectType == OBJ_BRUSH ? static_cast<BrushData*>(h) : nullptr; }
FontData* AsFont(HGDIOBJ h) { return h && h->objectType == OBJ_FONT ? static_cast<FontData*>(h) : nullptr; }
BitmapData* AsBitmap(HGDIOBJ h) { return h && h->objectType == OBJ_BITMAP ? static_cast<BitmapData*>(h) : nullptr; }
RegionData* AsRegion(HGDIOBJ h) { return h && h->objectType == OBJ_REGION ? static_cast<RegionData*>(h) : nullptr; }

// The returned object carries one reference, which belongs to the caller. The monochrome flag
// matters beyond this pixel: CreateCompatibleBitmap copies it from the bitmap selected in a memory
// context.
HBITMAP CreateDefaultMemoryBitmap()
{
    auto* data = new BitmapData;
    data->image = QImage(1, 1, QImage::Format_RGB32);
    data->image.fill(Qt::black);
    data->monochrome = true;
    return data;
}

const LOGFONT& SystemFontLogFont()
{
    // The Chinese system's system font: a 16-pixel cell in the Song face.
    static const LOGFONT lf = [] {
        LOGFONT f{};
        f.lfHeight = 16;
        f.lfWeight = FW_NORMAL;
        f.lfCharSet = GB2312_CHARSET;
        std::strcpy(f.lfFaceName, "宋体");
        return f;
    }();
    return lf;
}

namespace {

// Builds a new object on each call; GetStockObject is what makes it shared. Indices without a
// case, such as 9 and 15, give null.
HGDIOBJ MakeStockObject(int index)
{
    auto pen = [](UINT style, COLORREF color) {
        auto* p = new PenData;
        p->style = style;
        p->color = color;
        return p;
    };
    auto brush = [](UINT style, COLORREF color) {
        auto* b = new BrushData;
        b->style = style;
        b->color = color;
        return b;
    };
    auto font = [](LONG height, const char* face, BYTE pitch) {
        auto* f = new FontData;
        f->lf.lfHeight = height;
        f->lf.lfWeight = FW_NORMAL;
        f->lf.lfCharSet = GB2312_CHARSET;
        f->lf.lfPitchAndFamily = pitch;
        // The LOGFONT is zeroed on construction and at most LF_FACESIZE - 1 bytes are copied, so
        // the name stays terminated even when it is cut.
        std::strncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
        return f;
    };
    GdiObjectData* made = nullptr;
    switch (index) {
    case WHITE_BRUSH: made = brush(BS_SOLID, RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: made = brush(BS_SOLID, RGB(192, 192, 192)); break;
    case GRAY_BRUSH: made = brush(BS_SOLID, RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: made = brush(BS_SOLID, RGB(64, 64, 64)); break;
    case BLACK_BRUSH: made = brush(BS_SOLID, RGB(0, 0, 0)); break;
    case NULL_BRUSH: made = brush(BS_NULL, 0); break;
    case WHITE_PEN: made = pen(PS_SOLID, RGB(255, 255, 255)); break;
    case BLACK_PEN: made = pen(PS_SOLID, RGB(0, 0, 0)); break;
    case NULL_PEN: made = pen(PS_NULL, 0); break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: {
        auto* f = new FontData;
        f->lf = SystemFontLogFont();
        made = f;
        break;
    }
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: made = font(16, "Courier New", FIXED_PITCH); break;
    case ANSI_VAR_FONT: made = font(-12, "MS Sans Serif", VARIABLE_PITCH); break;
    case DEFAULT_GUI_FONT: made = font(-12, "宋体", DEFAULT_PITCH); break;
    default: return nullptr;
    }
    // This flag takes the object out of reference counting and ownership, so one wrapper deleting
    // it cannot destroy it for the others.
    made->stock = true;
    return made;
}

// The wrapper's class must match the object's type, because the typed FromHandle methods downcast
// the result with an unchecked static_cast.
CGdiObject* MakeWrapper(int objectType)
{
    switch (objectType) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return new CPen;
    case OBJ_BRUSH: return new CBrush;
    case OBJ_FONT: return new CFont;
    case OBJ_BITMAP: return new CBitmap;
    case OBJ_REGION: return new CRgn;
    default: return new CGdiObject;
    }
}

// Replaces a wrapper's object by a new one it owns.
BOOL Adopt(CGdiObject& wrapper, GdiObjectData* data)
{
    // Attach overwrites the handle without releasing it, so the old reference has to go first. The
    // old object itself survives if another holder still counts it.
    wrapper.DeleteObject();
    return wrapper.Attach(data);
}

} // namespace

HGDIOBJ GetStockObject(int nIndex)
{
    // Entries are made on first request and kept, so repeated calls for a valid index return the
    // same handle. The 18 slots cover indices 0 to 17.
    static std::array<HGDIOBJ, 18> objects{};
    if (nIndex < 0 || nIndex >= static_cast<int>(objects.size()))
        return nullptr;
    if (!objects[static_cast<std::size_t>(nIndex)])
        objects[static_cast<std::size_t>(nIndex)] = MakeStockObject(nIndex);
    return objects[static_cast<std::size_t>(nIndex)];
}

// TRUE means that a handle was given, not that the object is gone: other references may keep it
// alive, and a stock object is unaffected.
BOOL DeleteObject(HGDIOBJ hObject)
{
    if (!hObject)
        return FALSE;
    GdiRelease(hObject);
    return TRUE;
}

CGdiObject::~CGdiObject() { DeleteObject(); }

// Takes over the caller's reference, so the count is not raised. A handle already held here is not
// released; callers drop it first, as Adopt does.
BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (!hObject)
        return FALSE;
    m_hObject = hObject;
    // The first wrapper to attach stays the owner, and later ones do not displace it. Stock
    // objects get no owner because many wrappers may hold the same one.
    if (!hObject->owner && !hObject->stock)
        hObject->owner = this;
    return TRUE;
}

// The reference passes to the caller with its count unchanged. The back pointer is cleared so that
// FromHandle cannot return a wrapper that has let go of the object or been destroyed.
HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (h && h->owner == this)
        h->owner = nullptr;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detaching comes before releasing because the object may live on through another reference
    // and must not keep pointing at this wrapper. It also leaves the wrapper empty and ready for
    // reuse.
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    // The lookup comes before the deletion, so an invalid index leaves the current object in
    // place. The handle is then stored directly, since stock objects need neither a count nor an
    // owner.
    HGDIOBJ h = GetStockObject(nIndex);
    if (!h)
        return FALSE;
    DeleteObject();
    m_hObject = h;
    return TRUE;
}

int CGdiObject::GetObjectType() const { return m_hObject ? m_hObject->objectType : 0; }

// Prefers the owning wrapper, so callers get back the same C++ object they attached. Otherwise one
// temporary wrapper is made and reused on later calls; its pointer is valid only while the object
// lives.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    if (!hObject)
        return nullptr;
    if (hObject->owner)
        return hObject->owner;
    if (!hObject->temporary) {
        hObject->temporary.reset(MakeWrapper(hObject->objectType));
        // The handle is set directly rather than through Attach, which would record the temporary
        // as the owner although it holds no reference.
        hObject->temporary->m_hObject = hObject;
    }
    return hObject->temporary.get();
}

// ---- pens

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }

// A constructor cannot report failure, so rejected arguments leave m_hObject null, and callers
// that need to know must test it.
CPen::CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle)
{
    CreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle);
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    auto* p = new PenData;
    // Only the low four style bits are kept, so caps, joins and type are dropped: PS_DASH with
    // PS_ENDCAP_FLAT, 0x201, becomes 1. A negative width is stored by its size.
    p->style = static_cast<UINT>(nPenStyle) & PS_STYLE_MASK;
    p->width = std::abs(nWidth);
    p->color = crColor & 0x00FFFFFF;
    return Adopt(*this, p);
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle)
{
    if (!pLogBrush)
        return FALSE;
    const UINT style = static_cast<UINT>(nPenStyle);
    const bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    // Cosmetic pens are one pixel wide whatever was asked.
    if (!geometric && nWidth != 1)
        return FALSE;
    // A custom dash pattern needs a pointer and 1 to 16 entries. All checks run before Adopt, so a
    // rejected call leaves the current pen untouched.
    if ((style & PS_STYLE_MASK) == PS_USERSTYLE && (nStyleCount <= 0 || nStyleCount > 16 || !lpStyle))
        return FALSE;
    auto* p = new PenData;
    p->style = style;
    // Non-geometric pens store width 0 in place of the requested 1, and only geometric pens keep a
    // width in logical units.
    p->width = geometric ? std::abs(nWidth) : 0;
    p->color = pLogBrush->lbStyle == BS_NULL ? 0 : (pLogBrush->lbColor & 0x00FFFFFF);
    // A null brush makes the pen invisible. Only the line style is replaced, so type, caps and
    // joins survive: 0x10201 becomes 0x10205.
    if (pLogBrush->lbStyle == BS_NULL)
        p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
    p->extended = true;
    if ((style & PS_STYLE_MASK) == PS_USERSTYLE)
        p->userStyle.assign(lpStyle, lpStyle + nStyleCount);
    return Adopt(*this, p);
}

BOOL CPen::CreatePenIndirect(const LOGPEN* lpLogPen)
{
    if (!lpLogPen)
        return FALSE;
    // Only the x part of the width point is used; y is ignored.
    return CreatePen(static_cast<int>(lpLogPen->lopnStyle), lpLogPen->lopnWidth.x, lpLogPen->lopnColor);
}

int CPen::GetLogPen(LOGPEN* pLogPen) const
{
    const PenData* p = AsPen(m_hObject);
    // Extended pens do not fit a LOGPEN and give 0 here; GetExtLogPen accepts both forms.
    if (!p || !pLogPen || p->extended)
        return 0;
    pLogPen->lopnStyle = p->style;
    pLogPen->lopnWidth = POINT{p->width, 0};
    pLogPen->lopnColor = p->color;
    return static_cast<int>(sizeof(LOGPEN));
}

int CPen::GetExtLogPen(EXTLOGPEN* pLogPen) const
{
    const PenData* p = AsPen(m_hObject);
    if (!p || !pLogPen)
        return 0;
    pLogPen->elpPenStyle = p->style;
    // A plain pen stored with width 0 is reported as one unit wide.
    pLogPen->elpWidth = static_cast<DWORD>(p->extended ? p->width : std::max(p->width, 1));
    pLogPen->elpBrushStyle = p->Style() == PS_NULL ? BS_NULL : BS_SOLID;
    pLogPen->elpColor = p->color;
    pLogPen->elpHatch = 0;
    return static_cast<int>(sizeof(EXTLOGPEN));
}

// ---- brushes

CBrush::CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
CBrush::CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }
CBrush::CBrush(CBitmap* pBitmap) { CreatePatternBrush(pBitmap); }

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    auto* b = new BrushData;
    b->style = BS_SOLID;
    b->color = crColor & 0x00FFFFFF;
    return Adopt(*this, b);
}

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor)
{
    // Hatch indices run from 0 to 5. Anything else is refused before the current brush is
    // replaced.
    if (nIndex < HS_HORIZONTAL || nIndex > HS_DIAGCROSS)
        return FALSE;
    auto* b = new BrushData;
    b->style = BS_HATCHED;
    b->hatch = nIndex;
    b->color = crColor & 0x00FFFFFF;
    return Adopt(*this, b);
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    const BitmapData* bm = pBitmap ? AsBitmap(pBitmap->m_hObject) : nullptr;
    if (!bm || bm->image.isNull())
        return FALSE;
    auto* b = new BrushData;
    b->style = BS_PATTERN;
    // The brush takes its own copy of the pixels, so later drawing on the bitmap, or deleting it,
    // does not change the pattern.
    b->pattern = bm->image.copy();
    b->monoPattern = bm->monochrome;
    return Adopt(*this, b);
}

// A LOGBRUSH can describe solid, hatched and null brushes here. Pattern brushes return FALSE and
// have to go through CreatePatternBrush. The null case shares the stock brush instead of making a
// new one.
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush)
{
    if (!lpLogBrush)
        return FALSE;
    switch (lpLogBrush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lpLogBrush->lbColor);
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(lpLogBrush->lbHatch), lpLogBrush->lbColor);
    case BS_NULL: return CreateStockObject(NULL_BRUSH);
    default: return FALSE;
    }
}

BOOL CBrush::CreateSysColorBrush(int nIndex) { return CreateSolidBrush(GetSysColor(nIndex)); }

int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) const
{
    const BrushData* b = AsBrush(m_hObject);
    if (!b || !pLogBrush)
        return 0;
    pLogBrush->lbStyle = b->style;
    pLogBrush->lbColor = b->color;
    pLogBrush->lbHatch = static_cast<std::uintptr_t>(b->hatch);
    return static_cast<int>(sizeof(LOGBRUSH));
}

// ---- fonts

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    if (!lpLogFont)
        return FALSE;
    auto* f = new FontData;
    f->lf = *lpLogFont;
    // The caller's structure may hold a name that fills the whole array, so the last byte is
    // forced to zero before anything reads it as a string.
    f->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return Adopt(*this, f);
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, const char* lpszFacename)
{
    LOGFONT lf{};
    lf.lfHeight = nHeight;
    lf.lfWidth = nWidth;
    lf.lfEscapement = nEscapement;
    lf.lfOrientation = nOrientation;
    lf.lfWeight = nWeight;
    lf.lfItalic = bItalic;
    lf.lfUnderline = bUnderline;
    lf.lfStrikeOut = cStrikeOut;
    lf.lfCharSet = nCharSet;
    lf.lfOutPrecision = nOutPrecision;
    lf.lfClipPrecision = nClipPrecision;
    lf.lfQuality = nQuality;
    lf.lfPitchAndFamily = nPitchAndFamily;
    // A null name leaves the zeroed field as an empty string. The copy limit keeps the final zero
    // byte intact.
    if (lpszFacename)
        std::strncpy(lf.lfFaceName, lpszFacename, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int nPointSize, const char* lpszFaceName, CDC* pDC)
{
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    // The height field temporarily carries tenths of a point, positive as given;
    // CreatePointFontIndirect replaces it with a logical height.
    lf.lfHeight = nPointSize;
    if (lpszFaceName)
        std::strncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC)
{
    if (!lpLogFont)
        return FALSE;
    LOGFONT lf = *lpLogFont;
    // Tenths of a point to device pixels, then to the context's logical units.
    CDC screen;
    CDC* dc = pDC;
    // Without a usable context to supply resolution and mapping, a screen information context
    // stands in.
    if (!dc || !dc->m_hAttribDC) {
        screen.Attach(CreateScreenInfoDC());
        dc = &screen;
    }
    // An inch has 72 points, hence 720 tenths. At 96 pixels per inch a 12-point font, given as
    // 120, yields 96 * 120 / 720 = 16 pixels.
    POINT pt{0, MulDiv(dc->GetDeviceCaps(LOGPIXELSY), lf.lfHeight, 720)};
    POINT org{0, 0};
    dc->DPtoLP(&pt);
    // The origin is converted as well and subtracted, so that a shifted mapping origin does not
    // add to the height; only the scale remains.
    dc->DPtoLP(&org);
    // The negative sign asks for a character height rather than a cell height. Taking the absolute
    // value first keeps this true when the mapping's y axis points up.
    lf.lfHeight = -std::abs(pt.y - org.y);
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* pLogFont) const
{
    const FontData* f = AsFont(m_hObject);
    if (!f || !pLogFont)
        return 0;
    *pLogFont = f->lf;
    return static_cast<int>(sizeof(LOGFONT));
}

// ---- bitmaps

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0)
        return FALSE;
    const BitmapData* current = nullptr;
    // Only a memory context has a selected bitmap worth consulting. For any other context, or
    // none, current stays null and the result is a colour bitmap.
    if (pDC && pDC->m_hDC && pDC->m_hDC->memoryDc)
        current = AsBitmap(pDC->m_hDC->bitmap);
    auto* b = new BitmapData;
    b->image = QImage(nWidth, nHeight, QImage::Format_RGB32);
    // Qt returns a null image when it cannot create or allocate one. The data is not attached to a
    // wrapper yet, so it must be deleted here.
    if (b->image.isNull()) {
        delete b;
        return FALSE;
    }
    b->image.fill(Qt::black);
    // A memory context that still holds its default bitmap is monochrome,
    // and so are the bitmaps made compatible with it.
    b->monochrome = current && current->monochrome;
    return Adopt(*this, b);
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
{
    if (nWidth <= 0 || nHeight <= 0 || nPlanes != 1)
        return FALSE;
    if (nBitcount != 1 && nBitcount != 24 && nBitcount != 32)
        return FALSE;
    auto* b = new BitmapData;
    b->image = QImage(nWidth, nHeight, QImage::Format_RGB32);
    if (b->image.isNull()) {
        delete b;
        return FALSE;
    }
    b->image.fill(Qt::black);
    // Monochrome is only a flag: the pixels are held in the 32-bit format like those of every
    // other bitmap, which lets drawing code treat them alike.
    b->monochrome = nBitcount == 1;
    if (lpBits) {
        const auto* bytes = static_cast<const unsigned char*>(lpBits);
        if (nBitcount == 1) {
            // Rows are padded to 16 bits: a width of 17 takes (17 + 15) / 16 = 2 words, or 4
            // bytes.
            const int stride = ((nWidth + 15) / 16) * 2;
            for (int y = 0; y < nHeight; ++y) {
                auto* line = reinterpret_cast<QRgb*>(b->image.scanLine(y));
                for (int x = 0; x < nWidth; ++x) {
                    // The leftmost pixel is the highest bit of its byte. For x = 10 this reads
                    // byte 1 and shifts by 7 - 2 = 5.
                    const bool set = (bytes[y * stride + x / 8] >> (7 - x % 8)) & 1;
                    line[x] = set ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                }
            }
        } else {
            const int bpp = static_cast<int>(nBitcount / 8);
            // Rows are padded to an even byte count: five 24-bit pixels take 15 bytes and so 16
            // per row. Rows run top to bottom here, unlike in CreateFromDibBits.
            const int stride = ((nWidth * bpp + 1) / 2) * 2;
            for (int y = 0; y < nHeight; ++y) {
                auto* line = reinterpret_cast<QRgb*>(b->image.scanLine(y));
                for (int x = 0; x < nWidth; ++x) {
                    const unsigned char* px = bytes + y * stride + x * bpp;
                    // Source bytes are blue, green, red. The fourth byte of a 32-bit pixel is
                    // skipped.
                    line[x] = qRgb(px[2], px[1], px[0]);
                }
            }
        }
    }
    return Adopt(*this, b);
}

BOOL CBitmap::CreateFromDibBits(int nWidth, int nHeight, void* pBits)
{
    if (nWidth <= 0 || nHeight <= 0 || !pBits)
        return FALSE;
    auto* b = new BitmapData;
    b->image = QImage(nWidth, nHeight, QImage::Format_RGB32);
    if (b->image.isNull()) {
        delete b;
        return FALSE;
    }
    // Only the pointer is kept, and nothing here frees the buffer. SyncToDib later writes through
    // it, using the stride set next.
    b->dibBits = static_cast<unsigned char*>(pBits);
    // Rows are padded to four bytes: a width of 5 needs 15 bytes and gets 16. SyncToDib relies on
    // the same value.
    b->dibStride = ((nWidth * 3 + 3) / 4) * 4;
    // The image starts as the buffer's picture.
    for (int y = 0; y < nHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(b->image.scanLine(y));
        // Buffer rows are stored bottom-up, so the first image row is read from the last one. This
        // is the inverse of the flip in SyncToDib.
        const unsigned char* src = b->dibBits + static_cast<std::ptrdiff_t>(nHeight - 1 - y) * b->dibStride;
        for (int x = 0; x < nWidth; ++x)
            line[x] = qRgb(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]);
    }
    return Adopt(*this, b);
}

BOOL CBitmap::AttachDib(CDib& dib)
{
    const BITMAPINFOHEADER* header = dib.GetHeader();
    // CreateFromDibBits assumes uncompressed three-byte pixels stored bottom-up, and a positive
    // header height is what marks that order. Other layouts would be misread, so they are refused.
    if (!header || !dib.GetBits() || header->biBitCount != 24 || header->biHeight <= 0 || header->biCompression != 0)
        return FALSE;
    return CreateFromDibBits(header->biWidth, header->biHeight, dib.GetBits());
}

BOOL CBitmap::LoadBitmapFile(const char* lpszPath)
{
    if (!lpszPath)
        return FALSE;
    // The path bytes are GBK and are converted to UTF-8 before Qt builds its string. Naming the
    // format makes the reader treat the file as a BMP whatever its extension.
    QImageReader reader(QString::fromStdString(Utf8FromGbk(CString(lpszPath))), "bmp");
    QImage image = reader.read();
    if (image.isNull())
        return FALSE;
    auto* b = new BitmapData;
    // Files may decode to palette or 24-bit images, but code here casts scan lines to QRgb, so the
    // 32-bit format is required.
    b->image = image.convertToFormat(QImage::Format_RGB32);
    return Adopt(*this, b);
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const
{
    const BitmapData* b = AsBitmap(m_hObject);
    if (!b || !pBitMap)
        return 0;
    pBitMap->bmType = 0;
    pBitMap->bmWidth = b->image.width();
    pBitMap->bmHeight = b->image.height();
    pBitMap->bmPlanes = 1;
    // Reports the logical depth, not the storage: 1 for monochrome, 24 when a caller's buffer is
    // mirrored, otherwise 32.
    pBitMap->bmBitsPixel = static_cast<WORD>(b->monochrome ? 1 : (b->dibBits ? 24 : 32));
    pBitMap->bmWidthBytes = b->monochrome ? ((b->image.width() + 15) / 16) * 2 : b->image.width() * 4;
    // Null unless the bitmap was made over a caller's buffer, so the internal image memory is
    // never exposed this way.
    pBitMap->bmBits = b->dibBits;
    return static_cast<int>(sizeof(BITMAP));
}

CSize CBitmap::GetBitmapDimension() const
{
    const BitmapData* b = AsBitmap(m_hObject);
    return b ? CSize(b->image.width(), b->image.height()) : CSize();
}

// ---- regions

namespace {

// Corners may come in any order. (10, 5) and (2, 9) give left 2, top 5, width 8 and height 4,
// covering x from 2 to 9. Zero width or height gives an empty region.
QRegion RectRegion(int x1, int y1, int x2, int y2)
{
    const int l = std::min(x1, x2), r = std::max(x1, x2);
    const int t = std::min(y1, y2), b = std::max(y1, y2);
    if (r <= l || b <= t)
        return QRegion();
    return QRegion(l, t, r - l, b - t);
}

// Classifies by the number of rectangles Qt needs: none, one or several. Methods that change or
// measure a region return this kind.
int RegionKind(const QRegion& r)
{
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    auto* r = new RegionData;
    r->region = RectRegion(x1, y1, x2, y2);
    return Adopt(*this, r);
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect)
{
    return lpRect && CreateRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    auto* r = new RegionData;
    const int l = std::min(x1, x2), rr = std::max(x1, x2);
    const int t = std::min(y1, y2), b = std::max(y1, y2);
    // A degenerate box skips this step but still yields a valid, empty region, and the call
    // succeeds.
    if (rr > l && b > t)
        r->region = QRegion(l, t, rr - l, b - t, QRegion::Ellipse);
    return Adopt(*this, r);
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT lpRect)
{
    return lpRect && CreateEllipticRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CRgn::CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode)
{
    if (!lpPoints || nCount < 2)
        return FALSE;
    QPolygon polygon;
    for (int i = 0; i < nCount; ++i)
        polygon << QPoint(lpPoints[i].x, lpPoints[i].y);
    auto* r = new RegionData;
    // Any mode other than WINDING falls back to the alternate, odd-even rule. The rules differ
    // where the outline crosses itself.
    r->region = QRegion(polygon, nMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return Adopt(*this, r);
}

// Changes the existing region object in place, so every holder of the handle sees the new shape. A
// wrapper without a region is left as it is; CreateRectRgn is the call that makes one.
void CRgn::SetRectRgn(int x1, int y1, int x2, int y2)
{
    if (RegionData* r = AsRegion(m_hObject))
        r->region = RectRegion(x1, y1, x2, y2);
}

void CRgn::SetRectRgn(LPCRECT lpRect)
{
    if (lpRect)
        SetRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    RegionData* self = AsRegion(m_hObject);
    const RegionData* a = pRgn1 ? AsRegion(pRgn1->m_hObject) : nullptr;
    const RegionData* b = pRgn2 ? AsRegion(pRgn2->m_hObject) : nullptr;
    // The destination must already hold a region, because the result is written into it. The
    // second source may be missing only for a copy.
    if (!self || !a || (nCombineMode != RGN_COPY && !b))
        return ERROR;
    // Each operation builds its result before assigning it, so the destination may also be one of
    // the sources. An unknown mode returns ERROR and leaves the destination unchanged.
    switch (nCombineMode) {
    case RGN_AND: self->region = a->region.intersected(b->region); break;
    case RGN_OR: self->region = a->region.united(b->region); break;
    case RGN_XOR: self->region = a->region.xored(b->region); break;
    case RGN_DIFF: self->region = a->region.subtracted(b->region); break;
    case RGN_COPY: self->region = a->region; break;
    default: return ERROR;
    }
    return RegionKind(self->region);
}

int CRgn::CopyRgn(const CRgn* pRgnSrc) { return CombineRgn(pRgnSrc, nullptr, RGN_COPY); }

BOOL CRgn::EqualRgn(const CRgn* pRgn) const
{
    const RegionData* a = AsRegion(m_hObject);
    const RegionData* b = pRgn ? AsRegion(pRgn->m_hObject) : nullptr;
    // Two missing regions do not count as equal; both handles must be valid before shapes are
    // compared.
    return a && b && a->region == b->region;
}

int CRgn::OffsetRgn(int x, int y)
{
    RegionData* r = AsRegion(m_hObject);
    if (!r)
        return ERROR;
    r->region.translate(x, y);
    return RegionKind(r->region);
}

int CRgn::GetRgnBox(LPRECT lpRect) const
{
    const RegionData* r = AsRegion(m_hObject);
    if (!r || !lpRect)
        return ERROR;
    // Qt's right and bottom are the last covered pixels, while RECT excludes its edges, hence the
    // added 1 below. A region from x = 2 with width 8 has right() = 9 and reports 10.
    const QRect box = r->region.boundingRect();
    if (r->region.isEmpty())
        *lpRect = RECT{0, 0, 0, 0};
    else
        *lpRect = RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    return RegionKind(r->region);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    const RegionData* r = AsRegion(m_hObject);
    return r && r->region.contains(QPoint(x, y));
}

BOOL CRgn::RectInRegion(LPCRECT lpRect) const
{
    const RegionData* r = AsRegion(m_hObject);
    // Any overlap is enough; the rectangle need not lie fully inside. RectRegion sorts its corners
    // first, and a rectangle without area never matches.
    return r && lpRect && r->region.intersects(RectRegion(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom));
}
