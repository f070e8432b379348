#pragma once
// Fitting the precedence diagram to a number of pages across by its column
// spacing G. The drawing's width is G + E x (box width + 20 + G) for the
// widest logic end level E, so it grows by 1 + E with every pixel of
// spacing, and the logic levels do not change with the spacing: the whole
// search is arithmetic, and the diagram is laid out once, at its end.
//
// The rules: with 20 < free < 30 pixels (free = target - width) nothing
// changes. Otherwise one step towards the target; narrowing then goes on
// while free <= 10, stopping at the spacing's floor (a value of 20 or less
// is stored as 20 and ends the narrowing); widening goes on while
// free >= 30 and then while free > 20.

// The same rules for any drawing whose width is nSlope x length + nBase
// (nSlope > 0) with a length floored at 20, as the logic arrow diagram's
// line length is (its width is the number of level columns times it): the
// length the fitting ends with, starting from nLength.
int FitLinearWidth(long long nTarget, long long nSlope, long long nBase, int nLength);

struct CColumnSpacingFit {
    long long nTarget = 0;     // page width x pages
    long long nLevels = 0;     // E, the widest logic end level
    long long nBoxWidth = 0;   // the template's width

    long long WidthAt(long long nSpacing) const { return nSpacing + nLevels * (nBoxWidth + 20 + nSpacing); }
    // The spacing the fitting ends with, starting from nSpacing.
    int Fit(int nSpacing) const;
};
