#pragma once
// The outline of the area under the labour curve, in client pixels: a step
// line over the records one after the other, down to the bottom, back to the
// amount axis and up to the first step again (a slanted edge when the first
// record starts right of the axis).

#include <vector>

#include "model/LabourResLine.h"
#include "platform/core/Geometry.h"

class CCalendar;

struct CLabourCurveFrame {
    const CCalendar* pScale = nullptr;
    int bUseExtends = 0;
    int nOriginX = 0;  // subtracted from every date's x
    int nAxisX = 0;
    int nBottom = 0;
    int nTopY = 0;     // where the largest amount stands
    int nMaxAmount = 0; // above 0
};

// The outline's corners in drawing order; empty without records.
std::vector<CPoint> BuildLabourCurveOutline(const CLabourResLineArray& records, const CLabourCurveFrame& frame);

// Leaves out the inner corners of every run of consecutive corners that all
// lie left of nLeft or all right of nRight. The outline changes only on that
// side, so whatever is drawn between the two stays the same.
void DropHiddenCorners(std::vector<CPoint>& points, int nLeft, int nRight);
