/*
 * Collects the pixels of one-pixel lines into a point vector, and advances a dash pattern one
 * pixel at a time or by a long distance at once.
 */
#include "platform/ui/PixelRules.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace pixelrules {

void AppendVisibleLinePixels(int x0, int y0, int x1, int y1, int xLo, int xHi, int yLo, int yHi,
                             std::vector<QPoint>& out, long long& skippedBefore, long long& skippedAfter)
{
    ForEachVisibleLinePixel(x0, y0, x1, y1, xLo, xHi, yLo, yHi, skippedBefore, skippedAfter,
                            [&out](int x, int y) { out.emplace_back(x, y); });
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
    // A whole cycle leads back to the same run and remainder, so just the rest is walked: with
    // runs of 3 and 2, skipping 12 pixels takes 12 % 5 = 2 steps.
    n %= cycle;
    while (n-- > 0)
        Step();
}

} // namespace pixelrules
