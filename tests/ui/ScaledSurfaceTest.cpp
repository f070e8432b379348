// A window's back image on a screen of more pixels per device pixel: the
// window keeps its device pixels while every context draws at the image's
// resolution, so figures and text stay sharp; the window is told of
// changes, scrolls, shows previews and takes copies in device pixels.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/PreviewDC.h"
#include "platform/ui/WindowSurface.h"
#include "tests/support/gui/PixelProbe.h"
#include "tests/ui/Canvas.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Rows of the image holding ink, and its thickest column run.
int InkRows(const PixelProbe& probe)
{
    int rows = 0;
    for (int y = 0; y < probe.Height(); ++y)
        rows += probe.CountNot(kWhite, 0, y, probe.Width(), y + 1) > 0;
    return rows;
}

TEST(ScaledSurface, ContextsDrawAtTheImagesResolutionInDevicePixels)
{
    CWindowSurface surface(60, 40);
    std::vector<RECT> told;
    surface.SetChangeHandler([&](const RECT& r) { told.push_back(r); });
    EXPECT_TRUE(surface.SetScale(2.0));
    EXPECT_FALSE(surface.SetScale(2.0));
    EXPECT_EQ(surface.GetSize(), CSize(60, 40));
    PixelProbe image(surface);
    ASSERT_EQ(image.Width(), 120);
    ASSERT_EQ(image.Height(), 80);

    CRgn update;
    update.CreateRectRgn(5, 5, 30, 30);
    CDC dc;
    dc.Attach(surface.CreatePaintDC(&update));
    dc.FillSolidRect(10, 10, 5, 5, kRed);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(CRect(told.back()), CRect(10, 10, 15, 15)) << "the window hears of device pixels";
    EXPECT_EQ(image.CountNot(kWhite, 0, 0, 120, 80), 100);
    EXPECT_EQ(image.CountNot(kRed, 20, 20, 30, 30), 0);
    EXPECT_EQ(surface.GetPixel(14, 14), kRed);
    EXPECT_EQ(surface.GetPixel(15, 14), kWhite);

    // The update area is in device pixels too.
    dc.FillSolidRect(0, 0, 60, 40, kBlack);
    EXPECT_EQ(image.CountNot(kWhite, 0, 0, 120, 80), 50 * 50);

    // A zero-width pen stays one image pixel wide; a pen one device pixel
    // wide is as wide as a device pixel.
    CWindowSurface lines(40, 40);
    lines.SetScale(2.0);
    CDC ldc;
    ldc.Attach(lines.CreateClientDC());
    for (int width : {0, 1}) {
        CPen pen(PS_SOLID, width, kBlack);
        CPen* old = ldc.SelectObject(&pen);
        ldc.MoveTo(2, 10 + 10 * width);
        ldc.LineTo(30, 10 + 10 * width);
        ldc.SelectObject(old);
    }
    PixelProbe lineImage(lines);
    EXPECT_EQ(InkRows(lineImage), 1 + 2);
}

TEST(ScaledSurface, TextDrawsWithAsManyPixelsAsTheScaleGives)
{
    auto inkRows = [](double scale) {
        CWindowSurface surface(80, 40);
        surface.SetScale(scale);
        CDC dc;
        dc.Attach(surface.CreateClientDC());
        LOGFONT lf{};
        lf.lfHeight = -16;
        std::strcpy(lf.lfFaceName, "宋体");
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* old = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(4, 4, "工程", 4);
        const CSize extent = dc.GetTextExtent("工程", 4);
        dc.SelectObject(old);
        return std::make_pair(InkRows(PixelProbe(surface)), extent);
    };
    const auto [single, singleExtent] = inkRows(1.0);
    const auto [doubled, doubledExtent] = inkRows(2.0);
    EXPECT_EQ(doubledExtent, singleExtent) << "measured in device pixels";
    EXPECT_GE(doubled, single * 2 - 2);
    EXPECT_LE(doubled, single * 2 + 2);
}

TEST(ScaledSurface, ScrollingMovesByDevicePixelsOrExposesAllAtAFractionalScale)
{
    CWindowSurface surface(20, 20);
    surface.SetScale(2.0);
    {
        CDC dc;
        dc.Attach(surface.CreateClientDC());
        dc.SetPixel(10, 10, kRed);
    }
    CRgn exposed;
    surface.Scroll(-4, 0, nullptr, nullptr, &exposed);
    EXPECT_EQ(surface.GetPixel(6, 10), kRed);
    EXPECT_EQ(surface.GetPixel(10, 10), kWhite);
    RECT box;
    exposed.GetRgnBox(&box);
    EXPECT_EQ(CRect(box), CRect(16, 0, 20, 20));

    CWindowSurface fractional(20, 20);
    fractional.SetScale(1.5);
    EXPECT_EQ(PixelProbe(fractional).Width(), 30);
    {
        CDC dc;
        dc.Attach(fractional.CreateClientDC());
        dc.FillSolidRect(10, 10, 2, 2, kRed);
    }
    CRgn all;
    fractional.Scroll(-4, 0, nullptr, nullptr, &all);
    EXPECT_EQ(fractional.GetPixel(10, 10), kRed) << "nothing moved";
    all.GetRgnBox(&box);
    EXPECT_EQ(CRect(box), CRect(0, 0, 20, 20));
}

TEST(ScaledSurface, PreviewAndCopiesLandAtTheScreensResolution)
{
    CWindowSurface screen(100, 100);
    screen.SetScale(2.0);
    CDC screenDc;
    screenDc.Attach(screen.CreatePaintDC(nullptr));
    PixelProbe image(screen);

    // A quarter-size preview whose page starts at device pixel (10, 10).
    CPreviewDC preview;
    preview.SetOutputDC(screenDc.m_hDC);
    preview.SetScaleRatio(1, 4);
    preview.SetTopLeftOffset(SIZE{10, 10});
    POINT corner{40, 40};
    preview.PrinterDPtoScreenDP(&corner);
    EXPECT_EQ(CPoint(corner), CPoint(20, 20)) << "the screen's device pixels";
    preview.FillSolidRect(40, 40, 40, 40, kRed);
    EXPECT_EQ(image.CountNot(kWhite, 0, 0, 200, 200), 20 * 20);
    EXPECT_EQ(image.CountNot(kRed, 40, 40, 60, 60), 0);
    preview.ReleaseOutputDC();

    // A bitmap of device pixels copied onto the screen covers as many device
    // pixels as it has.
    Canvas square(10, 10, kBlack);
    screenDc.BitBlt(60, 60, 10, 10, &square.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(image.CountNot(kBlack, 120, 120, 140, 140), 0);
    EXPECT_EQ(image.CountNot(kWhite, 100, 100, 200, 200), 20 * 20);
}

} // namespace
