#include "diagrams/ColumnSpacingFit.h"

#include <algorithm>
#include <climits>

namespace {

constexpr long long kFloor = 20;

// The smallest spacing s with slope x s + base >= bound (slope > 0).
long long SmallestReaching(long long bound, long long slope, long long base)
{
    const long long n = bound - base;
    return n >= 0 ? (n + slope - 1) / slope : -((-n) / slope);
}

// The spacing the setter keeps.
long long Stored(long long n) { return n > kFloor ? n : kFloor; }

} // namespace

int CColumnSpacingFit::Fit(int nSpacing) const
{
    return FitLinearWidth(nTarget, 1 + std::max(0LL, nLevels), std::max(0LL, nLevels) * (nBoxWidth + 20), nSpacing);
}

int FitLinearWidth(long long nTarget, long long slope, long long base, int nSpacing)
{
    const auto freeAt = [&](long long s) { return nTarget - (slope * s + base); };
    long long s = nSpacing;
    const long long d = freeAt(s);
    if (d > 20 && d < 30)
        return nSpacing;
    if (d <= 0) {
        s = Stored(s - 1);
        // While at most 10 pixels are free, one narrower, down to the floor:
        // the largest s with more than 10 free, or the floor.
        if (freeAt(s) <= 10 && s > kFloor) {
            const long long widest = SmallestReaching(nTarget - 10, slope, base) - 1;
            s = Stored(std::min(s, widest));
        }
    } else {
        s = Stored(s + 1);
        // While 30 or more are free, one wider: the smallest s with fewer
        // than 30 free; then while more than 20 are free: the smallest s
        // with at most 20 free.
        if (freeAt(s) >= 30)
            s = std::max(s, SmallestReaching(nTarget - 29, slope, base));
        if (freeAt(s) > 20)
            s = std::max(s, SmallestReaching(nTarget - 20, slope, base));
    }
    return static_cast<int>(std::clamp<long long>(s, kFloor, INT_MAX));
}
