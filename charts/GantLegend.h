#pragma once
// The legend column of the bar chart's title block.

class CDC;
class CVelkoryject;

// Critical, normal and auxiliary works and total float, one 16-pixel row
// each from top: the caption from x1 + 5, the sample from x2 - 60 to
// x2 - 10 (a bar between the start and finish markers, or the float line
// with its end marker) in the project's colours and markers.
void DrawGantLegend(CDC* pDC, const CVelkoryject& project, int x1, int x2, int top);
