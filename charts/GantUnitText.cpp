/*
 * Formats dates, spans and completion for one time unit. Spans are cut to whole units first, and
 * both the texts and the percentage are built from those whole numbers.
 */
#include "charts/GantUnitText.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "dialogs/SpanInUnit.h"

namespace {

// The finish drawn one step inside the work: a minute is below any day
// unit, a second below any hour.
const COleDateTimeSpan kMinute(0, 0, 1, 0);
const COleDateTimeSpan kSecond(0, 0, 0, 1);

} // namespace

CString FormatGantDate(const COleDateTime& date, int nTimeUnit)
{
    if (IsGantDayUnit(nTimeUnit))
        return date.Format("%Y-%m-%d");
    if (IsGantHourUnit(nTimeUnit))
        return date.Format("%Y-%m-%d-%H");
    return CString();
}

CString FormatGantFinish(const COleDateTime& finish, int nTimeUnit)
{
    // In days, a finish at midnight opening the 5th becomes 23:59 on the 4th and shows as the 4th.
    return FormatGantDate(finish - (IsGantDayUnit(nTimeUnit) ? kMinute : kSecond), nTimeUnit);
}

int GantSpanUnits(const COleDateTimeSpan& span, int nTimeUnit) { return SpanToUnits(span, nTimeUnit); }

CString FormatGantSpan(const COleDateTimeSpan& span, int nTimeUnit, const char* pszPrefix)
{
    CString text;
    if (IsGantDayUnit(nTimeUnit))
        text.Format("%s%d天", pszPrefix, GantSpanUnits(span, nTimeUnit));
    else if (IsGantHourUnit(nTimeUnit))
        text.Format("%s%d小时", pszPrefix, GantSpanUnits(span, nTimeUnit));
    return text;
}

int GantCompletionPercent(const COleDateTimeSpan& planned, const COleDateTimeSpan& remaining, int nTimeUnit)
{
    const long long p = GantSpanUnits(planned, nTimeUnit);
    const long long r = GantSpanUnits(remaining, nTimeUnit);
    // The raw remaining span is tested, not r: a few remaining hours are 0 whole days but must
    // still give 0 percent.
    if (p == 0)
        return remaining.GetTotalDays() <= 0.0 ? 100 : 0;
    // The two units round differently. For p = 3 and r = 1, days give 100 - 33 = 67, while hours
    // truncate 66.67 to 66.
    if (IsGantDayUnit(nTimeUnit))
        return static_cast<int>(100 - (r * 100) / p);
    return static_cast<int>(std::trunc(100.0 - (static_cast<double>(r) * 100.0) / static_cast<double>(p)));
}
