#pragma once
// The grid of the precedence diagram: every work is a box of the template's
// size standing in the column of its logic level and on the row of its arrow.
// A column is the box, its two side tabs of 10 pixels and the column gap
// wide; a row is the box and the row gap high. All lengths are integers and
// halves truncate, so the grid is the same on screen, on paper and in every
// hit test.

#include "platform/core/Geometry.h"

struct CPertGrid {
    int cx = 0;          // box width
    int cy = 0;          // box height
    int nColumnGap = 0;  // G of the precedence settings
    int nRowGap = 0;     // RG of the precedence settings

    int ColumnPitch() const { return cx + 20 + nColumnGap; }
    int RowPitch() const { return cy + nRowGap; }

    // The centre of the box in that column and row, in drawing coordinates.
    // Rows and columns a damaged file may hold far outside any drawing are
    // held within a range where the routes' sums cannot overflow.
    CPoint Centre(long long nColumn, long long nRow) const;
    // The box around a centre: left = x - cx/2, top = y - cy/2.
    CRect Box(CPoint centre) const;
    // The side tabs drawn beside the box over its full height.
    CRect LeftTab(CPoint centre) const;
    CRect RightTab(CPoint centre) const;
    // The box with both tabs: what a drawn box covers.
    CRect Outline(CPoint centre) const;
};
