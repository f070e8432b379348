#pragma once
// Text set in the middle of a box from top to bottom, as the annotation panes
// set their captions: the text is measured word-wrapped in one rectangle and
// drawn in another, moved down by half of the room the measured lines leave.

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CDC;

// DT_CENTER, DT_LEFT or DT_RIGHT for an alignment code 0 (centre), 1 (left)
// or 2 (right); anything else centres.
UINT GetAlignmentFormat(int nAlignment);

// How far text measured word-wrapped in rcMeasure must move down to sit in
// its middle: (top + bottom) / 2 of rcMeasure less that of the measured
// lines, both halved toward zero.
int GetVerticalCentringShift(CDC* pDC, const CString& text, const CRect& rcMeasure);

// Draws the text in rcDraw moved down by the shift measured in rcMeasure.
void DrawTextCentredVertically(CDC* pDC, const CString& text, const CRect& rcMeasure, const CRect& rcDraw,
                               UINT nFormat);
