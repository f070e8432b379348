#pragma once
// The bar chart's end-point markers as the chart and its printed legend
// draw them: copies of the settings' shapes, placed and drawn one by one.

#include <memory>

class CDC;
class CGantSeting;
class CShape;

// A drawable copy of end marker n, or null when the list has no such
// marker; the settings' own markers keep their positions.
std::unique_ptr<CShape> CopyGantMarker(const CGantSeting& setting, int n);
// Draws the shape (none when null) with its position at (x, y).
void DrawGantMarkerAt(CDC* pDC, CShape* pShape, int x, int y);
