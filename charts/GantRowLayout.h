#pragma once
// Where a bar-chart row puts its bar. Up to eight label slots surround the
// bar: slots 0-2 in a band above it, 3-5 in a band below it, 6 and 7 beside
// it in the middle band, which also holds the bar. The bar runs through the
// middle band's centre when a band above holds text, through the middle
// band's centre counted from the row's top when only the band below does,
// and through the row's centre when no band above or below holds text.
// Drawing, hit testing, links and the front line all take the bar's y from
// here.

#include "model/RowBands.h"

class CGantSeting;

struct CGantRowLayout {
    // Per label slot: 0 without text, else the magnitude of its font height.
    int heights[kLabelSlotCount] = {};
    int nTop = 0;
    int nMiddle = 16;
    int nBottom = 0;
    // The bar's centre line in drawing pixels.
    int nBarY = 0;
};

// The label slots of one settings record, measured once for every row of a
// walk. A list shorter than eight entries counts the missing slots as
// showing nothing.
class CGantRowLayouter {
public:
    explicit CGantRowLayouter(const CGantSeting& setting);

    // The row whose top lies at yTop (drawing pixels) and whose height is
    // nRowHeight.
    CGantRowLayout Layout(int yTop, int nRowHeight) const;
    int GetBarY(int yTop, int nRowHeight) const;

private:
    int m_heights[kLabelSlotCount];
    CRowBands m_bands;
    bool m_bTopText;
    bool m_bBottomText;
};

// Adds a row's height to a running top without wrapping: absurd heights
// from a damaged file pin the sum at the largest int.
int AddRowHeight(int yTop, int nRowHeight);
