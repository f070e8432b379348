// The double-buffering pattern every view paints with: a memory context
// compatible with the painting context, a bitmap of the clip box, the window
// origin at the clip box's corner, and one block transfer back; on a printer
// the handles are borrowed and the drawing goes straight through.

#include <gtest/gtest.h>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/FakePrinter.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/WindowSurface.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

class Buffered : public CDC {
public:
    explicit Buffered(CDC* target) : m_target(target)
    {
        if (target->IsPrinting()) {
            m_hDC = target->m_hDC;
            m_hAttribDC = target->m_hAttribDC;
            m_bPrinting = TRUE;
            return;
        }
        CreateCompatibleDC(target);
        target->GetClipBox(&m_rect);
        m_bitmap.CreateCompatibleBitmap(target, m_rect.Width(), m_rect.Height());
        m_old = SelectObject(&m_bitmap);
        SetWindowOrg(m_rect.left, m_rect.top);
        FillSolidRect(&m_rect, target->GetBkColor());
    }
    ~Buffered() override
    {
        if (m_bPrinting) {
            m_hDC = m_hAttribDC = nullptr; // borrowed, not ours to delete
            return;
        }
        m_target->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                         SRCCOPY);
        SelectObject(m_old);
    }

    CBitmap m_bitmap;
    CRect m_rect;

private:
    CDC* m_target;
    CBitmap* m_old = nullptr;
};

TEST(OffscreenPattern, PartialRepaintBuffersOnlyTheUpdateArea)
{
    CWindowSurface surface(300, 300);
    CRgn update;
    update.CreateRectRgn(100, 200, 110, 210);
    CDC paint;
    paint.Attach(surface.CreatePaintDC(&update));
    paint.SetBkColor(kBlue);
    {
        Buffered dc(&paint);
        EXPECT_EQ(dc.m_bitmap.GetBitmapDimension(), CSize(10, 10));
        EXPECT_EQ(dc.GetWindowOrg(), CPoint(100, 200));
        CBrush red(kRed);
        const RECT cross{104, 0, 106, 300}; // only its part in the area lands
        dc.FillRect(&cross, &red);
    }
    EXPECT_EQ(surface.GetPixel(104, 205), kRed);
    EXPECT_EQ(surface.GetPixel(100, 205), kBlue) << "the background is the target's background colour";
    EXPECT_EQ(surface.GetPixel(104, 150), kWhite);
    EXPECT_EQ(surface.GetPixel(104, 215), kWhite);
}

TEST(OffscreenPattern, OnAPrinterDrawingGoesStraightThrough)
{
    CFakePrinter printer;
    CDC target;
    target.Attach(printer.CreatePrinterDC());
    ASSERT_GT(target.StartDoc("doc"), 0);
    ASSERT_GT(target.StartPage(), 0);
    {
        Buffered dc(&target);
        EXPECT_EQ(dc.m_bitmap.GetSafeHandle(), nullptr) << "no bitmap on a printer";
        dc.FillSolidRect(10, 10, 5, 5, kRed);
    }
    target.EndPage();
    target.EndDoc();
    EXPECT_EQ(printer.GetPagePixel(0, 12, 12), kRed);
    EXPECT_EQ(printer.CountInkPixels(0), 25);
}

} // namespace
