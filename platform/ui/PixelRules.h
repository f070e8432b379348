#pragma once
// Private to platform/ui: the pixel rules of one-pixel lines.

#include <QPoint>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace pixelrules {

// Calls pixel(x, y) for each pixel of the line from (x0, y0) to (x1, y1),
// end pixel left out, in order from the start; nothing for a line of zero
// length. Only pixels whose major coordinate lies in [lo, hi] are visited
// (the caller's visible range), so a line of any length costs no more than
// its visible part; skippedBefore and skippedAfter receive how many pixels
// of the line were left out before the first visited one and after the
// last. The minor coordinate of step i is the nearest one to the exact
// line, halves rounded away from the start, so a line and its repetition
// hit the same pixels; it is kept as a quotient and remainder that each
// step advances, which gives exactly (2 i d_minor + d_major) / (2 d_major).
template <class Pixel>
void ForEachVisibleLinePixel(int x0, int y0, int x1, int y1, int xLo, int xHi, int yLo, int yHi,
                             long long& skippedBefore, long long& skippedAfter, Pixel&& pixel)
{
    const long long dx = std::llabs(static_cast<long long>(x1) - x0);
    const long long dy = std::llabs(static_cast<long long>(y1) - y0);
    const int sx = x1 < x0 ? -1 : 1;
    const int sy = y1 < y0 ? -1 : 1;
    const bool xMajor = dx >= dy;
    const long long n = xMajor ? dx : dy;
    const long long dMinor = xMajor ? dy : dx;
    const long long start = xMajor ? x0 : y0;
    const int s = xMajor ? sx : sy;
    const long long lo = xMajor ? xLo : yLo;
    const long long hi = xMajor ? xHi : yHi;
    // The steps i in [0, n) whose major coordinate lies in [lo, hi].
    const long long a = s > 0 ? lo - start : start - hi;
    const long long b = s > 0 ? hi - start : start - lo;
    const long long first = std::max(0LL, a);
    const long long end = std::max(first, std::min(n, b + 1));
    skippedBefore = first;
    skippedAfter = n - end;
    if (first >= end)
        return;
    const long long twoMajor = 2 * n;
    const long long twoMinor = 2 * dMinor;
    // Far-off steps of lines near the 32-bit limits overflow 64 bits here.
    const __int128 num = static_cast<__int128>(first) * twoMinor + n;
    long long q = static_cast<long long>(num / twoMajor);
    long long r = static_cast<long long>(num % twoMajor);
    const int ms = xMajor ? sy : sx;
    long long major = start + s * first;
    long long minor = (xMajor ? y0 : x0) + ms * q;
    for (long long i = first; i < end; ++i) {
        if (xMajor)
            pixel(static_cast<int>(major), static_cast<int>(minor));
        else
            pixel(static_cast<int>(minor), static_cast<int>(major));
        major += s;
        r += twoMinor;
        if (r >= twoMajor) {
            r -= twoMajor;
            minor += ms;
        }
    }
}

// Appends the pixels of the line from (x0, y0) to (x1, y1), end pixel left
// out, as ForEachVisibleLinePixel visits them.
void AppendLinePixels(int x0, int y0, int x1, int y1, std::vector<QPoint>& out);
void AppendVisibleLinePixels(int x0, int y0, int x1, int y1, int xLo, int xHi, int yLo, int yHi,
                             std::vector<QPoint>& out, long long& skippedBefore, long long& skippedAfter);

// Walks a pattern of on/off run lengths pixel by pixel.
class StyleWalker {
public:
    explicit StyleWalker(const std::vector<int>& pattern) : m_pattern(pattern), m_left(pattern.empty() ? 0 : pattern[0]) {}
    bool On() const { return m_pattern.empty() || m_index % 2 == 0; }
    void Step();
    // Steps over n pixels at once.
    void Skip(long long n);

private:
    const std::vector<int>& m_pattern;
    std::size_t m_index = 0;
    int m_left;
};

} // namespace pixelrules
