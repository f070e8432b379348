#pragma once
// Whether a point lies on a drawn segment, within the three pixels a hand
// on the mouse needs. The diagram views test their arrows with it.

#include "platform/core/WinTypes.h"

// -1, 0 or 1.
int Sign(int n);
// Distance of the point to the infinite line through the segment; a line
// that is nearly level (slope below 0.001) counts as level.
double LineDistance(int x1, int y1, int x2, int y2, int px, int py);
// TRUE when the point lies within the segment's span (its y span for an
// upright segment, its x span for a level one, both otherwise) and at most
// 3.0 from its line.
BOOL SegmentHit(int x1, int y1, int x2, int y2, int px, int py);
