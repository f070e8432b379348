#pragma once
// Zooming the bar chart's time scale so that the printed sheet fills a
// number of pages across.

#include "platform/core/WinTypes.h"

class CCalendar;

// Zooms the scale step by step until its width (without extension widths)
// ends 20 to 30 pixels short of nTarget, as far as the zoom's limits allow.
// nChartWidth is the chart's width before fitting: a scale within 30 pixels
// of the target or wider shrinks, a narrower one grows first. Zooms nothing
// and answers FALSE when the target is not wider than the narrowest scale.
BOOL FitGantScaleToWidth(CCalendar& scale, int nTarget, int nChartWidth);
