#pragma once
// A memory context over a bitmap of a given size and colour, for tests that
// draw and then read pixels.

#include <vector>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "tests/support/gui/PixelProbe.h"

struct Canvas {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    int width;
    int height;

    Canvas(int cx, int cy, COLORREF background = RGB(255, 255, 255)) : width(cx), height(cy)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(nullptr, cx, cy);
        old = dc.SelectObject(&bitmap);
        const RECT all{0, 0, cx, cy};
        const COLORREF bk = dc.GetBkColor();
        dc.FillSolidRect(&all, background);
        dc.SetBkColor(bk);
    }
    ~Canvas() { dc.SelectObject(old); }

    // Pixels in device coordinates, whatever the mapping.
    COLORREF At(int x, int y) const { return PixelProbe(bitmap).At(x, y); }

    std::vector<COLORREF> Snapshot() const { return PixelProbe(bitmap).Snapshot(); }

    // Pixels that differ from a colour inside a device rectangle.
    int CountNot(COLORREF color, int l = 0, int t = 0, int r = -1, int b = -1) const
    {
        return PixelProbe(bitmap).CountNot(color, l, t, r < 0 ? width : r, b < 0 ? height : b);
    }
};
