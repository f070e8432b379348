#include "charts/BarHitZones.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "charts/GantHitInfo.h"

namespace {

constexpr long long kEdgeReach = kBarHitReach;  // half the width of an end zone, and half the bar's height
constexpr long long kLinkReach = 3;
constexpr long long kLinkStub = 10;

// Far-off dates give x values near the ends of int; the zones are worked
// out in 64 bits and only the drag rectangle is brought back.
struct Zone {
    long long left, top, right, bottom;
    bool Holds(long long x, long long y) const { return left <= x && x < right && top <= y && y < bottom; }
};

int ToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

bool Between(long long v, long long a, long long b) { return std::min(a, b) <= v && v <= std::max(a, b); }

} // namespace

int FindBarHitKind(int xs, int xf, int yc, const POINT* pFront, POINT pt, RECT& rcBar)
{
    const long long s = static_cast<long long>(xs), f = static_cast<long long>(xf), c = static_cast<long long>(yc);
    const long long top = c - kEdgeReach, bottom = c + kEdgeReach;
    // Integer division truncates toward zero, so a short bar's sixths are
    // empty rather than reaching over the end zones.
    const long long sixth = ((f - kEdgeReach) - (s + kEdgeReach)) / 6;
    const long long x = pt.x, y = pt.y;

    const auto barRect = [&](long long right) {
        rcBar = RECT{ToInt(s + kEdgeReach), ToInt(top), ToInt(right), ToInt(bottom)};
    };
    if (pFront != nullptr) {
        const Zone front{pFront->x, static_cast<long long>(pFront->y) - kEdgeReach, static_cast<long long>(pFront->x) + 2,
                         static_cast<long long>(pFront->y) + kEdgeReach};
        if (front.Holds(x, y)) {
            barRect(f + kEdgeReach);
            return BAR_FRONT_POINT;
        }
    }
    struct Part {
        Zone zone;
        int kind;
    };
    const Part parts[] = {
        {{s - kEdgeReach, top, s + kEdgeReach, bottom}, BAR_START_EDGE},
        {{f - kEdgeReach, top, f + kEdgeReach, bottom}, BAR_FINISH_EDGE},
        {{s + kEdgeReach + sixth, top, f - kEdgeReach - sixth, bottom}, BAR_MIDDLE},
        {{s + kEdgeReach, top, s + kEdgeReach + sixth, bottom}, BAR_FIRST_SIXTH},
        {{f - kEdgeReach - sixth, top, f - kEdgeReach, bottom}, BAR_LAST_SIXTH},
    };
    for (const Part& part : parts) {
        if (part.zone.Holds(x, y)) {
            barRect(f - kEdgeReach);
            return part.kind;
        }
    }
    return BAR_NOTHING;
}

bool IsPointNearGantLink(POINT from, POINT to, POINT pt)
{
    const long long x1 = from.x, y1 = from.y, x2 = to.x, y2 = to.y, x = pt.x, y = pt.y;
    // The corner where the stub ends, as the link is drawn.
    long long ym = y1;
    if (y1 < y2)
        ym = y1 + kLinkStub;
    if (y2 < ym)
        ym -= kLinkStub;

    // Most links lie far from the point: their box, grown by the reach,
    // misses it.
    if (x < std::min(x1, x2) - kLinkReach || x > std::max(x1, x2) + kLinkReach ||
        y < std::min({y1, y2, ym}) - kLinkReach || y > std::max({y1, y2, ym}) + kLinkReach)
        return false;

    if (std::abs(x - x1) <= kLinkReach && Between(y, y1, ym))
        return true;
    if (x1 != x2 && std::abs(y - ym) <= kLinkReach && Between(x, x1, x2))
        return true;
    return std::abs(x - x2) <= kLinkReach && Between(y, ym, y2);
}
