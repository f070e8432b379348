// Contexts: state, mapping, clipping and the painting engine that gives every
// figure the window system's pixel rules. Figures are converted to output
// pixels here and drawn with an identity transform; raster operations other
// than plain copy draw the figure into a layer first and then combine each
// covered pixel once with the destination, so a figure drawn twice in
// exclusive or leaves every pixel as it was.

#include "platform/ui/DeviceContext.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/Gbk.h"
#include "platform/core/MulDiv.h"
#include "platform/core/SystemMetrics.h"
#include "platform/core/TextCodec.h"
#include "platform/ui/DcPrivate.h"
#include "platform/ui/FontCache.h"
#include "platform/ui/FontMapping.h"
#include "platform/ui/GdiPrivate.h"
#include "platform/ui/PixelRules.h"

// Implements device contexts on top of QPainter and raw QImage rows. A drawing call logs itself,
// maps logical points to device points and then to output pixels, resolves the selected pen or
// brush, and passes a drawing lambda to Paint; thin outlines and block transfers mostly write
// image pixels directly instead. The state is shared through DcImpl: the current DcState, the
// stack of saved states, the clip cache, the path being built and the print job flags. Selected
// objects are reference counted, so replacing one must go through SwapSelected or the save and
// restore pair. Calls have an order for paths (BeginPath, figures, EndPath, a render call) and for
// print jobs (StartDoc, StartPage, EndPage, EndDoc).
Surface::~Surface() = default;

namespace {

// A surface that has no pixels: contexts for metrics only.
class InfoSurface : public Surface {
public:
    explicit InfoSurface(QSize size) : m_size(size) {}
    // The size matters even without pixels: SurfaceRect and EffectiveClip build the clip from it,
    // so GetClipBox and RectVisible still give screen-sized answers on a metrics context.
    QSize Size() const override { return m_size; }

private:
    QSize m_size;
};

} // namespace

// A new context starts with stock objects in the three slots, so the first selection of each kind
// has an old object to hand back. SwapSelected knows them by their stock flag and does not release
// them when they are replaced.
DcImpl::DcImpl()
{
    st.pen = GetStockObject(BLACK_PEN);
    st.brush = GetStockObject(WHITE_BRUSH);
    st.font = GetStockObject(SYSTEM_FONT);
}

// Gives back the references the context holds: the current pen, brush and font, those of each
// saved state, the bitmap and the parked objects. EndPainting comes first because a painter may
// still be open on the pixels of the bitmap released further down.
DcImpl::~DcImpl()
{
    // The paint this context made is over.
    if (surface)
        surface->EndPainting();
    auto releaseState = [](DcState& s) {
        GdiRelease(s.pen);
        GdiRelease(s.brush);
        GdiRelease(s.font);
    };
    releaseState(st);
    for (DcState& s : saved)
        releaseState(s);
    GdiRelease(bitmap);
    // SwapSelected parks an object here without releasing it, so each entry still carries one
    // reference and this loop is the matching release.
    for (HGDIOBJ h : graveyard)
        GdiRelease(h);
}

// The resolution is fixed at 96 dots per inch whatever the screen size is, so 1440 logical units
// in MM_TWIPS come out as 96 device pixels on screen contexts.
DeviceCapsData ScreenCaps()
{
    DeviceCapsData caps;
    caps.technology = DT_RASDISPLAY;
    caps.dpiX = 96;
    caps.dpiY = 96;
    caps.horzRes = GetSystemMetrics(SM_CXSCREEN);
    caps.vertRes = GetSystemMetrics(SM_CYSCREEN);
    caps.bitsPixel = 32;
    return caps;
}

// The handle is the DcImpl itself, allocated here and freed by DeleteDC or by the CDC it is
// attached to. The surface is only shared, so it may outlive the context.
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, const DeviceCapsData& caps)
{
    auto* dc = new DcImpl;
    dc->surface = std::move(surface);
    dc->caps = caps;
    return dc;
}

HDC CreateScreenInfoDC()
{
    const DeviceCapsData caps = ScreenCaps();
    return CreateSurfaceDC(std::make_shared<InfoSurface>(QSize(caps.horzRes, caps.vertRes)), caps);
}

