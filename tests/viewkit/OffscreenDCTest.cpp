// Double buffering of a paint: a bitmap of the invalid area alone, in the
// target's logical coordinates and background colour, copied back once; on
// printer and preview contexts the drawing goes straight through.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/FrameWnd.h"
#include "platform/ui/PreviewDC.h"
#include "platform/ui/RecordingDC.h"
#include "platform/ui/WindowSurface.h"
#include "viewkit/OffscreenDC.h"

namespace {

constexpr COLORREF kBackground = RGB(12, 34, 56);
constexpr COLORREF kInk = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(OffscreenDC, BuffersTheClipBoxInTheTargetsCoordinatesAndCopiesItBackOnce)
{
    CRecordingDC target;
    target.IntersectClipRect(100, 200, 110, 210);
    target.SetBkColor(kBackground);
    target.ClearCalls();
    {
        COffscreenDC dc(&target);
        ASSERT_TRUE(dc.IsOffscreen());
        EXPECT_EQ(dc.GetBufferRect(), CRect(100, 200, 110, 210));
        BITMAP bm{};
        ASSERT_NE(dc.GetCurrentBitmap(), nullptr);
        dc.GetCurrentBitmap()->GetBitmap(&bm);
        EXPECT_EQ(bm.bmWidth, 10);
        EXPECT_EQ(bm.bmHeight, 10);
        EXPECT_EQ(dc.GetWindowOrg(), CPoint(100, 200));
        EXPECT_EQ(dc.GetPixel(100, 200), kBackground);
        EXPECT_EQ(dc.GetPixel(109, 209), kBackground);
        dc.MoveTo(0, 205);
        dc.LineTo(400, 205);
        // Nothing reaches the target before the buffer goes.
        EXPECT_TRUE(target.FindCalls("LineTo(").empty());
    }
    const std::vector<std::string> blits = target.FindCalls("BitBlt(");
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0], "BitBlt(100,200,10,10,100,200," + std::to_string(SRCCOPY) + ")");
    EXPECT_TRUE(target.FindCalls("FillSolidRect(").empty()) << "the fill is in the buffer, not on the target";
}

// A view whose paint draws a red row across its whole width through the
// buffer, once told to.
class BufferedView : public CView {
    DECLARE_DYNCREATE(BufferedView)
public:
    bool drawRow = false;
    CRect buffered;

    void OnDraw(CDC* pDC) override
    {
        pDC->SetBkColor(kBackground);
        COffscreenDC dc(pDC);
        buffered = dc.GetBufferRect();
        if (drawRow) {
            CPen pen(PS_SOLID, 1, kInk);
            CPen* old = dc.SelectObject(&pen);
            dc.MoveTo(0, 205);
            dc.LineTo(400, 205);
            dc.SelectObject(old);
        }
    }
};
IMPLEMENT_DYNCREATE(BufferedView, CView)

TEST(OffscreenDC, PartialRepaintLandsInTheInvalidSquareOnly)
{
    CFrameWnd frame;
    frame.m_bAutoDelete = FALSE;
    ASSERT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300}));
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(BufferedView);
    auto* view = static_cast<BufferedView*>(frame.CreateView(&context, AFX_IDW_PANE_FIRST));
    ASSERT_NE(view, nullptr);
    view->MoveWindow(0, 0, 320, 260);
    view->UpdateWindow();
    const COLORREF before = view->GetSurface()->GetPixel(50, 205);

    view->drawRow = true;
    const RECT square{100, 200, 110, 210};
    view->InvalidateRect(&square, FALSE);
    view->UpdateWindow();

    EXPECT_EQ(view->buffered, CRect(square));
    const CWindowSurface& surface = *view->GetSurface();
    EXPECT_EQ(surface.GetPixel(100, 205), kInk);
    EXPECT_EQ(surface.GetPixel(109, 205), kInk);
    EXPECT_EQ(surface.GetPixel(105, 202), kBackground);
    EXPECT_EQ(surface.GetPixel(50, 205), before) << "outside the invalid square nothing changes";
    EXPECT_EQ(surface.GetPixel(110, 205), before);
    frame.DestroyWindow();
}

// Remembers the bitmap each paint buffered into; draws a nested buffer on
// the same target once told to.
class ReusingView : public CView {
    DECLARE_DYNCREATE(ReusingView)
public:
    std::vector<HGDIOBJ> bitmaps;
    std::vector<CSize> sizes;
    bool nested = false;
    bool nestedOwnBitmap = false;
    COLORREF nestedInk = 0;

