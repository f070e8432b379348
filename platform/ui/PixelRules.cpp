#include "platform/ui/PixelRules.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace pixelrules {

namespace {

// The steps i in [0, n) whose coordinate start + s * i lies in [lo, hi].
void VisibleSteps(long long start, int s, long long n, long long lo, long long hi, long long& first, long long& end)
{
    long long a, b; // the steps at lo and hi
    if (s > 0) {
        a = lo - start;
        b = hi - start;
    } else {
        a = start - hi;
        b = start - lo;
    }
    first = std::max(0LL, a);
    end = std::min(n, b + 1);
    if (end < first)
        end = first;
}

} // namespace

void AppendVisibleLinePixels(int x0, int y0, int x1, int y1, int xLo, int xHi, int yLo, int yHi,
                             std::vector<QPoint>& out, long long& skippedBefore, long long& skippedAfter)
{
    const long long dx = std::llabs(static_cast<long long>(x1) - x0);
    const long long dy = std::llabs(static_cast<long long>(y1) - y0);
    const int sx = x1 < x0 ? -1 : 1;
    const int sy = y1 < y0 ? -1 : 1;
    // The minor coordinate of step i is the nearest one to the exact line,
    // halves rounded away from the start, so a line and its repetition hit
    // the same pixels.
    const bool xMajor = dx >= dy;
    const long long n = xMajor ? dx : dy;
    long long first = 0, end = 0;
    if (xMajor)
        VisibleSteps(x0, sx, n, xLo, xHi, first, end);
    else
        VisibleSteps(y0, sy, n, yLo, yHi, first, end);
    skippedBefore = first;
    skippedAfter = n - end;
    for (long long i = first; i < end; ++i) {
        if (xMajor) {
            const long long minor = (2 * i * dy + dx) / (2 * dx);
            out.emplace_back(static_cast<int>(x0 + sx * i), static_cast<int>(y0 + sy * minor));
        } else {
            const long long minor = (2 * i * dx + dy) / (2 * dy);
            out.emplace_back(static_cast<int>(x0 + sx * minor), static_cast<int>(y0 + sy * i));
        }
    }
}

void AppendLinePixels(int x0, int y0, int x1, int y1, std::vector<QPoint>& out)
{
    long long before = 0, after = 0;
    AppendVisibleLinePixels(x0, y0, x1, y1, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, out, before, after);
}

void StyleWalker::Step()
{
    if (m_pattern.empty())
        return;
    if (--m_left <= 0) {
        m_index = (m_index + 1) % m_pattern.size();
        m_left = m_pattern[m_index];
    }
}

void StyleWalker::Skip(long long n)
{
    if (m_pattern.empty() || n <= 0)
        return;
    long long cycle = 0;
    for (int v : m_pattern)
        cycle += v;
    n %= cycle;
    while (n-- > 0)
        Step();
}

} // namespace pixelrules