QString QStringFromGbk(const char* text, int length)
{
    // Null text and a length of zero or less both give a null QString, before the scan below
    // touches the pointer.
    if (!text || length <= 0)
        return QString();
    // Codes, dates and numbers are plain ASCII, the same in both.
    if (std::all_of(text, text + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(text, length);
    // One byte of 0x80 or more sends the whole text through the conversion. The cast in the test
    // above matters where char is signed: a byte such as 0xC4 would be negative there and pass for
    // ASCII.
    return QString::fromStdString(Utf8FromGbk(CString(text, length)));
}

BOOL DeleteDC(HDC hdc)
{
    if (!hdc)
        return FALSE;
    delete hdc;
    return TRUE;
}

// ---------------------------------------------------------------- helpers

namespace {

// Round-half-away-from-zero division, as the window system maps points.
long long RoundDiv(long long n, long long d)
{
    // A zero divisor gives 0, so an axis with a zero extent collapses onto its origin instead of
    // raising a division error.
    if (d == 0)
        return 0;
    // The sign moves to the numerator so that the rounding below only meets a positive divisor: 7
    // by -2 becomes -7 by 2.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // Half the divisor is added to the magnitude before the truncating division: 7 by 2 gives (7 +
    // 1) / 2 = 4, and -7 by 2 gives -4, so figures mirrored about the origin round alike.
    return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
}

// Mapping multiplies two ints in 64 bits and comes back through here. A result out of range sticks
// at the nearest int limit rather than wrapping round to the opposite side of the surface.
int Clamp32(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
QRgb ToRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

std::string ColorText(COLORREF c)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "RGB(%d,%d,%d)", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}

} // namespace

// ---------------------------------------------------------------- recording

namespace dclog {

std::string Arg(int v) { return std::to_string(v); }
std::string Arg(unsigned v) { return std::to_string(v); }
std::string Arg(long v) { return std::to_string(v); }
std::string Arg(unsigned long v) { return std::to_string(v); }
std::string Arg(const RECT* r)
{
    if (!r)
        return "null";
    return "(" + std::to_string(r->left) + "," + std::to_string(r->top) + "," + std::to_string(r->right) + "," +
           std::to_string(r->bottom) + ")";
}
std::string Arg(const POINT& p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }
std::string Text(const char* s, int n)
{
    if (!s)
        return "null";
    // A negative length means the text runs to its null byte, which is how StartDoc passes its
    // names and how DrawText callers may pass theirs.
    if (n < 0)
        n = static_cast<int>(std::strlen(s));
    return "\"" + std::string(s, static_cast<std::size_t>(n)) + "\"";
}
std::string Points(const POINT* pts, int n)
{
    std::string out = "[";
    // The null test sits in the loop condition, so a null array is logged as empty brackets
    // whatever count came with it.
    for (int i = 0; pts && i < n; ++i) {
        if (i)
            out += ",";
        out += Arg(pts[i]);
    }
    return out + "]";
}
// Puts a selected object into words by trying each kind in turn. The pen's first number is the
// whole style word, so for an extended pen it also holds the cap and join bits that ResolvePen
// reads through masks.
std::string Object(HGDIOBJ h)
{
    if (!h)
        return "null";
    if (const PenData* p = AsPen(h))
        return "Pen(" + std::to_string(p->style) + "," + std::to_string(p->width) + "," + ColorText(p->color) + ")";
    if (const BrushData* b = AsBrush(h)) {
        switch (b->style) {
        case BS_SOLID: return "Brush(solid," + ColorText(b->color) + ")";
        case BS_HATCHED: return "Brush(hatch " + std::to_string(b->hatch) + "," + ColorText(b->color) + ")";
        case BS_NULL: return "Brush(null)";
        default: return "Brush(pattern)";
        }
    }
    if (const FontData* f = AsFont(h))
        return "Font(" + std::to_string(f->lf.lfHeight) + "," + std::to_string(f->lf.lfWeight) + ",\"" +
               std::string(f->lf.lfFaceName) + "\"" + (f->lf.lfItalic ? ",italic" : "") + ")";
    if (const BitmapData* b = AsBitmap(h))
        return "Bitmap(" + std::to_string(b->image.width()) + "," + std::to_string(b->image.height()) + ")";
    if (AsRegion(h))
        return "Region";
    return "Object";
}

} // namespace dclog

namespace {

// Logs a call of a recording context; calls made inside it are not logged.
// The arguments are put into words only when the call is logged.
class CallScope {
public:
    // Writes one line if the context records and no logged call is already running. Draw3dRect,
    // for instance, logs itself at depth 0 and the four FillSolidRect calls inside it run at depth
    // 1 and stay silent. The third argument is a callable, so the strings are not built when
    // nothing is recorded.
    template <class Args>
    CallScope(DcImpl* dc, const char* name, Args&& args) : m_dc(dc)
    {
        if (!m_dc)
            return;
        if (m_dc->log && m_dc->logDepth == 0) {
            std::string line = name;
            line += "(";
            bool first = true;
            for (const std::string& a : args()) {
                if (!first)
                    line += ",";
                line += a;
                first = false;
            }
            line += ")";
            m_dc->log->push_back(std::move(line));
        }
        // The depth rises whether or not a log is set, because the destructor lowers it without
        // asking; both sides must stay unconditional to balance.
        ++m_dc->logDepth;
    }
    // Lowers the depth on the context that was current when the scope opened. That context must
    // outlive the scope, which is why DeleteDC and CreateCompatibleDC, both able to delete the
    // current context, open no scope.
    ~CallScope()
    {
        if (m_dc)
            --m_dc->logDepth;
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    DcImpl* m_dc;
};

// Needs m_hDC in scope, so it serves CDC methods only. It belongs at the top of a method: the
// lambda captures by reference and runs, if at all, inside the constructor, so the log shows the
// arguments before the body changes anything, and calls made further down count as nested.
#define DC_LOG(name, ...)                                                                                          \
    CallScope callScope_(m_hDC, name, [&]() { return std::vector<std::string>{__VA_ARGS__}; })

} // namespace

// ---------------------------------------------------------------- engine

namespace dcengine {

QPoint LPtoDPi(const DcImpl& d, long long x, long long y)
{
    // Takes the point relative to the window origin, scales by viewport over window extent and
    // adds the viewport origin. The product is formed before the division so no fraction is lost
    // early. With extents of 1440 and 96 by -96 and zero origins, (720, 720) becomes (48, -48).
    const DcState& s = d.st;
    const long long dx = RoundDiv((x - s.windowOrg.x()) * s.viewportExt.width(), s.windowExt.width()) + s.viewportOrg.x();
    const long long dy =
        RoundDiv((y - s.windowOrg.y()) * s.viewportExt.height(), s.windowExt.height()) + s.viewportOrg.y();
    return QPoint(Clamp32(dx), Clamp32(dy));
}

QPoint DPtoLPi(const DcImpl& d, long long x, long long y)
{
    const DcState& s = d.st;
    // A zero viewport extent has no inverse, so the answer is the origin. Otherwise this undoes
    // LPtoDPi only up to rounding: at 1440 units to 96 pixels, logical 7 maps to device 0 and
    // comes back as 0, not 7.
    if (s.viewportExt.width() == 0 || s.viewportExt.height() == 0)
        return QPoint(0, 0);
    const long long lx = RoundDiv((x - s.viewportOrg.x()) * s.windowExt.width(), s.viewportExt.width()) + s.windowOrg.x();
    const long long ly =
        RoundDiv((y - s.viewportOrg.y()) * s.windowExt.height(), s.viewportExt.height()) + s.windowOrg.y();
    return QPoint(Clamp32(lx), Clamp32(ly));
}

double ScaleX(const DcImpl& d)
{
    // The factor keeps its sign, negative where the axis is flipped, so callers that want a size
    // take the absolute value. A zero window extent counts as a scale of 1.
    return d.st.windowExt.width() ? double(d.st.viewportExt.width()) / d.st.windowExt.width() : 1.0;
}
double ScaleY(const DcImpl& d)
{
    return d.st.windowExt.height() ? double(d.st.viewportExt.height()) / d.st.windowExt.height() : 1.0;
}
double OutScale(const DcImpl& d) { return double(d.scaleNum) / d.scaleDen; }

// Compares numerator with denominator, so a scale of 2/2 counts as unscaled. When this is false,
// device and output pixels are the same and the conversions return their input untouched.
bool Scaled(const DcImpl& d) { return d.scaleNum != d.scaleDen || !d.outputOffset.isNull(); }

QPoint DevToOut(const DcImpl& d, QPoint p)
{
    if (!Scaled(d))
        return p;
    // Scales first and then adds the offset, which is in output pixels. With a scale of 3/2 and an
    // offset of 10, device 5 becomes 15 / 2 rounded to 8, and then 18.
    return QPoint(Clamp32(RoundDiv(static_cast<long long>(p.x()) * d.scaleNum, d.scaleDen) + d.outputOffset.x()),
                  Clamp32(RoundDiv(static_cast<long long>(p.y()) * d.scaleNum, d.scaleDen) + d.outputOffset.y()));
}

QPointF DevToOutF(const DcImpl& d, QPointF p)
{
    return QPointF(p.x() * d.scaleNum / d.scaleDen + d.outputOffset.x(),
                   p.y() * d.scaleNum / d.scaleDen + d.outputOffset.y());
}

QPoint OutToDev(const DcImpl& d, QPoint p)
{
    if (!Scaled(d))
        return p;
    // Reverses DevToOut, so the offset comes off before the scale is undone: output 18 with offset
    // 10 and scale 3/2 gives 8 * 2 / 3, rounded to 5.
    return QPoint(Clamp32(RoundDiv(static_cast<long long>(p.x() - d.outputOffset.x()) * d.scaleDen, d.scaleNum)),
                  Clamp32(RoundDiv(static_cast<long long>(p.y() - d.outputOffset.y()) * d.scaleDen, d.scaleNum)));
}

QPoint LToO(const DcImpl& d, long long x, long long y) { return DevToOut(d, LPtoDPi(d, x, y)); }

QTransform DevToOutTransform(const DcImpl& d)
{
    // The same scale and offset as DevToOut but without rounding. RenderPath uses it because a
    // path is collected in device pixels and reaches output pixels only when it is drawn.
    const double s = OutScale(d);
    return QTransform(s, 0, 0, s, d.outputOffset.x(), d.outputOffset.y());
}

// A rectangle given by two output corners, normalised; right and bottom
// excluded.
QRect OutRect(QPoint a, QPoint b)
{
    // The corners may come in either order, since a flipped axis or a negative width swaps them.
    // Corners at x 7 and 2 give left 2 and width 5, so pixels 2 to 6 are covered.
    const int l = std::min(a.x(), b.x()), r = std::max(a.x(), b.x());
    const int t = std::min(a.y(), b.y()), bo = std::max(a.y(), b.y());
    return QRect(l, t, r - l, bo - t);
}

QRect LogicalRectToOut(const DcImpl& d, int l, int t, int r, int b)
{
    // Both corners are mapped, rather than one corner and a size, so two rectangles that share a
    // logical edge also share the output edge and leave neither a gap nor an overlap after
    // rounding.
    return OutRect(LToO(d, l, t), LToO(d, r, b));
}

QRegion DeviceRegionToOut(const DcImpl& d, const QRegion& region)
{
    if (!Scaled(d))
        return region;
    QRegion out;
    // QRect's bottomRight is the last pixel inside, so one is added to reach the excluded corner
    // before scaling. Scaling the included corner instead would open seams between neighbouring
    // rectangles of the region.
    for (const QRect& r : region)
        out += OutRect(DevToOut(d, r.topLeft()), DevToOut(d, r.bottomRight() + QPoint(1, 1)));
    return out;
}

QRegion LogicalRegionToOut(const DcImpl& d, const QRegion& region)
{
    QRegion out;
    // The same step to the excluded edge as in DeviceRegionToOut, but through the logical mapping:
    // regions that are painted are given in logical units, while regions selected as a clip are in
    // device pixels.
    for (const QRect& r : region)
        out += LogicalRectToOut(d, r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    return out;
}

QRect SurfaceRect(const DcImpl& d)
{
    // Without a surface the rectangle is empty, which makes the effective clip empty too, so
    // nothing counts as visible.
    return d.surface ? QRect(QPoint(0, 0), d.surface->Size()) : QRect();
}

// The surface's image, for writing pixels straight into it. An image that
// shares its pixels with a copy gets pixels of its own on the first write,
// and a painter kept open on it would go on painting the copy's: it is
// closed first.
QImage* WritableImage(DcImpl& d)
{
    QImage* image = d.surface ? d.surface->Image() : nullptr;
    if (image && !image->isDetached())
        d.surface->EndPainting();
    return image;
}

bool SameRegion(const std::optional<QRegion>& a, const std::optional<QRegion>& b)
{
    // A missing region and an empty one must not compare equal: missing means no limit, empty
    // means that nothing may be drawn.
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

// The surface, the painting limit and the selected clip region together,
// worked out again only when one of them changed: most drawing calls of a
// paint see the same clip.
const QRegion& EffectiveClip(const DcImpl& d)
{
    // The returned reference points into this cache, which the next call may rewrite. A caller
    // that changes the clip or the surface has to call again rather than keep using the old
    // reference.
    ClipCache& c = d.clipCache;
    const QSize size = d.surface ? d.surface->Size() : QSize();
    // The size is part of the key because a surface can stay the same object and still change its
    // dimensions.
    if (c.valid && c.surface == d.surface.get() && c.size == size && SameRegion(c.systemClip, d.systemClip) &&
        SameRegion(c.clip, d.st.clip))
        return c.region;
    QRegion r(SurfaceRect(d));
    if (d.systemClip)
        r &= *d.systemClip;
    if (d.st.clip)
        r &= *d.st.clip;
    c.valid = true;
    c.surface = d.surface.get();
    c.size = size;
    c.systemClip = d.systemClip;
    c.clip = d.st.clip;
    c.region = std::move(r);
    // The bounds are refreshed together with the region. Paint and the direct line drawing read
    // clipCache.bounds without a check of their own, so EffectiveClip must run before they do.
    c.bounds = c.region.boundingRect();
    return c.region;
}

// The bounding rectangle of EffectiveClip.
const QRect& ClipBounds(const DcImpl& d)
{
    // Called for its effect: it brings the cache up to date before the bounds are read from it.
    EffectiveClip(d);
    return d.clipCache.bounds;
}

// Gives a painter the clip: a plain rectangle where the clip is one.
void ApplyClip(QPainter& p, const QRegion& clip)
{
    if (clip.rectCount() == 1)
        p.setClipRect(clip.boundingRect());
    else
        p.setClipRegion(clip);
}

int RegionKind(const QRegion& r)
{
    // An empty region is tested first because its rectangle count is not 1 and it would otherwise
    // be reported as complex.
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Combines a source colour with a destination by a binary raster operation.
QRgb Rop2(int rop, QRgb src, QRgb dst)
{
    const unsigned p = src & 0xFFFFFF, dd = dst & 0xFFFFFF;
    // The operation number less one is a truth table of four bits, indexed by the pen bit times
    // two plus the destination bit. R2_XORPEN is 7, so the table is 0110: entries 1 and 2 are set,
    // giving (~p & d) | (p & ~d), which is exclusive or.
    const unsigned code = static_cast<unsigned>(rop - 1) & 15;
    unsigned result = 0;
    for (unsigned idx = 0; idx < 4; ++idx) {
        if (!((code >> idx) & 1))
            continue;
        const unsigned pm = (idx & 2) ? p : ~p;
        const unsigned dm = (idx & 1) ? dd : ~dd;
        result |= pm & dm;
    }
    // The top byte is masked out of the combination and set to full, since operations that invert
    // would otherwise leave arbitrary alpha in the stored pixel.
    return 0xFF000000u | (result & 0xFFFFFF);
}

// A ternary raster operation on pattern, source and destination.
QRgb Rop3(DWORD rop, QRgb pat, QRgb src, QRgb dst)
{
    // The operation's third byte is a truth table of eight bits, indexed by pattern times four
    // plus source times two plus destination. For SRCCOPY that byte is 0xCC, with entries 2, 3, 6
    // and 7 set, exactly those where the source bit is 1, so the result is the source.
    const unsigned code = (rop >> 16) & 0xFF;
    const unsigned p = pat & 0xFFFFFF, s = src & 0xFFFFFF, dd = dst & 0xFFFFFF;
    unsigned result = 0;
    for (unsigned idx = 0; idx < 8; ++idx) {
        if (!((code >> idx) & 1))
            continue;
        result |= ((idx & 4) ? p : ~p) & ((idx & 2) ? s : ~s) & ((idx & 1) ? dd : ~dd);
    }
    return 0xFF000000u | (result & 0xFFFFFF);
}

bool RopUsesSource(DWORD rop)
{
    const unsigned code = (rop >> 16) & 0xFF;
    // Compares the table entries where the source bit is 1 with those where it is 0; if they
    // agree, the source has no influence. For 0xCC the halves are 0x33 and 0x00, so it does; for
    // 0xF0 (PATCOPY) both are 0x30, so it does not, and no source context is needed.
    return ((code >> 2) & 0x33) != (code & 0x33);
}

bool RopUsesPattern(DWORD rop)
{
    const unsigned code = (rop >> 16) & 0xFF;
    // The high four entries are those with the pattern bit set, the low four those without. 0xF0
    // gives 0xF against 0 and uses the pattern; 0xCC gives 0xC against 0xC and does not.
    return ((code >> 4) & 0x0F) != (code & 0x0F);
}

// Runs a drawing in output coordinates through the context's clip and raster
// operation. bbox bounds what the drawing may touch (output pixels).
template <class Draw>
void Paint(DcImpl& d, const QRect& bbox, bool useRop, Draw&& draw)
{
    // All painter-based figures come through here. The lambda draws in output coordinates and may
    // run on the surface's own painter, a temporary one, a layer or a printer painter, so it must
    // rely on nothing but the painter it is given. A bbox that is too small cuts the figure under
    // raster operations, because it sets the layer's size.
    if (!d.surface || bbox.isEmpty())
        return;
    const QRegion& clip = EffectiveClip(d);
    const QRect area = bbox.intersected(d.clipCache.bounds);
    // The exact intersection is only tested for a clip of several rectangles; a clip of one
    // rectangle equals its bounds, which the line above has already applied.
    if (area.isEmpty() || (clip.rectCount() > 1 && !clip.intersects(area)))
        return;
    const int rop = useRop ? d.st.rop2 : R2_COPYPEN;
    // A plain copy goes through a painter, while the other operations write scan lines by hand, so
    // only those need WritableImage to close a painter left on shared pixels.
    if (QImage* image = rop == R2_COPYPEN ? d.surface->Image() : WritableImage(d)) {
        if (rop == R2_NOP)
            return;
        if (rop == R2_COPYPEN) {
            // This painter stays open between calls and is neither saved nor restored here, so
            // pen, brush and font persist from one figure to the next. The clip is set anew each
            // time, which also undoes any narrowing an earlier lambda made.
            if (QPainter* shared = d.surface->SharedPainter()) {
                ApplyClip(*shared, clip);
                draw(*shared);
            } else {
                QPainter p(image);
                p.setRenderHint(QPainter::Antialiasing, false);
                p.setClipRegion(clip);
                draw(p);
                p.end();
            }
        } else {
            // The layer needs alpha: it starts transparent, and whatever the figure covers becomes
            // opaque, which later tells covered pixels from the rest.
            QImage layer(area.size(), QImage::Format_ARGB32);
            if (layer.isNull())
                return;
            layer.fill(Qt::transparent);
            {
                QPainter p(&layer);
                p.setRenderHint(QPainter::Antialiasing, false);
                p.setRenderHint(QPainter::TextAntialiasing, false);
                // The shift comes before the clip is set, so both the clip and the figure can stay
                // in output coordinates while landing at the layer's top left corner.
                p.translate(-area.topLeft());
                p.setClipRegion(clip);
                // In source mode a later stroke replaces what lies under it, so where an outline
                // overlaps its fill only the outline colour reaches the combination below.
                p.setCompositionMode(QPainter::CompositionMode_Source);
                draw(p);
            }
            for (int y = 0; y < area.height(); ++y) {
                const auto* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
                auto* dst = reinterpret_cast<QRgb*>(image->scanLine(area.top() + y)) + area.left();
                for (int x = 0; x < area.width(); ++x) {
                    // Half coverage or more counts as drawn. The rest of the destination row is
                    // left alone, including pixels where a transparent hatch gap was painted.
                    if (qAlpha(src[x]) >= 128)
                        dst[x] = Rop2(rop, src[x], dst[x]);
                }
            }
        }
        d.surface->Touched(area);
        return;
    }
    if (QPainter* p = d.surface->ActivePainter()) {
        // Reached when the surface has no image but does have a painter, as when printing. There
        // are no pixels to read back, so the figure is drawn plainly; the state is saved because
        // the surface goes on using this painter afterwards.
        p->save();
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setClipRegion(clip);
        draw(*p);
        p->restore();
    }
}

// ---- pens

struct ResolvedPen {
    // A default pen draws nothing, and ResolvePen returns it as it stands for a missing pen or
    // PS_NULL. Its width stays 1, so callers can pass it to Grow without asking whether the pen is
    // null.
    bool null = true;
    bool thin = true;
    double width = 1.0; // output pixels
    QColor color;
    std::vector<int> pattern; // output pixels, on/off; empty = solid
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
};

std::vector<int> StylePattern(const PenData& p)
{
    // The numbers are lengths in pixels, alternately drawn and left open: a dash-dot line draws 9,
    // skips 6, draws 3, skips 6 and repeats every 24 pixels. An empty list means a solid line.
    switch (p.Style()) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE: return {1, 1};
    case PS_USERSTYLE: {
        std::vector<int> out;
        // Each length is raised to at least 1, so a zero entry cannot produce a dash or a gap
        // without pixels.
        for (DWORD v : p.userStyle)
            out.push_back(std::max<int>(1, static_cast<int>(v)));
        if (out.size() % 2)
            out.insert(out.end(), out.begin(), out.end());
        return out;
    }
    default: return {};
    }
}

ResolvedPen ResolvePen(const DcImpl& d)
{
    ResolvedPen r;
    const PenData* p = AsPen(d.st.pen);
    if (!p || p->Style() == PS_NULL)
        return r;
    r.null = false;
    r.color = ToQColor(p->color);
    // A width of 0 stays 0 at any scale and always gives a one-pixel line. Other widths follow the
    // horizontal scale only, taken without its sign so that a mirrored axis does not yield a
    // negative width.
    const double device = p->width == 0 ? 0.0 : std::fabs(p->width * ScaleX(d));
    const double out = device * OutScale(d);
    // Widths under 1.5 output pixels are drawn as one pixel by the line rules. In MM_TWIPS at 96
    // dots per inch, a pen of 20 units is 1.33 pixels and thin, while one of 30 units is 2 pixels
    // and wide.
    r.thin = p->width == 0 || out < 1.5;
    r.width = r.thin ? 1.0 : out;
    // Styled cosmetic pens are styled only while they are one pixel wide.
    if (r.thin || p->Geometric())
        r.pattern = StylePattern(*p);
    // Only extended geometric pens choose their caps and joins; any other pen keeps the round ones
    // set by default in ResolvedPen.
    if (p->extended && p->Geometric()) {
        switch (p->style & PS_ENDCAP_MASK) {
        case PS_ENDCAP_FLAT: r.cap = Qt::FlatCap; break;
        case PS_ENDCAP_SQUARE: r.cap = Qt::SquareCap; break;
        default: r.cap = Qt::RoundCap; break;
        }
        switch (p->style & PS_JOIN_MASK) {
        case PS_JOIN_MITER: r.join = Qt::MiterJoin; break;
        case PS_JOIN_BEVEL: r.join = Qt::BevelJoin; break;
        default: r.join = Qt::RoundJoin; break;
        }
    }
    return r;
}

QPen WidePen(const ResolvedPen& r)
{
    QPen pen(r.color, r.width, Qt::SolidLine, r.cap, r.join);
    if (!r.pattern.empty()) {
        QList<qreal> dashes;
        // Qt measures dashes in multiples of the pen width, so pixel lengths are divided by it: 18
        // pixels with a pen 3 wide become 6. The lower bound of 0.1 keeps short dashes of very
        // wide pens from vanishing.
        for (int v : r.pattern)
            dashes << std::max(0.1, v / std::max(1.0, r.width));
        pen.setDashPattern(dashes);
    }
    return pen;
}

// A one-pixel pen for outlines the pixel rules do not cover (curves).
QPen CosmeticPen(const QColor& color, const std::vector<int>& pattern)
{
    // A cosmetic pen of width 0 stays one pixel wide under any transform, so the pattern lengths
    // go in as pixels without the division WidePen needs.
    QPen pen(color, 0);
    pen.setCosmetic(true);
    if (!pattern.empty()) {
        QList<qreal> dashes;
        for (int v : pattern)
            dashes << v;
        pen.setDashPattern(dashes);
    }
    return pen;
}

// ---- brushes

QImage HatchTile(int hatch, const QColor& line, const QColor& gap)
{
    // The format has alpha so that the gaps can be transparent. Tiles repeat every 8 pixels, and
    // the lines sit on row or column 7 or on the diagonals, so they join up across tile borders.
    // An unknown hatch number leaves only gaps.
    QImage tile(8, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool on = false;
            switch (hatch) {
            case HS_HORIZONTAL: on = y == 7; break;
            case HS_VERTICAL: on = x == 7; break;
            case HS_FDIAGONAL: on = x == y; break;
            case HS_BDIAGONAL: on = x + y == 7; break;
            case HS_CROSS: on = x == 7 || y == 7; break;
            case HS_DIAGCROSS: on = x == y || x + y == 7; break;
            default: break;
            }
            tile.setPixelColor(x, y, on ? line : gap);
        }
    }
    return tile;
}

bool BrushIsNull(const DcImpl& d, HBRUSH h)
{
    const BrushData* b = AsBrush(h);
    // A handle that is not a brush counts as a null brush, so callers skip the fill instead of
    // following a wrong pointer.
    return !b || b->style == BS_NULL;
}

QBrush MakeBrush(const DcImpl& d, HBRUSH h, bool opaqueGaps)
{
    const BrushData* b = AsBrush(h);
    if (!b || b->style == BS_NULL)
        return QBrush();
    if (b->style == BS_SOLID)
        return QBrush(ToQColor(b->color));
    if (b->style == BS_HATCHED) {
        // Hatch gaps show the background colour only when the caller asks for it, which SetBrush
        // and the fill helpers do in OPAQUE mode; otherwise what lies beneath shows through.
        const QColor gap = opaqueGaps ? ToQColor(d.st.bkColor) : QColor(Qt::transparent);
        return QBrush(HatchTile(b->hatch, ToQColor(b->color), gap));
    }
    QImage tile = b->pattern;
    // A monochrome pattern gets its colours at the moment of use: black pixels take the current
    // text colour, the others the background colour. The tile is a shared copy that detaches when
    // written, so the brush's own pattern stays uncoloured for the next context or colour.
    if (b->monoPattern) {
        tile = tile.convertToFormat(QImage::Format_RGB32);
        const QRgb fg = ToRgb(d.st.textColor), bg = ToRgb(d.st.bkColor);
        for (int y = 0; y < tile.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(tile.scanLine(y));
            for (int x = 0; x < tile.width(); ++x)
                line[x] = (line[x] & 0xFFFFFF) ? bg : fg;
        }
    }
    return QBrush(tile);
}

// The brush's colour at an output pixel, for block transfers.
QRgb BrushPixel(const DcImpl& d, const BrushData* b, int x, int y)
{
    // Unlike the painter fills, which skip a null brush, a block transfer needs some pattern value
    // for each pixel, so a missing or null brush counts as white.
    if (!b || b->style == BS_NULL)
        return qRgb(255, 255, 255);
    if (b->style == BS_SOLID)
        return ToRgb(b->color);
    const int bx = x - d.st.brushOrg.x(), by = y - d.st.brushOrg.y();
    if (b->style == BS_HATCHED) {
        // Hatch gaps are filled with the background colour here whatever the background mode is,
        // because a raster operation has no notion of a transparent pattern pixel.
        const QImage tile = HatchTile(b->hatch, ToQColor(b->color), ToQColor(d.st.bkColor));
        // The remainder is taken twice because it is negative left of or above the brush origin:
        // -3 % 8 is -3, and adding 8 gives column 5, so the pattern runs on evenly across the
        // origin.
        return tile.pixel(((bx % 8) + 8) % 8, ((by % 8) + 8) % 8);
    }
    const int w = b->pattern.width(), h = b->pattern.height();
    const QRgb c = b->pattern.pixel(((bx % w) + w) % w, ((by % h) + h) % h);
    if (b->monoPattern)
        return (c & 0xFFFFFF) ? ToRgb(d.st.bkColor) : ToRgb(d.st.textColor);
    return c;
}

void SetBrush(QPainter& p, const DcImpl& d, HBRUSH h)
{
    p.setBrush(MakeBrush(d, h, d.st.bkMode == OPAQUE));
    // The origin goes in unmapped, as output pixels, the same reading BrushPixel gives it, so
    // painter fills and block transfers line up with each other.
    p.setBrushOrigin(d.st.brushOrg);
}

// ---- thin outlines with the pixel rules

// The pixels of a thin pen along a chain of output points, split into those
// the pen draws and the style gaps; the last point is left out, and the
// style pattern runs on across the corners. Only the visible part of each
// segment is walked; the pattern still runs on over the parts left out.
void CollectThinPixels(const ResolvedPen& pen, const QPoint* chain, std::size_t count, const QRect& bounds,
                       std::vector<QPoint>& on, std::vector<QPoint>& off)
{
    // The walk covers one pixel more than the bounds on each side; the painter's clip removes the
    // surplus.
    const QRect visible = bounds.adjusted(-1, -1, 1, 1);
    pixelrules::StyleWalker walker(pen.pattern);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        long long before = 0, after = 0;
        bool skipped = false;
        // Besides calling back for each visible pixel, this reports how many pixels of the segment
        // were left out before and after the visible part, which is what keeps the pattern in
        // step.
        pixelrules::ForEachVisibleLinePixel(
            chain[i].x(), chain[i].y(), chain[i + 1].x(), chain[i + 1].y(), visible.left(), visible.right(),
            visible.top(), visible.bottom(), before, after, [&](int x, int y) {
                // The first visible pixel moves the pattern past the hidden ones. With 3 on and 3
                // off and 4 pixels hidden, the first visible pixel is the fifth of the line and
                // falls into a gap.
                if (!skipped) {
                    walker.Skip(before);
                    skipped = true;
                }
                (walker.On() ? on : off).emplace_back(x, y);
                walker.Step();
            });
        // A segment with no visible pixel never enters the callback, so its whole length is
        // skipped here and the next segment still starts at the right place in the pattern.
        if (!skipped)
            walker.Skip(before);
        walker.Skip(after);
    }
}

void DrawThinChain(QPainter& p, const DcImpl& d, const ResolvedPen& pen, const std::vector<QPoint>& chain)
{
    if (chain.size() < 2)
        return;
    // Limits the walk to what the painter can show: its clip if there is one, otherwise the whole
    // device. Without this a line with far-off ends would be walked pixel by pixel.
    const QRect bounds = p.hasClipping() ? p.clipBoundingRect().toAlignedRect()
                                         : QRect(QPoint(0, 0), QSize(p.device()->width(), p.device()->height()));
    std::vector<QPoint> on, off;
    CollectThinPixels(pen, chain.data(), chain.size(), bounds, on, off);
    // Gaps go down before ink, so where a chain crosses itself the pen colour wins over the
    // background colour.
    if (d.st.bkMode == OPAQUE && !off.empty()) {
        p.setPen(QPen(ToQColor(d.st.bkColor), 1));
        p.drawPoints(off.data(), static_cast<int>(off.size()));
    }
    if (!on.empty()) {
        p.setPen(QPen(pen.color, 1));
        p.drawPoints(on.data(), static_cast<int>(on.size()));
    }
}

// Thin outlines on an image set or combine each of their pixels straight
// into it: no painter, and under exclusive or (drag feedback) no layer the
// size of the figure. A solid pen's pixels are written as the walk finds
// them. False when the figure must take the general road.
bool DrawThinChainDirect(DcImpl& d, const ResolvedPen& pen, const QPoint* chain, std::size_t count)
{
    // Returns true when the figure is finished, which includes having nothing to draw, and false
    // only without an image, with a null or wide pen, or with fewer than two points. WritableImage
    // must run before the pixel pointer is taken below, since it closes a painter that would go on
    // writing to the old pixels.
    QImage* image = WritableImage(d);
    if (!image || pen.null || !pen.thin || count < 2)
        return false;
    if (d.st.rop2 == R2_NOP)
        return true;
    const QRegion& clip = EffectiveClip(d);
    const QRect bounds = d.clipCache.bounds;
    if (bounds.isEmpty())
        return true;
    // For a clip of one rectangle the test per pixel is a plain bounds check; otherwise each pixel
    // is looked up in the region.
    const bool simple = clip.rectCount() == 1;
    const int rop = d.st.rop2;
    const bool copy = rop == R2_COPYPEN;
    // Calling bits once detaches the image if it is shared, and the pointer then stays valid for
    // the whole walk.
    uchar* const bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    // The box of changed pixels starts inside out, so left stays greater than right until a pixel
    // is really written, and the test at the end reports nothing for a figure that is wholly
    // clipped.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    auto put = [&](int x, int y, QRgb color) {
        if (simple ? !bounds.contains(x, y) : !clip.contains(QPoint(x, y)))
            return;
        QRgb* px = reinterpret_cast<QRgb*>(bits + y * stride) + x;
        *px = copy ? (0xFF000000u | color) : Rop2(rop, color, *px);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    };
    // A solid pen needs no pattern position, so the hidden counts are ignored and no pixel lists
    // are built.
    if (pen.pattern.empty()) {
        const QRgb color = pen.color.rgb();
        for (std::size_t i = 0; i + 1 < count; ++i) {
            long long before = 0, after = 0;
            pixelrules::ForEachVisibleLinePixel(chain[i].x(), chain[i].y(), chain[i + 1].x(), chain[i + 1].y(),
                                                bounds.left(), bounds.right(), bounds.top(), bounds.bottom(), before,
                                                after, [&](int x, int y) { put(x, y, color); });
        }
    } else {
        std::vector<QPoint> on, off;
        CollectThinPixels(pen, chain, count, bounds, on, off);
        // As in DrawThinChain, the gap pixels are written first so that the pen colour prevails
        // where both meet.
        if (d.st.bkMode == OPAQUE) {
            const QRgb gap = ToRgb(d.st.bkColor);
            for (const QPoint& px : off)
                put(px.x(), px.y(), gap);
        }
        const QRgb color = pen.color.rgb();
        for (const QPoint& px : on)
            put(px.x(), px.y(), color);
    }
    if (left <= right)
        d.surface->Touched(QRect(QPoint(left, top), QPoint(right, bottom)));
    return true;
}

bool DrawThinChainDirect(DcImpl& d, const ResolvedPen& pen, const std::vector<QPoint>& chain)
{
    return DrawThinChainDirect(d, pen, chain.data(), chain.size());
}

// Strokes a path (output coordinates, pixel centres on integers) with the
// resolved pen.
void StrokeOutline(QPainter& p, const DcImpl& d, const ResolvedPen& pen, const QPainterPath& path)
{
    if (pen.null)
        return;
    // Outlines name pixels by whole numbers, while the painter places the centre of pixel 10 at
    // 10.5, so the path moves by half a pixel to run through the centres.
    const QPainterPath centred = path.translated(0.5, 0.5);
    p.setBrush(Qt::NoBrush);
    if (pen.thin) {
        // In OPAQUE mode a solid line in the background colour goes under the styled one and shows
        // through its gaps.
        if (!pen.pattern.empty() && d.st.bkMode == OPAQUE) {
            p.setPen(CosmeticPen(ToQColor(d.st.bkColor), {}));
            p.drawPath(centred);
        }
        p.setPen(CosmeticPen(pen.color, pen.pattern));
    } else {
        p.setPen(WidePen(pen));
    }
    p.drawPath(centred);
}

QRect Grow(const QRect& r, double penWidth)
{
    // The whole pen width plus two pixels is added on each side although a stroke reaches out by
    // only half its width; the surplus leaves room for joins and rounding. A width of 1 grows the
    // box by 3 on each side.
    const int m = static_cast<int>(std::ceil(penWidth)) + 2;
    return r.adjusted(-m, -m, m, m);
}

QRect PointsBox(const std::vector<QPoint>& pts)
{
    if (pts.empty())
        return QRect();
    int l = pts[0].x(), r = l, t = pts[0].y(), b = t;
    for (const QPoint& q : pts) {
        l = std::min(l, q.x());
        r = std::max(r, q.x());
        t = std::min(t, q.y());
        b = std::max(b, q.y());
    }
    // Built from two corners, so both are inside: a single point gives a box of one pixel and a
    // horizontal line a height of 1, neither of which Paint would reject as empty.
    return QRect(QPoint(l, t), QPoint(r, b));
}

} // namespace dcengine

using namespace dcengine;

QRegion DeviceRegionToOutput(const DcImpl& d, const QRegion& region) { return DeviceRegionToOut(d, region); }

// ---------------------------------------------------------------- CDC basics

CDC::~CDC()
{
    // An attached handle dies with its wrapper. Code that lends a handle to a CDC for a while must
    // Detach it before the wrapper goes out of scope.
    if (m_hDC)
        ::DeleteDC(Detach());
}

BOOL CDC::Attach(HDC hDC)
{
    // Takes over the handle without deleting one already held, so the caller has to Detach or
    // DeleteDC first, as CreateCompatibleDC does. Drawing and attribute handles are set to the
    // same context.
    if (!hDC)
        return FALSE;
    m_hDC = hDC;
    m_hAttribDC = hDC;
    m_bPrinting = hDC->printer ? TRUE : FALSE;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC h = m_hDC;
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    return h;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // Detach clears both handles before the context is deleted, so the wrapper is left empty and
    // can be attached again.
    return ::DeleteDC(Detach());
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    // The new context is finished before the old one is deleted, because pDC may be this very
    // object and its capabilities are still to be read.
    auto* dc = new DcImpl;
    dc->memoryDc = true;
    dc->caps = (pDC && pDC->m_hAttribDC) ? pDC->m_hAttribDC->caps : ScreenCaps();
    // A small default bitmap is selected from the start, so a memory context has a surface before
    // the caller selects a bitmap of its own, and that first selection has an old bitmap to
    // return.
    dc->bitmap = CreateDefaultMemoryBitmap();
    dc->surface = std::make_shared<BitmapSurface>(AsBitmap(dc->bitmap));
    if (m_hDC)
        DeleteDC();
    Attach(dc);
    m_bPrinting = FALSE;
    return TRUE;
}

int CDC::SaveDC()
{
    DC_LOG("SaveDC");
    if (!m_hDC)
        return 0;
    DcState copy = m_hDC->st;
    // The copy and the current state both name the same objects and each releases them on its own,
    // so the copy needs references of its own.
    GdiAddRef(copy.pen);
    GdiAddRef(copy.brush);
    GdiAddRef(copy.font);
    m_hDC->saved.push_back(std::move(copy));
    // The number returned is the depth of the stack counted from 1, the form RestoreDC accepts as
    // a positive argument.
    return static_cast<int>(m_hDC->saved.size());
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    DC_LOG("RestoreDC", dclog::Arg(nSavedDC));
    if (!m_hDC)
        return FALSE;
    const int count = static_cast<int>(m_hDC->saved.size());
    // Negative numbers count back from the top: with 3 states saved, -1 gives 3 and -3 gives 1.
    // Positive numbers name a level directly. Anything outside 1 to count fails below without
    // changing the state.
    const int target = nSavedDC < 0 ? count + nSavedDC + 1 : nSavedDC;
    if (target < 1 || target > count)
        return FALSE;
    // Levels above the target are thrown away with their references. The target is taken off the
    // stack as well, so restoring level 2 of 3 leaves only level 1.
    while (static_cast<int>(m_hDC->saved.size()) > target) {
        DcState& s = m_hDC->saved.back();
        GdiRelease(s.pen);
        GdiRelease(s.brush);
        GdiRelease(s.font);
        m_hDC->saved.pop_back();
    }
    // The saved references move into the current state as they are, so nothing is added for them;
    // only the objects being replaced are released.
    DcState restored = std::move(m_hDC->saved.back());
    m_hDC->saved.pop_back();
    GdiRelease(m_hDC->st.pen);
    GdiRelease(m_hDC->st.brush);
    GdiRelease(m_hDC->st.font);
    m_hDC->st = std::move(restored);
    return TRUE;
}

namespace {

// Replaces a selected object and returns the old one. An old object that
// nobody else holds any more is kept until the context goes, so the wrapper
// handed back for it stays valid.
HGDIOBJ SwapSelected(DcImpl& dc, HGDIOBJ& slot, HGDIOBJ h)
{
    HGDIOBJ old = slot;
    // The new object is counted before the old one is let go, so selecting the object already in
    // the slot cannot drop it to zero references in between.
    GdiAddRef(h);
    slot = h;
    if (old && !old->stock) {
        // A count of 1 with no owner means the context holds the last reference. Releasing it now
        // would leave the caller with a dead handle, so the reference moves to the graveyard
        // instead.
        if (old->refs == 1 && !old->owner)
            dc.graveyard.push_back(old);
        else
            GdiRelease(old);
    }
    return old;
}

} // namespace

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    DC_LOG("SelectObject", dclog::Object(hObject));
    if (!m_hDC || !hObject)
        return nullptr;
    switch (hObject->objectType) {
    case OBJ_PEN: return SwapSelected(*m_hDC, m_hDC->st.pen, hObject);
    case OBJ_BRUSH: return SwapSelected(*m_hDC, m_hDC->st.brush, hObject);
    case OBJ_FONT: return SwapSelected(*m_hDC, m_hDC->st.font, hObject);
    case OBJ_BITMAP: {
        // A bitmap can only be selected into a memory context, the only kind whose surface is made
        // from its bitmap.
        if (!m_hDC->memoryDc)
            return nullptr;
        auto* data = static_cast<BitmapData*>(hObject);
        // Any painter open on the old bitmap is closed before the swap, and a new surface is then
        // built on the new bitmap. The clip cache notices the change because the surface is part
        // of its key.
        if (m_hDC->surface)
            m_hDC->surface->EndPainting();
        HGDIOBJ old = SwapSelected(*m_hDC, m_hDC->bitmap, hObject);
        m_hDC->surface = std::make_shared<BitmapSurface>(data);
        return old;
    }
    case OBJ_REGION: {
        const RegionData* r = AsRegion(hObject);
        m_hDC->st.clip = DeviceRegionToOut(*m_hDC, r->region);
        // For a region the returned handle is not an object but the region kind put into a
        // pointer, so it must never be followed or selected back.
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(RegionKind(EffectiveClip(*m_hDC))));
    }
    default: return nullptr;
    }
}

