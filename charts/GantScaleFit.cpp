/*
 * Steps the scale's unit width one at a time, coarsely to within 30 pixels of the target and then
 * down to a gap of at least 20.
 */
#include "charts/GantScaleFit.h"

#include "model/Calendar.h"

BOOL FitGantScaleToWidth(CCalendar& scale, int nTarget, int nChartWidth)
{
    if (nTarget <= scale.GetMinScaleWidth(FALSE))
        return FALSE;
    auto width = [&scale] { return static_cast<long long>(scale.GetScaleSize(FALSE).cx); };
    auto zoom = [&scale](int step) { return scale.Zoom(scale.GetUnitWidth() + step) != FALSE; };
    const long long target = nTarget;
    if (target - 30 <= nChartWidth) {
        zoom(-1);
        // A refused zoom ends the loop, so the scale's limits cannot make it spin.
        while (width() - target > 30 && zoom(-1)) {
        }
    } else {
        zoom(+1);
        while (target - width() > 30 && zoom(+1)) {
        }
    }
    while (target - width() < 20 && zoom(-1)) {
    }
    return TRUE;
}
