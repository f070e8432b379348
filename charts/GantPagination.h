#pragma once
// Cutting the printed bar-chart sheet into pages. The sheet is the work
// table at the left, the chart right of it and the display rows from top to
// bottom (the labour curve, when printed, as extra rows of row 0's height
// under the last one). Page rows hold whole display rows; page columns are
// equal slices of the sheet's width. All lengths are drawing pixels, and
// rectangles are measured from the corner of the physical page.

#include <climits>
#include <functional>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

// One page row of the sheet.
struct CGantPageRec {
    // The band of the page that holds display rows.
    CRect rcBody;
    // The heights of the rows placed on this page row, summed.
    int nRowsHeight = 0;
    // rcBody's top below the top of the margin rectangle.
    int nTopOffset = 0;
};

// What the page furniture takes from the page bodies.
struct CGantPageFurniture {
    CRect rcMargin;
    int nFrameWidth = 0;
    // An outline on every page, else one around the whole sheet.
    BOOL bBorderEveryPage = TRUE;
    // The rulers (and heads without the table) on every page row.
    BOOL bScaleEveryPage = TRUE;
    // 0 when the title is not printed.
    int nTitleHeight = 0;
    BOOL bPrintTable = TRUE;
    BOOL bPrintChart = TRUE;
    // 0 top, 1 bottom, 2 top and bottom, 3 none.
    int nScalePosition = 2;
    int nRulerHeight = 0;
    // 0 first page, 1 last page, 2 every page, anything else none.
    int nBriefPlace = 1;
    BOOL bPageNumbers = FALSE;
};

// The page bodies of the first (A), the middle (B) and the last (C) page
// rows.
struct CGantPageBodies {
    CRect rcFirst;
    CRect rcMiddle;
    CRect rcLast;
};
CGantPageBodies GantPageBodies(const CGantPageFurniture& furniture);

// The page rows, top to bottom, never empty. Each takes the rows that fill
// its body without running over; the last one also has to leave the last
// page's furniture free. A row higher than any body it could go to (or a
// body without height) still takes a page row of its own, so the cut always
// ends. nRows rows of heights rowHeight(0 .. nRows - 1); the rows from
// nKeepTogether on (the labour curve's) stay on one page row, on a page row
// of their own when no body holds them.
std::vector<CGantPageRec> PaginateGantRows(const CGantPageBodies& bodies, int nMarginTop, int nRows,
                                           const std::function<int(int)>& rowHeight, int nKeepTogether = INT_MAX);

// The width a page gives the sheet: the margins' width, less the outline on
// both sides when every page has one; at least 1.
int GantPageBodyWidth(int nMarginWidth, int nFrameWidth, BOOL bBorderEveryPage);
// The sheet's width: table and chart (each 0 when not printed), plus the
// outline on both sides when only the whole sheet has one.
int GantSheetWidth(int nTableWidth, int nChartWidth, int nFrameWidth, BOOL bBorderEveryPage);
// Page columns for the sheet: at least 1.
int GantPageColumns(int nSheetWidth, int nBodyWidth);