CPen* CDC::SelectObject(CPen* pPen)
{
    // A null pointer selects nothing and returns null. The returned wrapper refers to the replaced
    // object, which callers pass back to restore it; the other overloads for drawing objects work
    // the same way.
    return pPen ? CPen::FromHandle(SelectObject(pPen->m_hObject)) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return pBrush ? CBrush::FromHandle(SelectObject(pBrush->m_hObject)) : nullptr;
}
CFont* CDC::SelectObject(CFont* pFont)
{
    return pFont ? CFont::FromHandle(SelectObject(pFont->m_hObject)) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    return pBitmap ? CBitmap::FromHandle(SelectObject(pBitmap->m_hObject)) : nullptr;
}
int CDC::SelectObject(CRgn* pRgn) { return SelectClipRgn(pRgn); }

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    if (!pObject)
        return nullptr;
    // Regions are refused here because the handle version answers them with a number, which
    // FromHandle would mistake for an object.
    if (pObject->GetObjectType() == OBJ_REGION)
        return nullptr;
    return CGdiObject::FromHandle(SelectObject(pObject->m_hObject));
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    HGDIOBJ h = GetStockObject(nIndex);
    return h ? CGdiObject::FromHandle(SelectObject(h)) : nullptr;
}

CPen* CDC::GetCurrentPen() const { return m_hDC ? CPen::FromHandle(m_hDC->st.pen) : nullptr; }
CBrush* CDC::GetCurrentBrush() const { return m_hDC ? CBrush::FromHandle(m_hDC->st.brush) : nullptr; }
CFont* CDC::GetCurrentFont() const { return m_hDC ? CFont::FromHandle(m_hDC->st.font) : nullptr; }
CBitmap* CDC::GetCurrentBitmap() const
{
    // A context that is not a memory context has no bitmap to report, even though it does have a
    // surface.
    return m_hDC && m_hDC->memoryDc ? CBitmap::FromHandle(m_hDC->bitmap) : nullptr;
}

// Generates setters that store any value without checking it and return the previous one, or zero
// when no context is attached. The setters below are written out by hand because they reject
// values outside their range.
#define DC_SETTER(Type, Name, member, argText)                                                                     \
    Type CDC::Name(Type value)                                                                                     \
    {                                                                                                              \
        DC_LOG(#Name, argText);                                                                                    \
        if (!m_hDC)                                                                                                \
            return Type{};                                                                                         \
        Type old = m_hDC->st.member;                                                                               \
        m_hDC->st.member = value;                                                                                  \
        return old;                                                                                                \
    }

DC_SETTER(COLORREF, SetTextColor, textColor, ColorText(value))
DC_SETTER(COLORREF, SetBkColor, bkColor, ColorText(value))
DC_SETTER(UINT, SetTextAlign, textAlign, dclog::Arg(value))
DC_SETTER(int, SetStretchBltMode, stretchMode, dclog::Arg(value))

int CDC::SetBkMode(int nBkMode)
{
    DC_LOG("SetBkMode", dclog::Arg(nBkMode));
    if (!m_hDC || (nBkMode != OPAQUE && nBkMode != TRANSPARENT))
        return 0;
    const int old = m_hDC->st.bkMode;
    m_hDC->st.bkMode = nBkMode;
    return old;
}

int CDC::SetROP2(int nDrawMode)
{
    DC_LOG("SetROP2", dclog::Arg(nDrawMode));
    // The range check keeps the number less one within 0 to 15, the truth table Rop2 reads. A
    // rejected mode returns 0, which is no valid mode, and leaves the old one in place.
    if (!m_hDC || nDrawMode < R2_BLACK || nDrawMode > R2_WHITE)
        return 0;
    const int old = m_hDC->st.rop2;
    m_hDC->st.rop2 = nDrawMode;
    return old;
}

int CDC::SetPolyFillMode(int nPolyFillMode)
{
    DC_LOG("SetPolyFillMode", dclog::Arg(nPolyFillMode));
    if (!m_hDC || (nPolyFillMode != ALTERNATE && nPolyFillMode != WINDING))
        return 0;
    const int old = m_hDC->st.polyFillMode;
    m_hDC->st.polyFillMode = nPolyFillMode;
    return old;
}

COLORREF CDC::GetTextColor() const { return m_hDC ? m_hDC->st.textColor : 0; }
COLORREF CDC::GetBkColor() const { return m_hDC ? m_hDC->st.bkColor : 0; }
int CDC::GetBkMode() const { return m_hDC ? m_hDC->st.bkMode : 0; }
int CDC::GetROP2() const { return m_hDC ? m_hDC->st.rop2 : 0; }
// The failure value differs from the other getters because 0 is a valid alignment, left and top.
UINT CDC::GetTextAlign() const { return m_hDC ? m_hDC->st.textAlign : GDI_ERROR; }
int CDC::GetPolyFillMode() const { return m_hDC ? m_hDC->st.polyFillMode : 0; }
int CDC::GetStretchBltMode() const { return m_hDC ? m_hDC->st.stretchMode : 0; }

CPoint CDC::SetBrushOrg(int x, int y)
{
    DC_LOG("SetBrushOrg", dclog::Arg(x), dclog::Arg(y));
    if (!m_hDC)
        return CPoint();
    const QPoint old = m_hDC->st.brushOrg;
    // The origin is stored as given, without mapping; the brush code applies it in output pixels.
    m_hDC->st.brushOrg = QPoint(x, y);
    return CPoint(old.x(), old.y());
}

CPoint CDC::GetBrushOrg() const
{
    return m_hDC ? CPoint(m_hDC->st.brushOrg.x(), m_hDC->st.brushOrg.y()) : CPoint();
}

// ---------------------------------------------------------------- mapping

namespace {

void FixIsotropic(DcState& s)
{
    // Zero window extents would divide by zero below, so they are left alone, as is any mode other
    // than MM_ISOTROPIC.
    if (s.mapMode != MM_ISOTROPIC || s.windowExt.width() == 0 || s.windowExt.height() == 0)
        return;
    // Both axes take the smaller scale, keeping the viewport's signs.
    const double sx = std::fabs(double(s.viewportExt.width()) / s.windowExt.width());
    const double sy = std::fabs(double(s.viewportExt.height()) / s.windowExt.height());
    // The axis with the larger scale is cut down to the smaller one. With a window of 100 by 100
    // and a viewport of 200 by -50 the scales are 2 and 0.5, so the viewport becomes 50 by -50 and
    // the y axis stays flipped.
    if (sx < sy) {
        const int sign = (s.viewportExt.height() < 0) ? -1 : 1;
        s.viewportExt.setHeight(sign * static_cast<int>(std::lround(sx * std::abs(s.windowExt.height()))));
    } else if (sy < sx) {
        const int sign = (s.viewportExt.width() < 0) ? -1 : 1;
        s.viewportExt.setWidth(sign * static_cast<int>(std::lround(sy * std::abs(s.windowExt.width()))));
    }
}


CPoint ToCPoint(const QPoint& p) { return CPoint(p.x(), p.y()); }
CSize ToCSize(const QSize& z) { return CSize(z.width(), z.height()); }

// Window and viewport origins and extents follow the same rules; these serve both.
CPoint ReplaceOrigin(QPoint& org, const QPoint& to)
{
    const QPoint old = org;
    org = to;
    return ToCPoint(old);
}

// Extents change only in the scalable mapping modes, and never to zero.
CSize ReplaceExtent(DcState& s, QSize DcState::*ext, int cx, int cy)
{
    // The member pointer chooses between the window and viewport extents. In a mode with fixed
    // scales nothing changes and the current extent is returned; a zero in either direction is
    // refused with an empty size.
    const CSize old = ToCSize(s.*ext);
    if (s.mapMode != MM_ANISOTROPIC && s.mapMode != MM_ISOTROPIC)
        return old;
    if (cx == 0 || cy == 0)
        return CSize();
    s.*ext = QSize(cx, cy);
    // Setting either extent can alter the viewport again in isotropic mode, so a caller there may
    // read back a smaller viewport than it set.
    FixIsotropic(s);
    return old;
}

} // namespace

int CDC::SetMapMode(int nMapMode)
{
    DC_LOG("SetMapMode", dclog::Arg(nMapMode));
    if (!m_hDC || nMapMode < MM_TEXT || nMapMode > MM_ANISOTROPIC)
        return 0;
    DcState& s = m_hDC->st;
    const int old = s.mapMode;
    s.mapMode = nMapMode;
    const int dpiX = m_hDC->caps.dpiX, dpiY = m_hDC->caps.dpiY;
    // The metric modes map a given number of logical units to one inch. The negative height makes
    // y grow upwards: in MM_HIMETRIC at 96 dots per inch, a y of 2540 maps 96 pixels above the
    // origin.
    auto metric = [&](int unitsPerInch) {
        s.windowExt = QSize(unitsPerInch, unitsPerInch);
        s.viewportExt = QSize(dpiX, -dpiY);
    };
    switch (nMapMode) {
    case MM_TEXT:
        s.windowExt = QSize(1, 1);
        s.viewportExt = QSize(1, 1);
        break;
    case MM_LOMETRIC: metric(254); break;
    case MM_HIMETRIC: metric(2540); break;
    case MM_LOENGLISH: metric(100); break;
    case MM_HIENGLISH: metric(1000); break;
    case MM_TWIPS: metric(1440); break;
    case MM_ISOTROPIC:
        // Coming from a mode with fixed scales, the extents start again at 1 to 1; coming from a
        // scalable mode they are kept and only evened out by FixIsotropic. Origins are not touched
        // by any mode change.
        if (old != MM_ANISOTROPIC && old != MM_ISOTROPIC) {
            s.windowExt = QSize(1, 1);
            s.viewportExt = QSize(1, 1);
        }
        FixIsotropic(s);
        break;
    default: break; // MM_ANISOTROPIC keeps the extents it finds
    }
    return old;
}

int CDC::GetMapMode() const { return m_hDC ? m_hDC->st.mapMode : 0; }

CPoint CDC::SetWindowOrg(int x, int y)
{
    DC_LOG("SetWindowOrg", dclog::Arg(x), dclog::Arg(y));
    return m_hDC ? ReplaceOrigin(m_hDC->st.windowOrg, QPoint(x, y)) : CPoint();
}

CPoint CDC::GetWindowOrg() const
{
    return m_hDC ? ToCPoint(m_hDC->st.windowOrg) : CPoint();
}

CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight)
{
    DC_LOG("OffsetWindowOrg", dclog::Arg(nWidth), dclog::Arg(nHeight));
    return m_hDC ? ReplaceOrigin(m_hDC->st.windowOrg, m_hDC->st.windowOrg + QPoint(nWidth, nHeight)) : CPoint();
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    DC_LOG("SetWindowExt", dclog::Arg(cx), dclog::Arg(cy));
    return m_hDC ? ReplaceExtent(m_hDC->st, &DcState::windowExt, cx, cy) : CSize();
}

