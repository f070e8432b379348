#pragma once
// A memory context over a bitmap of a given size and colour, for tests that
// draw and then read pixels.

#include <vector>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"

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
    COLORREF At(int x, int y) const
    {
        CDC probe;
        probe.CreateCompatibleDC(nullptr);
        CBitmap* previous = probe.SelectObject(const_cast<CBitmap*>(&bitmap));
        const COLORREF c = probe.GetPixel(x, y);
        probe.SelectObject(previous);
        return c;
    }

    std::vector<COLORREF> Snapshot() const
    {
        CDC probe;
        probe.CreateCompatibleDC(nullptr);
        CBitmap* previous = probe.SelectObject(const_cast<CBitmap*>(&bitmap));
        std::vector<COLORREF> out;
        out.reserve(static_cast<std::size_t>(width * height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.push_back(probe.GetPixel(x, y));
        probe.SelectObject(previous);
        return out;
    }

    // Pixels that differ from a colour inside a device rectangle.
    int CountNot(COLORREF color, int l = 0, int t = 0, int r = -1, int b = -1) const
    {
        if (r < 0)
            r = width;
        if (b < 0)
            b = height;
        const std::vector<COLORREF> all = Snapshot();
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                n += all[static_cast<std::size_t>(y * width + x)] != color;
        return n;
    }
};
