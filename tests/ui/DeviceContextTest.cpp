/*
 * Draws small figures on in-memory canvases and reads the pixels back, fixing how the device
 * context behaves down to the single pixel. A test usually makes a Canvas, selects pens, brushes
 * or modes into its context, draws, and then compares single pixels, counts or whole snapshots.
 * Backgrounds are chosen so that every colour the figure may use stands out, often red where white
 * fill must be told from untouched ground. Where local pens, brushes or fonts were selected, stock
 * objects are often selected again before the locals go out of scope. Mappings, regions, bitmaps,
 * fonts and system-drawn edges are checked the same way or through the values the context reports.
 */
#include "platform/ui/DeviceContext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/LogFont.h"
#include "platform/core/SystemMetrics.h"
#include "imaging/Dib.h"
#include "platform/ui/Gdi.h"
#include "tests/ui/Canvas.h"

namespace {

// White is also the ground of a Canvas made without a colour, so comparing with kWhite there means
// "not drawn on".
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Collects the coordinates whose colour differs from the background. The snapshot is one row after
// another from the top, so (x, y) lies at y * width + x. Drawing in the background colour itself
// goes unnoticed.
std::set<std::pair<int, int>> InkedPixels(const Canvas& c, COLORREF background)
{
    std::set<std::pair<int, int>> out;
    const std::vector<COLORREF> all = c.Snapshot();
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (all[static_cast<std::size_t>(y * c.width + x)] != background)
                out.insert({x, y});
    return out;
}

// A background in which every pixel differs from its neighbours, so that
// exclusive-or figures cannot restore it by accident.
void PaintNoise(Canvas& c)
{
    // The mask keeps each channel within a byte. Pixel (1, 0) becomes (37, 5, 13) and pixel (0, 1)
    // becomes (11, 53, 13), so neighbours differ in both directions.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            c.dc.SetPixel(x, y, RGB((x * 37 + y * 11) & 0xFF, (x * 5 + y * 53) & 0xFF, (x * y * 7 + 13) & 0xFF));
}

TEST(DeviceContext, FreshContextStartsWithTheWindowSystemDefaults)
{
    Canvas c(8, 8);
    CDC& dc = c.dc;
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetTextColor(), kBlack);
    EXPECT_EQ(dc.GetBkColor(), kWhite);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetTextAlign(), TA_LEFT | TA_TOP);
    EXPECT_EQ(dc.GetCurrentPen()->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.GetCurrentBrush()->m_hObject, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(dc.GetCurrentFont()->m_hObject, GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(dc.GetWindowOrg(), CPoint(0, 0));
    EXPECT_EQ(dc.GetViewportExt(), CSize(1, 1));
}

TEST(DeviceContext, SelectObjectReturnsTheOldObjectAndRestoreDCUndoesChanges)
{
    Canvas c(8, 8);
    CPen red(PS_SOLID, 1, kRed);
    CPen* old = c.dc.SelectObject(&red);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->m_hObject, GetStockObject(BLACK_PEN));
    // Selecting hands back the wrapper that was selected before, so putting the old pen back
    // returns the address of red itself.
    EXPECT_EQ(c.dc.SelectObject(old), &red);

    // Pen, text colour, mapping mode and window origin are changed after the save, so that one
    // restore has to bring back four separate kinds of state.
    const int saved = c.dc.SaveDC();
    c.dc.SelectObject(&red);
    c.dc.SetTextColor(kBlue);
    c.dc.SetMapMode(MM_ANISOTROPIC);
    c.dc.SetWindowOrg(5, 7);
    ASSERT_TRUE(c.dc.RestoreDC(saved));
    EXPECT_EQ(c.dc.GetCurrentPen()->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(c.dc.GetTextColor(), kBlack);
    EXPECT_EQ(c.dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(c.dc.GetWindowOrg(), CPoint(0, 0));
    // -1 means the most recent save. The successful restore above used it up, so this call has to
    // fail.
    EXPECT_FALSE(c.dc.RestoreDC(-1)); // nothing left to restore
}

TEST(DeviceContext, PenDeletedWhileSelectedKeepsDrawing)
{
    Canvas c(10, 3);
    {
        CPen red(PS_SOLID, 1, kRed);
        c.dc.SelectObject(&red);
    } // the wrapper goes; the context still holds the pen
    c.dc.MoveTo(0, 1);
    c.dc.LineTo(5, 1);
    EXPECT_EQ(c.At(2, 1), kRed);
    c.dc.SelectStockObject(BLACK_PEN);
}

TEST(DeviceContext, LinesLeaveOutTheirEndPixel)
{
    struct Case {
        const char* name;
        POINT from;
        POINT to;
        std::set<std::pair<int, int>> pixels;
    };
    // The end point is left out whichever way the line runs: from 0 to 5 it covers columns 0 to 4,
    // from 5 to 0 it covers 5 to 1. A line of no length therefore covers nothing.
    const std::vector<Case> cases = {
        {"rightwards", {0, 0}, {5, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"leftwards", {5, 0}, {0, 0}, {{5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}}},
        {"downwards", {2, 1}, {2, 4}, {{2, 1}, {2, 2}, {2, 3}}},
        {"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {"zero length", {4, 4}, {4, 4}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c(8, 8);
        c.dc.MoveTo(k.from);
        c.dc.LineTo(k.to);
        EXPECT_EQ(InkedPixels(c, kWhite), k.pixels);
        // The current position moves to the end point although that pixel was not painted, so that
        // a following line can begin with it.
        EXPECT_EQ(c.dc.GetCurrentPosition(), CPoint(k.to));
    }
}

TEST(DeviceContext, RectangleOutlinesLeftToRightMinusOneWithTheBrushInside)
{
    // A red ground lets both the black outline and the white inside count as drawn.
    Canvas c(14, 14, kRed);
    c.dc.Rectangle(0, 0, 10, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(c.At(i, 0), kBlack) << i;
        EXPECT_EQ(c.At(i, 9), kBlack) << i;
        EXPECT_EQ(c.At(0, i), kBlack) << i;
        EXPECT_EQ(c.At(9, i), kBlack) << i;
    }
    EXPECT_EQ(c.At(5, 5), kWhite);       // the white brush fills inside
    EXPECT_EQ(c.At(10, 5), kRed);        // column 10 is not the rectangle's
    EXPECT_EQ(c.At(5, 10), kRed);
    // Right and bottom are exclusive, so the figure covers columns and rows 0 to 9: 10 by 10 gives
    // 100 pixels with no hole.
    EXPECT_EQ(c.CountNot(kRed, 0, 0, 10, 10), 100);
}

TEST(DeviceContext, EllipseStaysInsideItsBox)
{
    Canvas c(24, 24, kRed);
    // The box (2, 2) to (22, 12) is exclusive at the right and bottom, so the last column is 21
    // and the last row 11.
    c.dc.Ellipse(2, 2, 22, 12);
    const std::set<std::pair<int, int>> ink = InkedPixels(c, kRed);
    ASSERT_FALSE(ink.empty());
    for (const auto& [x, y] : ink) {
        EXPECT_GE(x, 2);
        EXPECT_LE(x, 21);
        EXPECT_GE(y, 2);
        EXPECT_LE(y, 11);
    }
    EXPECT_EQ(c.At(12, 7), kWhite); // brush inside
    EXPECT_EQ(c.At(2, 2), kRed);    // corners are outside the ellipse
}

TEST(DeviceContext, DegenerateFiguresDrawNothing)
{
    // These figures have no width, no height or a single point. On the red ground a stray pixel of
    // either the black pen or the white brush would be counted.
    const std::vector<std::pair<const char*, std::function<void(CDC&)>>> cases = {
        {"line to its own start", [](CDC& dc) { dc.MoveTo(3, 3); dc.LineTo(3, 3); }},
        {"rectangle without width", [](CDC& dc) { dc.Rectangle(5, 2, 5, 12); }},
        {"rectangle without height", [](CDC& dc) { dc.Rectangle(2, 5, 12, 5); }},
        {"ellipse without height", [](CDC& dc) { dc.Ellipse(2, 6, 12, 6); }},
        {"polyline of one point", [](CDC& dc) { POINT p{4, 4}; dc.Polyline(&p, 1); }},
        {"arc in an empty box", [](CDC& dc) { dc.Arc(5, 5, 5, 15, 5, 5, 5, 15); }},
        {"fill of an empty rectangle", [](CDC& dc) { RECT r{6, 6, 6, 9}; dc.FillSolidRect(&r, kBlack); }},
    };
    for (const auto& [name, draw] : cases) {
        SCOPED_TRACE(name);
        Canvas c(16, 16, kRed);
        draw(c.dc);
        EXPECT_EQ(c.CountNot(kRed), 0);
    }
}

TEST(DeviceContext, AnisotropicMappingPutsTheWindowOriginWhereThePrinterExpectsIt)
{
    Canvas c(4, 4);
    c.dc.SetMapMode(MM_ANISOTROPIC);
    c.dc.SetWindowExt(96, 96);
    c.dc.SetViewportExt(600, 600);
    // A logical point goes to (point - window origin) * viewport extent / window extent. For (0,
    // 0) that is 48 * 600 / 96 = 300 across and 96 * 600 / 96 = 600 down.
    c.dc.SetWindowOrg(-48, -96);
    POINT p{0, 0};
    c.dc.LPtoDP(&p);
    EXPECT_EQ(p.x, 300);
    EXPECT_EQ(p.y, 600);
    POINT back{300, 600};
    c.dc.DPtoLP(&back);
    EXPECT_EQ(back.x, 0);
    EXPECT_EQ(back.y, 0);
    c.dc.OffsetWindowOrg(48, 96);
    EXPECT_EQ(c.dc.GetWindowOrg(), CPoint(0, 0));

    // In MM_TEXT the extents cannot be changed.
    c.dc.SetMapMode(MM_TEXT);
    // The call is ignored in MM_TEXT, and the earlier extents of 96 are not kept either: the
    // context reports 1 by 1.
    c.dc.SetWindowExt(5, 5);
    EXPECT_EQ(c.dc.GetWindowExt(), CSize(1, 1));
}

TEST(DeviceContext, ZeroWidthPenStaysOnePixelWhileWiderPensScaleWithTheMapping)
{
    // Thickness of a horizontal line across column 100, in device pixels.
    auto thickness = [](int penWidth) {
        Canvas c(200, 200);
        c.dc.SetMapMode(MM_ANISOTROPIC);
        c.dc.SetWindowExt(96, 96);
        c.dc.SetViewportExt(600, 600);
        CPen pen(PS_SOLID, penWidth, kBlack);
        c.dc.SelectObject(&pen);
        // The scale is 600 / 96 = 6.25, so logical y 16 falls on device row 100. The line runs
        // from about device column 12 to 187, which keeps the measured column 100 well away from
        // its ends.
        c.dc.MoveTo(2, 16); // device y 100
        c.dc.LineTo(30, 16);
        c.dc.SelectStockObject(BLACK_PEN);
        int n = 0;
        for (int y = 0; y < 200; ++y)
            n += c.At(100, y) == kBlack;
        return n;
    };
    EXPECT_EQ(thickness(0), 1);
    const int wide = thickness(1);
    // One logical unit is 6.25 device pixels; the range of 5 to 7 leaves room for rounding. Width
    // 0 is the special case that ignores the scale.
    EXPECT_GE(wide, 5);
    EXPECT_LE(wide, 7);
}

TEST(DeviceContext, ExclusiveOrFiguresDrawnTwiceRestoreEveryPixel)
{
    const std::vector<std::pair<const char*, std::function<void(CDC&)>>> figures = {
        {"dotted rectangle", [](CDC& dc) { dc.Rectangle(3, 4, 40, 30); }},
        {"dotted line", [](CDC& dc) { dc.MoveTo(1, 2); dc.LineTo(45, 37); }},
        {"hollow dotted rectangle", [](CDC& dc) {
             // The figure is drawn twice with the same lambda, so it puts the filled brush back
             // itself and leaves the context as it found it.
             CGdiObject* old = dc.SelectStockObject(NULL_BRUSH);
             dc.Rectangle(3, 4, 40, 30);
             dc.SelectObject(old);
         }},
        {"dotted ellipse", [](CDC& dc) { dc.Ellipse(5, 5, 41, 33); }},
        {"polyline through a corner", [](CDC& dc) {
             POINT pts[] = {{2, 2}, {30, 2}, {30, 30}, {2, 2}};
             dc.Polyline(pts, 4);
         }},
        {"text", [](CDC& dc) { dc.TextOut(2, 10, CString("Ab时标")); }},
    };
    // All three modes undo themselves: (d ^ p) ^ p is d, inverting that result twice gives d
    // again, and R2_NOT inverts the ground without looking at the pen.
    const int rops[] = {R2_XORPEN, R2_NOTXORPEN, R2_NOT};
    for (const auto& [name, draw] : figures) {
        for (int rop : rops) {
            SCOPED_TRACE(std::string(name) + " rop " + std::to_string(rop));
            Canvas c(48, 40);
            PaintNoise(c);
            const std::vector<COLORREF> before = c.Snapshot();
            CPen dotted(PS_DOT, 1, RGB(255, 255, 0));
            CBrush fill(RGB(0x31, 0x2B, 0x5D));
            c.dc.SelectObject(&dotted);
            c.dc.SelectObject(&fill);
            c.dc.SetBkColor(RGB(10, 200, 30));
            c.dc.SetROP2(rop);
            draw(c.dc);
            // Without this check a figure that draws nothing at all would pass the comparison
            // after the second drawing.
            EXPECT_NE(c.Snapshot(), before) << "the figure shows once";
            draw(c.dc);
            EXPECT_EQ(c.Snapshot(), before);
            c.dc.SelectStockObject(BLACK_PEN);
            c.dc.SelectStockObject(WHITE_BRUSH);
        }
    }
}

TEST(DeviceContext, ExclusiveOrOnBlackGivesThePlainFigure)
{
    // XOR with black is the pen's own colour, so each figure must cover the
    // same pixels whichever road it takes.
    const std::vector<std::pair<const char*, std::function<void(CDC&)>>> figures = {
        {"line", [](CDC& dc) { dc.MoveTo(1, 2); dc.LineTo(45, 17); }},
        {"hollow rectangle", [](CDC& dc) {
             CGdiObject* old = dc.SelectStockObject(NULL_BRUSH);
             dc.Rectangle(3, 4, 40, 30);
             dc.SelectObject(old);
         }},
        {"filled rectangle", [](CDC& dc) { dc.Rectangle(3, 4, 40, 30); }},
        {"polyline", [](CDC& dc) {
             POINT pts[] = {{2, 2}, {30, 2}, {30, 30}, {5, 20}};
             dc.Polyline(pts, 4);
         }},
        {"ellipse", [](CDC& dc) { dc.Ellipse(5, 5, 41, 33); }},
    };
    for (const auto& [name, draw] : figures) {
        SCOPED_TRACE(name);
        std::vector<COLORREF> pictures[2];
        for (int i = 0; i < 2; ++i) {
            Canvas c(48, 40, kBlack);
            CPen dotted(PS_DOT, 1, RGB(255, 255, 0));
            CBrush fill(RGB(0x31, 0x2B, 0x5D));
            c.dc.SelectObject(&dotted);
            c.dc.SelectObject(&fill);
            c.dc.SetBkColor(RGB(10, 200, 30));
            // The first pass paints plainly and the second combines with the ground. On black, 0 ^
            // colour is the colour, so the two pictures can be compared directly.
            c.dc.SetROP2(i == 0 ? R2_COPYPEN : R2_XORPEN);
            draw(c.dc);
            c.dc.SelectStockObject(BLACK_PEN);
            c.dc.SelectStockObject(WHITE_BRUSH);
            pictures[i] = c.Snapshot();
        }
        // Equality also demands that exclusive-or touches no pixel an even number of times. A
        // polyline corner drawn by both of its segments would cancel back to black here, while the
        // plain figure keeps it coloured.
        EXPECT_EQ(pictures[0], pictures[1]);
    }
}

TEST(DeviceContext, DottedPenGapsTakeTheBackgroundColourOnlyWhenOpaque)
{
    for (int mode : {OPAQUE, TRANSPARENT}) {
        SCOPED_TRACE(mode == OPAQUE ? "opaque" : "transparent");
        Canvas c(30, 3, kRed);
        CPen dotted(PS_DOT, 1, kBlack);
        c.dc.SelectObject(&dotted);
        c.dc.SetBkColor(kBlue);
        c.dc.SetBkMode(mode);
        c.dc.MoveTo(0, 1);
        // The line covers columns 0 to 23, since the end at 24 is left out.
        c.dc.LineTo(24, 1);
        c.dc.SelectStockObject(BLACK_PEN);
        int black = 0, gaps = 0;
        for (int x = 0; x < 24; ++x) {
            black += c.At(x, 1) == kBlack;
            // In opaque mode a gap shows the context's background colour, blue; in transparent
            // mode the red canvas shows through.
            gaps += c.At(x, 1) == (mode == OPAQUE ? kBlue : kRed);
        }
        EXPECT_GT(black, 0);
        EXPECT_GT(gaps, 0);
        // The sum leaves no pixel over, so no third colour may appear along the line.
        EXPECT_EQ(black + gaps, 24);
    }
}

TEST(DeviceContext, FocusRectangleAndHalftoneTrackerUndoThemselves)
{
    Canvas c(40, 40);
    PaintNoise(c);
    const std::vector<COLORREF> before = c.Snapshot();
    const RECT r{4, 5, 33, 27};
    // The focus rectangle is combined with the ground by exclusive-or, so a second call with the
    // same rectangle removes it. That also leaves the noise as it was for the halftone part below.
    c.dc.DrawFocusRect(&r);
    EXPECT_NE(c.Snapshot(), before);
    c.dc.DrawFocusRect(&r);
    EXPECT_EQ(c.Snapshot(), before);

    CBrush* old = c.dc.SelectObject(CDC::GetHalftoneBrush());
    // PATINVERT combines the brush with the ground by exclusive-or. The brush pattern has to line
    // up identically in both calls, or pixels would stay changed.
    c.dc.PatBlt(3, 3, 20, 6, PATINVERT);
    EXPECT_NE(c.Snapshot(), before);
    c.dc.PatBlt(3, 3, 20, 6, PATINVERT);
    EXPECT_EQ(c.Snapshot(), before);
    c.dc.SelectObject(old);
}

TEST(DeviceContext, HatchesRunAsTheWindowSystemDrawsThem)
{
    // Ink at (x, y) of an 8 x 8 tile at the origin, per hatch style.
    struct Case {
        const char* name;
        int style;
        std::function<bool(int, int)> ink;
    };
    // Straight hatch lines lie on the last row or column of the tile, 7 and not 0; the diagonals
    // run through the corners.
    const std::vector<Case> cases = {
        {"horizontal", HS_HORIZONTAL, [](int, int y) { return y == 7; }},
        {"vertical", HS_VERTICAL, [](int x, int) { return x == 7; }},
        {"forward diagonal, top-left to bottom-right", HS_FDIAGONAL, [](int x, int y) { return x == y; }},
        {"backward diagonal, bottom-left to top-right", HS_BDIAGONAL, [](int x, int y) { return x + y == 7; }},
        {"cross", HS_CROSS, [](int x, int y) { return x == 7 || y == 7; }},
        {"diagonal cross", HS_DIAGCROSS, [](int x, int y) { return x == y || x + y == 7; }},
    };
    for (const Case& k : cases) {
        for (int mode : {OPAQUE, TRANSPARENT}) {
            SCOPED_TRACE(std::string(k.name) + (mode == OPAQUE ? " opaque" : " transparent"));
            // 16 by 16 holds four tiles, so the repetition is checked as well as the pattern.
            Canvas c(16, 16, kRed);
            CBrush hatch(k.style, kBlack);
            c.dc.SetBkColor(kBlue);
            c.dc.SetBkMode(mode);
            const RECT all{0, 0, 16, 16};
            c.dc.FillRect(&all, &hatch);
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    // The tile repeats from the canvas origin, hence the remainders by 8. Pixels
                    // between the lines follow the background mode, just as the gaps of a dotted
                    // pen do.
                    const COLORREF expected = k.ink(x % 8, y % 8) ? kBlack : (mode == OPAQUE ? kBlue : kRed);
                    ASSERT_EQ(c.At(x, y), expected) << x << "," << y;
                }
            }
        }
    }
}

TEST(DeviceContext, ArcRunsCounterClockwiseFromStartToEndRadial)
{
    Canvas c(24, 24);
    // From the top to the bottom of the circle, counter-clockwise: the left half.
    c.dc.Arc(2, 2, 22, 22, 12, 2, 12, 22);
    // The circle is centred near column 12, where the arc starts and ends. Columns 10 to 13 are
    // left out of both counts because the end pixels may fall on either side.
    EXPECT_GT(c.CountNot(kWhite, 0, 0, 10, 24), 0);
    EXPECT_EQ(c.CountNot(kWhite, 14, 0, 24, 24), 0);
}

TEST(DeviceContext, PathFillClosesOpenFiguresAndStrokeUsesThePen)
{
    Canvas c(24, 24);
    CBrush blue(kBlue);
    c.dc.SelectObject(&blue);
    c.dc.BeginPath();
    c.dc.MoveTo(2, 2);
    c.dc.LineTo(20, 2);
    c.dc.LineTo(20, 20); // left open: the fill closes it back to (2, 2)
    c.dc.EndPath();
    EXPECT_EQ(c.CountNot(kWhite), 0) << "recording a path draws nothing";
    c.dc.FillPath();
    // The closing edge is the diagonal from (20, 20) to (2, 2). (16, 6) lies above it, inside the
    // triangle, and (6, 16) below it, outside.
    EXPECT_EQ(c.At(16, 6), kBlue);
    EXPECT_EQ(c.At(6, 16), kWhite);
    EXPECT_FALSE(c.dc.FillPath()) << "a path is used up by drawing it";

    Canvas s(24, 24);
    s.dc.BeginPath();
    s.dc.MoveTo(2, 12);
    s.dc.LineTo(20, 12);
    s.dc.EndPath();
    LOGBRUSH lb{BS_SOLID, kRed, 0};
    // The pen is 3 wide, so a square or round cap would reach about one and a half pixels past
    // each end. The pixels checked beside the ends, columns 0 and 22, stay white with flat caps.
    CPen flat(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 3, &lb);
    s.dc.SelectObject(&flat);
    s.dc.StrokePath();
    s.dc.SelectStockObject(BLACK_PEN);
    EXPECT_EQ(s.At(10, 12), kRed);
    EXPECT_EQ(s.At(0, 12), kWhite) << "flat caps do not reach before the start";
    EXPECT_EQ(s.At(22, 12), kWhite);
}

TEST(DeviceContext, RegionsFillAndClipInTheirUnits)
{
    Canvas c(30, 30);
    CRgn ellipse;
    ellipse.CreateEllipticRgn(0, 0, 20, 20);
    CBrush red(kRed);
    c.dc.FillRgn(&ellipse, &red);
    EXPECT_EQ(c.At(10, 10), kRed);
    EXPECT_EQ(c.At(0, 0), kWhite);

    Canvas k(30, 30);
    CRgn clip;
    clip.CreateRectRgn(5, 5, 15, 15);
    k.dc.SelectClipRgn(&clip);
    const RECT all{0, 0, 30, 30};
    k.dc.FillSolidRect(&all, kBlue);
    // The clip holds columns and rows 5 to 14, 10 by 10 pixels, so (5, 5) is painted and (15, 15)
    // is already outside.
    EXPECT_EQ(k.CountNot(kWhite), 100);
    EXPECT_EQ(k.At(5, 5), kBlue);
    EXPECT_EQ(k.At(15, 15), kWhite);
    // A null region takes the clip away, after which the same fill reaches the whole canvas.
    k.dc.SelectClipRgn(nullptr);
    k.dc.FillSolidRect(&all, kBlue);
    EXPECT_EQ(k.CountNot(kBlue), 0);
}

TEST(DeviceContext, RegionsCombineWithTheWindowSystemsRules)
{
    // For each mode a row gives the expected kind of region, its bounding box, one point inside
    // and one outside. Exclusive-or leaves two separate strips, columns 0 to 4 and 10 to 14, hence
    // the complex kind and the point (7, 5) in the hole between them.
    struct Case {
        const char* name;
        int mode;
        int kind;
        RECT box;
        POINT in;
        POINT out;
    };
    // a = (0,0)-(10,10), b = (5,0)-(15,10)
    const Case cases[] = {
        {"and", RGN_AND, SIMPLEREGION, {5, 0, 10, 10}, {7, 5}, {2, 5}},
        {"or", RGN_OR, SIMPLEREGION, {0, 0, 15, 10}, {12, 5}, {15, 5}},
        {"xor", RGN_XOR, COMPLEXREGION, {0, 0, 15, 10}, {2, 5}, {7, 5}},
        {"diff", RGN_DIFF, SIMPLEREGION, {0, 0, 5, 10}, {4, 9}, {5, 5}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CRgn a, b, r;
        a.CreateRectRgn(0, 0, 10, 10);
        b.CreateRectRgn(5, 0, 15, 10);
        // The target has to exist before it can receive a combination; an empty rectangle does,
        // because its old content is replaced.
        r.CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(r.CombineRgn(&a, &b, k.mode), k.kind);
        RECT box;
        r.GetRgnBox(&box);
        EXPECT_EQ(CRect(box), CRect(k.box));
        EXPECT_TRUE(r.PtInRegion(k.in));
        EXPECT_FALSE(r.PtInRegion(k.out));
    }
    CRgn empty, a;
    // Left and right are both 3, so the region has height but no area and counts as null.
    empty.CreateRectRgn(3, 3, 3, 8);
    a.CreateRectRgn(0, 0, 2, 2);
    RECT box;
    EXPECT_EQ(empty.GetRgnBox(&box), NULLREGION);
    EXPECT_EQ(a.CombineRgn(&a, nullptr, RGN_AND), ERROR) << "a missing source is refused";
}

TEST(DeviceContext, IsotropicMappingKeepsBothAxesAtOneScale)
{
    Canvas c(4, 4);
    c.dc.SetMapMode(MM_ISOTROPIC);
    // The window extent is set first because the viewport extent is adjusted against it.
    c.dc.SetWindowExt(100, 100);
    // The two scales would be 400 / 100 = 4 and 200 / 100 = 2. With 2 on both axes the viewport
    // shrinks to 200 by 200, and the point (50, 50) lands on (100, 100).
    c.dc.SetViewportExt(400, 200); // the smaller scale wins
    EXPECT_EQ(c.dc.GetViewportExt(), CSize(200, 200));
    POINT p{50, 50};
    c.dc.LPtoDP(&p);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 100);
}

TEST(DeviceContext, PolygonFillModeDecidesTheInsideOfAStar)
{
    // A five-pointed star drawn in one stroke; its centre is inside twice.
    const POINT star[] = {{20, 2}, {31, 37}, {2, 14}, {38, 14}, {9, 37}};
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas c(40, 40);
        CBrush red(kRed);
        c.dc.SelectObject(&red);
        // Without a pen the outline adds no pixels, so the checks see the fill alone.
        c.dc.SelectStockObject(NULL_PEN);
        c.dc.SetPolyFillMode(mode);
        c.dc.Polygon(star, 5);
        c.dc.SelectStockObject(WHITE_BRUSH);
        c.dc.SelectStockObject(BLACK_PEN);
        // The outline goes round the centre twice. Counting crossings gives an even number,
        // outside for ALTERNATE; the winding number is not zero, inside for WINDING. The tip at
        // (20, 8) is enclosed once and is filled in both modes.
        EXPECT_EQ(c.At(20, 22), mode == WINDING ? kRed : kWhite) << mode;
        EXPECT_EQ(c.At(20, 8), kRed) << "a point of the star is inside either way";
    }
}

TEST(DeviceContext, VisibilityOfAMemoryContextFollowsItsWindowOrigin)
{
    Canvas c(10, 10);
    EXPECT_TRUE(c.dc.PtVisible(5, 5));
    EXPECT_FALSE(c.dc.PtVisible(10, 5));
    // The surface is still 10 by 10 pixels, but its logical coordinates now run from (100, 200) up
    // to, not including, (110, 210). Visibility and the clip box are given in those units.
    c.dc.SetWindowOrg(100, 200);
    EXPECT_TRUE(c.dc.PtVisible(105, 205));
    EXPECT_FALSE(c.dc.PtVisible(5, 5));
    const RECT inside{108, 208, 120, 220};
    const RECT outside{0, 0, 50, 50};
    // The rectangle sticks out at the right and bottom; overlapping in part is enough to be
    // visible.
    EXPECT_TRUE(c.dc.RectVisible(&inside));
    EXPECT_FALSE(c.dc.RectVisible(&outside));
    RECT box;
    EXPECT_EQ(c.dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(CRect(box), CRect(100, 200, 110, 210));
    // The new clip is the overlap of old and new: the bottom asked for is 300, but the surface
    // ends at 210.
    c.dc.IntersectClipRect(102, 203, 104, 300);
    c.dc.GetClipBox(&box);
    EXPECT_EQ(CRect(box), CRect(102, 203, 104, 210));
}

TEST(DeviceContext, StretchBltColorOnColorRepeatsPixels)
{
    Canvas src(2, 2);
    src.dc.SetPixel(0, 0, kRed);
    src.dc.SetPixel(1, 1, kBlue);
    Canvas dst(4, 4);
    dst.dc.SetStretchBltMode(COLORONCOLOR);
    // At twice the size, one source pixel becomes a block of 2 by 2 with no mixed colours between
    // blocks.
    dst.dc.StretchBlt(0, 0, 4, 4, &src.dc, 0, 0, 2, 2, SRCCOPY);
    const COLORREF expected[4][4] = {{kRed, kRed, kWhite, kWhite},
                                     {kRed, kRed, kWhite, kWhite},
                                     {kWhite, kWhite, kBlue, kBlue},
                                     {kWhite, kWhite, kBlue, kBlue}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dst.At(x, y), expected[y][x]) << x << "," << y;

    // A negative destination width mirrors the picture.
    Canvas mirrored(4, 4);
    mirrored.dc.SetStretchBltMode(COLORONCOLOR);
    // The picture starts at column 4 and runs left over columns 3 to 0. Source column 0 lands on
    // columns 3 and 2, so the red pixel shows at the top right and the blue one at the bottom
    // left.
    mirrored.dc.StretchBlt(4, 0, -4, 4, &src.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(mirrored.At(3, 0), kRed);
    EXPECT_EQ(mirrored.At(0, 3), kBlue);

    // Rectangles far larger than the surface cost only what is visible.
    Canvas big(8, 8);
    // The right and bottom edges come to 1,000,000,000, which still fits an int, so the surface
    // lies inside the target rectangle and the calls have to succeed.
    EXPECT_TRUE(big.dc.StretchBlt(-1000000000, -1000000000, 2000000000, 2000000000, &src.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_TRUE(big.dc.BitBlt(-1000000000, -1000000000, 2000000000, 2000000000, &src.dc, 0, 0, SRCCOPY));
}

TEST(DeviceContext, BitBltCopiesThroughBothMappings)
{
    Canvas src(10, 10);
    src.dc.FillSolidRect(2, 2, 3, 3, kRed);
    Canvas dst(20, 20);
    dst.dc.SetWindowOrg(-5, -5); // logical (0, 0) is device (5, 5)
    dst.dc.BitBlt(0, 0, 10, 10, &src.dc, 0, 0, SRCCOPY);
    // The red square covers source columns and rows 2 to 4 and is moved by 5, to 7 to 9. (6, 6)
    // receives the white source pixel (1, 1), and 3 by 3 red pixels make the count of 9.
    EXPECT_EQ(dst.At(7, 7), kRed);
    EXPECT_EQ(dst.At(6, 6), kWhite);
    EXPECT_EQ(dst.CountNot(kWhite), 9);
}

TEST(DeviceContext, DrawingLandsInACallersBottomUpBuffer)
{
    const int w = 5, h = 3, stride = 16; // 15 bytes a row, padded to 16
    std::vector<unsigned char> bits(static_cast<std::size_t>(stride * h), 0x11);
    CBitmap dib;
    // The bitmap draws straight into the caller's memory, so bits has to outlive it and shows
    // changes without a copy back.
    ASSERT_TRUE(dib.CreateFromDibBits(w, h, bits.data()));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&dib);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0x11, 0x11, 0x11)) << "starts as the buffer's picture";
    // Rows are stored from the bottom up: the top row is row 2 of the buffer, at 2 * 16 = 32
    // bytes, and x 1 adds 3 bytes more. The bytes of a pixel are in the order blue, green, red.
    dc.SetPixel(1, 0, RGB(10, 20, 30)); // top row: last row of the buffer
    const unsigned char* top = bits.data() + 2 * stride + 3;
    EXPECT_EQ(top[0], 30); // blue
    EXPECT_EQ(top[1], 20); // green
    EXPECT_EQ(top[2], 10); // red
    EXPECT_EQ(bits[static_cast<std::size_t>(stride - 1)], 0x11) << "padding is left alone";
    dc.SelectObject(old);
}

TEST(DeviceContext, ExportDrawsIntoADeviceIndependentBitmapAndItsFileLoadsBack)
{
    CDib dib(7, 3, 24);
    ASSERT_NE(dib.CreateDibSection(), nullptr);
    CBitmap section;
    // The bitmap shares the picture memory of dib, so what is drawn through the context can be
    // read from dib's own bits below and written to the file.
    ASSERT_TRUE(section.AttachDib(dib));
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&section);
        dc.FillSolidRect(0, 0, 7, 3, kWhite);
        dc.SetPixel(6, 0, kRed);
        dc.SelectObject(old);
    }
    // Top-right pixel: last row of the buffer, blue green red.
    const BYTE* topRight = dib.GetBits() + 2 * dib.GetStride() + 6 * 3;
    EXPECT_EQ(topRight[0], 0);
    EXPECT_EQ(topRight[1], 0);
    EXPECT_EQ(topRight[2], 255);
    EXPECT_EQ(dib.GetBits()[0], 255) << "bottom-left is white";

    const std::string path = ::testing::TempDir() + "velkory_dc_export.bmp";
    ASSERT_TRUE(dib.WriteBmpFile(path.c_str()));
    CBitmap loaded;
    ASSERT_TRUE(loaded.LoadBitmapFile(path.c_str()));
    EXPECT_EQ(loaded.GetBitmapDimension(), CSize(7, 3));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&loaded);
    // The red corner is read back at the top right of the loaded picture, which shows that the
    // bottom-up order survives the way through the file.
    EXPECT_EQ(dc.GetPixel(6, 0), kRed);
    EXPECT_EQ(dc.GetPixel(0, 2), kWhite);
    dc.SelectObject(old);
    std::remove(path.c_str());

    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmapFile((path + ".absent").c_str()));
    // This picture has its bits as well, so the refusal comes from the 8-bit depth and not from
    // missing memory.
    CDib eightBit(4, 4, 8);
    eightBit.CreateDibSection();
    CBitmap refused;
    EXPECT_FALSE(refused.AttachDib(eightBit)) << "only 24-bit pictures are drawn into";
}

