/*
 * Paints the model's marker shapes with GDI and computes the boxes they cover.
 * RegisterShapeDrawing installs DrawShape in CShape; DrawShape then picks by run-time class
 * between DrawRound and DrawOutline, which traces the points that Place has scaled and moved.
 * GetShapeBounds repeats the same geometry without drawing, so a new shape class or a changed
 * formula has to be entered in both places.
 */
#include "viewkit/ShapeDrawing.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "model/Flag.h"
#include "model/Pentagon.h"
#include "model/Quadrangle.h"
#include "model/Round.h"
#include "model/Rriangle.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"

namespace {

// Points are multiples of the size, relative to the position: point (-2, 4) with size (3, 2) at
// (100, 50) lands on (94, 58).
CPoint Place(const CShape& shape, const POINT& pt)
{
    const CPoint anchor = shape.GetPosition();
    const CSize size = shape.GetSize();
    return CPoint(anchor.x + pt.x * size.cx, anchor.y + pt.y * size.cy);
}

// Needs at least one point, and two with bFlagPole. A hatch style of -1 means a solid fill.
void DrawOutline(const CShape& shape, CDC* pDC, const POINT* pPoints, int nCount, bool bFlagPole, int nHatchStyle)
{
    // Between BeginPath and EndPath the lines are only recorded; the brush and pen selected
    // afterwards do the painting.
    pDC->BeginPath();
    pDC->MoveTo(Place(shape, pPoints[0]));
    for (int i = 1; i < nCount; ++i)
        pDC->LineTo(Place(shape, pPoints[i]));
    if (bFlagPole) {
        // The way back runs one pixel to the right of the way up, so the
        // pole comes out two pixels wide.
        const CPoint second = Place(shape, pPoints[1]);
        const CPoint first = Place(shape, pPoints[0]);
        // The figure ends one pixel beside its start; the fill calls below close it themselves.
        pDC->LineTo(second.x + 1, second.y);
        pDC->LineTo(first.x + 1, first.y);
    } else {
        pDC->LineTo(Place(shape, pPoints[0]));
    }
    pDC->EndPath();

    CBrush brush;
    if (nHatchStyle != -1)
        brush.CreateHatchBrush(nHatchStyle, shape.GetColour());
    else
        brush.CreateSolidBrush(shape.GetColour());
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    if (shape.HasOutline()) {
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        CPen* pOldPen = pDC->SelectObject(&pen);
        pDC->StrokeAndFillPath();
        // The old pen goes back before the local one is destroyed, because GDI cannot properly
        // delete an object still selected into a context.
        pDC->SelectObject(pOldPen);
    } else {
        pDC->FillPath();
    }
    pDC->SelectObject(pOldBrush);
}

// The halving is done in whole numbers: radius 5 with a horizontal size of 3 gives r = 7, a box 14
// wide.
void DrawRound(const CRound& round, CDC* pDC)
{
    // Only the horizontal factor scales a circle: it never becomes an ellipse.
    const int r = round.GetRadius() * round.GetSize().cx / 2;
    const CPoint c = round.GetPosition();
    const CRect box(c.x - r, c.y - r, c.x + r, c.y + r);
    if (round.HasOutline()) {
        CBrush brush(round.GetColour());
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        CPen* pOldPen = pDC->SelectObject(&pen);
        pDC->Ellipse(&box);
        pDC->SelectObject(pOldPen);
        pDC->SelectObject(pOldBrush);
        return;
    }
    // Ellipse would also draw its edge with whatever pen the context holds; filling a region uses
    // no pen, so no outline appears.
    CRgn rgn;
    rgn.CreateEllipticRgnIndirect(&box);
    CBrush brush(round.GetColour());
    pDC->FillRgn(&rgn, &brush);
}

int ClampToInt(long long value)
{
    // Limits the value to the int range, where a plain cast would change it to an unrelated
    // number.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The box of the points as Place puts them, one pixel wider on every side
// for the outline (and the flag's pole).
CRect PointsBounds(const CShape& shape, const POINT* pPoints, int nCount)
{
    const CPoint anchor = shape.GetPosition();
    const CSize size = shape.GetSize();
    long long left = LLONG_MAX, top = LLONG_MAX, right = LLONG_MIN, bottom = LLONG_MIN;
    for (int i = 0; i < nCount; ++i) {
        // Widened before multiplying, so that large factors cannot overflow int. Taking minimum
        // and maximum also keeps the box in order when a negative size mirrors the points.
        const long long x = anchor.x + static_cast<long long>(pPoints[i].x) * size.cx;
        const long long y = anchor.y + static_cast<long long>(pPoints[i].y) * size.cy;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // Right and bottom get one pixel for the outline and one because they are exclusive: points
    // from 94 to 106 give 93 to 108.
    return CRect(ClampToInt(left - 1), ClampToInt(top - 1), ClampToInt(right + 2), ClampToInt(bottom + 2));
}

} // namespace

CRect GetShapeBounds(const CShape& shape)
{
    if (const auto* round = dynamic_cast<const CRound*>(&shape)) {
        // The absolute value keeps left below right when the size is negative.
        const long long r = std::llabs(static_cast<long long>(round->GetRadius()) * round->GetSize().cx / 2);
        const CPoint c = round->GetPosition();
        return CRect(ClampToInt(c.x - r - 1), ClampToInt(c.y - r - 1), ClampToInt(c.x + r + 2),
                     ClampToInt(c.y + r + 2));
    }
    if (const auto* quad = dynamic_cast<const CQuadrangle*>(&shape))
        return PointsBounds(shape, quad->GetPoints(), CQuadrangle::kPointCount);
    if (const auto* penta = dynamic_cast<const CPentagon*>(&shape))
        return PointsBounds(shape, penta->GetPoints(), CPentagon::kPointCount);
    if (const auto* tri = dynamic_cast<const CRriangle*>(&shape))
        return PointsBounds(shape, tri->GetPoints(), CRriangle::kPointCount);
    if (const auto* flag = dynamic_cast<const CFlag*>(&shape))
        return PointsBounds(shape, flag->GetPoints(), CFlag::kPointCount);
    return CRect();
}

void DrawShape(const CShape& shape, CDC* pDC)
{
    if (pDC == nullptr)
        return;
    if (const auto* round = dynamic_cast<const CRound*>(&shape)) {
        DrawRound(*round, pDC);
    } else if (const auto* quad = dynamic_cast<const CQuadrangle*>(&shape)) {
        DrawOutline(shape, pDC, quad->GetPoints(), CQuadrangle::kPointCount, false, quad->GetHatchStyle());
    } else if (const auto* penta = dynamic_cast<const CPentagon*>(&shape)) {
        DrawOutline(shape, pDC, penta->GetPoints(), CPentagon::kPointCount, false, -1);
    } else if (const auto* tri = dynamic_cast<const CRriangle*>(&shape)) {
        DrawOutline(shape, pDC, tri->GetPoints(), CRriangle::kPointCount, false, -1);
    } else if (const auto* flag = dynamic_cast<const CFlag*>(&shape)) {
        // Only the flag asks for the doubled pole, which relies on its first two points being the
        // pole's ends.
        DrawOutline(shape, pDC, flag->GetPoints(), CFlag::kPointCount, true, -1);
    }
}

void RegisterShapeDrawing()
{
    // The setting is static in CShape, so one call serves every shape object.
    CShape::SetDrawFunction(&DrawShape);
}
