#pragma once
// The path of one link of the precedence diagram: from where it leaves the
// predecessor's box (p0) through two bends (p1, p2) to where it enters the
// successor's box (p3). A straight link has p1 = p2 = p0.

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/core/WinTypes.h"

class CDC;

class CLinkRoute : public CObject {
public:
    CLinkRoute() = default;
    CLinkRoute(CPoint a, CPoint b, CPoint c, CPoint d) : p0(a), p1(b), p2(c), p3(d) {}

    // The polyline in a solid pen of that width and colour, then the
    // arrowhead.
    void Draw(CDC* pDC, COLORREF cr, int nWidth) const;
    // A triangle with its tip at p3, 6 pixels long and 4 wide, filled and
    // outlined in the colour; nothing when p2 = p3.
    void DrawArrowhead(CDC* pDC, COLORREF cr) const;
    // Whether the point lies within 3 pixels of one of the three segments.
    BOOL HitTest(int x, int y) const;

    void Offset(int dx, int dy);
    // The smallest rectangle holding the four points (right and bottom
    // included as points, so one pixel wider than their span).
    CRect Bounds() const;

    CPoint p0{0, 0};
    CPoint p1{0, 0};
    CPoint p2{0, 0};
    CPoint p3{0, 0};
};

// The two base corners of an arrowhead whose tip is at tip, coming from
// from: the base lies length back along from -> tip and halfWidth to
// either side, first the corner on the left of the direction (for a link
// running right, the upper one). FALSE when from and tip coincide.
BOOL GetArrowheadBase(CPoint from, CPoint tip, double halfWidth, double length, CPoint& first, CPoint& second);