CSize CDC::GetWindowExt() const
{
    return m_hDC ? ToCSize(m_hDC->st.windowExt) : CSize();
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    DC_LOG("SetViewportOrg", dclog::Arg(x), dclog::Arg(y));
    return m_hDC ? ReplaceOrigin(m_hDC->st.viewportOrg, QPoint(x, y)) : CPoint();
}

CPoint CDC::GetViewportOrg() const
{
    return m_hDC ? ToCPoint(m_hDC->st.viewportOrg) : CPoint();
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    DC_LOG("OffsetViewportOrg", dclog::Arg(nWidth), dclog::Arg(nHeight));
    return m_hDC ? ReplaceOrigin(m_hDC->st.viewportOrg, m_hDC->st.viewportOrg + QPoint(nWidth, nHeight)) : CPoint();
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    DC_LOG("SetViewportExt", dclog::Arg(cx), dclog::Arg(cy));
    return m_hDC ? ReplaceExtent(m_hDC->st, &DcState::viewportExt, cx, cy) : CSize();
}

CSize CDC::GetViewportExt() const
{
    return m_hDC ? ToCSize(m_hDC->st.viewportExt) : CSize();
}

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const
{
    if (!m_hDC || !lpPoints)
        return;
    for (int i = 0; i < nCount; ++i) {
        const QPoint p = LPtoDPi(*m_hDC, lpPoints[i].x, lpPoints[i].y);
        lpPoints[i] = POINT{p.x(), p.y()};
    }
}

// Treats the rectangle's four fields as two points. The corners are not put in order, so in a mode
// with y upwards the top may come out larger than the bottom.
void CDC::LPtoDP(LPRECT lpRect) const { LPtoDP(reinterpret_cast<LPPOINT>(lpRect), 2); }

void CDC::LPtoDP(LPSIZE lpSize) const
{
    if (!m_hDC || !lpSize)
        return;
    const DcState& s = m_hDC->st;
    // A size has no position and no direction, so the origins are left out and the extents lose
    // their signs: 1440 by 1440 in MM_TWIPS at 96 dots per inch becomes 96 by 96, never a negative
    // height.
    lpSize->cx = Clamp32(RoundDiv(static_cast<long long>(lpSize->cx) * std::abs(s.viewportExt.width()),
                                  std::abs(s.windowExt.width())));
    lpSize->cy = Clamp32(RoundDiv(static_cast<long long>(lpSize->cy) * std::abs(s.viewportExt.height()),
                                  std::abs(s.windowExt.height())));
}

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const
{
    if (!m_hDC || !lpPoints)
        return;
    for (int i = 0; i < nCount; ++i) {
        const QPoint p = DPtoLPi(*m_hDC, lpPoints[i].x, lpPoints[i].y);
        lpPoints[i] = POINT{p.x(), p.y()};
    }
}

void CDC::DPtoLP(LPRECT lpRect) const { DPtoLP(reinterpret_cast<LPPOINT>(lpRect), 2); }

void CDC::DPtoLP(LPSIZE lpSize) const
{
    if (!m_hDC || !lpSize)
        return;
    const DcState& s = m_hDC->st;
    lpSize->cx = Clamp32(RoundDiv(static_cast<long long>(lpSize->cx) * std::abs(s.windowExt.width()),
                                  std::abs(s.viewportExt.width())));
    lpSize->cy = Clamp32(RoundDiv(static_cast<long long>(lpSize->cy) * std::abs(s.windowExt.height()),
                                  std::abs(s.viewportExt.height())));
}

// ---------------------------------------------------------------- figures

namespace {

// Output corners of a logical rectangle, normalised: pixels left..right-1.
bool FigureBox(const DcImpl& d, int x1, int y1, int x2, int y2, QRect& out)
{
    out = LogicalRectToOut(d, x1, y1, x2, y2);
    // False means the figure covers no pixel in one direction, and callers then draw nothing at
    // all, not even an outline.
    return out.width() > 0 && out.height() > 0;
}

// A thin or wide outline along output points; closed adds the first point
// again at the end.
void DrawOutline(QPainter& p, const DcImpl& d, const ResolvedPen& pen, std::vector<QPoint> pts, bool closed)
{
    if (pen.null || pts.size() < 2)
        return;
    // The first point is repeated because the thin line rules leave out the last pixel of a chain;
    // here that pixel is the starting one, which is already drawn, so it is not hit twice.
    if (closed)
        pts.push_back(pts.front());
    // The exact pixel rules only make sense on an image. Wide pens and other devices, such as a
    // printer, get a real path stroked by Qt.
    if (pen.thin && p.device() && p.device()->devType() == QInternal::Image) {
        DrawThinChain(p, d, pen, pts);
        return;
    }
    QPainterPath path(pts[0]);
    for (std::size_t i = 1; i < pts.size(); ++i)
        path.lineTo(pts[i]);
    // Closing the subpath gives the starting corner a join like the others instead of two line
    // caps.
    if (closed)
        path.closeSubpath();
    StrokeOutline(p, d, pen, path);
}

QPainterPath EllipsePath(const QRect& box)
{
    QPainterPath path;
    // The size is one less than the box because the curve runs through pixel centres: a box 10
    // pixels wide spans centres 0 to 9. Whoever draws the path adds the half-pixel shift.
    path.addEllipse(QRectF(box.left(), box.top(), box.width() - 1, box.height() - 1));
    return path;
}

// Angle in degrees (counter-clockwise on screen) of a point seen from a centre.
double ScreenAngle(QPointF centre, QPointF p)
{
    // The vertical difference is negated because y grows downwards on the surface while the angles
    // grow counter-clockwise. A point straight above the centre therefore gives 90 degrees.
    return std::atan2(-(p.y() - centre.y()), p.x() - centre.x()) * 180.0 / M_PI;
}

} // namespace

CPoint CDC::GetCurrentPosition() const
{
    return m_hDC ? CPoint(m_hDC->st.currentPos.x(), m_hDC->st.currentPos.y()) : CPoint();
}

CPoint CDC::MoveTo(int x, int y)
{
    DC_LOG("MoveTo", dclog::Arg(x), dclog::Arg(y));
    if (!m_hDC)
        return CPoint();
    const QPoint old = m_hDC->st.currentPos;
    m_hDC->st.currentPos = QPoint(x, y);
    // The current position is kept in logical units and follows later mapping changes, whereas a
    // point entered into an open path is fixed in device pixels at once.
    if (m_hDC->pathOpen)
        m_hDC->path.moveTo(LPtoDPi(*m_hDC, x, y));
    return CPoint(old.x(), old.y());
}

BOOL CDC::LineTo(int x, int y)
{
    DC_LOG("LineTo", dclog::Arg(x), dclog::Arg(y));
    if (!m_hDC)
        return FALSE;
    DcImpl& d = *m_hDC;
    const QPoint from = d.st.currentPos;
    // The position moves before anything is drawn, so it advances even if the pen is null, the
    // line has no length or everything is clipped.
    d.st.currentPos = QPoint(x, y);
    if (d.pathOpen) {
        // A path that is still empty begins at the old current position, which may have been set
        // before BeginPath.
        if (d.path.elementCount() == 0)
            d.path.moveTo(LPtoDPi(d, from.x(), from.y()));
        d.path.lineTo(LPtoDPi(d, x, y));
        return TRUE;
    }
    const ResolvedPen pen = ResolvePen(d);
    const QPoint a = LToO(d, from.x(), from.y()), b = LToO(d, x, y);
    const QPoint ends[2] = {a, b};
    // Equal ends draw nothing, in keeping with the rule that the last point of a line is left out.
    // The direct road covers thin pens on images; what remains is wide pens and surfaces without
    // an image.
    if (pen.null || a == b || DrawThinChainDirect(d, pen, ends, 2))
        return TRUE;
    Paint(d, Grow(PointsBox({a, b}), pen.width), true,
          [&](QPainter& p) { DrawOutline(p, d, pen, {a, b}, false); });
    return TRUE;
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount)
{
    DC_LOG("Polyline", dclog::Points(lpPoints, nCount));
    if (!m_hDC || !lpPoints || nCount < 2)
        return FALSE;
    DcImpl& d = *m_hDC;
    if (d.pathOpen) {
        d.path.moveTo(LPtoDPi(d, lpPoints[0].x, lpPoints[0].y));
        for (int i = 1; i < nCount; ++i)
            d.path.lineTo(LPtoDPi(d, lpPoints[i].x, lpPoints[i].y));
        return TRUE;
    }
    const ResolvedPen pen = ResolvePen(d);
    // A null pen counts as success. The call neither reads nor moves the current position, in a
    // path or outside one.
    if (pen.null)
        return TRUE;
    std::vector<QPoint> pts;
    for (int i = 0; i < nCount; ++i)
        pts.push_back(LToO(d, lpPoints[i].x, lpPoints[i].y));
    if (DrawThinChainDirect(d, pen, pts))
        return TRUE;
    Paint(d, Grow(PointsBox(pts), pen.width), true, [&](QPainter& p) { DrawOutline(p, d, pen, pts, false); });
    return TRUE;
}

BOOL CDC::Polygon(const POINT* lpPoints, int nCount)
{
    DC_LOG("Polygon", dclog::Points(lpPoints, nCount));
    if (!m_hDC || !lpPoints || nCount < 2)
        return FALSE;
    DcImpl& d = *m_hDC;
    if (d.pathOpen) {
        d.path.moveTo(LPtoDPi(d, lpPoints[0].x, lpPoints[0].y));
        for (int i = 1; i < nCount; ++i)
            d.path.lineTo(LPtoDPi(d, lpPoints[i].x, lpPoints[i].y));
        d.path.closeSubpath();
        return TRUE;
    }
    const ResolvedPen pen = ResolvePen(d);
    std::vector<QPoint> pts;
    QPolygon polygon;
    for (int i = 0; i < nCount; ++i) {
        pts.push_back(LToO(d, lpPoints[i].x, lpPoints[i].y));
        polygon << pts.back();
    }
    const bool fill = !BrushIsNull(d, d.st.brush);
    // Fill and outline share one Paint call, so under a raster operation both are gathered in one
    // layer and each pixel is combined once. The fill is skipped for a null brush and the outline,
    // drawn last, for a null pen.
    Paint(d, Grow(PointsBox(pts), pen.width), true, [&](QPainter& p) {
        if (fill) {
            p.setPen(Qt::NoPen);
            SetBrush(p, d, d.st.brush);
            p.drawPolygon(polygon, d.st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        }
        DrawOutline(p, d, pen, pts, true);
    });
    return TRUE;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    DC_LOG("Rectangle", dclog::Arg(x1), dclog::Arg(y1), dclog::Arg(x2), dclog::Arg(y2));
    if (!m_hDC)
        return FALSE;
    DcImpl& d = *m_hDC;
    if (d.pathOpen) {
        const QRect r = OutRect(LPtoDPi(d, x1, y1), LPtoDPi(d, x2, y2));
        // Inside a path the rectangle runs along its last covered pixels, one short of the
        // excluded right and bottom edges, so a later stroke lies where the direct drawing would
        // put it.
        if (r.width() > 0 && r.height() > 0) {
            d.path.moveTo(r.left(), r.top());
            d.path.lineTo(r.left() + r.width() - 1, r.top());
            d.path.lineTo(r.left() + r.width() - 1, r.top() + r.height() - 1);
            d.path.lineTo(r.left(), r.top() + r.height() - 1);
            d.path.closeSubpath();
        }
        return TRUE;
    }
    QRect box;
    if (!FigureBox(d, x1, y1, x2, y2, box))
        return TRUE;
    const ResolvedPen pen = ResolvePen(d);
    const bool fill = !BrushIsNull(d, d.st.brush);
    const int r = box.left() + box.width() - 1, b = box.top() + box.height() - 1;
    // The first corner is repeated to close the chain. Each side leaves out its end pixel, which
    // begins the next side, so a box of 10 by 5 gives 9 + 4 + 9 + 4 = 26 pixels with no corner
    // drawn twice; under exclusive or a doubled corner would cancel itself.
    const std::vector<QPoint> outline = {box.topLeft(), QPoint(r, box.top()), QPoint(r, b), QPoint(box.left(), b),
                                         box.topLeft()};
    if (pen.thin && !pen.null && d.surface && d.surface->Image()) {
        // The fill stops inside the outline, so the two never share a pixel.
        const QRect inner = box.adjusted(1, 1, -1, -1);
        if (fill && !inner.isEmpty()) {
            Paint(d, inner, true, [&](QPainter& p) {
                p.setPen(Qt::NoPen);
                SetBrush(p, d, d.st.brush);
                p.drawRect(inner);
            });
        }
        // The result can be ignored: the condition above has already made sure of an image, a thin
        // pen that is not null and enough points.
        DrawThinChainDirect(d, pen, outline);
        return TRUE;
    }
    Paint(d, Grow(box, pen.width), true, [&](QPainter& p) {
        if (fill) {
            // Without a pen the fill stops one pixel short of the right and
            // bottom edges; with one, the outline covers the border pixels.
            const QRect inner = pen.null ? box.adjusted(0, 0, -1, -1) : box.adjusted(1, 1, -1, -1);
            if (!inner.isEmpty()) {
                p.setPen(Qt::NoPen);
                SetBrush(p, d, d.st.brush);
                p.drawRect(inner);
            }
        }
        if (pen.null)
            return;
        if (pen.thin) {
            DrawOutline(p, d, pen, {box.topLeft(), QPoint(r, box.top()), QPoint(r, b), QPoint(box.left(), b)}, true);
        } else {
            // Rectangles keep sharp corners with a wide pen whatever join the pen itself asks for,
            // so the join is overridden on a copy.
            ResolvedPen square = pen;
            square.join = Qt::MiterJoin;
            QPainterPath path;
            path.addRect(QRectF(box.left(), box.top(), box.width() - 1, box.height() - 1));
            StrokeOutline(p, d, square, path);
        }
    });
    return TRUE;
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    DC_LOG("Ellipse", dclog::Arg(x1), dclog::Arg(y1), dclog::Arg(x2), dclog::Arg(y2));
    if (!m_hDC)
        return FALSE;
    DcImpl& d = *m_hDC;
    if (d.pathOpen) {
        const QRect r = OutRect(LPtoDPi(d, x1, y1), LPtoDPi(d, x2, y2));
        if (r.width() > 0 && r.height() > 0)
            d.path.addPath(EllipsePath(r));
        return TRUE;
    }
    QRect box;
    if (!FigureBox(d, x1, y1, x2, y2, box))
        return TRUE;
    const ResolvedPen pen = ResolvePen(d);
    const bool fill = !BrushIsNull(d, d.st.brush);
    const QPainterPath path = EllipsePath(box);
    Paint(d, Grow(box, pen.width), true, [&](QPainter& p) {
        if (fill) {
            p.setPen(Qt::NoPen);
            SetBrush(p, d, d.st.brush);
            // The fill moves by the same half pixel that StrokeOutline adds for itself; without
            // it, fill and outline would be out of line.
            p.drawPath(path.translated(0.5, 0.5));
        }
        StrokeOutline(p, d, pen, path);
    });
    return TRUE;
}

BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    DC_LOG("Arc", dclog::Arg(x1), dclog::Arg(y1), dclog::Arg(x2), dclog::Arg(y2), dclog::Arg(x3), dclog::Arg(y3),
           dclog::Arg(x4), dclog::Arg(y4));
    if (!m_hDC)
        return FALSE;
    DcImpl& d = *m_hDC;
    // While a path is open, all points stay in device pixels, because RenderPath applies the
    // output scale to the whole path later; using output pixels here would scale them twice. The
    // same choice is made for the box and both end points.
    const bool inPath = d.pathOpen;
    const QRect box = inPath ? OutRect(LPtoDPi(d, x1, y1), LPtoDPi(d, x2, y2)) : LogicalRectToOut(d, x1, y1, x2, y2);
    if (box.width() <= 0 || box.height() <= 0)
        return TRUE;
    const QPoint s = inPath ? LPtoDPi(d, x3, y3) : LToO(d, x3, y3);
    const QPoint e = inPath ? LPtoDPi(d, x4, y4) : LToO(d, x4, y4);
    const QRectF ellipse(box.left(), box.top(), box.width() - 1, box.height() - 1);
    const QPointF centre = ellipse.center();
    const double start = ScreenAngle(centre, s);
    double sweep = ScreenAngle(centre, e) - start;
    // The arc runs counter-clockwise from start to end, so the sweep must be positive. From 90
    // degrees to 0 the difference of -90 becomes 270, and equal angles become 360, the full
    // ellipse.
    while (sweep <= 0)
        sweep += 360.0;
    QPainterPath path;
    // Only the directions of the two points from the centre matter, so they need not lie on the
    // ellipse. The path begins on the curve at the start angle, without a line from the centre.
    path.arcMoveTo(ellipse, start);
    path.arcTo(ellipse, start, sweep);
    if (inPath) {
        d.path.addPath(path);
        return TRUE;
    }
    const ResolvedPen pen = ResolvePen(d);
    if (pen.null)
        return TRUE;
    Paint(d, Grow(box, pen.width), true, [&](QPainter& p) { StrokeOutline(p, d, pen, path); });
    return TRUE;
}

