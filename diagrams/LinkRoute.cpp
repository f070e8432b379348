/*
 * Draws, hit-tests, moves and measures a link made of three joined segments. Draw strokes the path
 * and then calls DrawArrowhead, which gets the triangle's base corners from GetArrowheadBase,
 * using the last segment for direction. Both leave the device context with the pens and brushes it
 * had before.
 */
#include "diagrams/LinkRoute.h"

#include <algorithm>
#include <cmath>

#include "diagrams/SegmentHit.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"

void CLinkRoute::Draw(CDC* pDC, COLORREF cr, int nWidth) const
{
    CPen pen(PS_SOLID, nWidth, cr);
    CPen* old = pDC->SelectObject(&pen);
    const POINT points[4] = {p0, p1, p2, p3};
    pDC->Polyline(points, 4);
    // The old pen goes back before the local one is destroyed, since GDI must not delete an object
    // that is still selected.
    pDC->SelectObject(old);
    DrawArrowhead(pDC, cr);
}

void CLinkRoute::DrawArrowhead(CDC* pDC, COLORREF cr) const
{
    if (p2 == p3)
        return;
    CPoint first;
    CPoint second;
    if (!GetArrowheadBase(p2, p3, 2.0, 6.0, first, second))
        return;
    CPen pen(PS_SOLID, 1, cr);
    CBrush brush(cr);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    const POINT triangle[3] = {p3, first, second};
    pDC->Polygon(triangle, 3);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

BOOL CLinkRoute::HitTest(int x, int y) const
{
    return SegmentHit(p0.x, p0.y, p1.x, p1.y, x, y) || SegmentHit(p1.x, p1.y, p2.x, p2.y, x, y) ||
                   SegmentHit(p2.x, p2.y, p3.x, p3.y, x, y)
               ? TRUE
               : FALSE;
}

void CLinkRoute::Offset(int dx, int dy)
{
    for (CPoint* p : {&p0, &p1, &p2, &p3}) {
        p->x += dx;
        p->y += dy;
    }
}

CRect CLinkRoute::Bounds() const
{
    const int left = std::min({p0.x, p1.x, p2.x, p3.x});
    const int top = std::min({p0.y, p1.y, p2.y, p3.y});
    const int right = std::max({p0.x, p1.x, p2.x, p3.x});
    const int bottom = std::max({p0.y, p1.y, p2.y, p3.y});
    return CRect(left, top, right + 1, bottom + 1);
}

BOOL GetArrowheadBase(CPoint from, CPoint tip, double halfWidth, double length, CPoint& first, CPoint& second)
{
    const double dx = static_cast<double>(tip.x) - from.x;
    const double dy = static_cast<double>(tip.y) - from.y;
    const double norm = std::sqrt(dx * dx + dy * dy);
    // Coinciding points have no direction, and the divisions below would be by zero; first and
    // second are then left unchanged.
    if (norm == 0.0)
        return FALSE;
    const double ux = dx / norm;
    const double uy = dy / norm;
    // From (0, 0) to a tip at (100, 0) with length 6 and halfWidth 2, the base centre is (94, 0),
    // first is (94, -2) and second is (94, 2).
    const double bx = tip.x - ux * length;
    const double by = tip.y - uy * length;
    // The normal (-uy, ux) points left of a link running right on screen
    // (y grows downwards), i.e. upwards.
    first = CPoint(static_cast<int>(std::lround(bx + uy * halfWidth)), static_cast<int>(std::lround(by - ux * halfWidth)));
    second = CPoint(static_cast<int>(std::lround(bx - uy * halfWidth)), static_cast<int>(std::lround(by + ux * halfWidth)));
    return TRUE;
}
