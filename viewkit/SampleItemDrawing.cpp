/*
 * Paints one owner-drawn list item in layers: background, then the sample shape, then the focus
 * rectangle.
 */
#include "viewkit/SampleItemDrawing.h"

#include "model/Shape.h"
#include "platform/core/SystemMetrics.h"
#include "platform/ui/DeviceContext.h"

void DrawSampleItem(LPDRAWITEMSTRUCT lpDrawItemStruct, CShape* pSample)
{
    if (lpDrawItemStruct == nullptr || lpDrawItemStruct->hDC == nullptr)
        return;
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    const CRect rect = lpDrawItemStruct->rcItem;
    dc.SetBkMode(TRANSPARENT);
    if (lpDrawItemStruct->itemState & ODS_SELECTED) {
        dc.FillSolidRect(&rect, GetSysColor(COLOR_HIGHLIGHT));
        dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        dc.FillSolidRect(&rect, GetSysColor(COLOR_WINDOW));
        dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    }
    if (pSample != nullptr) {
        const CPoint centre = rect.CenterPoint();
        // This changes the caller's sample: it keeps the new position and outline after the call.
        pSample->SetPosition(centre.x, centre.y);
        pSample->SetOutline(1);
        pSample->Draw(&dc);
    }
    // Last, so that the fill does not cover it.
    if (lpDrawItemStruct->itemState & ODS_FOCUS)
        dc.DrawFocusRect(&rect);
    // The handle belongs to whoever sent the draw request; without Detach the CDC destructor would
    // delete it.
    dc.Detach();
}