BOOL CDC::Arc(LPCRECT lpRect, POINT ptStart, POINT ptEnd)
{
    return lpRect && Arc(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x,
                         ptEnd.y);
}

namespace {

void FillOutRect(DcImpl& d, const QRect& r, HBRUSH brush, bool useRop)
{
    if (r.isEmpty() || BrushIsNull(d, brush))
        return;
    // The caller decides whether the raster operation applies: FillRect and FrameRect pass false
    // and always copy.
    Paint(d, r, useRop, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(MakeBrush(d, brush, d.st.bkMode == OPAQUE));
        p.setBrushOrigin(d.st.brushOrg);
        p.drawRect(r);
    });
}

void FillOutColor(DcImpl& d, const QRect& r, COLORREF color)
{
    if (r.isEmpty())
        return;
    Paint(d, r, false, [&](QPainter& p) { p.fillRect(r, ToQColor(color)); });
}

} // namespace

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    DC_LOG("FillRect", dclog::Arg(lpRect), dclog::Object(pBrush ? pBrush->m_hObject : nullptr));
    if (!m_hDC || !lpRect || !pBrush)
        return;
    FillOutRect(*m_hDC, LogicalRectToOut(*m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom),
                pBrush->m_hObject, false);
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    DC_LOG("FillSolidRect", dclog::Arg(lpRect), ColorText(clr));
    if (!m_hDC || !lpRect)
        return;
    // The colour stays behind as the background colour after the fill. Callers that must not
    // disturb it, such as EdgeRing and DrawEdge, read it beforehand and set it back.
    m_hDC->st.bkColor = clr;
    FillOutColor(*m_hDC, LogicalRectToOut(*m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom), clr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    // Negative sizes are allowed, because the rectangle is put in order after mapping; Draw3dRect
    // relies on this for its right and bottom edges.
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, clr);
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    DC_LOG("FrameRect", dclog::Arg(lpRect), dclog::Object(pBrush ? pBrush->m_hObject : nullptr));
    if (!m_hDC || !lpRect || !pBrush)
        return;
    const int l = lpRect->left, t = lpRect->top, r = lpRect->right, b = lpRect->bottom;
    // A reversed or empty rectangle is refused here, since the edges below assume left before
    // right and top before bottom.
    if (r <= l || b <= t)
        return;
    DcImpl& d = *m_hDC;
    // Four strips one logical unit thick. The top and bottom strips take the corners, and the side
    // strips start one unit below and end one unit above them.
    const QRect edges[] = {LogicalRectToOut(d, l, t, r, t + 1), LogicalRectToOut(d, l, b - 1, r, b),
                           LogicalRectToOut(d, l, t + 1, l + 1, b - 1), LogicalRectToOut(d, r - 1, t + 1, r, b - 1)};
    for (const QRect& e : edges)
        FillOutRect(d, e, pBrush->m_hObject, false);
}

