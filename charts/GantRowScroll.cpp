/*
 * Turns scroll codes into distances made of whole row heights. The first visible row is found from
 * the position, and the page and thumb codes then add up rows from there until the wanted distance
 * is covered. Results are signed, negative towards the top, and not limited to the scroll range
 * here.
 */
#include "charts/GantRowScroll.h"

#include "charts/GantRowLayout.h"
#include "model/GantViewDoc.h"
#include "platform/ui/Messages.h"

namespace {

// A row outside the list has no height.
int HeightOf(const CGantViewDoc& doc, int nRow)
{
    const int nHeight = doc.GetRowHeight(nRow);
    return nHeight > 0 ? nHeight : 0;
}

// Rows f, f-1, ... up to row 0 until the change reaches -nWanted.
long long PageUp(const CGantViewDoc& doc, int nFirst, long long nWanted)
{
    // Row nFirst itself counts. With rows of 20 and 50 wanted, the sum goes -20, -40, -60 and
    // stops, so a page may overshoot by part of a row.
    long long change = 0;
    for (int row = nFirst; row >= 0; --row) {
        change -= HeightOf(doc, row);
        if (change <= -nWanted)
            break;
    }
    return change;
}

// Rows f, f+1, ... up to the last row until the change reaches nWanted.
long long PageDown(const CGantViewDoc& doc, int nFirst, long long nWanted)
{
    long long change = 0;
    const int count = doc.GetRowCount();
    for (int row = nFirst; row < count; ++row) {
        change += HeightOf(doc, row);
        if (change >= nWanted)
            break;
    }
    return change;
}

} // namespace

int GetFirstVisibleGantRow(const CGantViewDoc& doc, int nPos)
{
    const int count = doc.GetRowCount();
    if (nPos <= 0 || count == 0)
        return 0;
    int yTop = 0;
    for (int row = 0; row < count; ++row) {
        // With rows of 20 and a position of 30 the tops 0 and 20 are passed and row 2, at 40, is
        // returned: a row cut by the upper edge does not count.
        if (yTop >= nPos)
            return row;
        yTop = AddRowHeight(yTop, HeightOf(doc, row));
    }
    return count - 1;
}

long long GetGantRowScrollChange(const CGantViewDoc& doc, UINT nCode, int nThumb, int nPos, int nMax,
                                 int nClientHeight)
{
    const int first = GetFirstVisibleGantRow(doc, nPos);
    switch (nCode) {
    case SB_LINEUP:
        return -static_cast<long long>(HeightOf(doc, first > 0 ? first - 1 : 0));
    case SB_LINEDOWN:
        return HeightOf(doc, first);
    case SB_PAGEUP:
        return PageUp(doc, first, nClientHeight);
    case SB_PAGEDOWN:
        return PageDown(doc, first, nClientHeight);
    case SB_THUMBPOSITION: {
        // Subtracted in 64 bits, so the distance cannot wrap; its sign picks the direction.
        const long long dragged = static_cast<long long>(nThumb) - nPos;
        if (dragged < 0)
            return PageUp(doc, first, -dragged);
        if (dragged > 0)
            return PageDown(doc, first, dragged);
        return 0;
    }
    case SB_TOP:
        return -static_cast<long long>(nPos);
    case SB_BOTTOM:
        return static_cast<long long>(nMax) - nPos;
    default:
        return 0;
    }
}
