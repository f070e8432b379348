#pragma once
// The legend column of the arrow diagrams' title block.

#include "platform/core/WinTypes.h"

class CDC;
class CPlanSetting;

// Critical, normal and auxiliary works, float (time-scaled diagram only),
// then relation lines, one 16-pixel row each from top, captions from x1 + 5
// and samples from x2 - 60 to x2 - 10.
void DrawArrowLegend(CDC* pDC, const CPlanSetting& setting, int x1, int x2, int top, BOOL bTimeScaled);
