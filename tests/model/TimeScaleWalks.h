#pragma once
// The time scale's conversions computed the slow way: every call walks day by
// day (or hour by hour) from the origin and scans the extension lists from
// their first entry, with nothing kept between calls. The tests hold the
// scale's kept walks against these.
//
// Guards shared with the scale: a date that is not a number has no position,
// and a walk stops at the first date outside 100-01-01..9999-12-31 (every
// later step would give the same invalid date).

#include "model/Calendar.h"
#include "platform/core/Geometry.h"
#include "platform/core/OleDateTime.h"

namespace timescalewalks {

int SumExtends(const CCalendar& scale, COleDateTime from, COleDateTime to);
int DateToX(const CCalendar& scale, const COleDateTime& date, bool bExtend);
COleDateTime XToDate(const CCalendar& scale, int x, bool bExtend);
CSize GetScaleSize(const CCalendar& scale, bool bExtend);
int GetMinScaleWidth(const CCalendar& scale, bool bExtend);

} // namespace timescalewalks
