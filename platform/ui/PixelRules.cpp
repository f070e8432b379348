#include "platform/ui/PixelRules.h"

#include <cstdlib>

namespace pixelrules {

void AppendLinePixels(int x0, int y0, int x1, int y1, std::vector<QPoint>& out)
{
    const long long dx = std::llabs(static_cast<long long>(x1) - x0);
    const long long dy = std::llabs(static_cast<long long>(y1) - y0);
    const int sx = x1 < x0 ? -1 : 1;
    const int sy = y1 < y0 ? -1 : 1;
    // The minor coordinate of step i is the nearest one to the exact line,
    // halves rounded away from the start, so a line and its repetition hit
    // the same pixels.
    if (dx >= dy) {
        for (long long i = 0; i < dx; ++i) {
            const long long minor = (2 * i * dy + dx) / (2 * dx);
            out.emplace_back(static_cast<int>(x0 + sx * i), static_cast<int>(y0 + sy * minor));
        }
    } else {
        for (long long i = 0; i < dy; ++i) {
            const long long minor = (2 * i * dx + dy) / (2 * dy);
            out.emplace_back(static_cast<int>(x0 + sx * minor), static_cast<int>(y0 + sy * i));
        }
    }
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

} // namespace pixelrules
