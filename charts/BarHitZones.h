#pragma once
// Where a point lies on a bar-chart bar or relation link, in client
// pixels. A bar from xs to xf around its centre line yc is 8 pixels high
// for hit testing; its ends are 8-pixel zones centred on them, and the body
// between the zones splits into a first sixth, a middle and a last sixth.
// Rectangles hold their left and top sides, not their right and bottom.

#include "platform/core/Geometry.h"

// How far every hit zone of a bar reaches above and below its centre line.
constexpr int kBarHitReach = 4;

// The hit kind (a BarHitKind) of the point on the bar, tested in the
// order front point, start edge, finish edge, middle, first sixth, last
// sixth, so a zero-length bar is its start edge and a bar shorter than 14
// pixels has no sixths. pFront is the work's front-line point, or null.
// rcBar gets the rectangle edit drags work from: the body between the end
// zones, reaching out to the finish zone's far side after a front-point hit.
// BAR_NOTHING, leaving rcBar alone, when the point misses the bar.
int FindBarHitKind(int xs, int xf, int yc, const POINT* pFront, POINT pt, RECT& rcBar);

// Whether the point lies within 3 pixels of a link drawn from `from` on the
// predecessor's bar to `to` on the successor's: a 10-pixel stub towards the
// successor's row, the run across, the run to the end point.
bool IsPointNearGantLink(POINT from, POINT to, POINT pt);
