/*
 * Checks drawing at two levels: window surfaces and bitmaps by the pixels left on them, and the
 * recording context by the calls it logs. The surface tests attach a CDC to a context the surface
 * creates, draw through it, and read the result back from the surface, also after a resize or a
 * scroll. The recording tests need no window: they compare the log with exact strings and set the
 * text metrics and printer values themselves, so their numbers do not depend on installed fonts or
 * devices.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/RecordingDC.h"
#include "platform/ui/WindowSurface.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

TEST(WindowSurface, PaintingContextIsClippedToTheUpdateArea)
{
    CWindowSurface surface(400, 300);
    CRgn update;
    update.CreateRectRgn(100, 200, 110, 210);
    CDC dc;
    dc.Attach(surface.CreatePaintDC(&update));
    RECT box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(CRect(box), CRect(100, 200, 110, 210));

    // Removing the clip region does not lift the update area.
    dc.SelectClipRgn(nullptr);
    dc.FillSolidRect(0, 0, 400, 300, kBlack);
    EXPECT_EQ(surface.GetPixel(100, 200), kBlack);
    // The right and bottom bounds are exclusive: 109 is the last column painted, and 110 keeps the
    // white a new surface starts with.
    EXPECT_EQ(surface.GetPixel(109, 209), kBlack);
    EXPECT_EQ(surface.GetPixel(110, 209), kWhite);
    EXPECT_EQ(surface.GetPixel(99, 200), kWhite);
}

TEST(WindowSurface, ClientContextDrawsAnywhereAndTellsTheWindow)
{
    CWindowSurface surface(50, 40);
    std::vector<RECT> changed;
    surface.SetChangeHandler([&](const RECT& r) { changed.push_back(r); });
    CDC dc;
    dc.Attach(surface.CreateClientDC());
    RECT box;
    dc.GetClipBox(&box);
    EXPECT_EQ(CRect(box), CRect(0, 0, 50, 40));
    // Fills x 5 to 14 and y 6 to 9, so (5, 6) and (14, 9) are opposite corners. The reported area
    // may be larger but must contain both.
    dc.FillSolidRect(5, 6, 10, 4, kRed);
    ASSERT_FALSE(changed.empty());
    const CRect r(changed.back());
    EXPECT_TRUE(r.PtInRect(CPoint(5, 6)));
    EXPECT_TRUE(r.PtInRect(CPoint(14, 9)));
    EXPECT_EQ(surface.GetPixel(14, 9), kRed);
}

TEST(WindowSurface, ScrollMovesPixelsAndReportsTheUncoveredStrip)
{
    CWindowSurface surface(20, 20);
    {
        CDC dc;
        dc.Attach(surface.CreateClientDC());
        dc.SetPixel(10, 10, kRed);
    }
    CRgn exposed;
    // Everything moves 4 to the left, so the pixel at x 10 lands at 6 and the strip from 16 to 20
    // has nothing to show. That strip is handed back for repainting.
    surface.Scroll(-4, 0, nullptr, nullptr, &exposed);
    EXPECT_EQ(surface.GetPixel(6, 10), kRed);
    RECT box;
    exposed.GetRgnBox(&box);
    EXPECT_EQ(CRect(box), CRect(16, 0, 20, 20));
}

TEST(WindowSurface, ResizeKeepsWhatStillFits)
{
    CWindowSurface surface(10, 10);
    {
        CDC dc;
        dc.Attach(surface.CreateClientDC());
        dc.SetPixel(3, 3, kRed);
    }
    // Wider and lower at once: (3, 3) fits both sizes and is kept, while (25, 2) is new and must
    // be white.
    surface.Resize(30, 5);
    EXPECT_EQ(surface.GetSize(), CSize(30, 5));
    EXPECT_EQ(surface.GetPixel(3, 3), kRed);
    EXPECT_EQ(surface.GetPixel(25, 2), kWhite);
}

TEST(WindowSurface, ContextsGoOnDrawingWhileTheSurfaceIsResizedAndScrolled)
{
    CWindowSurface surface(40, 30);
    CDC dc, other;
    dc.Attach(surface.CreateClientDC());
    other.Attach(surface.CreateClientDC());
    dc.FillSolidRect(0, 0, 10, 10, kRed);
    surface.Resize(80, 60);
    // This lies wholly outside the old 40 by 30 area, so it shows only if a context made before
    // the resize draws on the enlarged surface.
    dc.FillSolidRect(60, 40, 10, 10, kBlack);
    other.FillSolidRect(20, 20, 4, 4, kBlack);
    EXPECT_EQ(surface.GetPixel(5, 5), kRed);
    EXPECT_EQ(surface.GetPixel(65, 45), kBlack);
    EXPECT_EQ(surface.GetPixel(21, 21), kBlack);
    // Moves what is drawn 10 to the right: (5, 5) goes to (15, 5) and (21, 21) to (31, 21). The
    // fill after it stays where it is drawn.
    surface.Scroll(10, 0, nullptr, nullptr, nullptr);
    dc.FillSolidRect(0, 50, 5, 5, kRed);
    EXPECT_EQ(surface.GetPixel(15, 5), kRed);
    EXPECT_EQ(surface.GetPixel(2, 52), kRed);
    EXPECT_EQ(surface.GetPixel(31, 21), kBlack);
}

TEST(Bitmap, TwoContextsDrawOnOneBitmapInTurn)
{
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, 30, 20);
    CDC first;
    first.CreateCompatibleDC(nullptr);
    CBitmap* old = first.SelectObject(&bitmap);
    first.FillSolidRect(0, 0, 30, 20, kWhite);
    {
        CDC second;
        second.CreateCompatibleDC(nullptr);
        CBitmap* previous = second.SelectObject(&bitmap);
        // Limits the second context to x 10 to 19. Its fill over the full width then blackens (15,
        // 5) but not (5, 5).
        second.IntersectClipRect(10, 0, 20, 20);
        second.FillSolidRect(0, 0, 30, 10, kBlack);
        // Drawn while the second context still has the bitmap selected, so neither may work on a
        // private copy.
        first.FillSolidRect(0, 10, 30, 10, kRed);
        // The bitmap is taken out before the context ends, so the context does not go away still
        // holding it.
        second.SelectObject(previous);
    }
    first.SetPixel(29, 0, kRed);
    EXPECT_EQ(first.GetPixel(5, 5), kWhite) << "the second context's clip is its own";
    EXPECT_EQ(first.GetPixel(15, 5), kBlack);
    EXPECT_EQ(first.GetPixel(5, 15), kRed);
    EXPECT_EQ(first.GetPixel(29, 0), kRed);
    first.SelectObject(old);
}

TEST(RecordingContext, LogsEachCallOnceWithItsArguments)
{
    CRecordingDC dc;
    CPen pen(PS_DOT, 1, kRed);
    dc.SelectObject(&pen);
    dc.MoveTo(1, 2);
    dc.LineTo(5, 0);
    dc.FillSolidRect(0, 0, 3, 4, kBlack); // sets the background colour inside: not logged
    dc.TextOut(10, 20, CString("时标"));
    const std::vector<std::string> expected = {
        "SelectObject(Pen(2,1,RGB(255,0,0)))",
        "MoveTo(1,2)",
        "LineTo(5,0)",
        "FillSolidRect((0,0,3,4),RGB(0,0,0))",
        std::string("TextOut(10,20,\"") + "时标" + "\")",
    };
    EXPECT_EQ(dc.GetCalls(), expected);
    EXPECT_EQ(dc.FindCalls("LineTo(").size(), 1u);
    EXPECT_EQ(dc.GetBkColor(), kBlack) << "the context still keeps its state";
}

TEST(RecordingContext, MeasuresTextWithTheInjectedMetrics)
{
    CRecordingDC dc;
    dc.SetTextMetricsForTest(7, 13, 18, 15);
    // The ASCII letters are 7 wide and the Chinese one 13, so 7 + 7 + 13 = 27, with a height of
    // 18.
    EXPECT_EQ(dc.GetTextExtent(CString("ab时")), CSize(27, 18));
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight, 18);
    EXPECT_EQ(tm.tmAscent, 15);
    EXPECT_EQ(tm.tmAveCharWidth, 7);
    // Measurements convert to logical units like any other.
    dc.SetMapMode(MM_ANISOTROPIC);
    // Two logical units now make one device pixel, so the same text measures twice as much: 27 by
    // 18 becomes 54 by 36.
    dc.SetWindowExt(2, 2);
    dc.SetViewportExt(1, 1);
    EXPECT_EQ(dc.GetTextExtent(CString("ab时")), CSize(54, 36));
}

TEST(RecordingContext, ActsAsAPrinterForPrintPaths)
{
    CRecordingDC dc;
    dc.SetPrinter(600, 600, 4800, 6800);
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 600);
    EXPECT_GT(dc.StartDoc("job"), 0);
    EXPECT_GT(dc.StartPage(), 0);
    EXPECT_GT(dc.EndPage(), 0);
    EXPECT_GT(dc.EndDoc(), 0);
    // The 90 is the index LOGPIXELSY. SetPrinter and IsPrinting leave no entry in the log.
    const std::vector<std::string> expected = {"GetDeviceCaps(90)", "StartDoc(\"job\",null)", "StartPage()",
                                               "EndPage()", "EndDoc()"};
    EXPECT_EQ(dc.GetCalls(), expected);
}

} // namespace
