#pragma once
// Dates and time spans as the program stores and computes them.
//
// A date is a day number counted from 1899-12-30 00:00 with the time of day as
// fraction. Before 1899-12-30 the integer part counts backward while the
// fraction is still the time of day, so -1.25 is 1899-12-29 06:00 (not 1899-12-28
// 18:00). The raw number and the status are public because records and the
// archive read and write them directly. Every calculation (arithmetic,
// ordering, reading fields) works on the real time axis, so dates on both
// sides of 1899-12-30 behave.
//
// Fields are read rounded to the nearest second. Valid dates run from
// 100-01-01 00:00:00 to 9999-12-31 23:59:59. Nothing here depends on the time
// zone or the locale, except the current time and the time_t conversion, which
// are local time.

#include "String.h"

#include <ctime>

using DATE = double;

class COleDateTimeSpan;

class COleDateTime
{
public:
    enum DateTimeStatus : int
    {
        error = -1, // what the field getters return for a date that is not valid
        valid = 0,
        invalid = 1,
        null = 2
    };

    // The current local date and time, to the second, from the installed clock
    // (see Clock.h).
    static COleDateTime GetCurrentTime();

    COleDateTime() = default; // day number 0, valid
    COleDateTime(DATE dtSrc); // NOLINT: implicit like the class it stands for; valid, unchecked
    COleDateTime(time_t timeSrc); // NOLINT: local time; invalid when out of range
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);

    COleDateTime& operator=(DATE dtSrc);
    COleDateTime& operator=(time_t timeSrc);

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }

    // Each returns 0 (valid) on success. Fields outside their ranges (year
    // 100..9999, a day that the month has, hour 0..23, minute and second
    // 0..59) make the date invalid and return 1; the day number is then kept.
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay);
    int SetTime(int nHour, int nMin, int nSec); // on 1899-12-30

    // Fields of the date rounded to the nearest second; error (-1) when the
    // date is not valid or lies outside the valid range.
    int GetYear() const;
    int GetMonth() const;     // 1..12
    int GetDay() const;       // 1..31
    int GetHour() const;      // 0..23
    int GetMinute() const;    // 0..59
    int GetSecond() const;    // 0..59
    int GetDayOfWeek() const; // 1 = Sunday .. 7 = Saturday
    int GetDayOfYear() const; // 1 = 1 January

    operator DATE() const { return m_dt; } // NOLINT: callers read the day number directly

    // A null operand makes the result null, else an invalid one makes it
    // invalid; a result outside the valid range is invalid.
    COleDateTime operator+(const COleDateTimeSpan& dateSpan) const;
    COleDateTime operator-(const COleDateTimeSpan& dateSpan) const;
    COleDateTime& operator+=(const COleDateTimeSpan& dateSpan);
    COleDateTime& operator-=(const COleDateTimeSpan& dateSpan);
    COleDateTimeSpan operator-(const COleDateTime& date) const;

    // Equal means the same status and the same instant (-0.5 and 0.5 are
    // both 1899-12-30 12:00). Ordering compares instants.
    bool operator==(const COleDateTime& date) const;
    bool operator!=(const COleDateTime& date) const { return !(*this == date); }
    bool operator<(const COleDateTime& date) const;
    bool operator>(const COleDateTime& date) const { return date < *this; }
    bool operator<=(const COleDateTime& date) const { return !(date < *this); }
    bool operator>=(const COleDateTime& date) const { return !(*this < date); }

    // strftime-style codes: %Y %y %m %d %H %I %M %S %p %j %w %a %A %b %B %U %W
    // %c %x %X %%, with English names; '#' after '%' drops leading zeros
    // (%#m, %#d, %#H, ...) or selects the long form of %c and %x. Unknown codes
    // are copied as they stand. A null date gives an empty text, an invalid or
    // out-of-range one "Invalid DateTime".
    CString Format(const char* pFormat) const;
    // "%Y-%m-%d %H:%M:%S", without the time at midnight and without the date
    // on 1899-12-30; ParseDateTime reads it back.
    CString Format() const;

    // Reads "Y-M-D", "Y-M-D H:M:S" or "Y-M-D H:M" ('/' also separates the
    // date), or a time alone "H:M[:S]" (on 1899-12-30). Surrounding blanks are
    // ignored. On failure the date becomes invalid with day number 0 and the
    // result is false.
    bool ParseDateTime(const char* lpszDate);

    DATE m_dt = 0.0;
    DateTimeStatus m_status = valid;

