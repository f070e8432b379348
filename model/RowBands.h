#pragma once
// How tall a bar-chart row must be for its labels. The bar chart lays eight
// label slots around each bar: slots 0-2 above it (top band), 3-5 below it
// (bottom band), 6 and 7 beside it (middle band, which also holds the bar).
// The bar chart lays its rows out with these bands, and the work table and
// the row-height commands size the rows by them.

#include "platform/core/LogFont.h"

class CTextShow;
template <class T>
class COwnedArray;

constexpr int kLabelSlotCount = 8;

struct CRowBands {
    int nTop = 0;
    int nMiddle = 16;
    int nBottom = 0;

    int GetHeight() const { return nTop + nMiddle + nBottom; }
};

// 0 for a slot that shows no field, else the magnitude of its font height.
int GetLabelSlotHeight(const CTextShow& label);

// The heights of the slots of a label list; slots the list lacks are 0.
void GetLabelSlotHeights(const COwnedArray<CTextShow>& labels, int (&heights)[kLabelSlotCount]);

// A band that holds any text is at least 16 pixels; the middle band always is.
CRowBands ComputeRowBands(const int (&heights)[kLabelSlotCount]);

// The row height the labels need, and at least the table font's height.
int ComputeLabelRowHeight(const COwnedArray<CTextShow>& labels, const LOGFONT& tableFont);
