/*
 * Converts dates to pixel offsets on a calendar scale and back, and measures the scale's full
 * width. Positions count from the calendar's range start less the lead-in, while GetMinScaleWidth
 * measures from the range start itself. Plain width comes from the unit width; with bExtend on,
 * Sum adds the matching entries of both extension lists. Totals stay in long long until Clamp
 * narrows them on return.
 */
#include "tests/model/TimeScaleWalks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "model/CalendarData.h"

namespace timescalewalks {

namespace {

// Added to hour counts before truncation, so three hours stored as slightly less than 3/24 of a
// day still count as 3, not 2.
const double kEpsilon = 5.787037037037037e-06;

bool Valid(const COleDateTime& c)
{
    return c.GetStatus() == COleDateTime::valid;
}

// The status marks the failure, not the value: 0.0 is itself a valid date.
COleDateTime Invalid()
{
    COleDateTime c;
    c.m_dt = 0.0;
    c.SetStatus(COleDateTime::invalid);
    return c;
}

int Clamp(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// NaN is tested first because clamp would pass it through, and converting it to an integer is
// undefined. The limits keep the cast in range; rounding is toward zero.
long long Trunc(double v)
{
    if (std::isnan(v))
        return 0;
    return static_cast<long long>(std::trunc(std::clamp(v, -1.0e15, 1.0e15)));
}

// Nominal days per column, whatever the real length: a 31-day month is still divided by 30.
int Divisor(int unit)
{
    return unit == CCalendar::unitWeek ? 7 : unit == CCalendar::unitTenDays ? 10 : unit == CCalendar::unitMonth ? 30 : 90;
}

bool Boundary(const COleDateTime& c, int unit)
{
    const int day = c.GetDay();
    if (unit == CCalendar::unitTenDays)
        return day == 1 || day == 11 || day == 21;
    // Serves two cases: a month needs only day 1, and a quarter on any other day gets false here.
    if (unit == CCalendar::unitMonth || day != 1)
        return day == 1;
    const int month = c.GetMonth();
    return month == 1 || month == 4 || month == 7 || month == 10;
}

// Counts entries in the half-open range from <= date < to, so adjoining ranges never count one
// twice. The break needs the list in ascending date order.
long long ScanList(const CTimeExtendArray& list, const COleDateTime& from, const COleDateTime& to)
{
    long long sum = 0;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const CTimeExtend* e = list.GetAt(i);
        if (!(e->m_date < to))
            break;
        if (!(e->m_date < from))
            sum += e->GetTotalWidth();
    }
    return sum;
}

long long Sum(const CCalendar& scale, COleDateTime from, COleDateTime to)
{
    if (from.m_dt == 0.0 || to.m_dt == 0.0)
        return 0;
    // XToDate passes reversed pairs when it walks back from the origin; swapping keeps the range
    // from coming out empty.
    if (from > to)
        std::swap(from, to);
    return ScanList(scale.GetExtendsA(), from, to) + ScanList(scale.GetExtendsB(), from, to);
}

long long Ext(const CCalendar& scale, bool bExtend, const COleDateTime& from, const COleDateTime& to)
{
    return bExtend ? Sum(scale, from, to) : 0;
}

bool KnownUnit(int unit)
{
    return unit >= 0 && unit <= 5;
}

// The walk of the whole scale from `origin` over `covered` days up to `end`.
long long WalkWidth(const CCalendar& scale, int unit, long long w, const COleDateTime& origin,
                    const COleDateTime& end, const COleDateTimeSpan& covered, bool bExtend)
{
    const COleDateTimeSpan day(1, 0, 0, 0);
    const COleDateTimeSpan hour(0, 1, 0, 0);
    long long cx = 0;
    if (unit == CCalendar::unitHour) {
        const long long n = Trunc(covered.m_span * 24.0 + kEpsilon);
        if (n <= 0)
            return 0;
        cx = n * w;
        if (bExtend) {
            COleDateTime c = origin;
            for (long long i = 0; i < n && Valid(c); ++i, c += hour)
                cx += Sum(scale, c, c + hour);
        }
        return cx;
    }
    if (unit == CCalendar::unitDay) {
        const long long n = Trunc(covered.m_span);
        if (n <= 0)
            return 0;
        cx = n * w;
        if (bExtend) {
            COleDateTime c = origin;
            for (long long i = 0; i < n && Valid(c); ++i, c += day)
                cx += Sum(scale, c, c + day);
        }
        return cx;
    }
    if (unit == CCalendar::unitWeek) {
        const long long n = Trunc(covered.m_span);
        if (n <= 0)
            return 0;
        long long weeks = n / 7;
        // A started week takes a full column: 15 days make 3 weeks.
        if (n % 7 != 0)
            ++weeks;
        cx = weeks * w;
        if (bExtend) {
            COleDateTime c = origin + day;
            for (long long i = 1; i <= 7 * weeks && Valid(c); ++i, c += day)
                cx += Sum(scale, c, c + day);
        }
        return cx;
    }
    COleDateTime b = end;
    long long toB = 0;
    // Runs the end on to the next boundary so that the last column is complete. By months from 10
    // January to 20 March of a common year, toB is 12 and n is 69 + 1 + 12 = 82; the added 1 lets
    // the walk reach 1 April itself.
    while (Valid(b) && !Boundary(b, unit)) {
        b += day;
        ++toB;
    }
    const long long n = Trunc(covered.m_span) + 1 + toB;
    const int q = Divisor(unit);
    bool first = true;
    COleDateTime c = origin;
    for (long long k = 0; k < n && Valid(c); ++k, c += day) {
        if (Boundary(c, unit)) {
            // Width is added when a column closes. In that example with w = 60, 1 February adds 60
            // * 22 / 30 = 44, then March and April add 60 each, 164 in all. An origin on a
            // boundary adds 0 first.
            cx += first ? (w * k) / q : w;
            first = false;
        }
        cx += Ext(scale, bExtend, c, c + day);
    }
    return cx;
}

} // namespace

int SumExtends(const CCalendar& scale, COleDateTime from, COleDateTime to)
{
    return Clamp(Sum(scale, from, to));
}

int DateToX(const CCalendar& scale, const COleDateTime& date, bool bExtend)
{
    const CCalendarData* cal = scale.GetCalendarData();
    const int unit = scale.GetUnit();
    // Dates inside the lead-in are refused too, although positions are counted from its start.
    if (!KnownUnit(unit) || cal == nullptr || !std::isfinite(date.m_dt) || date < cal->m_dtRangeStart)
        return -1;
    const long long w = scale.GetUnitWidth();
    const COleDateTime o = cal->m_dtRangeStart - scale.GetLeadIn();
    long long x = 0;
    if (unit == CCalendar::unitHour) {
        x = Trunc((date - o).m_span * 24.0 + kEpsilon) * w;
    } else if (unit == CCalendar::unitDay) {
        x = Trunc((date - o).m_span) * w;
    } else if (unit == CCalendar::unitWeek) {
        const long long d = Trunc((date - o).m_span);
        // Multiplying before dividing keeps narrow columns from losing their days: 17 days at w =
        // 70 give 140 + 30 = 170.
        x = (d / 7) * w + ((d % 7) * w) / 7;
    } else {
        const int q = Divisor(unit);
        long long pos = 0;
        long long n = 0;
        bool first = true;
        for (COleDateTime c = o; Valid(c) && c < date; c += COleDateTimeSpan(1, 0, 0, 0)) {
            n = n + 1;
            if (Boundary(c, unit)) {
                // Only the first column, which may be partial, is measured by its days; later ones
                // add w whatever their length. n already includes day c, so x is the position one
                // day after c.
                pos = first ? pos + (w * n) / q : pos + w;
                first = false;
                n = 0;
                x = pos;
            } else {
                x = pos + (w * n) / q;
            }
        }
    }
    if (bExtend)
        x += Sum(scale, o, date);
    return Clamp(x);
}

COleDateTime XToDate(const CCalendar& scale, int x, bool bExtend)
{
    const CCalendarData* cal = scale.GetCalendarData();
    const int unit = scale.GetUnit();
    if (!KnownUnit(unit) || cal == nullptr)
        return COleDateTime(100, 1, 1, 0, 0, 0);
    // Widened before negating, since -INT_MIN does not fit an int. The loops compare against this
    // magnitude, and next supplies the direction.
    const long long a = x < 0 ? -static_cast<long long>(x) : x;
    const bool back = x < 0;
    const long long w = scale.GetUnitWidth();
    const COleDateTime o = cal->m_dtRangeStart - scale.GetLeadIn();
    auto next = [back](const COleDateTime& c, const COleDateTimeSpan& s) { return back ? c - s : c + s; };

    if (unit == CCalendar::unitHour || unit == CCalendar::unitDay) {
        const COleDateTimeSpan s = unit == CCalendar::unitHour ? COleDateTimeSpan(0, 1, 0, 0) : COleDateTimeSpan(1, 0, 0, 0);
        COleDateTime c = o;
        // p is the far edge of the step at c. With w = 10 and no extensions, x = 10 still gives
        // the origin and x = 11 the next step.
        long long p = w + Ext(scale, bExtend, c, next(c, s));
        while (p < a) {
            // Also ends the walk when w is 0 and p stops growing.
            if (!Valid(c))
                return Invalid();
            c = next(c, s);
            p = p + w + Ext(scale, bExtend, c, next(c, s));
        }
        return c;
    }

    const COleDateTimeSpan day(1, 0, 0, 0);
    const int q = Divisor(unit);
    COleDateTime c = o;
    long long p = w / q;
    if (unit != CCalendar::unitQuarter)
        p += Ext(scale, bExtend, o, next(o, day));
    long long P = 0;
    long long n = 0;
    bool first = true;
    while (p < a) {
        if (!Valid(c))
            return Invalid();
        c = next(c, day);
        n = n + 1;
        if (unit == CCalendar::unitWeek) {
            if (n == 7) {
                P = P + w;
                n = 0;
                p = P;
            } else {
                // With w = 70 and no extensions, x = 25 passes 10 and 20 and stops at 30, three
                // days from the origin.
                p = P + (w * n) / 7;
            }
        } else if (Boundary(c, unit)) {
            P = first ? P + (w * n) / q : P + w;
            first = false;
            n = 0;
            p = P;
        } else {
            p = P + (w * n) / q;
        }
        // Added after p is set, so this day's extension shifts positions from the next day on.
        P = P + Ext(scale, bExtend, c, next(c, day));
    }
    return c;
}

CSize GetScaleSize(const CCalendar& scale, bool bExtend)
{
    const CCalendarData* cal = scale.GetCalendarData();
    // Without a known unit or a calendar, the margin is the whole width.
    long long cx = scale.m_nMargin;
    if (KnownUnit(scale.GetUnit()) && cal != nullptr) {
        const COleDateTime o = cal->m_dtRangeStart - scale.GetLeadIn();
        cx += WalkWidth(scale, scale.GetUnit(), scale.GetUnitWidth(), o, cal->m_dtRangeStart + cal->m_spanRange,
                        cal->m_spanRange + scale.GetLeadIn(), bExtend);
    }
    return CSize(Clamp(cx), scale.m_nHeaderHeight);
}

int GetMinScaleWidth(const CCalendar& scale, bool bExtend)
{
    const CCalendarData* cal = scale.GetCalendarData();
    long long width = scale.m_nMargin;
    // Measures in quarters 20 wide whatever the scale's own unit, so that unit needs no check.
    if (cal != nullptr)
        width += WalkWidth(scale, CCalendar::unitQuarter, 20, cal->m_dtRangeStart,
                           cal->m_dtRangeStart + cal->m_spanRange, cal->m_spanRange, bExtend);
    return Clamp(width);
}

} // namespace timescalewalks