private:
    // The operators' full rules, for every date; the inline operators take a
    // shorter way for the dates the schedule lives on and give the same answers.
    COleDateTime MovedBy(const COleDateTimeSpan& dateSpan) const;
    COleDateTimeSpan SpanSince(const COleDateTime& date) const;
    bool IsSameInstant(const COleDateTime& date) const;
    bool IsBeforeInstant(const COleDateTime& date) const;
};

class COleDateTimeSpan
{
public:
    enum DateTimeSpanStatus : int
    {
        valid = 0,
        invalid = 1,
        null = 2
    };

    COleDateTimeSpan() = default; // 0 days, valid
    COleDateTimeSpan(double dblSpanSrc); // NOLINT: implicit like the class it stands for
    COleDateTimeSpan(long lDays, int nHours, int nMins, int nSecs);

    COleDateTimeSpan& operator=(double dblSpanSrc);
    void SetDateTimeSpan(long lDays, int nHours, int nMins, int nSecs);

    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeSpanStatus status) { m_status = status; }

    // The span in days, with its fraction.
    double GetTotalDays() const { return m_span; }
    // Whole units of the span plus 5.787037037037037e-6 (half a second
    // expressed in days; minus it for a negative span), truncated toward
    // zero: the rule the program's hour texts use.
    double GetTotalHours() const;
    double GetTotalMinutes() const;
    double GetTotalSeconds() const;

    // Whole days, truncated toward zero.
    long GetDays() const;
    // Parts of the span rounded to the nearest second, carrying its sign:
    // 1.5 days + 30 minutes has 12 hours and 30 minutes; -0.25 days has -6 hours.
    long GetHours() const;
    long GetMinutes() const;
    long GetSeconds() const;

    operator double() const { return m_span; } // NOLINT: callers read the days directly

    // Null wins over invalid as for dates; results beyond 3615900 days either
    // way are invalid.
    COleDateTimeSpan operator+(const COleDateTimeSpan& dateSpan) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& dateSpan) const;
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& dateSpan);
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& dateSpan);
    COleDateTimeSpan operator-() const;
    COleDateTimeSpan operator*(double dFactor) const;
    COleDateTimeSpan operator/(double dDivisor) const; // division by 0 is invalid
    COleDateTimeSpan& operator*=(double dFactor);
    COleDateTimeSpan& operator/=(double dDivisor);

    bool operator==(const COleDateTimeSpan& dateSpan) const;
    bool operator!=(const COleDateTimeSpan& dateSpan) const { return !(*this == dateSpan); }
    bool operator<(const COleDateTimeSpan& dateSpan) const { return m_span < dateSpan.m_span; }
    bool operator>(const COleDateTimeSpan& dateSpan) const { return m_span > dateSpan.m_span; }
    bool operator<=(const COleDateTimeSpan& dateSpan) const { return m_span <= dateSpan.m_span; }
    bool operator>=(const COleDateTimeSpan& dateSpan) const { return m_span >= dateSpan.m_span; }

    // %D whole days (GetDays, with its sign), %H %M %S the hours, minutes and
    // seconds of the day (two digits, '#' drops the leading zero), %% a
    // percent sign; other characters are copied. A null span gives an empty
    // text, an invalid one "Invalid DateTimeSpan".
    CString Format(const char* pFormat) const;

    double m_span = 0.0;
    DateTimeSpanStatus m_status = valid;

    // Beyond this many days either way a span is invalid: no span longer
    // joins two valid dates.
    static constexpr double kMaxDays = 3615900.0;