TEST(DeviceContext, FontHeightsMeanCharacterOrCellHeightAndScaleWithTheMapping)
{
    Canvas c(10, 10);
    for (int height : {12, 20, 33}) {
        SCOPED_TRACE(height);
        LOGFONT lf{};
        std::strcpy(lf.lfFaceName, "宋体");
        // A positive height asks for the whole cell, which is what tmHeight reports.
        lf.lfHeight = height; // cell height
        CFont cell;
        cell.CreateFontIndirect(&lf);
        c.dc.SelectObject(&cell);
        TEXTMETRIC tm;
        c.dc.GetTextMetrics(&tm);
        EXPECT_NEAR(tm.tmHeight, height, 1);

        // A negative height asks for the character without the internal leading, so the leading is
        // taken off the cell before comparing. One pixel of tolerance allows for rounding in the
        // font.
        lf.lfHeight = -height; // character height
        CFont character;
        character.CreateFontIndirect(&lf);
        c.dc.SelectObject(&character);
        c.dc.GetTextMetrics(&tm);
        EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, height, 1);
        // Both fonts belong to this round of the loop, so the context gets a stock font before
        // they are destroyed.
        c.dc.SelectStockObject(SYSTEM_FONT);
    }

    // The same font measures the same in logical units on a mapped context,
    // because it is drawn 6.25 times larger there.
    LOGFONT lf{};
    std::strcpy(lf.lfFaceName, "宋体");
    lf.lfHeight = -12;
    CFont font;
    font.CreateFontIndirect(&lf);
    c.dc.SelectObject(&font);
    const CSize plain = c.dc.GetTextExtent(CString("时标网络图"));
    c.dc.SetMapMode(MM_ANISOTROPIC);
    c.dc.SetWindowExt(96, 96);
    c.dc.SetViewportExt(600, 600);
    // The extent comes back in logical units, so the larger device size is divided out again; 2
    // units allow for glyph widths rounded at the two sizes.
    const CSize mapped = c.dc.GetTextExtent(CString("时标网络图"));
    EXPECT_NEAR(mapped.cx, plain.cx, 2);
    EXPECT_NEAR(mapped.cy, plain.cy, 2);
    c.dc.SelectStockObject(SYSTEM_FONT);
}

