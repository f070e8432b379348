#pragma once
// What the diagram frames and the bar chart print around their sheets: the
// outline, the main title over the first row of pages, the page number line
// and the title block with the project's key dates, a legend, the brief description
// and the project's parties. Each step works on the rectangle still free on
// the page (or the picture) and takes from it the room it used.

#include <functional>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CDC;
class CTitlePrintSetting;
class CVelkoryject;

// A page's place in the page grid, rows and columns from 0.
struct CPagePlace {
    int nRow = 0;
    int nColumn = 0;
    int nRows = 1;
    int nColumns = 1;

    bool IsFirstRow() const { return nRow == 0; }
    bool IsLastRow() const { return nRow == nRows - 1; }
    bool IsFirstColumn() const { return nColumn == 0; }
    bool IsLastColumn() const { return nColumn == nColumns - 1; }
};

// The place of page p (from 1) in a grid of this many columns and rows:
// row by row.
CPagePlace PagePlaceOf(UINT nPage, int nColumns, int nRows);

// The page's share of the outline. With an outline on every page the whole
// rectangle is outlined; otherwise the outline runs around the whole sheet
// and the page draws only the edges it lies on. rc gives up the outline's
// width where an edge was drawn (every side with an outline per page).
void DrawPageOutline(CDC* pDC, CRect& rc, const CPagePlace& place, BOOL bEveryPage, int nWidth, COLORREF cr);
// The picture's ground: the whole bitmap of the size white (a white
// rectangle with the context's brush, white on the export's context); the
// picture's room, 5 pixels in from every edge, is returned.
CRect DrawPictureGround(CDC* pDC, const CSize& size);
// The picture's outline: always the whole rectangle.
void DrawPictureOutline(CDC* pDC, CRect& rc, int nWidth, COLORREF cr);

// The main title: one line centred over the whole row of pages, each page
// printing its part. Only on the first page row and when the title is
// printed; rc's top then moves down by the title height.
void DrawPageTitle(CDC* pDC, CRect& rc, const CPagePlace& place, int nPageWidth, int nTitleHeight,
                   const CTitlePrintSetting& title);
// The picture's title, when its text is not empty.
void DrawPictureTitle(CDC* pDC, CRect& rc, int nTitleHeight, const CTitlePrintSetting& title);

// The text of the page number line, e.g. "第2-3页 共4×5页".
CString PageNumberText(const CPagePlace& place);

// Draws the legend column of the title block between x1 and x2, its rows
// 16 pixels high from top.
using LegendDrawer = std::function<void(CDC* pDC, int x1, int x2, int top, int bottom)>;

// The columns of the title block: x1..x4 from the left edge L and the
// right edge R of its area.
struct CTitleBlockColumns {
    int x1 = 0, x2 = 0, x3 = 0, x4 = 0;
};
CTitleBlockColumns TitleBlockColumns(int left, int right);
// Text line row (from 0) of the title block, 16 pixels high from top.
CRect TitleBlockRow(int left, int right, int top, int row);

// Whether a page carries the title block at this place setting (0 first
// page, 1 last page, 2 every page, anything else none).
bool PageHasTitleBlock(int nPlace, const CPagePlace& place);

// The title block of height nHeight at the bottom of rc (which gives up the
// height), with the brief-information font and colour.
void DrawTitleBlock(CDC* pDC, CRect& rc, int nHeight, const CVelkoryject& project, const CTitlePrintSetting& title,
                    const LegendDrawer& legend);

// The page number line (when printed) and the title block (when this page
// carries it) at the bottom of rc, clipped to rc.
void DrawPageTitleBlock(CDC* pDC, CRect& rc, const CPagePlace& place, int nHeight, const CVelkoryject& project,
                        const CTitlePrintSetting& title, const LegendDrawer& legend);

// The key dates column's texts: the duration and its unit.
CString TotalDurationCell(const CVelkoryject& project);
CString TimeUnitCell(const CVelkoryject& project);
