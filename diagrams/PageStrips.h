#pragma once
// Cutting a diagram sheet into strips, one per page row, as the three
// diagram frames paginate it. A strip keeps whole diagram rows: the first
// one starts with a lead of its own (half a row in the arrow diagrams, so
// the first row's nodes stand whole) and every boundary after it falls
// half-way between two rows, never through a row's nodes.

#include <vector>

#include "platform/core/Geometry.h"

class CDC;
class CNetPlanView;

// One page row of a pagination.
struct CScaleArrowPageRec {
    // The part of the physical page that the strip may use, in drawing
    // pixels from the page's top-left corner.
    CRect rcPage;
    // Height of the diagram strip on this page row.
    int nStripHeight = 0;
    // Where the strip begins below the top of the margin rectangle.
    int nTopOffset = 0;
};

// What the pagination is given: the usable rectangles of the first, the
// middle and the last page row (each already cut by outline, title, bands,
// title block and page numbers), the top of the margin rectangle, the
// drawing height to place and the row unit.
struct CPageStripInput {
    CRect rcFirst;
    CRect rcMiddle;
    CRect rcLast;
    int nMarginTop = 0;
    int nDrawingHeight = 0;
    // Height of one diagram row; values below 1 count as 1.
    int nRowUnit = 1;
    // The lead of the first strip above its first row.
    int nFirstLead = 0;
    // A band below the drawing (the labour chart) that is printed whole at
    // the foot of the last strip: it is never cut into rows or across pages,
    // and where it is taller than the last page's room it is squeezed into it.
    int nTailHeight = 0;
};

// What the page furniture takes from the pages before the strips are cut:
// all lengths in drawing pixels, 0 where a piece is not printed.
struct CPageFurnitureRoom {
    CRect rcMargin;
    int nFrameWidth = 0;
    // An outline on every page, else one around the whole sheet.
    BOOL bOutlineEveryPage = FALSE;
    int nTitleHeight = 0;
    int nTopBand = 0;
    int nBottomBand = 0;
    // The bands on every page row, else the top one on the first and the
    // bottom one on the last page row.
    BOOL bBandsEveryPage = FALSE;
    int nBlockHeight = 0;
    // 0 first page, 1 last page, 2 every page, anything else none.
    int nBlockPlace = 3;
    int nPageNumberHeight = 0;
};

// The usable rectangles of the first, middle and last page rows.
void ReserveFurniture(const CPageFurnitureRoom& room, CRect& first, CRect& middle, CRect& last);

// The strips, top to bottom; never empty. Every page row holds at least
// one diagram row while rows are left, so a page lower than a row still
// makes progress. A page row that is not the last one never carries the
// last page row's furniture or the tail: when the rows run out on it, one
// more page row follows with a strip of the first lead and the tail.
std::vector<CScaleArrowPageRec> CutIntoStrips(const CPageStripInput& in);

// The diagram strip of a printed page (page row nRow of nRows, page
// column nColumn of the page width): rcDraw becomes the strip's rectangle
// from the strip's top offset, a black 1-pixel line closes the last page
// row at its bottom, and pPane draws clipped to it with its drawing's
// origin moved left by the page columns before it and up by the strips
// above.
void DrawPageStrip(CDC* pDC, CRect& rcDraw, const std::vector<CScaleArrowPageRec>& pages, int nRow, int nRows,
                   int nColumn, int nPageWidth, CNetPlanView* pPane);

// Page columns for a sheet this wide on pages this wide; a page width of
// 0 or less counts as one page column.
int CountColumnsFor(int nSheetWidth, int nPageWidth);