TEST(DeviceContext, PointFontsConvertTenthsOfAPointThroughTheResolution)
{
    CFont font;
    font.CreatePointFont(120, "宋体");
    LOGFONT lf;
    font.GetLogFont(&lf);
    // 120 tenths are 12 points, and 12 * 96 / 72 = 16. The sign is negative because a point size
    // means the character height, not the cell.
    EXPECT_EQ(lf.lfHeight, -16); // 12 points at 96 pixels per inch
    EXPECT_STREQ(lf.lfFaceName, "宋体");
}

TEST(DeviceContext, DeviceCapsOfTheScreen)
{
    CDC dc;
    dc.Attach(CreateScreenInfoDC());
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 1024);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 768);
    // A screen has no sheet of paper, so the physical page width is 0.
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 0);
}

TEST(DeviceContext, EdgesUseTheSystemColours)
{
    Canvas c(10, 10, kRed);
    RECT r{0, 0, 10, 10};
    c.dc.DrawEdge(&r, EDGE_SUNKEN, BF_RECT | BF_ADJUST | BF_MIDDLE);
    // BF_ADJUST moves the rectangle in by the two pixels the edge takes on each side and hands
    // back the space left for content; BF_MIDDLE fills that space with the face colour.
    EXPECT_EQ(CRect(r), CRect(2, 2, 8, 8));
    EXPECT_EQ(c.At(0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(c.At(9, 9), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(c.At(1, 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(c.At(5, 5), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(c.dc.GetBkColor(), kWhite) << "the background colour is left as it was";
}

TEST(DeviceContext, SmallFiguresCoverTheirPixels)
{
    // A row draws on a fresh white canvas and lists chosen pixels with their colours, mostly one
    // just inside the figure and one just outside it.
    struct Case {
        const char* name;
        std::function<void(CDC&)> draw;
        std::vector<std::pair<POINT, COLORREF>> pixels;
    };
    // Declared before the table because the lambdas hold it by reference and run in the loop after
    // it.
    CBrush red(kRed);
    const std::vector<Case> cases = {
        {"frame rect is one pixel of the brush",
         [&](CDC& dc) { RECT r{2, 2, 8, 8}; dc.FrameRect(&r, &red); },
         {{{2, 2}, kRed}, {{7, 7}, kRed}, {{7, 2}, kRed}, {{3, 3}, kWhite}, {{8, 8}, kWhite}}},
        {"invert rect turns white black",
         [](CDC& dc) { RECT r{0, 0, 4, 4}; dc.InvertRect(&r); },
         {{{0, 0}, kBlack}, {{3, 3}, kBlack}, {{4, 4}, kWhite}}},
        {"polygon fills with the brush and outlines with the pen",
         [&](CDC& dc) {
             // The last point is not joined to the first one here; Polygon closes the figure
             // itself. Its points are painted too, so column 11 belongs to the outline, unlike the
             // right edge of a Rectangle.
             POINT pts[] = {{1, 1}, {11, 1}, {11, 11}, {1, 11}};
             CBrush* old = dc.SelectObject(&red);
             dc.Polygon(pts, 4);
             dc.SelectObject(old);
         },
         {{{1, 1}, kBlack}, {{11, 6}, kBlack}, {{6, 6}, kRed}, {{12, 12}, kWhite}}},
        {"rectangle without a pen stops one short",
         [&](CDC& dc) {
             // Without a pen the rectangle loses its last column and row: 0 to 6 fills 0 to 4,
             // where an outlined one would cover 0 to 5.
             CGdiObject* oldPen = dc.SelectStockObject(NULL_PEN);
             CBrush* oldBrush = dc.SelectObject(&red);
             dc.Rectangle(0, 0, 6, 6);
             dc.SelectObject(oldBrush);
             dc.SelectObject(oldPen);
         },
         {{{0, 0}, kRed}, {{4, 4}, kRed}, {{5, 5}, kWhite}, {{5, 0}, kWhite}}},
        {"text with update-cp continues where it stopped",
         [](CDC& dc) {
             // With TA_UPDATECP the text starts at the current position and moves it on by the
             // width of the text, staying on the same line.
             dc.SetTextAlign(TA_UPDATECP);
             dc.MoveTo(0, 0);
             dc.TextOut(0, 0, CString("M"));
             const CPoint after = dc.GetCurrentPosition();
             dc.SetTextAlign(TA_LEFT | TA_TOP);
             // The table can compare nothing but pixels, so the result is turned into one: a red
             // mark at (13, 13) appears when the position moved right and stayed at y 0.
             if (after.x > 0 && after.y == 0)
                 dc.SetPixel(13, 13, kRed);
         },
         {{{13, 13}, kRed}}},
        {"push button frame control has a face and a raised edge",
         [](CDC& dc) { RECT r{0, 0, 12, 12}; dc.DrawFrameControl(&r, DFC_BUTTON, DFCS_BUTTONPUSH); },
         {{{0, 0}, GetSysColor(COLOR_3DLIGHT)}, {{11, 11}, GetSysColor(COLOR_3DDKSHADOW)},
          {{6, 6}, GetSysColor(COLOR_BTNFACE)}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c(14, 14);
        k.draw(c.dc);
        for (const auto& [p, color] : k.pixels)
            EXPECT_EQ(c.At(p.x, p.y), color) << p.x << "," << p.y;
    }
}

TEST(DeviceContext, ComboArrowPointsDownAndGreysOutWhenInactive)
{
    Canvas c(17, 17);
    RECT r{0, 0, 17, 17};
    c.dc.DrawFrameControl(&r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
    // Counts text-coloured pixels in columns 3 to 13, which leaves out the edge drawn round the
    // button.
    auto inkInRow = [&](int y) {
        int n = 0;
        for (int x = 3; x < 14; ++x)
            n += c.At(x, y) == GetSysColor(COLOR_BTNTEXT);
        return n;
    };
    int widest = 0, widestRow = -1, lowest = -1;
    for (int y = 3; y < 14; ++y) {
        // The strict comparison keeps the first of several equally wide rows, so widestRow is the
        // topmost one. Lying above the lowest inked row, it shows that the arrow points down.
        if (inkInRow(y) > widest) {
            widest = inkInRow(y);
            widestRow = y;
        }
        if (inkInRow(y) > 0)
            lowest = y;
    }
    ASSERT_GT(widest, 2);
    EXPECT_LT(widestRow, lowest) << "wide at the top, narrow at the bottom";

    Canvas grey(17, 17);
    grey.dc.DrawFrameControl(&r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_INACTIVE);
    // Columns and rows 2 to 14 are 13 by 13 pixels. A count of the full 169 means that none of
    // them has the text colour.
    EXPECT_EQ(grey.CountNot(GetSysColor(COLOR_BTNTEXT), 2, 2, 15, 15), 13 * 13) << "no black arrow inside the edge";
}

TEST(DeviceContext, FiguresFarOutsideTheSurfaceCostOnlyTheirVisiblePart)
{
    Canvas c(10, 10);
    // The ends are 4,000,000,000 apart, more than a 32-bit int holds, so the line has to be cut to
    // the surface without overflowing and without walking its whole length.
    c.dc.MoveTo(-2000000000, 5);
    c.dc.LineTo(2000000000, 5);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(c.At(x, 5), kBlack) << x;
    EXPECT_EQ(c.CountNot(kWhite), 10);

    // A dotted line keeps its pattern phase over the part left out: pixel x
    // is pixel x + 1000 of the line, on while (x + 1000) mod 6 < 3.
    Canvas d(12, 3);
    CPen dotted(PS_DOT, 1, kBlack);
    d.dc.SelectObject(&dotted);
    d.dc.SetBkMode(TRANSPARENT);
    d.dc.MoveTo(-1000, 1);
    d.dc.LineTo(12, 1);
    d.dc.SelectStockObject(BLACK_PEN);
    // At x 0 the remainder of 1000 by 6 is 4, a gap; columns 2 to 4 give 0 to 2 and are black.
    // Starting the pattern afresh at the edge of the surface would blacken columns 0 to 2 instead.
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(d.At(x, 1) == kBlack, (x + 1000) % 6 < 3) << x;

    // An absurd font height from a file draws without exhausting memory.
    Canvas t(20, 20);
    LOGFONT lf{};
    lf.lfHeight = -2000000000;
    std::strcpy(lf.lfFaceName, "宋体");
    CFont huge;
    huge.CreateFontIndirect(&lf);
    t.dc.SelectObject(&huge);
    // Success of the call is all that is asked; what such a glyph leaves on the canvas is not
    // compared.
    EXPECT_TRUE(t.dc.TextOut(0, 0, CString("时")));
    t.dc.SelectStockObject(SYSTEM_FONT);
}

TEST(DeviceContext, FillSolidRectSetsTheBackgroundColour)
{
    Canvas c(4, 4);
    c.dc.FillSolidRect(0, 0, 2, 2, kBlue);
    // The fill goes through the background colour and leaves it changed, so a caller drawing
    // opaque text or dotted lines afterwards has to set its own. DrawEdge, by contrast, leaves
    // that colour as it was.
    EXPECT_EQ(c.dc.GetBkColor(), kBlue);
    EXPECT_EQ(c.At(1, 1), kBlue);
    EXPECT_EQ(c.At(2, 2), kWhite);
}

} // namespace
