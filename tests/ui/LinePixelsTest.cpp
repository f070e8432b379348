// One-pixel lines: the walk that finds a line's pixels step by step gives
// exactly the pixels of the rounding rule, on any part of any line; and a
// solid line drawn through a clip is the unclipped line cut by the clip.

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/PixelRules.h"
#include "tests/ui/Canvas.h"

namespace {

struct Pixel {
    long long x, y;
    bool operator==(const Pixel&) const = default;
};

// The rule as stated: step i of the major axis takes the minor coordinate
// nearest the exact line, halves away from the start; the end pixel is left
// out; pixels whose major coordinate is outside [lo, hi] are skipped.
std::vector<Pixel> RulePixels(long long x0, long long y0, long long x1, long long y1, long long xLo, long long xHi,
                              long long yLo, long long yHi, long long& before, long long& after)
{
    const long long dx = std::llabs(x1 - x0), dy = std::llabs(y1 - y0);
    const int sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
    const bool xMajor = dx >= dy;
    const long long n = xMajor ? dx : dy;
    std::vector<Pixel> out;
    before = after = 0;
    bool seen = false;
    for (long long i = 0; i < n; ++i) {
        Pixel p;
        if (xMajor)
            p = {x0 + sx * i, y0 + sy * ((2 * i * dy + dx) / (2 * dx))};
        else
            p = {x0 + sx * ((2 * i * dx + dy) / (2 * dy)), y0 + sy * i};
        const long long major = xMajor ? p.x : p.y;
        const bool in = major >= (xMajor ? xLo : yLo) && major <= (xMajor ? xHi : yHi);
        if (in) {
            out.push_back(p);
            seen = true;
        } else if (!seen) {
            ++before;
        } else {
            ++after;
        }
    }
    return out;
}

TEST(LinePixels, StepwiseWalkGivesTheRoundingRulesPixelsOnEveryVisiblePart)
{
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> coord(-60, 60);
    for (int round = 0; round < 4000; ++round) {
        const int x0 = coord(random), y0 = coord(random), x1 = coord(random), y1 = coord(random);
        int xLo = coord(random), xHi = coord(random), yLo = coord(random), yHi = coord(random);
        if (round % 4 == 0) {
            xLo = yLo = INT_MIN;
            xHi = yHi = INT_MAX;
        }
        long long wantBefore = 0, wantAfter = 0;
        const std::vector<Pixel> want = RulePixels(x0, y0, x1, y1, xLo, xHi, yLo, yHi, wantBefore, wantAfter);
        std::vector<Pixel> got;
        long long before = -1, after = -1;
        pixelrules::ForEachVisibleLinePixel(x0, y0, x1, y1, xLo, xHi, yLo, yHi, before, after,
                                            [&](int x, int y) { got.push_back({x, y}); });
        ASSERT_EQ(got, want) << "line (" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ") window x " << xLo
                             << ".." << xHi << " y " << yLo << ".." << yHi;
        if (!want.empty()) {
            EXPECT_EQ(before, wantBefore);
            EXPECT_EQ(after, wantAfter);
        }
    }
}

TEST(LinePixels, FarOffPartsOfLinesNearTheLimitsKeepTheirRounding)
{
    // The visible steps of lines billions of pixels long start far from the
    // line's start; their first minor coordinate needs more than 64 bits
    // on the way.
    const int x0 = INT_MIN + 3, y0 = -2000000000, x1 = INT_MAX - 5, y1 = 2000000000;
    long long wantBefore = 0, wantAfter = 0;
    std::vector<Pixel> got;
    long long before = 0, after = 0;
    pixelrules::ForEachVisibleLinePixel(x0, y0, x1, y1, -5, 5, INT_MIN, INT_MAX, before, after,
                                        [&](int x, int y) { got.push_back({x, y}); });
    const long long dx = static_cast<long long>(x1) - x0, dy = static_cast<long long>(y1) - y0;
    std::vector<Pixel> want;
    for (long long x = -5; x <= 5; ++x) {
        const __int128 i = x - x0;
        want.push_back({x, y0 + static_cast<long long>((2 * i * dy + dx) / (2 * dx))});
    }
    wantBefore = -5 - static_cast<long long>(x0);
    wantAfter = dx - wantBefore - 11;
    EXPECT_EQ(got, want);
    EXPECT_EQ(before, wantBefore);
    EXPECT_EQ(after, wantAfter);
}

// A background in which neighbouring pixels differ, so a line shows.
void PaintNoise(Canvas& c)
{
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            c.dc.SetPixel(x, y, RGB((x * 37 + y * 11) & 0xFF, (x * 5 + y * 53) & 0xFF, (x * y * 7 + 13) & 0xFF));
}

void DrawLines(CDC& dc)
{
    const POINT lines[][2] = {{{-20, 5}, {90, 70}},  {{3, 60}, {60, -10}}, {{40, -5}, {40, 90}},
                              {{-5, 33}, {100, 33}}, {{70, 70}, {10, 12}}, {{25, 80}, {26, 0}}};
    for (const auto& l : lines) {
        dc.MoveTo(l[0]);
        dc.LineTo(l[1]);
    }
}

TEST(LinePixels, SolidLinesThroughAClipAreTheUnclippedLinesCutByIt)
{
    struct Case {
        const char* name;
        int rop;
        bool complex;
    };
    const Case cases[] = {
        {"copy, rectangle", R2_COPYPEN, false},
        {"copy, rectangle with a hole", R2_COPYPEN, true},
        {"exclusive or, rectangle with a hole", R2_XORPEN, true},
        {"not, rectangle", R2_NOT, false},
    };
    for (const Case& c : cases) {
        Canvas whole(80, 80), clipped(80, 80);
        PaintNoise(whole);
        PaintNoise(clipped);
        CRgn clip;
        clip.CreateRectRgn(10, 15, 65, 70);
        if (c.complex) {
            CRgn hole;
            hole.CreateRectRgn(30, 30, 45, 50);
            clip.CombineRgn(&clip, &hole, RGN_DIFF);
        }
        clipped.dc.SelectClipRgn(&clip);
        for (Canvas* canvas : {&whole, &clipped}) {
            CPen pen(PS_SOLID, 1, RGB(200, 30, 90));
            CPen* old = canvas->dc.SelectObject(&pen);
            canvas->dc.SetROP2(c.rop);
            DrawLines(canvas->dc);
            canvas->dc.SelectObject(old);
        }
        Canvas untouched(80, 80);
        PaintNoise(untouched);
        int changed = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) {
                const bool inside = clip.PtInRegion(x, y);
                ASSERT_EQ(clipped.At(x, y), inside ? whole.At(x, y) : untouched.At(x, y))
                    << c.name << " at " << x << "," << y;
                changed += inside && whole.At(x, y) != untouched.At(x, y);
            }
        EXPECT_GT(changed, 100) << c.name;
    }
}

} // namespace
