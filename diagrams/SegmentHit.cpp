#include "diagrams/SegmentHit.h"

#include <cmath>

namespace {

constexpr double kTolerance = 3.0;

// Between the two ends, ends included.
bool Between(int p, int a, int b)
{
    return Sign(p - a) * Sign(p - b) <= 0;
}

} // namespace

int Sign(int n) { return n > 0 ? 1 : n < 0 ? -1 : 0; }

double LineDistance(int x1, int y1, int x2, int y2, int px, int py)
{
    if (x1 == x2)
        return std::fabs(static_cast<double>(x1) - px);
    const double k = (static_cast<double>(y1) - y2) / (static_cast<double>(x1) - x2);
    if (std::fabs(k) < 0.001)
        return std::fabs(static_cast<double>(y1) - py);
    // The line y = k x + c through the first end; distance |k px - py + c| / sqrt(k^2 + 1).
    const double c = y1 - k * x1;
    return std::fabs(k * px - py + c) / std::sqrt(k * k + 1.0);
}

BOOL SegmentHit(int x1, int y1, int x2, int y2, int px, int py)
{
    const double distance = LineDistance(x1, y1, x2, y2, px, py);
    if (distance > kTolerance)
        return FALSE;
    if (x1 == x2)
        return Between(py, y1, y2) ? TRUE : FALSE;
    if (y1 == y2)
        return Between(px, x1, x2) ? TRUE : FALSE;
    return Between(px, x1, x2) && Between(py, y1, y2) ? TRUE : FALSE;
}
