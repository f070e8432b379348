/*
 * Draws two 64 x 40 pictures in memory and hands them to the picture registry. The public function
 * runs the drawing once per process; both runs paint a white bitmap and lay chains of arrows on
 * it, where an arrow's colour stands for its process. Three staggered chains of two arrows make
 * one picture, two level chains of three the other.
 */
#include "dialogs/FlowLayoutPictures.h"

#include <initializer_list>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/ResourceImages.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 40;
constexpr int kStep = 14; // one work arrow
constexpr int kRow = 12;

constexpr COLORREF kProcessA = RGB(0, 0, 192);
constexpr COLORREF kProcessB = RGB(192, 0, 0);

// A chain of work arrows from (x, y), one colour per arrow (its process),
// the nodes as small rings.
void DrawChain(CDC& dc, int x, int y, std::initializer_list<COLORREF> arrows)
{
    int i = 0;
    for (COLORREF colour : arrows) {
        CPen pen(PS_SOLID, 1, colour);
        CPen* old = dc.SelectObject(&pen);
        const int left = x + i * kStep;
        const int right = left + kStep;
        // With x = 4 the second arrow spans 18 to 32; its shaft runs from 20 to 30, leaving room
        // for the rings.
        dc.MoveTo(left + 2, y);
        dc.LineTo(right - 2, y);
        dc.MoveTo(right - 5, y - 3);
        dc.LineTo(right - 2, y);
        dc.LineTo(right - 6, y + 4);
        dc.SelectObject(old);
        ++i;
    }
    CPen ring(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&ring);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    // i has counted the arrows, and n arrows join n + 1 nodes.
    for (int k = 0; k <= i; ++k)
        dc.Ellipse(x + k * kStep - 2, y - 2, x + k * kStep + 3, y + 3);
    dc.SelectObject(oldBrush);
    dc.SelectObject(old);
}

void Register(UINT nID, bool bBySection)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, kWidth, kHeight);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
    if (bBySection) {
        // The last chain starts at (32, 31) and ends at x = 60, still inside the bitmap.
        for (int section = 0; section < 3; ++section)
            DrawChain(dc, 4 + section * kStep, 7 + section * kRow, {kProcessA, kProcessB});
    } else {
        DrawChain(dc, 6, 12, {kProcessA, kProcessA, kProcessA});
        DrawChain(dc, 6, 28, {kProcessB, kProcessB, kProcessB});
    }
    dc.SelectObject(old);
    AfxRegisterBitmap(nID, bitmap);
}

} // namespace

void RegisterFlowLayoutPictures()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Register(IDB_FLOW_BY_SECTION, true);
    Register(IDB_FLOW_BY_PROCESS, false);
}
