#include "diagrams/PageStrips.h"

#include <algorithm>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "viewkit/DrawingScopes.h"
#include "viewkit/NetPlanView.h"

namespace {

// Adds whole rows while the strip stays within nLimit, then gives back the
// row that overshot it.
void FillTo(int nLimit, int nRows, int nUnit, int& h, int& placed)
{
    const int before = placed;
    while (placed < nRows && h < nLimit) {
        h += nUnit;
        ++placed;
    }
    if (h > nLimit && placed > before) {
        --placed;
        h -= nUnit;
    }
}

} // namespace

std::vector<CScaleArrowPageRec> CutIntoStrips(const CPageStripInput& in)
{
    const int unit = std::max(1, in.nRowUnit);
    const int rows = std::max(0, (in.nDrawingHeight + unit - 1) / unit);
    const int tail = std::max(0, in.nTailHeight);
    std::vector<CScaleArrowPageRec> pages;
    int placed = 0;

    auto append = [&](const CRect& rc, int h) {
        CScaleArrowPageRec rec;
        rec.rcPage = rc;
        rec.nStripHeight = h;
        rec.nTopOffset = rc.top - in.nMarginTop;
        pages.push_back(rec);
    };
    // The rows and the tail; a tail taller than the page's room is
    // squeezed into it, rows never are.
    auto appendLast = [&](const CRect& rc, int h) { append(rc, std::max(h, std::min(h + tail, rc.Height()))); };

    for (;;) {
        const bool first = pages.empty();
        // The page taken as the last one, and the page as a middle one.
        CRect asLast = in.rcLast;
        CRect own = in.rcMiddle;
        if (first) {
            asLast = CRect(in.rcFirst.left, in.rcFirst.top, in.rcFirst.right,
                           std::min(in.rcFirst.bottom, in.rcLast.bottom));
            own = in.rcFirst;
        }
        const int rowsBefore = placed;
        int h = first ? in.nFirstLead : 0;
        FillTo(asLast.Height() - tail, rows, unit, h, placed);
        if (placed >= rows) {
            appendLast(asLast, h);
            break;
        }
        // Not the last page: it takes what a middle page holds.
        FillTo(own.Height(), rows, unit, h, placed);
        if (placed == rowsBefore) {
            h += unit;
            ++placed;
        }
        append(own, h);
        if (placed >= rows) {
            appendLast(in.rcLast, in.nFirstLead);
            break;
        }
    }
    return pages;
}

void ReserveFurniture(const CPageFurnitureRoom& room, CRect& first, CRect& middle, CRect& last)
{
    first = middle = last = room.rcMargin;
    CRect* all[] = {&first, &middle, &last};
    const int b = room.nFrameWidth;
    if (room.bOutlineEveryPage) {
        for (CRect* rc : all)
            rc->DeflateRect(b, b);
    } else {
        first.top += b;
        last.bottom -= b;
    }
    first.top += room.nTitleHeight;
    if (room.bBandsEveryPage) {
        for (CRect* rc : all) {
            rc->top += room.nTopBand;
            rc->bottom -= room.nBottomBand;
        }
    } else {
        last.bottom -= room.nBottomBand;
        first.top += room.nTopBand;
    }
    switch (room.nBlockPlace) {
    case 0:
        first.bottom -= room.nBlockHeight;
        break;
    case 1:
        last.bottom -= room.nBlockHeight;
        break;
    case 2:
        for (CRect* rc : all)
            rc->bottom -= room.nBlockHeight;
        break;
    default:
        break;
    }
    for (CRect* rc : all)
        rc->bottom -= room.nPageNumberHeight;
}

int CountColumnsFor(int nSheetWidth, int nPageWidth)
{
    if (nPageWidth <= 0)
        return 1;
    return std::max(1, (nSheetWidth + nPageWidth - 1) / nPageWidth);
}

void DrawPageStrip(CDC* pDC, CRect& rcDraw, const std::vector<CScaleArrowPageRec>& pages, int nRow, int nRows,
                   int nColumn, int nPageWidth, CNetPlanView* pPane)
{
    const CScaleArrowPageRec& page = pages[static_cast<size_t>(nRow)];
    // The strip starts where the pagination put it; the steps before may
    // have left the top higher (the sheet's outline without a page outline).
    rcDraw.top = page.nTopOffset;
    rcDraw.bottom = rcDraw.top + page.nStripHeight + 1;
    if (nRow == nRows - 1) {
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        CPen* old = pDC->SelectObject(&pen);
        pDC->MoveTo(rcDraw.left, rcDraw.bottom);
        pDC->LineTo(rcDraw.right, rcDraw.bottom);
        pDC->SelectObject(old);
    }
    int above = 0;
    for (int row = 0; row < nRow; ++row)
        above += pages[static_cast<size_t>(row)].nStripHeight;
    if (pPane == nullptr)
        return;
    CClipTo clip(pDC, rcDraw);
    COriginShift shift(pDC, -nColumn * nPageWidth, page.nTopOffset - above);
    pPane->DrawTo(pDC);
}
