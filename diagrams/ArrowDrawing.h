#pragma once
// Drawing the pieces every arrow diagram shares: arrowheads, the zigzag of
// a float, dashed stretches stroked as paths, and the vertical legs that
// bridge the nodes and arrow rows they pass. Geometry comes from
// ArrowGeometry.h and crossings from CrossingIndex.h, so the same code draws
// the time-scaled and the logic arrow diagram and the title block's legend.

#include "diagrams/ArrowGeometry.h"
#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

class CCrossingIndex;
class CDashLine;
class CDC;

// Strokes the DC's current path with a geometric solid pen of that width and
// colour: flat ends and mitre joins, or round ones when bRoundEnds is set.
void StrokePathWithPen(COLORREF cr, CDC* pDC, int nWidth, BOOL bRoundEnds);

// A zigzag along y from x1 to x2 with the given amplitude and wavelength,
// drawn with the current pen; a stretch shorter than one wavelength is a
// straight line. Nothing when x1 >= x2.
void DrawZigzagLine(int x1, int x2, int y, int nAmplitude, int nWavelength, CDC* pDC);

// Cuts the segment a-b down to the part inside the rectangle (right and
// bottom edges included, as a line's last point is left out when drawn).
// FALSE, leaving the points alone, when no part lies inside.
BOOL ClipSegmentToRect(const CRect& rect, CPoint& a, CPoint& b);

// A work arrow's head at its to-point, sized by the work's pen width w: six
// widths long and 3w/2 (integer) to each side, pointing down, right or up
// as the arrow arrives; one closed path outlined with a 1-pixel pen and
// filled, both in the colour.
void DrawWorkArrowhead(CDC* pDC, const CArrowPoints& points, int nPenWidth, COLORREF cr);
// A dummy arrow's head: 6 pixels long, 1 pixel to each side. A straight
// vertical dummy (both bends at one place) points by the side of its ends.
void DrawRelationArrowhead(CDC* pDC, const CArrowPoints& points, COLORREF cr);

// A milestone's red flag at a node centred at c: the pole up the ellipse's
// left edge to twice the vertical radius, the flag out to 0.2 rx right of
// the centre; outlined black. Drawn before the ellipse, which covers the
// foot of the pole.
void DrawMilestoneFlag(CDC* pDC, CPoint c, int rx, int ry);
// The red pennant beside the last node, slanting up and right at 30
// degrees from the ellipse's right edge; outlined black.
void DrawEndPennant(CDC* pDC, CPoint c, int rx, int ry);

// The solid leg from (x, y1) towards (x, y2) with the current pen, which
// stands at (x, y1); the caller draws the last line to (x, y2). Going down,
// the leg bulges left around a crossed arrow row on the 8 x 12 ellipse
// centred on the crossing, and around a crossed node on its ellipse grown
// by 3 (left when the leg runs left of the node's centre, else right);
// going up, the same mirrored. Nothing is done when y1 == y2 or the leg's
// band is not visible. Crossings whose bridge cannot show in the clip box
// are left out: the line through them is drawn whole.
void DrawLegWithBridges(CDC* pDC, const CCrossingIndex& crossings, int x, int y1, int y2, int sx, int sy);

// The same for a dashed leg of a dummy arrow, drawn through to (x, y2). The
// dash runs on pDash, which stands at (x, y1), inside an open path: before
// each bridge the path so far is stroked 1 pixel wide in the colour, the
// bridge is drawn as an arc with a dotted 1-pixel pen, and a new path
// starts after it, the dash pattern starting again. Going down an arrow row
// is bridged by a circle of radius 5 (the dash stops at cy - 4 and resumes
// at cy + 4), going up by the same 8 x 12 ellipse as a solid leg. A node arc
// runs by the side of the leg when bNodeArcBySide is set, else always from
// the top of the grown ellipse to its bottom. Dashes and bridges that
// cannot show in the clip box are not drawn; the dashes that show stand
// where the whole walk would put them.
void DrawDashedLegWithBridges(CDC* pDC, CDashLine& dash, COLORREF cr, const CCrossingIndex& crossings, int x, int y1,
                              int y2, int sx, int sy, BOOL bNodeArcBySide);

// Goes on with the dash from `from` (where it stands) to `to`, drawing only
// what can show in the clip box of a horizontal or vertical stretch; the
// dashes that show stand where a whole walk would put them.
void DashTo(CDC* pDC, CDashLine& dash, CPoint from, CPoint to);

// When set, legs and dashed stretches are drawn whole and every crossing is
// bridged, however far from the clip box; for tests that prove the skipping
// changes nothing drawn.
void SetDrawWholeLegs(bool bWhole);