    void OnDraw(CDC* pDC) override
    {
        pDC->SetBkColor(kBackground);
        COffscreenDC dc(pDC);
        BITMAP bm{};
        dc.GetCurrentBitmap()->GetBitmap(&bm);
        bitmaps.push_back(dc.GetCurrentBitmap()->m_hObject);
        sizes.push_back(CSize(bm.bmWidth, bm.bmHeight));
        if (nested) {
            COffscreenDC inner(pDC);
            inner.GetCurrentBitmap()->GetBitmap(&bm);
            sizes.push_back(CSize(bm.bmWidth, bm.bmHeight));
            nestedOwnBitmap = inner.GetCurrentBitmap()->m_hObject != bitmaps.back();
            inner.FillSolidRect(20, 20, 5, 5, kInk);
            nestedInk = inner.GetPixel(22, 22);
        }
    }
};
IMPLEMENT_DYNCREATE(ReusingView, CView)

TEST(OffscreenDC, PaintsOfAWindowReuseOneBitmapOfTheWindowsSize)
{
    CFrameWnd frame;
    frame.m_bAutoDelete = FALSE;
    ASSERT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300}));
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(ReusingView);
    auto* view = static_cast<ReusingView*>(frame.CreateView(&context, AFX_IDW_PANE_FIRST));
    ASSERT_NE(view, nullptr);
    view->MoveWindow(0, 0, 320, 260);
    view->UpdateWindow();
    const RECT square{100, 200, 110, 210};
    view->InvalidateRect(&square, FALSE);
    view->UpdateWindow();
    view->Invalidate(FALSE);
    view->UpdateWindow();
    ASSERT_EQ(view->bitmaps.size(), 3u);
    EXPECT_EQ(view->bitmaps[1], view->bitmaps[0]);
    EXPECT_EQ(view->bitmaps[2], view->bitmaps[0]);
    for (const CSize& size : view->sizes)
        EXPECT_EQ(size, CSize(320, 260));

    // A second buffer on the same target while the first is in use gets a
    // bitmap of its own.
    view->nested = true;
    view->sizes.clear();
    view->Invalidate(FALSE);
    view->UpdateWindow();
    ASSERT_EQ(view->sizes.size(), 2u);
    EXPECT_TRUE(view->nestedOwnBitmap);
    EXPECT_EQ(view->sizes[1], CSize(320, 260)) << "the nested buffer covers the clip box";
    EXPECT_EQ(view->nestedInk, kInk);

    // After a change of size the buffer follows the window.
    view->nested = false;
    view->sizes.clear();
    view->MoveWindow(0, 0, 200, 150);
    view->UpdateWindow();
    ASSERT_FALSE(view->sizes.empty());
    EXPECT_EQ(view->sizes.back(), CSize(200, 150));

    // On a screen of two pixels per device pixel the buffer has them all.
    view->GetSurface()->SetScale(2.0);
    view->Invalidate(FALSE);
    view->UpdateWindow();
    EXPECT_EQ(view->sizes.back(), CSize(400, 300));
    frame.DestroyWindow();
}

TEST(OffscreenDC, PrinterAndPreviewContextsAreDrawnStraightThrough)
{
    // A printer: every call reaches the target as it is made.
    CRecordingDC printer;
    printer.SetPrinter(600, 600, 4000, 4000);
    printer.SetBkColor(kBackground);
    printer.ClearCalls();
    {
        COffscreenDC dc(&printer);
        EXPECT_FALSE(dc.IsOffscreen());
        EXPECT_TRUE(dc.IsPrinting());
        dc.MoveTo(1, 1);
        dc.LineTo(30, 40);
        EXPECT_EQ(printer.GetCalls(), (std::vector<std::string>{"MoveTo(1,1)", "LineTo(30,40)"}));
    }
    EXPECT_EQ(printer.GetCalls().size(), 2u) << "nothing filled or copied at the end";
    // The borrowed context is still the printer's.
    EXPECT_TRUE(printer.LineTo(50, 50));

    // A preview: the output lands on the screen at once, and nothing else.
    CWindowSurface screen(200, 200);
    CDC screenDc;
    screenDc.Attach(screen.CreatePaintDC(nullptr));
    CPreviewDC preview;
    preview.SetOutputDC(screenDc.m_hDC);
    preview.SetBkColor(kBackground);
    {
        COffscreenDC dc(&preview);
        EXPECT_FALSE(dc.IsOffscreen());
        EXPECT_EQ(dc.GetSafeHdc(), preview.GetSafeHdc());
        dc.FillSolidRect(10, 10, 5, 5, kInk);
        EXPECT_EQ(screen.GetPixel(12, 12), kInk);
    }
    EXPECT_EQ(screen.GetPixel(0, 0), kWhite);
    EXPECT_EQ(screen.GetPixel(100, 100), kWhite);
    preview.FillSolidRect(20, 20, 5, 5, kInk);
    EXPECT_EQ(screen.GetPixel(22, 22), kInk);
}

} // namespace