void CDC::InvertRect(LPCRECT lpRect)
{
    DC_LOG("InvertRect", dclog::Arg(lpRect));
    if (!m_hDC || !lpRect)
        return;
    DcImpl& d = *m_hDC;
    const QRect r = LogicalRectToOut(d, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    const int oldRop = d.st.rop2;
    // R2_NOT ignores the drawn colour and only asks which pixels are covered, so the black fill
    // merely marks the rectangle. The operation goes through the state because Paint reads it
    // there, and the old one is put back right after.
    d.st.rop2 = R2_NOT;
    Paint(d, r, true, [&](QPainter& p) { p.fillRect(r, Qt::black); });
    d.st.rop2 = oldRop;
}

void CDC::DrawFocusRect(LPCRECT lpRect)
{
    DC_LOG("DrawFocusRect", dclog::Arg(lpRect));
    if (!m_hDC || !lpRect)
        return;
    DcImpl& d = *m_hDC;
    QRect box;
    if (!FigureBox(d, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, box))
        return;
    // A pen made up on the spot, independent of the selected one: one pixel on and one off, in
    // white, so that under exclusive or every second border pixel is inverted and a second call
    // with the same rectangle erases the frame.
    ResolvedPen pen;
    pen.null = false;
    pen.color = Qt::white;
    pen.pattern = {1, 1};
    const int r = box.left() + box.width() - 1, b = box.top() + box.height() - 1;
    const int oldRop = d.st.rop2, oldMode = d.st.bkMode;
    d.st.rop2 = R2_XORPEN;
    // Transparent mode keeps the gaps untouched; in OPAQUE mode they would be combined with the
    // background colour as well. Both changed settings are restored after the drawing.
    d.st.bkMode = TRANSPARENT;
    Paint(d, Grow(box, 1), true, [&](QPainter& p) {
        DrawThinChain(p, d, pen, {box.topLeft(), QPoint(r, box.top()), QPoint(r, b), QPoint(box.left(), b), box.topLeft()});
    });
    d.st.rop2 = oldRop;
    d.st.bkMode = oldMode;
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    if (lpRect)
        Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
                   clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    DC_LOG("Draw3dRect", dclog::Arg(x), dclog::Arg(y), dclog::Arg(cx), dclog::Arg(cy), ColorText(clrTopLeft),
           ColorText(clrBottomRight));
    // The top and left strips stop one unit short of the far corners, which belong to the bottom
    // and right colour.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    // A width of -1 makes the strip reach back inside: with x 0 and cx 10 it covers column 9. The
    // bottom strip works likewise. After the call the background colour is clrBottomRight.
    FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
    FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

namespace {

// One ring of a three-dimensional border, one logical unit wide.
void EdgeRing(CDC& dc, const RECT& r, UINT flags, COLORREF topLeft, COLORREF bottomRight)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    // FillSolidRect replaces the background colour, so it is remembered here and set back once the
    // sides are drawn.
    const COLORREF bk = dc.GetBkColor();
    if (flags & BF_TOP)
        dc.FillSolidRect(r.left, r.top, r.right - r.left, 1, topLeft);
    if (flags & BF_LEFT)
        dc.FillSolidRect(r.left, r.top, 1, r.bottom - r.top, topLeft);
    // Bottom and right are drawn after top and left and run the full length, so the top right and
    // bottom left corners take the second colour when both neighbouring sides are asked for.
    if (flags & BF_BOTTOM)
        dc.FillSolidRect(r.left, r.bottom - 1, r.right - r.left, 1, bottomRight);
    if (flags & BF_RIGHT)
        dc.FillSolidRect(r.right - 1, r.top, 1, r.bottom - r.top, bottomRight);
    dc.SetBkColor(bk);
}

void ShrinkBySides(RECT& r, UINT flags)
{
    // Only sides that were drawn move inwards, so the next ring or the middle fill still reaches
    // the edge where a side was left out.
    if (flags & BF_LEFT)
        ++r.left;
    if (flags & BF_TOP)
        ++r.top;
    if (flags & BF_RIGHT)
        --r.right;
    if (flags & BF_BOTTOM)
        --r.bottom;
}

} // namespace

BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags)
{
    DC_LOG("DrawEdge", dclog::Arg(lpRect), dclog::Arg(nEdge), dclog::Arg(nFlags));
    if (!m_hDC || !lpRect)
        return FALSE;
    // Works on a copy that shrinks with each ring; the caller's rectangle changes only at the end,
    // and only with BF_ADJUST. An edge with an outer and an inner ring takes two units from each
    // chosen side.
    RECT r = *lpRect;
    const UINT outer = nEdge & BDR_OUTER, inner = nEdge & BDR_INNER;
    if (nFlags & (BF_FLAT | BF_MONO)) {
        const COLORREF c = (nFlags & BF_MONO) ? GetSysColor(COLOR_WINDOWFRAME) : GetSysColor(COLOR_BTNSHADOW);
        if (outer) {
            // Flat and monochrome edges have no light direction, so both colours of the ring are
            // the same; the inner ring then takes the face or window colour.
            EdgeRing(*this, r, nFlags, c, c);
            ShrinkBySides(r, nFlags);
        }
        if (inner) {
            const COLORREF face = (nFlags & BF_MONO) ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE);
            EdgeRing(*this, r, nFlags, face, face);
            ShrinkBySides(r, nFlags);
        }
    } else {
        if (outer == BDR_RAISEDOUTER)
            EdgeRing(*this, r, nFlags, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        else if (outer == BDR_SUNKENOUTER)
            EdgeRing(*this, r, nFlags, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        if (outer)
            ShrinkBySides(r, nFlags);
        if (inner == BDR_RAISEDINNER)
            EdgeRing(*this, r, nFlags, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        else if (inner == BDR_SUNKENINNER)
            EdgeRing(*this, r, nFlags, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
        if (inner)
            ShrinkBySides(r, nFlags);
    }
    // The middle is what remains inside the rings drawn so far, so this has to come after the
    // shrinking.
    if (nFlags & BF_MIDDLE) {
        const COLORREF bk = GetBkColor();
        FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
        SetBkColor(bk);
    }
    if (nFlags & BF_ADJUST)
        *lpRect = r;
    return TRUE;
}

BOOL CDC::DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState)
{
    DC_LOG("DrawFrameControl", dclog::Arg(lpRect), dclog::Arg(nType), dclog::Arg(nState));
    if (!m_hDC || !lpRect)
        return FALSE;
    // Only scroll arrows and push buttons are drawn; any other type or button kind returns FALSE
    // with nothing painted.
    if (nType != DFC_SCROLL && !(nType == DFC_BUTTON && (nState & 0xFF) == DFCS_BUTTONPUSH))
        return FALSE;
    RECT r = *lpRect;
    const COLORREF bk = GetBkColor();
    FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    SetBkColor(bk);
    if (nState & DFCS_FLAT)
        ;
    else if (nState & DFCS_PUSHED)
        DrawEdge(&r, BDR_SUNKENOUTER, BF_RECT | BF_FLAT | BF_ADJUST);
    else
        DrawEdge(&r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    if (nType == DFC_BUTTON)
        return TRUE;
    // The arrow: a filled triangle centred in the face, moved one pixel down
    // and right while pushed.
    const int w = r.right - r.left, h = r.bottom - r.top;
    // The arrow's half width is a third of the shorter side, at least 1. A face of 12 by 12 gives
    // 4, so the up arrow has its base from cx - 4 to cx + 4 at cy + 2 and its tip at cy - 3.
    const int size = std::max(1, std::min(w, h) / 3);
    int cx = r.left + w / 2, cy = r.top + h / 2;
    if (nState & DFCS_PUSHED) {
        ++cx;
        ++cy;
    }
    const UINT kind = nState & 0xFF;
    std::vector<POINT> tri;
    switch (kind) {
    case DFCS_SCROLLUP: tri = {{cx - size, cy + size / 2}, {cx + size, cy + size / 2}, {cx, cy - size / 2 - 1}}; break;
    case DFCS_SCROLLLEFT: tri = {{cx + size / 2, cy - size}, {cx + size / 2, cy + size}, {cx - size / 2 - 1, cy}}; break;
    case DFCS_SCROLLRIGHT: tri = {{cx - size / 2, cy - size}, {cx - size / 2, cy + size}, {cx + size / 2 + 1, cy}}; break;
    // Down is the default, so it also serves states that name no other direction.
    default: tri = {{cx - size, cy - size / 2}, {cx + size, cy - size / 2}, {cx, cy + size / 2 + 1}}; break;
    }
    auto drawArrow = [&](COLORREF color, int offset) {
        // Pen and brush have the same colour, so the outline belongs to the triangle. Both are
        // local, so the old objects must be selected back before the lambda ends and these are
        // destroyed.
        CPen pen(PS_SOLID, 1, color);
        CBrush brush(color);
        CPen* oldPen = SelectObject(&pen);
        CBrush* oldBrush = SelectObject(&brush);
        std::vector<POINT> moved = tri;
        for (POINT& p : moved) {
            p.x += offset;
            p.y += offset;
        }
        Polygon(moved.data(), static_cast<int>(moved.size()));
        SelectObject(oldPen);
        SelectObject(oldBrush);
    };
    if (nState & DFCS_INACTIVE) {
        // The light copy, one unit down and to the right, goes first and the shadow copy over it,
        // which makes a disabled arrow look engraved.
        drawArrow(GetSysColor(COLOR_BTNHIGHLIGHT), 1);
        drawArrow(GetSysColor(COLOR_BTNSHADOW), 0);
    } else {
        drawArrow(GetSysColor(COLOR_BTNTEXT), 0);
    }
    return TRUE;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    DC_LOG("SetPixel", dclog::Arg(x), dclog::Arg(y), ColorText(crColor));
    if (!m_hDC)
        return 0xFFFFFFFF;
    const QPoint o = LToO(*m_hDC, x, y);
    // A point outside the clip draws nothing and returns 0xFFFFFFFF, which no colour can equal
    // because a successful call returns only the low 24 bits. The pixel is a plain copy; the
    // raster operation plays no part.
    if (!EffectiveClip(*m_hDC).contains(o))
        return 0xFFFFFFFF;
    FillOutColor(*m_hDC, QRect(o, QSize(1, 1)), crColor);
    return crColor & 0xFFFFFF;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    if (!m_hDC || !m_hDC->surface)
        return 0xFFFFFFFF;
    const QImage* image = m_hDC->surface->Image();
    const QPoint o = LToO(*m_hDC, x, y);
    // The clip never reaches beyond the surface's rectangle, so this test also guards the read
    // below. A surface without an image gives the same failure value.
    if (!image || !EffectiveClip(*m_hDC).contains(o))
        return 0xFFFFFFFF;
    const QRgb c = image->pixel(o);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// ---------------------------------------------------------------- paths

BOOL CDC::BeginPath()
{
    DC_LOG("BeginPath");
    if (!m_hDC)
        return FALSE;
    // From here until EndPath, lines, polygons, rectangles, ellipses and arcs are added to the
    // path instead of being drawn. Rectangle fills, text and block transfers do not look at this
    // flag and still paint at once. An earlier path is discarded.
    m_hDC->pathOpen = true;
    m_hDC->pathReady = false;
    m_hDC->path = QPainterPath();
    return TRUE;
}

BOOL CDC::EndPath()
{
    DC_LOG("EndPath");
    if (!m_hDC || !m_hDC->pathOpen)
        return FALSE;
    // The path moves from open to ready, the state RenderPath requires; calling this without an
    // open path fails.
    m_hDC->pathOpen = false;
    m_hDC->pathReady = true;
    return TRUE;
}

BOOL CDC::AbortPath()
{
    DC_LOG("AbortPath");
    if (!m_hDC)
        return FALSE;
    m_hDC->pathOpen = false;
    m_hDC->pathReady = false;
    m_hDC->path = QPainterPath();
    return TRUE;
}

BOOL CDC::CloseFigure()
{
    DC_LOG("CloseFigure");
    if (!m_hDC || !m_hDC->pathOpen)
        return FALSE;
    m_hDC->path.closeSubpath();
    return TRUE;
}

namespace {

// Uses up the context's finished path: fills and/or strokes it.
BOOL RenderPath(DcImpl& d, bool fill, bool stroke)
{
    // A path serves one render call: it is taken and cleared before any drawing, even if there
    // turns out to be nothing to draw. A second StrokePath or FillPath fails until another path is
    // built.
    if (!d.pathReady)
        return FALSE;
    // The path holds device pixels, so the output scale and offset are applied now, with fractions
    // kept.
    QPainterPath path = DevToOutTransform(d).map(d.path);
    d.path = QPainterPath();
    d.pathReady = false;
    if (path.isEmpty())
        return TRUE;
    // Fill mode, pen and brush are those in force at the time of rendering, not those selected
    // while the path was built.
    path.setFillRule(d.st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    const ResolvedPen pen = ResolvePen(d);
    const bool doFill = fill && !BrushIsNull(d, d.st.brush);
    const bool doStroke = stroke && !pen.null;
    if (!doFill && !doStroke)
        return TRUE;
    const QRect box = Grow(path.boundingRect().toAlignedRect(), pen.width);
    Paint(d, box, true, [&](QPainter& p) {
        if (doFill) {
            p.setPen(Qt::NoPen);
            SetBrush(p, d, d.st.brush);
            p.drawPath(path); // open figures close for the fill
        }
        // The stroke goes over the fill within the same Paint call, so under a raster operation a
        // pixel both of them cover is combined only once.
        if (doStroke)
            StrokeOutline(p, d, pen, path);
    });
    return TRUE;
}

} // namespace

BOOL CDC::StrokePath()
{
    DC_LOG("StrokePath");
    return m_hDC ? RenderPath(*m_hDC, false, true) : FALSE;
}

BOOL CDC::FillPath()
{
    DC_LOG("FillPath");
    return m_hDC ? RenderPath(*m_hDC, true, false) : FALSE;
}

BOOL CDC::StrokeAndFillPath()
{
    DC_LOG("StrokeAndFillPath");
    return m_hDC ? RenderPath(*m_hDC, true, true) : FALSE;
}

// ---------------------------------------------------------------- regions and clipping

namespace {

// Gives null for a missing region and for a handle that is not a region, so callers test one value
// for both.
const RegionData* RegionOf(CRgn* pRgn) { return pRgn ? AsRegion(pRgn->m_hObject) : nullptr; }

void FillOutRegion(DcImpl& d, const QRegion& region, HBRUSH brush)
{
    if (region.isEmpty() || BrushIsNull(d, brush))
        return;
    Paint(d, region.boundingRect(), true, [&](QPainter& p) {
        // The region narrows the clip Paint has set instead of replacing it, so painting stays
        // inside the context's clip. The rectangle drawn can then simply be the bounding box.
        p.setClipRegion(region, Qt::IntersectClip);
        p.setPen(Qt::NoPen);
        p.setBrush(MakeBrush(d, brush, d.st.bkMode == OPAQUE));
        p.setBrushOrigin(d.st.brushOrg);
        p.drawRect(region.boundingRect());
    });
}

} // namespace

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush)
{
    DC_LOG("FillRgn", dclog::Object(pRgn ? pRgn->m_hObject : nullptr),
           dclog::Object(pBrush ? pBrush->m_hObject : nullptr));
    const RegionData* r = RegionOf(pRgn);
    if (!m_hDC || !r || !pBrush)
        return FALSE;
    // Painting takes the region in logical units, while SelectClipRgn takes it in device pixels;
    // the two conversions must not be exchanged.
    FillOutRegion(*m_hDC, LogicalRegionToOut(*m_hDC, r->region), pBrush->m_hObject);
    return TRUE;
}

BOOL CDC::PaintRgn(CRgn* pRgn)
{
    DC_LOG("PaintRgn", dclog::Object(pRgn ? pRgn->m_hObject : nullptr));
    const RegionData* r = RegionOf(pRgn);
    if (!m_hDC || !r)
        return FALSE;
    FillOutRegion(*m_hDC, LogicalRegionToOut(*m_hDC, r->region), m_hDC->st.brush);
    return TRUE;
}

BOOL CDC::InvertRgn(CRgn* pRgn)
{
    DC_LOG("InvertRgn", dclog::Object(pRgn ? pRgn->m_hObject : nullptr));
    const RegionData* r = RegionOf(pRgn);
    if (!m_hDC || !r)
        return FALSE;
    DcImpl& d = *m_hDC;
    const QRegion region = LogicalRegionToOut(d, r->region);
    const int oldRop = d.st.rop2;
    // As in InvertRect, only coverage counts under R2_NOT, and the previous operation is restored
    // before returning.
    d.st.rop2 = R2_NOT;
    Paint(d, region.boundingRect(), true, [&](QPainter& p) {
        p.setClipRegion(region, Qt::IntersectClip);
        p.fillRect(region.boundingRect(), Qt::black);
    });
    d.st.rop2 = oldRop;
    return TRUE;
}

int CDC::SelectClipRgn(CRgn* pRgn)
{
    DC_LOG("SelectClipRgn", dclog::Object(pRgn ? pRgn->m_hObject : nullptr));
    if (!m_hDC)
        return ERROR;
    const RegionData* r = RegionOf(pRgn);
    // The region is copied into the state in output pixels, so later changes to the CRgn or to the
    // mapping leave the clip as it is. Without a region the clip is removed and the whole surface
    // becomes drawable again, within the system clip.
    if (r)
        m_hDC->st.clip = DeviceRegionToOut(*m_hDC, r->region);
    else
        m_hDC->st.clip.reset();
    return RegionKind(EffectiveClip(*m_hDC));
}

int CDC::SelectClipRgn(CRgn* pRgn, int nMode)
{
    DC_LOG("SelectClipRgn", dclog::Object(pRgn ? pRgn->m_hObject : nullptr), dclog::Arg(nMode));
    if (!m_hDC)
        return ERROR;
    DcImpl& d = *m_hDC;
    const RegionData* r = RegionOf(pRgn);
    // Copying comes before the null check because there a null region is meaningful: it removes
    // the clip. The other modes need a region to combine with.
    if (nMode == RGN_COPY)
        return SelectClipRgn(pRgn);
    if (!r)
        return ERROR;
    const QRegion add = DeviceRegionToOut(d, r->region);
    // Without a selected clip the combination starts from the whole surface, so RGN_DIFF, for
    // example, leaves everything except the region. An unknown mode returns ERROR and leaves the
    // clip alone.
    const QRegion current = d.st.clip ? *d.st.clip : QRegion(SurfaceRect(d));
    switch (nMode) {
    case RGN_AND: d.st.clip = current & add; break;
    case RGN_OR: d.st.clip = current | add; break;
    case RGN_XOR: d.st.clip = current ^ add; break;
    case RGN_DIFF: d.st.clip = current - add; break;
    default: return ERROR;
    }
    return RegionKind(EffectiveClip(d));
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    DC_LOG("IntersectClipRect", dclog::Arg(x1), dclog::Arg(y1), dclog::Arg(x2), dclog::Arg(y2));
    if (!m_hDC)
        return ERROR;
    DcImpl& d = *m_hDC;
    const QRegion rect(LogicalRectToOut(d, x1, y1, x2, y2));
    // With no clip yet, the rectangle alone is enough, because EffectiveClip cuts it to the
    // surface and the system clip anyway.
    d.st.clip = d.st.clip ? (*d.st.clip & rect) : rect;
    return RegionKind(EffectiveClip(d));
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
    DC_LOG("ExcludeClipRect", dclog::Arg(x1), dclog::Arg(y1), dclog::Arg(x2), dclog::Arg(y2));
    if (!m_hDC)
        return ERROR;
    DcImpl& d = *m_hDC;
    const QRegion rect(LogicalRectToOut(d, x1, y1, x2, y2));
    // Subtracting needs something to subtract from, so a missing clip is first replaced by the
    // whole surface.
    d.st.clip = (d.st.clip ? *d.st.clip : QRegion(SurfaceRect(d))) - rect;
    return RegionKind(EffectiveClip(d));
}

int CDC::OffsetClipRgn(int x, int y)
{
    DC_LOG("OffsetClipRgn", dclog::Arg(x), dclog::Arg(y));
    if (!m_hDC)
        return ERROR;
    DcImpl& d = *m_hDC;
    if (d.st.clip) {
        // Taking the difference of two mapped points cancels the origins and leaves only scale and
        // direction, so a positive y moves the clip upwards in a mode with y upwards. Without a
        // selected clip there is nothing to move.
        const QPoint o = LToO(d, x, y) - LToO(d, 0, 0);
        d.st.clip->translate(o);
    }
    return RegionKind(EffectiveClip(d));
}

int CDC::GetClipBox(LPRECT lpRect) const
{
    DC_LOG("GetClipBox");
    if (!m_hDC || !lpRect)
        return ERROR;
    const QRegion clip = EffectiveClip(*m_hDC);
    if (clip.isEmpty()) {
        *lpRect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    const QRect box = clip.boundingRect();
    // The box goes back through both mappings, output to device and device to logical. The lower
    // right corner is first moved by one pixel to the excluded edge, since QRect reports the last
    // pixel inside.
    const QPoint tl = OutToDev(*m_hDC, box.topLeft());
    const QPoint br = OutToDev(*m_hDC, box.bottomRight() + QPoint(1, 1));
    const QPoint ltl = DPtoLPi(*m_hDC, tl.x(), tl.y());
    // A flipped axis swaps the corners on the way back, so the result is put in order with the
    // smaller values as left and top.
    const QPoint lbr = DPtoLPi(*m_hDC, br.x(), br.y());
    *lpRect = RECT{std::min(ltl.x(), lbr.x()), std::min(ltl.y(), lbr.y()), std::max(ltl.x(), lbr.x()),
                   std::max(ltl.y(), lbr.y())};
    return RegionKind(clip);
}

BOOL CDC::PtVisible(int x, int y) const
{
    DC_LOG("PtVisible", dclog::Arg(x), dclog::Arg(y));
    if (!m_hDC)
        return FALSE;
    return EffectiveClip(*m_hDC).contains(LToO(*m_hDC, x, y)) ? TRUE : FALSE;
}

BOOL CDC::RectVisible(LPCRECT lpRect) const
{
    DC_LOG("RectVisible", dclog::Arg(lpRect));
    if (!m_hDC || !lpRect)
        return FALSE;
    const QRect r = LogicalRectToOut(*m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    // An empty rectangle is never visible, even if its position lies inside the clip.
    return !r.isEmpty() && EffectiveClip(*m_hDC).intersects(r) ? TRUE : FALSE;
}

// ---------------------------------------------------------------- text

namespace {

// Character height per cell height of a face, for fonts asked by cell height.
double EmPerCell(const LOGFONT& lf)
{
    // Measures the face once at 100 pixels and uses the ratio. If ascent and descent add up to
    // 125, the result is 0.8, so a requested cell height of 20 means a character height of 16.
    const QFontMetricsF& fm = FontFor(lf, 100)->Metrics();
    const double cell = fm.ascent() + fm.descent();
    return cell > 0 ? 100.0 / cell : 1.0;
}

const LOGFONT& SelectedLogFont(const DcImpl& d)
{
    const FontData* f = AsFont(d.st.font);
    return f ? f->lf : SystemFontLogFont();
}

// The character height of the selected font in device pixels.
int DeviceEm(const DcImpl& d)
{
    const LOGFONT& lf = SelectedLogFont(d);
    const double sy = std::fabs(ScaleY(d));
    double em;
    // A negative height is the character height itself, a positive one the height of the cell
    // including internal leading, and zero stands for 12 points: 12 * 96 / 72 = 16 pixels at 96
    // dots per inch.
    if (lf.lfHeight < 0)
        em = -static_cast<double>(lf.lfHeight) * sy;
    else if (lf.lfHeight > 0)
        em = lf.lfHeight * sy * EmPerCell(lf);
    else
        em = 12.0 * d.caps.dpiY / 72.0;
    // Heights read from files may be absurd; no drawing needs more.
    return static_cast<int>(std::clamp(std::lround(em), 1L, kMaxFontPixels));
}

struct DevMetrics {
    int ascent = 0;
    int descent = 0;
    int em = 0;
    int externalLeading = 0;
    int aveWidth = 0;
    int maxWidth = 0;
    int Height() const { return ascent + descent; }
};

// The selected font at the context's device size; null on a context that
// answers injected metrics.
std::shared_ptr<CachedFont> DeviceFont(const DcImpl& d)
{
    if (d.injectedMetrics)
        return nullptr;
    return FontFor(SelectedLogFont(d), DeviceEm(d));
}

DevMetrics MetricsOf(const DcImpl& d, const CachedFont* font)
{
    DevMetrics m;
    if (d.injectedMetrics || !font) {
        // Injected metrics replace the real font's so that layout does not depend on installed
        // fonts. The descent is whatever the line height leaves after the ascent, never below
        // zero, and external leading stays 0.
        const InjectedTextMetrics inj = d.injectedMetrics.value_or(InjectedTextMetrics{});
        m.ascent = inj.ascent;
        m.descent = std::max(0, inj.cyLine - inj.ascent);
        m.em = inj.cyLine;
        m.aveWidth = inj.cxSingleByte;
        m.maxWidth = std::max(inj.cxSingleByte, inj.cxDoubleByte);
        return m;
    }
    const RoundedFontMetrics& r = font->Rounded();
    m.em = font->Font().pixelSize();
    m.ascent = r.ascent;
    m.descent = r.descent;
    m.externalLeading = std::max(0, r.leading);
    m.aveWidth = r.aveWidth;
    m.maxWidth = r.maxWidth;
    return m;
}

// The temporary shared pointer lives until the end of the full expression and so keeps the font
// alive during the call. Storing the bare pointer beyond it would not be covered by that.
DevMetrics MetricsOf(const DcImpl& d) { return MetricsOf(d, DeviceFont(d).get()); }

// Width in device pixels of GBK text in the selected font (font is the
// context's DeviceFont).
double DeviceTextWidthF(const DcImpl& d, CachedFont* font, const char* s, int n)
{
    if (!s || n <= 0)
        return 0;
    if (d.injectedMetrics || !font) {
        const InjectedTextMetrics inj = d.injectedMetrics.value_or(InjectedTextMetrics{});
        int width = 0;
        const char* end = s + n;
        // Steps by whole characters, so the second byte of a GBK pair is not counted on its own.
        // With widths of 8 and 16, one letter and one two-byte character measure 24.
        for (const char* p = s; p < end; p = gbk::NextChar(p, end))
            width += gbk::CharSize(p, end) == 2 ? inj.cxDoubleByte : inj.cxSingleByte;
        return width;
    }
    return font->Measure(std::string_view(s, static_cast<std::size_t>(n))).width;
}

double DeviceTextWidthF(const DcImpl& d, const char* s, int n)
{
    return DeviceTextWidthF(d, DeviceFont(d).get(), s, n);
}

int DeviceTextWidth(const DcImpl& d, CachedFont* font, const char* s, int n)
{
    // Rounding happens once, for the whole run, so fractions do not add up from character to
    // character.
    return static_cast<int>(std::lround(DeviceTextWidthF(d, font, s, n)));
}

int DeviceTextWidth(const DcImpl& d, const char* s, int n)
{
    return static_cast<int>(std::lround(DeviceTextWidthF(d, s, n)));
}

int DevToLogX(const DcImpl& d, int v)
{
    // Converts a length, not a position, so the origins stay out and the extents are taken without
    // sign; DevToLogY does the same for heights.
    return Clamp32(RoundDiv(static_cast<long long>(v) * std::abs(d.st.windowExt.width()), std::abs(d.st.viewportExt.width())));
}
int DevToLogY(const DcImpl& d, int v)
{
    return Clamp32(
        RoundDiv(static_cast<long long>(v) * std::abs(d.st.windowExt.height()), std::abs(d.st.viewportExt.height())));
}

// The output box a line of text may paint in: its cell and a margin for
// glyphs that reach beyond it.
QRect TextPaintBox(const DcImpl& d, QPoint devTopLeft, const DevMetrics& m, int devWidth)
{
    const double k = OutScale(d);
    const QPoint tl = DevToOut(d, devTopLeft);
    const QRect box(tl, QSize(static_cast<int>(std::lround(devWidth * k)), static_cast<int>(std::lround(m.Height() * k))));
    // The margin is half the character height plus 2 pixels: for an em of 16 at scale 1 it is 10
    // on each side, room for slanted or overhanging glyphs.
    const int margin = static_cast<int>(std::lround(m.em * k / 2)) + 2;
    return box.adjusted(-margin, -margin, margin, margin);
}

// Writes one line of text whose cell starts at a device point; extraClip
// (output coordinates) further limits it. font is the context's DeviceFont.
void DrawTextCell(DcImpl& d, CachedFont* font, QPoint devTopLeft, const char* s, int n, const DevMetrics& m,
                  int devWidth, const QRegion* extraClip)
{
    // A surface with neither image nor painter, such as one for metrics only, stops here before a
    // font is fetched.
    if (!s || n <= 0 || !d.surface || (!d.surface->Image() && !d.surface->ActivePainter()))
        return;
    const double k = OutScale(d);
    const QPoint tl = DevToOut(d, devTopLeft);
    const QRect box(tl, QSize(static_cast<int>(std::lround(devWidth * k)), static_cast<int>(std::lround(m.Height() * k))));
    const int outEm = static_cast<int>(std::clamp(std::lround(m.em * k), 1L, kMaxFontPixels));
    const std::string_view gbkText(s, static_cast<std::size_t>(n));
    // A context with injected metrics still draws in its selected font.
    std::shared_ptr<CachedFont> own;
    // Positions and widths come from the font at device size, but glyphs are drawn at output size.
    // When the two differ, a second font is fetched, and the shared pointer keeps it alive until
    // the drawing is done.
    if (!font || outEm != font->Font().pixelSize()) {
        own = FontFor(SelectedLogFont(d), outEm);
        if (!font)
            font = own.get();
    }
    const QFont& drawFont = own ? own->Font() : font->Font();
    // The measuring font also supplies the text converted from GBK, so the bytes are not decoded a
    // second time here.
    const QString& text = font->Measure(gbkText).text;
    const bool opaque = d.st.bkMode == OPAQUE;
    const int margin = static_cast<int>(std::lround(m.em * k / 2)) + 2;
    Paint(d, box.adjusted(-margin, -margin, margin, margin), true, [&](QPainter& p) {
        if (extraClip)
            p.setClipRegion(*extraClip, Qt::IntersectClip);
        // The background is filled for the text cell only, not for the margin, so opaque text does
        // not wipe out what stands next to it.
        if (opaque)
            p.fillRect(box, ToQColor(d.st.bkColor));
        // A painter kept open from call to call often has both already, and
        // setting a font again makes the painter look it up again.
        if (p.font() != drawFont)
            p.setFont(drawFont);
        const QColor ink = ToQColor(d.st.textColor);
        // Style, colour and width are all compared because the figure drawn before may have left
        // no pen or a dashed or wide one on the shared painter.
        if (p.pen().style() != Qt::SolidLine || p.pen().color() != ink || p.pen().widthF() != 1.0)
            p.setPen(ink);
        // The painter places text by its baseline, so the scaled ascent is added to the top of the
        // cell.
        p.drawText(QPointF(tl.x(), tl.y() + m.ascent * k), text);
    });
}

// Removes the '&' prefixes of menu-style texts ("&&" stays one '&').
std::string StripPrefixes(const std::string& text)
{
    std::string out;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        // A double prefix becomes one '&' and a single one disappears: "&File" gives "File" and
        // "A&&B" gives "A&B". A lone '&' at the end is dropped too.
        if (*p == '&') {
            if (p + 1 < end && p[1] == '&') {
                out += '&';
                p += 2;
                continue;
            }
            ++p;
            continue;
        }
        const std::size_t n = gbk::CharSize(p, end);
        out.append(p, n);
        p += n;
    }
    return out;
}

std::string ExpandTabs(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\t') {
            // A tab adds at least one space and goes on to the next multiple of 8: after "ab" it
            // adds six, after eight characters another eight. Columns are counted in bytes, so a
            // two-byte character takes two.
            do
                out += ' ';
            while (out.size() % 8);
        } else {
            out += c;
        }
    }
    return out;
}

// Breaks one paragraph into lines no wider than width: between words, and
// before or after any two-byte (Chinese) character. A word wider than the
// line is cut between characters only in edit-control style.
std::vector<std::string> WrapParagraph(const DcImpl& d, const std::string& para, int width, bool editControl)
{
    struct Token {
        std::string text;
        bool spaces;
        bool word;
    };
    std::vector<Token> tokens;
    const char* p = para.data();
    const char* end = p + para.size();
    while (p < end) {
        const std::size_t n = gbk::CharSize(p, end);
        // Each two-byte character becomes a token of its own, which is what allows a break on
        // either side of it. Runs of spaces and runs of other single-byte characters each form one
        // token.
        if (n == 2) {
            tokens.push_back({std::string(p, 2), false, false});
            p += 2;
        } else if (*p == ' ') {
            const char* q = p;
            while (q < end && *q == ' ')
                ++q;
            tokens.push_back({std::string(p, q), true, false});
            p = q;
        } else {
            const char* q = p;
            while (q < end && *q != ' ' && gbk::CharSize(q, end) == 1)
                ++q;
            tokens.push_back({std::string(p, q), false, true});
            p = q;
        }
    }
    // Widths add up (kerning is off), so each token is measured once.
    auto w = [&](const std::string& s) { return DeviceTextWidthF(d, s.data(), static_cast<int>(s.size())); };
    // The half pixel matches the rounding in DeviceTextWidth: a line measuring 100.4 is reported
    // as 100 wide and must still fit a rectangle of 100, such as one computed earlier with
    // DT_CALCRECT.
    const double limit = width + 0.5;
    std::vector<std::string> lines;
    // Spaces wait in pending until the next token shows whether it fits on the same line. If it
    // does not, they are dropped, so no finished line ends in spaces that would disturb centring
    // or right alignment.
    std::string line, pending;
    double lineWidth = 0, pendingWidth = 0;
    bool wrapped = false;
    for (const Token& t : tokens) {
        if (t.spaces) {
            if (line.empty() && wrapped)
                continue;
            pending += t.text;
            pendingWidth += w(t.text);
            continue;
        }
        const double tokenWidth = w(t.text);
        // The test needs a line that already has text; a token too wide for an empty line is
        // accepted as it is, otherwise it would never be placed.
        if (!line.empty() && lineWidth + pendingWidth + tokenWidth > limit) {
            lines.push_back(line);
            line.clear();
            lineWidth = 0;
            wrapped = true;
            pending.clear();
            pendingWidth = 0;
        }
        // In a line that fits four letters, a word of ten is cut into 4, 4 and 2. The last piece
        // stays as the open line, so the following text can go on behind it.
        if (line.empty() && editControl && t.word && tokenWidth > limit) {
            std::string piece;
            double pieceWidth = 0;
            // A word token holds single-byte characters only, so going through it byte by byte
            // cannot split a GBK pair.
            for (char c : t.text) {
                const double cw = w(std::string(1, c));
                if (!piece.empty() && pieceWidth + cw > limit) {
                    lines.push_back(piece);
                    piece.clear();
                    pieceWidth = 0;
                }
                piece += c;
                pieceWidth += cw;
            }
            line = piece;
            lineWidth = pieceWidth;
            pending.clear();
            pendingWidth = 0;
            continue;
        }
        line += pending + t.text;
        lineWidth += pendingWidth + tokenWidth;
        pending.clear();
        pendingWidth = 0;
    }
    // An empty paragraph still gives one empty line, which keeps the height of blank lines in the
    // text.
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    return lines;
}

// Cuts a line from its end until it fits with "..." after it.
std::string EndEllipsis(const DcImpl& d, const std::string& line, int width)
{
    auto w = [&](const std::string& s) { return DeviceTextWidthF(d, s.data(), static_cast<int>(s.size())); };
    const double limit = width + 0.5;
    // A line that fits is returned unchanged, so dots appear only where something was really cut
    // off.
    if (w(line) <= limit)
        return line;
    const double dots = w("...");
    // The longest run of whole characters from the start that fits with the dots.
    std::string kept;
    double keptWidth = 0;
    const char* p = line.data();
    const char* end = p + line.size();
    while (p < end) {
        const std::size_t n = gbk::CharSize(p, end);
        const double cw = w(std::string(p, n));
        // The dots are counted with every character tried. With 8 pixels per character, 24 for the
        // dots and a width of 50, three characters are kept. If not even the dots fit, the result
        // is the dots alone.
        if (keptWidth + cw + dots > limit)
            break;
        kept.append(p, n);
        keptWidth += cw;
        p += n;
    }
    return kept + "...";
}

} // namespace

BOOL CDC::TextOut(int x, int y, const char* lpszString, int nCount)
{
    DC_LOG("TextOut", dclog::Arg(x), dclog::Arg(y), dclog::Text(lpszString, nCount));
    return ExtTextOut(x, y, 0, nullptr, lpszString, nCount < 0 ? 0u : static_cast<UINT>(nCount));
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const char* lpszString, UINT nCount,
                     const int* lpDxWidths)
{
    DC_LOG("ExtTextOut", dclog::Arg(x), dclog::Arg(y), dclog::Arg(nOptions), dclog::Arg(lpRect),
           dclog::Text(lpszString, static_cast<int>(nCount)));
    if (!m_hDC)
        return FALSE;
    DcImpl& d = *m_hDC;
    std::optional<QRegion> clip;
    if (lpRect) {
        const QRect r = LogicalRectToOut(d, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
        // The rectangle is filled before the check for empty text below, so a call without text
        // still paints it, always as a plain copy in the background colour.
        if (nOptions & ETO_OPAQUE)
            FillOutColor(d, r, d.st.bkColor);
        if (nOptions & ETO_CLIPPED)
            clip = QRegion(r);
    }
    const int n = static_cast<int>(nCount);
    if (!lpszString || n <= 0)
        return TRUE;
    const std::shared_ptr<CachedFont> font = DeviceFont(d);
    const DevMetrics m = MetricsOf(d, font.get());
    const UINT align = d.st.textAlign;
    const bool updateCp = (align & TA_UPDATECP) != 0;
    // With TA_UPDATECP the text starts at the current position, and the x and y passed in are
    // ignored.
    const QPoint ref = updateCp ? LPtoDPi(d, d.st.currentPos.x(), d.st.currentPos.y()) : LPtoDPi(d, x, y);
    int top = ref.y();
    // TA_BASELINE contains the bit of TA_BOTTOM, so the full mask has to be compared, and before
    // the single bit is tested. TA_CENTER and TA_RIGHT stand in the same relation further down.
    if ((align & TA_BASELINE) == TA_BASELINE)
        top -= m.ascent;
    else if (align & TA_BOTTOM)
        top -= m.Height();
    // Text wholly outside the clip is left before it is measured, wherever
    // the alignment tells which side of the reference point it lies on.
    QRect visible = ClipBounds(d);
    if (clip)
        visible &= clip->boundingRect();
    // A box for text of zero width: its rows are exact, while its left and right edges only say
    // how far the text can reach on the side where the reference point lies.
    const QRect reach = TextPaintBox(d, QPoint(ref.x(), top), m, 0);
    bool outside = visible.isEmpty() || reach.top() > visible.bottom() || reach.bottom() < visible.top();
    if (!outside && (align & TA_CENTER) == TA_LEFT)
        outside = reach.left() > visible.right();
    else if (!outside && (align & TA_CENTER) == TA_RIGHT && !Scaled(d))
        outside = reach.right() < visible.left();
    // Text that moves the current position must be measured even if it cannot be seen, because the
    // advance depends on its width.
    if (outside && !updateCp)
        return TRUE;
    const int width = DeviceTextWidth(d, font.get(), lpszString, n);
    int left = ref.x();
    if ((align & TA_CENTER) == TA_CENTER)
        left -= width / 2;
    else if (align & TA_RIGHT)
        left -= width;
    if (!outside)
        DrawTextCell(d, font.get(), QPoint(left, top), lpszString, n, m, width, clip ? &*clip : nullptr);
    if (updateCp) {
        // The current position moves past the text for left alignment and
        // back before it for right alignment.
        const int advance = DevToLogX(d, width);
        // The advance is converted to logical units, the unit of the current position. Centred
        // text leaves the position where it is.
        if ((align & TA_CENTER) != TA_CENTER)
            d.st.currentPos.rx() += (align & TA_RIGHT) ? -advance : advance;
    }
    return TRUE;
}

CSize CDC::GetTextExtent(const char* lpszString, int nCount) const
{
    DC_LOG("GetTextExtent", dclog::Text(lpszString, nCount));
    if (!m_hDC)
        return CSize();
    const DevMetrics m = MetricsOf(*m_hDC);
    const int width = DeviceTextWidth(*m_hDC, lpszString, nCount);
    // The height is that of one line cell, whatever the text contains; both values are lengths in
    // logical units.
    return CSize(DevToLogX(*m_hDC, width), DevToLogY(*m_hDC, m.Height()));
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* lpMetrics) const
{
    DC_LOG("GetTextMetrics");
    if (!m_hDC || !lpMetrics)
        return FALSE;
    const DcImpl& d = *m_hDC;
    const DevMetrics m = MetricsOf(d);
    const LOGFONT& lf = SelectedLogFont(d);
    *lpMetrics = TEXTMETRIC{};
    lpMetrics->tmHeight = DevToLogY(d, m.Height());
    lpMetrics->tmAscent = DevToLogY(d, m.ascent);
    // The descent is what remains of the rounded height, so ascent and descent add up exactly.
    // With 10 logical units to 15 pixels, an ascent of 10 and a height of 14 become 7 and 9,
    // giving a descent of 2, where rounding 4 alone would give 3.
    lpMetrics->tmDescent = lpMetrics->tmHeight - lpMetrics->tmAscent;
    lpMetrics->tmInternalLeading = DevToLogY(d, std::max(0, m.Height() - m.em));
    lpMetrics->tmExternalLeading = DevToLogY(d, m.externalLeading);
    lpMetrics->tmAveCharWidth = DevToLogX(d, m.aveWidth);
    lpMetrics->tmMaxCharWidth = DevToLogX(d, m.maxWidth);
    // A weight of zero or less means the font did not ask for one, and it is reported as normal.
    lpMetrics->tmWeight = lf.lfWeight <= 0 ? FW_NORMAL : lf.lfWeight;
    lpMetrics->tmDigitizedAspectX = d.caps.dpiX;
    lpMetrics->tmDigitizedAspectY = d.caps.dpiY;
    lpMetrics->tmFirstChar = 0x20;
    lpMetrics->tmLastChar = 0xFF;
    lpMetrics->tmDefaultChar = '?';
    lpMetrics->tmBreakChar = ' ';
    lpMetrics->tmItalic = lf.lfItalic;
    lpMetrics->tmUnderlined = lf.lfUnderline;
    lpMetrics->tmStruckOut = lf.lfStrikeOut;
    lpMetrics->tmPitchAndFamily = lf.lfPitchAndFamily;
    lpMetrics->tmCharSet = lf.lfCharSet;
    return TRUE;
}

int CDC::DrawText(const char* lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    DC_LOG("DrawText", dclog::Text(lpszString, nCount), dclog::Arg(lpRect), dclog::Arg(nFormat));
    if (!m_hDC || !lpszString || !lpRect)
        return 0;
    DcImpl& d = *m_hDC;
    // The steps below depend on their order: prefixes and tabs first, since they change what is
    // measured, then the division into lines, then the ellipsis, and only then the final widths.
    const int length = nCount < 0 ? static_cast<int>(std::strlen(lpszString)) : nCount;
    std::string text(lpszString, static_cast<std::size_t>(length));
    if (!(nFormat & DT_NOPREFIX))
        text = StripPrefixes(text);
    if (nFormat & DT_EXPANDTABS)
        text = ExpandTabs(text);

    const QPoint tl = LPtoDPi(d, lpRect->left, lpRect->top);
    const QPoint br = LPtoDPi(d, lpRect->right, lpRect->bottom);
    const int width = br.x() - tl.x();
    const std::shared_ptr<CachedFont> font = DeviceFont(d);
    const DevMetrics m = MetricsOf(d, font.get());
    const int lineHeight = m.Height() + ((nFormat & DT_EXTERNALLEADING) ? m.externalLeading : 0);

    std::vector<std::string> lines;
    if (nFormat & DT_SINGLELINE) {
        std::string one;
        // Line breaks are taken out rather than replaced, so the words around them join up on the
        // single line.
        for (char c : text)
            if (c != '\r' && c != '\n')
                one += c;
        lines.push_back(one);
    } else {
        std::size_t start = 0;
        while (true) {
            const std::size_t nl = text.find_first_of("\r\n", start);
            const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (nFormat & DT_WORDBREAK) {
                for (std::string& l : WrapParagraph(d, para, width, (nFormat & DT_EDITCONTROL) != 0))
                    lines.push_back(std::move(l));
            } else {
                lines.push_back(para);
            }
            if (nl == std::string::npos)
                break;
            // A carriage return followed by a line feed counts as one break, either alone as one
            // as well. Text that ends in a break gets an empty last line: "a" and a line feed give
            // two lines.
            start = nl + ((text[nl] == '\r' && nl + 1 < text.size() && text[nl + 1] == '\n') ? 2 : 1);
        }
    }
    if (nFormat & DT_END_ELLIPSIS)
        for (std::string& l : lines)
            l = EndEllipsis(d, l, width);

    std::vector<int> widths;
    int maxWidth = 0;
    for (const std::string& l : lines) {
        // The widths are kept for each line, so alignment and drawing below need no second
        // measurement.
        widths.push_back(DeviceTextWidth(d, font.get(), l.data(), static_cast<int>(l.size())));
        maxWidth = std::max(maxWidth, widths.back());
    }
    const int total = lineHeight * static_cast<int>(lines.size());

    // Vertical placement exists only for single lines.
    int top = tl.y();
    if (nFormat & DT_SINGLELINE) {
        if (nFormat & DT_VCENTER)
            top = tl.y() + (br.y() - tl.y() - lineHeight) / 2;
        else if (nFormat & DT_BOTTOM)
            top = br.y() - lineHeight;
    }

    if (nFormat & DT_CALCRECT) {
        // The rectangle takes the widest line's width (wider or narrower than
        // it was) and the height of all lines.
        const QPoint lr = DPtoLPi(d, tl.x() + maxWidth, tl.y() + total);
        lpRect->right = lr.x();
        lpRect->bottom = lr.y();
        return DevToLogY(d, total);
    }

    std::optional<QRegion> clip;
    if (!(nFormat & DT_NOCLIP))
        clip = QRegion(OutRect(DevToOut(d, tl), DevToOut(d, br)));
    const bool edit = (nFormat & DT_EDITCONTROL) != 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int y = top + lineHeight * static_cast<int>(i);
        // The first line is exempt, so a control lower than one line still shows its text, cut by
        // the clip.
        if (edit && i > 0 && y + lineHeight > br.y())
            break; // edit controls leave out a last line that does not fit
        int x = tl.x();
        if (nFormat & DT_CENTER)
            x = tl.x() + (width - widths[i]) / 2;
        else if (nFormat & DT_RIGHT)
            x = br.x() - widths[i];
        DrawTextCell(d, font.get(), QPoint(x, y), lines[i].data(), static_cast<int>(lines[i].size()), m, widths[i],
                     clip ? &*clip : nullptr);
    }
    // The height is counted from the top of the rectangle, not from the first line: a line of 16
    // centred 7 pixels down returns 23, converted to logical units.
    return DevToLogY(d, (top - tl.y()) + total);
}

// ---------------------------------------------------------------- block transfers

namespace {

QImage* ImageOf(CDC* dc) { return dc && dc->m_hDC && dc->m_hDC->surface ? dc->m_hDC->surface->Image() : nullptr; }

// Combines a source image (already at the destination's size, or null) into
// the destination rectangle by a ternary raster operation.
BOOL Transfer(DcImpl& d, const QRect& dest, const QImage* source, DWORD rop)
{
    if (dest.isEmpty() || !d.surface)
        return TRUE;
    const QRegion clip = EffectiveClip(d);
    if (QPainter* printer = d.surface->ActivePainter()) {
        // With only a painter there is no destination to read, so anything other than a plain copy
        // of a source fails here.
        if (rop != SRCCOPY || !source)
            return FALSE;
        printer->save();
        printer->setClipRegion(clip);
        printer->drawImage(dest.topLeft(), *source);
        printer->restore();
        return TRUE;
    }
    QImage* image = WritableImage(d);
    if (!image)
        return TRUE;
    const BrushData* brush = AsBrush(d.st.brush);
    for (const QRect& part : clip) {
        const QRect r = part.intersected(dest);
        if (r.isEmpty())
            continue;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* dst = reinterpret_cast<QRgb*>(image->scanLine(y));
            // The source image begins at the top left corner of dest, so rows and columns are
            // taken relative to it; it must be at least as large as dest and have 32 bits per
            // pixel.
            const QRgb* src = source ? reinterpret_cast<const QRgb*>(source->constScanLine(y - dest.top())) : nullptr;
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb s = src ? src[x - dest.left()] : 0;
                if (rop == SRCCOPY) {
                    dst[x] = 0xFF000000u | s;
                    continue;
                }
                // The pattern is worked out only for operations that depend on it, because
                // BrushPixel builds a whole hatch tile for each pixel it is asked about.
                const QRgb pat = RopUsesPattern(rop) ? BrushPixel(d, brush, x, y) : 0;
                dst[x] = Rop3(rop, pat, s, dst[x]);
            }
        }
    }
    d.surface->Touched(dest.intersected(clip.boundingRect()));
    return TRUE;
}

} // namespace

namespace {

// A plain copy between two images of whole pixels: each clipped row is
// copied at once, and source pixels beyond the source image are black, as
// the general transfer makes them. False when the copy must take the
// general road (a printer, other pixel formats, a copy within one image).
bool CopyRows(DcImpl& d, const QRect& dest, const QImage& source, QPoint sourceTopLeft)
{
    QImage* image = WritableImage(d);
    // Equal pixel pointers mean both contexts draw on the same image; rows could then overlap,
    // which memcpy does not allow, and copied rows could be read again as source.
    if (!image || image->format() != QImage::Format_RGB32 || source.format() != QImage::Format_RGB32 ||
        image->constBits() == source.constBits())
        return false;
    const QRegion& clip = EffectiveClip(d);
    const QRect sourceRect = source.rect();
    for (const QRect& part : clip) {
        const QRect r = part.intersected(dest);
        if (r.isEmpty())
            continue;
        // Adding dx and dy to a destination pixel gives its source pixel. They are worked out from
        // dest and not from the clipped part, so each part of the clip uses the same shift.
        const int dx = sourceTopLeft.x() - dest.left(), dy = sourceTopLeft.y() - dest.top();
        // The columns of the row that the source image holds.
        const QRect inside = r.translated(dx, dy).intersected(sourceRect).translated(-dx, -dy);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* out = reinterpret_cast<QRgb*>(image->scanLine(y));
            const int sy = y + dy;
            if (inside.isEmpty() || sy < 0 || sy >= source.height()) {
                // A row that lies wholly outside the source is filled with black, and the source
                // is not read at all.
                std::fill(out + r.left(), out + r.right() + 1, qRgb(0, 0, 0));
                continue;
            }
            const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
            // Black up to the first column the source has, then the copy, then black for the rest.
            // If columns 0 to 9 are read from source column 5 of an image 8 wide, columns 0 to 2
            // are copied and 3 to 9 turn black.
            std::fill(out + r.left(), out + inside.left(), qRgb(0, 0, 0));
            std::memcpy(out + inside.left(), in + inside.left() + dx,
                        static_cast<std::size_t>(inside.width()) * sizeof(QRgb));
            std::fill(out + inside.right() + 1, out + r.right() + 1, qRgb(0, 0, 0));
        }
    }
    d.surface->Touched(dest.intersected(d.clipCache.bounds));
    return true;
}

// The part of a destination rectangle that the clip lets through.
QRect VisiblePart(const DcImpl& d, const QRect& dest) { return dest.intersected(EffectiveClip(d).boundingRect()); }

// Samples the source for every pixel of the visible part of the destination:
// each destination pixel takes the source pixel its position maps to, so a
// transfer costs what is visible however large the rectangles are.
QImage SampleSource(const QImage& src, QPoint s1, QPoint s2, QPoint d1, QPoint d2, const QRect& visible)
{
    QImage out(visible.size(), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    // The lengths keep their signs, and a negative one mirrors the picture by itself. They are 64
    // bits wide because the distance between two clamped corners can exceed an int.
    const long long dw = static_cast<long long>(d2.x()) - d1.x(), dh = static_cast<long long>(d2.y()) - d1.y();
    const long long sw = static_cast<long long>(s2.x()) - s1.x(), sh = static_cast<long long>(s2.y()) - s1.y();
    auto map = [](long long dpos, long long dstart, long long dlen, long long sstart, long long slen) {
        // Pixel centres: the source pixel under the destination pixel's centre.
        const long double t = ((dpos - dstart) + 0.5L) / dlen;
        return static_cast<long long>(std::floor(sstart + t * slen));
    };
    for (int y = 0; y < visible.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const long long sy = dh ? map(visible.top() + y, d1.y(), dh, s1.y(), sh) : s1.y();
        for (int x = 0; x < visible.width(); ++x) {
            const long long sx = dw ? map(visible.left() + x, d1.x(), dw, s1.x(), sw) : s1.x();
            line[x] = (sx >= 0 && sy >= 0 && sx < src.width() && sy < src.height())
                          ? src.pixel(static_cast<int>(sx), static_cast<int>(sy))
                          : qRgb(0, 0, 0);
        }
    }
    return out;
}

} // namespace

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    DC_LOG("BitBlt", dclog::Arg(x), dclog::Arg(y), dclog::Arg(nWidth), dclog::Arg(nHeight), dclog::Arg(xSrc),
           dclog::Arg(ySrc), dclog::Arg(static_cast<unsigned long>(dwRop)));
    if (!m_hDC)
        return FALSE;
    DcImpl& d = *m_hDC;
    const QRect dest = LogicalRectToOut(d, x, y, x + nWidth, y + nHeight);
    // Operations without a source are finished first, so for them pSrcDC may be null.
    if (!RopUsesSource(dwRop))
        return Transfer(d, dest, nullptr, dwRop);
    const QImage* srcImage = ImageOf(pSrcDC);
    if (!srcImage)
        return FALSE;
    // Contexts whose device pixels are of two sizes in their surfaces (a
    // preview, a screen of more pixels per device pixel): the source's
    // rectangle is drawn over the destination's, each as large as its own
    // context makes it.
    const DcImpl& from = *pSrcDC->m_hDC;
    // Compares the two scales by cross multiplication, which needs no division: 3/2 and 6/4 give
    // 12 on both sides and count as equal.
    if (static_cast<long long>(d.scaleNum) * from.scaleDen != static_cast<long long>(from.scaleNum) * d.scaleDen)
        return StretchBlt(x, y, nWidth, nHeight, pSrcDC, xSrc, ySrc, nWidth, nHeight, dwRop);
    const QRect visible = VisiblePart(d, dest);
    if (visible.isEmpty())
        return TRUE;
    // The source point moves by as much as the clip cut off at the left and top, so the visible
    // part still shows the right section.
    const QPoint s = LToO(*pSrcDC->m_hDC, xSrc, ySrc) + (visible.topLeft() - dest.topLeft());
    if (dwRop == SRCCOPY && CopyRows(d, visible, *srcImage, s))
        return TRUE;
    // A copy first, so that a transfer within one surface reads the pixels
    // as they were before it.
    QImage source(visible.size(), QImage::Format_RGB32);
    if (source.isNull())
        return FALSE;
    source.fill(Qt::black);
    {
        QPainter p(&source);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), *srcImage, QRect(s, visible.size()));
    }
    return Transfer(d, visible, &source, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
    DC_LOG("StretchBlt", dclog::Arg(x), dclog::Arg(y), dclog::Arg(nWidth), dclog::Arg(nHeight), dclog::Arg(xSrc),
           dclog::Arg(ySrc), dclog::Arg(nSrcWidth), dclog::Arg(nSrcHeight),
           dclog::Arg(static_cast<unsigned long>(dwRop)));
    if (!m_hDC)
        return FALSE;
    DcImpl& d = *m_hDC;
    const QPoint d1 = LToO(d, x, y), d2 = LToO(d, x + nWidth, y + nHeight);
    const QRect dest = OutRect(d1, d2);
    if (!RopUsesSource(dwRop))
        return Transfer(d, dest, nullptr, dwRop);
    const QImage* srcImage = ImageOf(pSrcDC);
    if (!srcImage)
        return FALSE;
    const QPoint s1 = LToO(*pSrcDC->m_hDC, xSrc, ySrc), s2 = LToO(*pSrcDC->m_hDC, xSrc + nSrcWidth, ySrc + nSrcHeight);
    // A source without width or height has nothing to show; the call succeeds and leaves the
    // destination alone.
    if (s1.x() == s2.x() || s1.y() == s2.y())
        return TRUE;
    const QRect visible = VisiblePart(d, dest);
    if (visible.isEmpty())
        return TRUE;
    // Opposite signs of the two widths (or heights) mirror the picture: the
    // sampling maps each corner to its own corner.
    QImage sampled;
    // The smooth road scales the whole destination and then cuts out the visible part, so it is
    // limited to 16 * 1024 * 1024 pixels, for example 4096 by 4096. Larger targets and other modes
    // sample only what is visible.
    if (d.st.stretchMode == HALFTONE && static_cast<long long>(dest.width()) * dest.height() <= 16LL * 1024 * 1024) {
        QImage part(OutRect(s1, s2).size(), QImage::Format_RGB32);
        part.fill(Qt::black);
        {
            QPainter p(&part);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(QPoint(0, 0), *srcImage, OutRect(s1, s2));
        }
        // Mirrors an axis only if exactly one of the two rectangles runs backwards along it; if
        // both do, the reversals cancel. The mirroring is needed here because OutRect has put the
        // corners in order.
        part = part.mirrored((d2.x() < d1.x()) != (s2.x() < s1.x()), (d2.y() < d1.y()) != (s2.y() < s1.y()));
        const QImage scaled = part.scaled(dest.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_RGB32);
        sampled = scaled.copy(visible.translated(-dest.topLeft()));
    } else {
        sampled = SampleSource(*srcImage, s1, s2, d1, d2, visible);
    }
    if (sampled.isNull())
        return FALSE;
    return Transfer(d, visible, &sampled, dwRop);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    DC_LOG("PatBlt", dclog::Arg(x), dclog::Arg(y), dclog::Arg(nWidth), dclog::Arg(nHeight),
           dclog::Arg(static_cast<unsigned long>(dwRop)));
    // An operation that needs a source is refused, since there is no context to take it from.
    if (!m_hDC || RopUsesSource(dwRop))
        return FALSE;
    return Transfer(*m_hDC, LogicalRectToOut(*m_hDC, x, y, x + nWidth, y + nHeight), nullptr, dwRop);
}

