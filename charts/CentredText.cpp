/*
 * Sets a caption in the middle of a box in two passes: GetVerticalCentringShift measures the
 * wrapped lines without drawing, and DrawTextCentredVertically moves its target by the result and
 * draws.
 */
#include "charts/CentredText.h"

#include "platform/ui/DeviceContext.h"

UINT GetAlignmentFormat(int nAlignment)
{
    switch (nAlignment) {
    case 1:
        return DT_LEFT;
    case 2:
        return DT_RIGHT;
    default:
        return DT_CENTER;
    }
}

int GetVerticalCentringShift(CDC* pDC, const CString& text, const CRect& rcMeasure)
{
    CRect measured = rcMeasure;
    // DT_CALCRECT draws nothing and writes the extent of the wrapped lines into measured, keeping
    // its top. A box from 10 to 50 with lines ending at 26 gives 30 - 18 = 12; lines taller than
    // the box give a negative shift, so the text moves up.
    pDC->DrawText(text, &measured, DT_CALCRECT | DT_WORDBREAK | DT_END_ELLIPSIS);
    return (rcMeasure.top + rcMeasure.bottom) / 2 - (measured.top + measured.bottom) / 2;
}

void DrawTextCentredVertically(CDC* pDC, const CString& text, const CRect& rcMeasure, const CRect& rcDraw,
                               UINT nFormat)
{
    CRect rc = rcDraw;
    rc.OffsetRect(0, GetVerticalCentringShift(pDC, text, rcMeasure));
    pDC->DrawText(text, &rc, nFormat);
}