private:
    static COleDateTimeSpan Valid(double days)
    {
        COleDateTimeSpan span;
        span.m_span = days;
        return span;
    }
    // The result of an operation with another span: valid when both are and
    // it is not too long; the full rules otherwise.
    COleDateTimeSpan Combined(double days, const COleDateTimeSpan& other) const
    {
        if (m_status == valid && other.m_status == valid && days >= -kMaxDays && days <= kMaxDays)
            return Valid(days);
        return CombinedByStatus(days, other);
    }
    COleDateTimeSpan CombinedByStatus(double days, const COleDateTimeSpan& other) const;

    friend class COleDateTime;
};

// From 1899-12-30 up to 9999-12-31 00:00 a day number is the instant itself
// (earlier ones count the days backward), every date is valid and every
// difference a valid span; the operators work on such day numbers directly.
namespace OleDateTimeAxis
{
constexpr double kPlainEnd = 2958465.0;

inline bool IsPlain(double dt)
{
    return dt >= 0.0 && dt < kPlainEnd;
}
} // namespace OleDateTimeAxis

inline COleDateTime COleDateTime::operator+(const COleDateTimeSpan& dateSpan) const
{
    if (m_status == valid && dateSpan.m_status == COleDateTimeSpan::valid && OleDateTimeAxis::IsPlain(m_dt))
    {
        const double moved = m_dt + dateSpan.m_span;
        if (OleDateTimeAxis::IsPlain(moved))
        {
            COleDateTime result;
            result.m_dt = moved;
            return result;
        }
    }
    return MovedBy(dateSpan);
}

inline COleDateTime COleDateTime::operator-(const COleDateTimeSpan& dateSpan) const
{
    if (m_status == valid && dateSpan.m_status == COleDateTimeSpan::valid && OleDateTimeAxis::IsPlain(m_dt))
    {
        // Both ends plain: the span is shorter than any invalid one, and
        // subtracting is adding its negation, bit for bit.
        const double moved = m_dt - dateSpan.m_span;
        if (OleDateTimeAxis::IsPlain(moved))
        {
            COleDateTime result;
            result.m_dt = moved;
            return result;
        }
    }
    return MovedBy(-dateSpan);
}

inline COleDateTimeSpan COleDateTime::operator-(const COleDateTime& date) const
{
    if (m_status == valid && date.m_status == valid && OleDateTimeAxis::IsPlain(m_dt) &&
        OleDateTimeAxis::IsPlain(date.m_dt))
        return COleDateTimeSpan::Valid(m_dt - date.m_dt);
    return SpanSince(date);
}

inline bool COleDateTime::operator==(const COleDateTime& date) const
{
    if (m_status != date.m_status)
        return false;
    if (m_dt >= 0.0 && date.m_dt >= 0.0)
        return m_dt == date.m_dt;
    return IsSameInstant(date);
}

inline bool COleDateTime::operator<(const COleDateTime& date) const
{
    if (m_dt >= 0.0 && date.m_dt >= 0.0)
        return m_dt < date.m_dt;
    // Day numbers of -1 and below lie before day zero, so before every
    // day number that is not negative (the unset date is one of them).
    if (m_dt <= -1.0 && date.m_dt >= 0.0)
        return true;
    if (m_dt >= 0.0 && date.m_dt <= -1.0)
        return false;
    return IsBeforeInstant(date);
}

inline COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& dateSpan) const
{
    return Combined(m_span + dateSpan.m_span, dateSpan);
}

inline COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& dateSpan) const
{
    return Combined(m_span - dateSpan.m_span, dateSpan);
}

inline COleDateTimeSpan COleDateTimeSpan::operator-() const
{
    return Combined(-m_span, COleDateTimeSpan());
}

inline bool COleDateTimeSpan::operator==(const COleDateTimeSpan& dateSpan) const
{
    return m_status == dateSpan.m_status && m_span == dateSpan.m_span;
}
