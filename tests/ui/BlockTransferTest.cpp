// Plain copies between bitmaps: every destination pixel inside the clip
// takes its source pixel, black where the source rectangle leaves the
// source bitmap, and nothing outside the clip changes; a copy within one
// bitmap reads the pixels as they were before it.

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "tests/ui/Canvas.h"

namespace {

void PaintNoise(Canvas& c, int seed)
{
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            c.dc.SetPixel(x, y, RGB((x * 37 + y * 11 + seed) & 0xFF, (x * 5 + y * 53) & 0xFF, (x * y * 7 + seed) & 0xFF));
}

struct Copy {
    const char* name;
    int x, y, cx, cy;  // destination, logical
    int xSrc, ySrc;    // source, logical
    RECT exclude;      // cut out of the destination's clip; empty for none
    POINT windowOrg;   // of the destination
};

TEST(BlockTransfer, PlainCopyTakesTheSourcePixelsInsideTheClipAndBlackBeyondTheSource)
{
    const Copy copies[] = {
        {"inside both", 5, 6, 30, 20, 10, 12, {}, {0, 0}},
        {"source starts left of and above its bitmap", 0, 0, 40, 30, -12, -7, {}, {0, 0}},
        {"source runs past its right and bottom", 20, 15, 60, 50, 25, 20, {}, {0, 0}},
        {"source wholly outside", 10, 10, 20, 20, 300, 5, {}, {0, 0}},
        {"destination runs past its bitmap", 50, 40, 40, 40, 0, 0, {}, {0, 0}},
        {"clip with a hole", 0, 0, 64, 48, 3, 2, {20, 10, 35, 30}, {0, 0}},
        {"moved window origin", 0, 0, 30, 30, 5, 5, {}, {-7, -3}},
    };
    for (const Copy& c : copies) {
        Canvas source(40, 32), target(64, 48);
        PaintNoise(source, 1);
        PaintNoise(target, 90);
        const std::vector<COLORREF> before = target.Snapshot();
        target.dc.SetWindowOrg(c.windowOrg.x, c.windowOrg.y);
        if (c.exclude.right > c.exclude.left)
            target.dc.ExcludeClipRect(&c.exclude);
        ASSERT_TRUE(target.dc.BitBlt(c.x, c.y, c.cx, c.cy, &source.dc, c.xSrc, c.ySrc, SRCCOPY)) << c.name;
        for (int y = 0; y < target.height; ++y)
            for (int x = 0; x < target.width; ++x) {
                // Device pixel (x, y) is logical (x + org.x, y + org.y).
                const int lx = x + c.windowOrg.x, ly = y + c.windowOrg.y;
                const bool inDest = lx >= c.x && lx < c.x + c.cx && ly >= c.y && ly < c.y + c.cy;
                const bool cut = c.exclude.right > c.exclude.left && lx >= c.exclude.left && lx < c.exclude.right &&
                                 ly >= c.exclude.top && ly < c.exclude.bottom;
                COLORREF want = before[static_cast<std::size_t>(y * target.width + x)];
                if (inDest && !cut) {
                    const int sx = lx - c.x + c.xSrc, sy = ly - c.y + c.ySrc;
                    want = (sx >= 0 && sy >= 0 && sx < source.width && sy < source.height) ? source.At(sx, sy)
                                                                                            : RGB(0, 0, 0);
                }
                if (target.At(x, y) != want)
                    FAIL() << c.name << ": pixel " << x << "," << y;
            }
    }
}

TEST(BlockTransfer, CopyWithinOneBitmapReadsThePixelsAsTheyWere)
{
    Canvas canvas(40, 30);
    PaintNoise(canvas, 5);
    const std::vector<COLORREF> before = canvas.Snapshot();
    canvas.dc.BitBlt(6, 4, 25, 20, &canvas.dc, 2, 1, SRCCOPY);
    for (int y = 4; y < 24; ++y)
        for (int x = 6; x < 31; ++x)
            ASSERT_EQ(canvas.At(x, y), before[static_cast<std::size_t>((y - 3) * 40 + (x - 4))]) << x << "," << y;
}

} // namespace