CBrush* CDC::GetHalftoneBrush()
{
    // Built on the first call and never deleted. Later calls return the same brush, so callers may
    // select it but must not delete or change it.
    static CBrush* brush = [] {
        const WORD pattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
        CBitmap bitmap;
        bitmap.CreateBitmap(8, 8, 1, 1, pattern);
        auto* b = new CBrush;
        b->CreatePatternBrush(&bitmap);
        return b;
    }();
    return brush;
}

// ---------------------------------------------------------------- devices

int CDC::GetDeviceCaps(int nIndex) const
{
    DC_LOG("GetDeviceCaps", dclog::Arg(nIndex));
    // The attribute context answers if there is one, so a wrapper that measures for one device and
    // draws on another reports the measured device.
    const HDC dc = m_hAttribDC ? m_hAttribDC : m_hDC;
    if (!dc)
        return 0;
    const DeviceCapsData& c = dc->caps;
    switch (nIndex) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return c.technology;
    // Converts pixels to millimetres with 25.4 to the inch, both sides multiplied by ten to stay
    // in whole numbers: 1920 pixels at 96 dots per inch give 1920 * 254 / 960 = 508.
    case HORZSIZE: return MulDiv(c.horzRes, 254, c.dpiX * 10);
    case VERTSIZE: return MulDiv(c.vertRes, 254, c.dpiY * 10);
    case HORZRES: return c.horzRes;
    case VERTRES: return c.vertRes;
    case BITSPIXEL: return c.bitsPixel;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case LOGPIXELSX: return c.dpiX;
    case LOGPIXELSY: return c.dpiY;
    case PHYSICALWIDTH: return c.physWidth;
    case PHYSICALHEIGHT: return c.physHeight;
    case PHYSICALOFFSETX: return c.offsetX;
    case PHYSICALOFFSETY: return c.offsetY;
    default: return 0;
    }
}

