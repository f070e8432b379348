#pragma once
// The drawing of the marker shapes (model/Shape.h and its subclasses). The
// records live in the model, which knows no device context; the views hand
// it this drawing once at start-up.

#include "platform/core/Geometry.h"

class CDC;
class CShape;

// Makes CShape::Draw paint through DrawShape. Every view that draws markers
// calls it before its first paint; calling it again does no harm.
void RegisterShapeDrawing();

// Draws the shape at its position, filled in its colour (with a one-pixel
// black outline when the shape asks for one). Shapes of an unknown class
// draw nothing.
void DrawShape(const CShape& shape, CDC* pDC);

// The box DrawShape may paint for the shape at its position, its outline
// included (right and bottom exclusive); empty for a shape of an unknown
// class.
CRect GetShapeBounds(const CShape& shape);