// ---------------------------------------------------------------- print jobs

namespace {

PrintSurface* JobSurface(const DcImpl* d)
{
    // Null for a missing context and for one that is no printer, so the print job calls below fail
    // with SP_ERROR on screen and memory contexts.
    return d && d->printer ? dynamic_cast<PrintSurface*>(d->surface.get()) : nullptr;
}

} // namespace

int CDC::StartDoc(const char* lpszDocName)
{
    DOCINFO info{};
    info.cbSize = sizeof(DOCINFO);
    info.lpszDocName = lpszDocName;
    return StartDoc(&info);
}

int CDC::StartDoc(DOCINFO* lpDocInfo)
{
    DC_LOG("StartDoc", dclog::Text(lpDocInfo ? lpDocInfo->lpszDocName : nullptr, -1),
           dclog::Text(lpDocInfo ? lpDocInfo->lpszOutput : nullptr, -1));
    PrintSurface* job = JobSurface(m_hDC);
    // One context runs one job at a time; a second StartDoc before EndDoc or AbortDoc is refused.
    if (!job || !lpDocInfo || m_hDC->jobOpen)
        return SP_ERROR;
    // The names arrive in GBK and the surface takes UTF-8; a missing name becomes an empty string.
    // The job counts as open only after the surface has accepted it.
    const std::string title = lpDocInfo->lpszDocName ? Utf8FromGbk(CString(lpDocInfo->lpszDocName)) : std::string();
    const std::string output = lpDocInfo->lpszOutput ? Utf8FromGbk(CString(lpDocInfo->lpszOutput)) : std::string();
    if (!job->StartDoc(title, output))
        return SP_ERROR;
    m_hDC->jobOpen = true;
    return 1;
}

int CDC::StartPage()
{
    DC_LOG("StartPage");
    PrintSurface* job = JobSurface(m_hDC);
    // A page needs an open job and must not be started while another is still open.
    if (!job || !m_hDC->jobOpen || m_hDC->pageOpen)
        return SP_ERROR;
    if (!job->StartPage())
        return SP_ERROR;
    m_hDC->pageOpen = true;
    return 1;
}

int CDC::EndPage()
{
    DC_LOG("EndPage");
    PrintSurface* job = JobSurface(m_hDC);
    if (!job || !m_hDC->pageOpen)
        return SP_ERROR;
    // The flag is cleared before the surface is asked, so a page that fails to end is not treated
    // as still open by EndDoc or the next StartPage.
    m_hDC->pageOpen = false;
    if (!job->EndPage())
        return SP_ERROR;
    // The abort procedure is asked after each finished page, and a zero answer cancels the whole
    // job. The job is then closed, so a following EndDoc returns SP_ERROR instead of completing
    // it.
    if (m_hDC->abortProc && !m_hDC->abortProc(m_hDC, 0)) {
        job->AbortDoc();
        m_hDC->jobOpen = false;
        return SP_APPABORT;
    }
    return 1;
}

int CDC::EndDoc()
{
    DC_LOG("EndDoc");
    PrintSurface* job = JobSurface(m_hDC);
    if (!job || !m_hDC->jobOpen)
        return SP_ERROR;
    // A page left open is ended here so that its content still belongs to the job; the abort
    // procedure is not asked on this way.
    if (m_hDC->pageOpen) {
        m_hDC->pageOpen = false;
        job->EndPage();
    }
    // The job counts as closed even if the surface reports a failure, so the context can start
    // another one.
    m_hDC->jobOpen = false;
    return job->EndDoc() ? 1 : SP_ERROR;
}

int CDC::AbortDoc()
{
    DC_LOG("AbortDoc");
    PrintSurface* job = JobSurface(m_hDC);
    if (!job || !m_hDC->jobOpen)
        return SP_ERROR;
    job->AbortDoc();
    // Both flags are reset, since aborting may happen in the middle of a page.
    m_hDC->jobOpen = false;
    m_hDC->pageOpen = false;
    return 1;
}

int CDC::SetAbortProc(ABORTPROC lpfn)
{
    DC_LOG("SetAbortProc");
    if (!m_hDC)
        return SP_ERROR;
    // A null pointer removes the procedure; EndPage and QueryAbort both test for it before
    // calling.
    m_hDC->abortProc = lpfn;
    return 1;
}

BOOL CDC::QueryAbort() const
{
    // TRUE means that printing may go on, which is also the answer when no procedure has been set.
    if (!m_hDC || !m_hDC->abortProc)
        return TRUE;
    return m_hDC->abortProc(m_hDC, 0);
}
