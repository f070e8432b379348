/*
 * Pins down how COleDateTime and COleDateTimeSpan store, read, combine, print and parse their
 * values, mostly through tables of named rows run by one loop, where SCOPED_TRACE names the
 * failing row. Two ideas run through the tests: a date is a day number whose fraction is a time of
 * day even below zero, and a status stands beside that number and is judged separately from it.
 * Values that the constructors would not produce are made by writing the members directly. The
 * time zone and the installed clock are shared state, so the tests that change them put them back.
 */
#include "platform/core/Clock.h"
#include "platform/core/OleDateTime.h"
#include "tests/support/Printers.h"
#include "tests/support/ScriptedClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <ctime>
#include <optional>
#include <string>

namespace
{

// Copies by length rather than up to the first zero byte, so stray bytes behind a terminator would
// show as a difference. Returning std::string also makes EXPECT_EQ against a const char* compare
// characters instead of pointers.
std::string Text(const CString& s)
{
    return std::string(s.GetString(), static_cast<size_t>(s.GetLength()));
}

// Goes through Format and so follows its rules: the instant is rounded to the whole second, a null
// date gives empty text, and an invalid or out-of-range one gives "Invalid DateTime". Comparing
// stamps instead of m_dt hides floating-point noise, as long as the instant is not close to a half
// second.
std::string Stamp(const COleDateTime& d)
{
    return Text(d.Format("%Y-%m-%d %H:%M:%S"));
}

// Sets the members directly, so nothing checks the pair: valid can stand beside a NaN, and a null
// date can carry a day number. The status comes in as an int so that rows can pass numbers that
// belong to no enumerator, such as 7 or 9.
COleDateTime Raw(double dt, int status = COleDateTime::valid)
{
    COleDateTime d;
    d.m_dt = dt;
    d.m_status = static_cast<COleDateTime::DateTimeStatus>(status);
    return d;
}

// The span counterpart of Raw. It is needed for overlong values, because
// COleDateTimeSpan(4000000.0) comes out of its constructor invalid, while RawSpan(1e300) stays
// valid and carries the number into the getters.
COleDateTimeSpan RawSpan(double days, int status = COleDateTimeSpan::valid)
{
    COleDateTimeSpan s;
    s.m_span = days;
    s.m_status = static_cast<COleDateTimeSpan::DateTimeSpanStatus>(status);
    return s;
}

// Stored numbers count days, so one second is about 1.157e-5. The 1e-9 tolerance used on day
// numbers is 86.4 microseconds: far too narrow to hide a lost second, yet wider than the gap of
// about 4.7e-10 between neighbouring doubles at the last valid day.
constexpr double kSecond = 1.0 / 86400.0;

// ---------------------------------------------------------------------------
// Day numbers, both ways: fields -> stored number and stored number -> fields.

TEST(OleDateTime, DayNumbersMatchTheCalendarInBothDirections)
{
    struct Case
    {
        const char* name;
        int y, m, d, h, mi, s;
        double dayNumber;
    };
    // The whole part names the day and the size of the fraction names the time, also below zero:
    // -1.25 is day -1 plus a quarter day, 06:00, and 18:00 on the same day is -1.75. A later time
    // on a negative day is therefore a smaller number. 1900-01-01 is day 2, so 1 March 1900 is 2 +
    // 31 + 28 = 61.
    const Case cases[] = {
        {"first valid day", 100, 1, 1, 0, 0, 0, -657434.0},
        {"first valid day at noon", 100, 1, 1, 12, 0, 0, -657434.5},
        {"day before day zero, 06:00", 1899, 12, 29, 6, 0, 0, -1.25},
        {"day before day zero, 18:00", 1899, 12, 29, 18, 0, 0, -1.75},
        {"day zero", 1899, 12, 30, 0, 0, 0, 0.0},
        {"day zero at noon", 1899, 12, 30, 12, 0, 0, 0.5},
        {"1900 has no 29 February", 1900, 3, 1, 0, 0, 0, 61.0},
        {"1800-01-01 noon", 1800, 1, 1, 12, 0, 0, -36522.5},
        {"leap day 2000", 2000, 2, 29, 0, 0, 0, 36585.0},
        {"2024-03-11", 2024, 3, 11, 0, 0, 0, 45362.0},
        {"2024-03-10 14:00", 2024, 3, 10, 14, 0, 0, 45361.0 + 14.0 / 24.0},
        {"last valid day", 9999, 12, 31, 0, 0, 0, 2958465.0},
        {"last valid second", 9999, 12, 31, 23, 59, 59, 2958465.0 + 86399.0 * kSecond},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const COleDateTime built(c.y, c.m, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(built.GetStatus(), COleDateTime::valid);
        EXPECT_NEAR(built.m_dt, c.dayNumber, 1e-9);

        // Starts from the number in the table and not from built.m_dt, so two errors that cancel
        // out on the way there and back cannot hide.
        const COleDateTime read(c.dayNumber);
        EXPECT_EQ(read.GetYear(), c.y);
        EXPECT_EQ(read.GetMonth(), c.m);
        EXPECT_EQ(read.GetDay(), c.d);
        EXPECT_EQ(read.GetHour(), c.h);
        EXPECT_EQ(read.GetMinute(), c.mi);
        EXPECT_EQ(read.GetSecond(), c.s);
    }
}

TEST(OleDateTime, FieldsAreReadRoundedToTheNearestSecond)
{
    struct Case
    {
        const char* name;
        double dayNumber;
        const char* expected; // nullptr: outside the valid range
    };
    // The valid range is judged after rounding. -1.9999999 is day -1 plus 86399.991 s, which
    // rounds to 86400 and carries forward into day 0, not back to day -2. 2958465.99999 is
    // 86399.136 s and stays at 23:59:59, while 2958465.999999 is 86399.914 s and would carry into
    // year 10000. -657435.99999999 begins one day below the range but carries onto the first valid
    // day, so it is accepted.
    const Case cases[] = {
        {"a hair before day one rounds up to it", 0.999999999, "1899-12-31 00:00:00"},
        {"0.4 s rounds down", 45362.0 + 0.4 * kSecond, "2024-03-11 00:00:00"},
        {"0.6 s rounds up", 45362.0 + 0.6 * kSecond, "2024-03-11 00:00:01"},
        {"59.6 s carries into the next minute and hour", 45362.0 + (3599.6) * kSecond, "2024-03-11 01:00:00"},
        {"negative: just before midnight rounds into the next day", -0.9999999, "1899-12-31 00:00:00"},
        {"negative: 1899-12-29 23:59:59.99 becomes 1899-12-30", -1.9999999, "1899-12-30 00:00:00"},
        {"negative: a hair after midnight stays", -2.0000001, "1899-12-28 00:00:00"},
        {"23:59:59.14 on the last day keeps the day", 2958465.99999, "9999-12-31 23:59:59"},
        {"23:59:59.91 on the last day would round into 10000", 2958465.999999, nullptr},
        {"0.09 s into the first valid day rounds down", -657434.000001, "0100-01-01 00:00:00"},
        {"99-12-31 23:59:59.999 rounds onto the first valid instant", -657435.99999999, "0100-01-01 00:00:00"},
        {"a day before the first valid day", -657435.0, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const COleDateTime d(c.dayNumber);
        if (c.expected)
        {
            EXPECT_EQ(Stamp(d), c.expected);
        }
        else
        {
            // An out-of-range number is noticed when the fields are read, not only through the
            // status: the getters return error and Format gives its fixed text. The printer test
            // shows such a date, COleDateTime(3000000.0), with its status still valid, so a valid
            // status alone does not promise readable fields.
            EXPECT_EQ(d.GetYear(), COleDateTime::error);
            EXPECT_EQ(d.GetDayOfWeek(), COleDateTime::error);
            EXPECT_EQ(Stamp(d), "Invalid DateTime");
        }
    }
}

TEST(OleDateTime, WeekdayAndDayOfYear)
{
    struct Case
    {
        const char* name;
        int y, m, d;
        int dayOfWeek; // 1 = Sunday
        int dayOfYear;
    };
    // Day 1, 1899-12-31, is a Sunday, so for positive numbers the remainder by 7 gives the
    // weekday: 45362 = 7 * 6480 + 2, a Monday. Below zero the C++ remainder is zero or negative
    // and needs a wrap: -657434 leaves -1, the same as 1899-12-29, and both are Fridays, 6.
    const Case cases[] = {
        {"day zero was a Saturday", 1899, 12, 30, 7, 364},
        {"first valid day", 100, 1, 1, 6, 1},
        {"1899-12-29", 1899, 12, 29, 6, 363},
        {"1900-03-01 after a February of 28 days", 1900, 3, 1, 5, 60},
        {"1990-01-01", 1990, 1, 1, 2, 1},
        {"2000-02-29", 2000, 2, 29, 3, 60},
        {"2024-03-10 Sunday", 2024, 3, 10, 1, 70},
        {"2024-03-11 Monday", 2024, 3, 11, 2, 71},
        {"last day of a leap year", 2024, 12, 31, 3, 366},
        {"last valid day", 9999, 12, 31, 6, 365},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Noon adds a half to the size of the number, so 1899-12-29 is stored as -1.5. The day
        // must come from cutting the fraction off; flooring would land on -2 and report a
        // Thursday.
        const COleDateTime noon(c.y, c.m, c.d, 12, 0, 0);
        EXPECT_EQ(noon.GetDayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(noon.GetDayOfYear(), c.dayOfYear);
    }
}

TEST(OleDateTime, SetDateTimeRefusesFieldsOutOfRange)
{
    struct Case
    {
        const char* name;
        int y, m, d, h, mi, s;
        bool valid;
    };
    // Fields are refused rather than carried over: 31 April does not become 1 May, nor second 60
    // the next minute. 1900 fails the leap rule because it divides by 100 but not by 400, while
    // 2000 divides by 400.
    const Case cases[] = {
        {"1900 is not a leap year", 1900, 2, 29, 0, 0, 0, false},
        {"2000 is a leap year", 2000, 2, 29, 0, 0, 0, true},
        {"2024 is a leap year", 2024, 2, 29, 0, 0, 0, true},
        {"2023 is not", 2023, 2, 29, 0, 0, 0, false},
        {"year 99", 99, 12, 31, 0, 0, 0, false},
        {"year 100", 100, 1, 1, 0, 0, 0, true},
        {"year 9999", 9999, 12, 31, 23, 59, 59, true},
        {"year 10000", 10000, 1, 1, 0, 0, 0, false},
        {"month 0", 2024, 0, 1, 0, 0, 0, false},
        {"month 13", 2024, 13, 1, 0, 0, 0, false},
        {"day 0", 2024, 1, 0, 0, 0, 0, false},
        {"31 April", 2024, 4, 31, 0, 0, 0, false},
        {"hour 24", 2024, 1, 1, 24, 0, 0, false},
        {"minute 60", 2024, 1, 1, 0, 60, 0, false},
        {"second 60", 2024, 1, 1, 0, 0, 60, false},
        {"negative second", 2024, 1, 1, 0, 0, -1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Begins with a valid date so that a refusal has something to change (the status) and
        // something to leave alone (the number).
        COleDateTime d(45362.0);
        const int result = d.SetDateTime(c.y, c.m, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(result, c.valid ? 0 : 1);
        EXPECT_EQ(d.GetStatus(), c.valid ? COleDateTime::valid : COleDateTime::invalid);
        if (c.valid)
        {
            EXPECT_EQ(d.GetYear(), c.y);
            EXPECT_EQ(d.GetDay(), c.d);
        }
        else
        {
            // The kept number would still read as 2024-03-11, so the error results below show that
            // the getters and Format look at the status before the number. ParseDateTime behaves
            // differently on refusal and resets the number to 0.0.
            EXPECT_EQ(d.m_dt, 45362.0) << "a refused setting keeps the day number";
            EXPECT_EQ(d.GetYear(), COleDateTime::error);
            EXPECT_EQ(Text(d.Format("%Y")), "Invalid DateTime");
        }
    }
}

TEST(OleDateTime, SetDateAndSetTime)
{
    COleDateTime d;
    EXPECT_EQ(d.SetDate(2024, 3, 11), 0);
    // The exact comparison holds because a whole day carries no fraction: SetDate leaves the time
    // at midnight.
    EXPECT_EQ(d.m_dt, 45362.0);
    // SetTime replaces the day instead of adding to it: the result is 0.25, not 45362.25. Calling
    // SetDate and then SetTime therefore loses the date, and a caller who wants both needs
    // SetDateTime.
    EXPECT_EQ(d.SetTime(6, 0, 0), 0);
    EXPECT_EQ(d.m_dt, 0.25) << "a time alone lies on 1899-12-30";
    EXPECT_EQ(d.SetDate(2024, 2, 30), 1);
    EXPECT_EQ(d.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(d.SetTime(12, 0, 0), 0);
    EXPECT_EQ(d.GetStatus(), COleDateTime::valid) << "a successful setting makes the date valid again";
}

// ---------------------------------------------------------------------------
// Arithmetic and ordering on the real time axis.

TEST(OleDateTime, ArithmeticAcrossDayZero)
{
    struct Case
    {
        const char* name;
        double start;
        double spanDays;
        double expectedDayNumber;
        const char* expected;
    };
    // A stored negative number has to be turned into a real distance from day zero, added to, and
    // turned back. Day zero minus 0.25 is -0.25 on the real axis, which is day -1 plus 0.75,
    // stored as -1.75; plain addition would leave -0.25, which reads as 06:00 on day zero. The
    // other way, -1.25 really lies at -1 + 0.25 = -0.75, so one day more gives 0.25.
    const Case cases[] = {
        {"back a quarter day from day zero", 0.0, -0.25, -1.75, "1899-12-29 18:00:00"},
        {"forward a day from 1899-12-29 06:00", -1.25, 1.0, 0.25, "1899-12-30 06:00:00"},
        {"forward to exactly day zero", -1.25, 0.75, 0.0, "1899-12-30 00:00:00"},
        {"back two days from 1899-12-31 12:00", 1.5, -2.0, -1.5, "1899-12-29 12:00:00"},
        {"from one negative day into the next", -2.25, 1.0, -1.25, "1899-12-29 06:00:00"},
        {"hours across midnight backwards", -1.25, -0.5, -2.75, "1899-12-28 18:00:00"},
        {"a century back", 45362.0, -45362.0 - 36524.0, -36524.0, "1799-12-30 00:00:00"},
        {"into the last valid day", 2958464.5, 0.75, 2958465.25, "9999-12-31 06:00:00"},
        {"from the last valid day back over day zero", 2958465.5, -2958466.0, -1.5, "1899-12-29 12:00:00"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const COleDateTime start(c.start);
        const COleDateTimeSpan span(c.spanDays);
        const COleDateTime sum = start + span;
        EXPECT_EQ(sum.GetStatus(), COleDateTime::valid);
        EXPECT_NEAR(sum.m_dt, c.expectedDayNumber, 1e-9);
        EXPECT_EQ(Stamp(sum), c.expected);

        // Taking the span off again has to cross day zero in the other direction. The stamps are
        // compared instead of the numbers, since two conversions and two sums may leave noise in
        // the last digits.
        const COleDateTime back = sum - span;
        EXPECT_EQ(Stamp(back), Stamp(start));
        EXPECT_NEAR((sum - start).GetTotalDays(), c.spanDays, 1e-9) << "date - date is the real distance";

        // The compound operators change the object in place and must follow the same axis rule as
        // + and -.
        COleDateTime stepped = start;
        stepped += span;
        EXPECT_EQ(Stamp(stepped), c.expected);
        stepped -= span;
        EXPECT_EQ(Stamp(stepped), Stamp(start));
    }
}

TEST(OleDateTime, ResultsOutsideTheValidRangeAreInvalid)
{
    EXPECT_EQ((COleDateTime(9999, 12, 31, 0, 0, 0) + COleDateTimeSpan(1, 0, 0, 0)).GetStatus(),
              COleDateTime::invalid);
    // One second under the first valid day is enough to fail, while the next check shows that noon
    // on that day, stored as the smaller number -657434.5, is still inside. A plain comparison of
    // stored numbers with -657434 would get that wrong.
    EXPECT_EQ((COleDateTime(100, 1, 1, 0, 0, 0) - COleDateTimeSpan(0, 0, 0, 1)).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ((COleDateTime(100, 1, 1, 0, 0, 0) + COleDateTimeSpan(0, 12, 0, 0)).GetStatus(), COleDateTime::valid);
    EXPECT_EQ((COleDateTime(9999, 12, 31, 0, 0, 0) + COleDateTimeSpan(0, 23, 59, 59)).GetStatus(),
              COleDateTime::valid);
    // A day number from a damaged file far beyond the range: a span long
    // enough to bring it back is itself too long, so the result stays invalid.
    EXPECT_EQ((COleDateTime(1e9) - COleDateTimeSpan(1e9 - 45362.0)).GetStatus(), COleDateTime::invalid);
    // Only the result's range counts here, not that of the starting date: 1e9 - (1e9 - 45362) is
    // 45362, a valid day. RawSpan keeps the overlong span valid, which its constructor would not,
    // and so separates this check from the one above.
    EXPECT_EQ((COleDateTime(1e9) + RawSpan(-(1e9 - 45362.0), COleDateTimeSpan::valid)).GetStatus(),
              COleDateTime::valid);
}

TEST(OleDateTime, OrderingComparesInstantsNotRawNumbers)
{
    struct Case
    {
        const char* name;
        double earlier;
        double later;
    };
    // On the real axis -1.25 lies at -0.75 and -1.75 at -0.25, so the smaller stored number is the
    // later instant. Numbers between -1 and 0 belong to day zero like their positive twins: -0.25
    // means 06:00 and comes after 0.1, which is 02:24.
    const Case cases[] = {
        {"06:00 before 18:00 on 1899-12-29", -1.25, -1.75},
        {"1899-12-29 18:00 before day zero", -1.75, 0.0},
        {"1899-12-28 01:00 before 1899-12-28 23:00", -2.04166667, -2.95833333},
        {"positive days", 45361.5, 45362.0},
        {"first valid day before the last", -657434.0, 2958465.0},
        {"02:24 on day zero before its 06:00 written backward", 0.1, -0.25},
        {"1899-12-29 before 1899-12-30 written backward", -1.0, -0.25},
        {"1899-12-29 23:59:59 before day zero", -1.0 - (86399.0 * kSecond), 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const COleDateTime a(c.earlier), b(c.later);
        EXPECT_TRUE(a < b);
        EXPECT_TRUE(a <= b);
        EXPECT_TRUE(b > a);
        EXPECT_TRUE(b >= a);
        EXPECT_FALSE(b < a);
        EXPECT_FALSE(a == b);
        EXPECT_TRUE(a != b);
        // Ordering and subtraction have to agree, or sorted dates could give negative distances.
        EXPECT_GT((b - a).GetTotalDays(), 0.0);
    }
}

TEST(OleDateTime, EqualityNeedsTheSameInstantAndStatus)
{
    // Day zero is the one day with two spellings for a time, because its whole part has no sign to
    // tell them apart. Equality must look at the instant, not at m_dt.
    EXPECT_TRUE(COleDateTime(-0.5) == COleDateTime(0.5)) << "both are 1899-12-30 12:00";
    EXPECT_TRUE(COleDateTime(45362.0) == COleDateTime(2024, 3, 11, 0, 0, 0));
    // Equal numbers are not enough: the status has to match too. Two null dates do compare equal
    // here, unlike NULL in SQL.
    EXPECT_FALSE(COleDateTime(45362.0) == Raw(45362.0, COleDateTime::invalid));
    EXPECT_TRUE(Raw(1.0, COleDateTime::null) == Raw(1.0, COleDateTime::null));
    EXPECT_FALSE(COleDateTime(45362.0) == COleDateTime(45362.0 + kSecond));
}

TEST(OleDateTime, StatusOfArithmeticResults)
{
    struct Case
    {
        const char* name;
        int dateStatus;
        int spanStatus;
        int expected;
    };
    // Null is looked for first, then anything that is not valid makes the result invalid. The
    // order matters for an invalid date with a null span, which must give null, and a status
    // number of 7 must not slip through as valid.
    const Case cases[] = {
        {"valid + valid", COleDateTime::valid, COleDateTimeSpan::valid, COleDateTime::valid},
        {"null date", COleDateTime::null, COleDateTimeSpan::valid, COleDateTime::null},
        {"null span", COleDateTime::valid, COleDateTimeSpan::null, COleDateTime::null},
        {"null wins over invalid", COleDateTime::invalid, COleDateTimeSpan::null, COleDateTime::null},
        {"invalid date", COleDateTime::invalid, COleDateTimeSpan::valid, COleDateTime::invalid},
        {"invalid span", COleDateTime::valid, COleDateTimeSpan::invalid, COleDateTime::invalid},
        {"unknown status from a file counts as invalid", 7, COleDateTimeSpan::valid, COleDateTime::invalid},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const COleDateTime date = Raw(45362.0, c.dateStatus);
        const COleDateTimeSpan span = RawSpan(1.0, c.spanStatus);
        EXPECT_EQ((date + span).GetStatus(), c.expected);
        EXPECT_EQ((date - span).GetStatus(), c.expected);
        // Reuses the span's status number for a date and compares the resulting span's status with
        // a date status. This works only while both enums give valid, invalid and null the same
        // numbers; renumbering one of them breaks this check.
        const COleDateTime other = Raw(45000.0, c.spanStatus);
        EXPECT_EQ(static_cast<int>((date - other).GetStatus()), c.expected);
    }
}

// ---------------------------------------------------------------------------
// Text.

TEST(OleDateTime, FormatCodes)
{
    struct Case
    {
        const char* name;
        COleDateTime date;
        const char* format;
        const char* expected;
    };
    // The # flag drops leading zeros but keeps a zero that is the whole value, so midnight under
    // %#H is "0". 2023-01-01 was a Sunday, so %U already counts week 01 while %W, waiting for the
    // first Monday, says 00. 2024 began on a Monday, so by Sunday 7 January both say 01. Unknown
    // codes come out unchanged, flag included, and a null date gives empty text whatever the
    // format.
    const Case cases[] = {
        {"day project", COleDateTime(2024, 3, 10, 14, 5, 9), "%Y-%m-%d", "2024-03-10"},
        {"hour project", COleDateTime(2024, 3, 10, 14, 5, 9), "%Y-%m-%d-%H", "2024-03-10-14"},
        {"full stamp", COleDateTime(2024, 3, 10, 14, 5, 9), "%Y-%m-%d %H:%M:%S", "2024-03-10 14:05:09"},
        {"month and day without zeros", COleDateTime(2024, 3, 5, 8, 0, 0), "%#m月%#d日", "3月5日"},
        {"two-digit months keep both digits", COleDateTime(2024, 11, 25, 8, 0, 0), "%#m月%#d日", "11月25日"},
        {"short year and month", COleDateTime(2007, 8, 2, 0, 0, 0), "%y年%#m月", "07年8月"},
        {"short year without zero", COleDateTime(2007, 8, 2, 0, 0, 0), "%#y", "7"},
        {"caption of a month", COleDateTime(2024, 3, 1, 0, 0, 0), "%Y年%m月", "2024年03月"},
        {"hour without zero", COleDateTime(2024, 3, 5, 8, 0, 0), "%#H", "8"},
        {"midnight hour without zero", COleDateTime(2024, 3, 5, 0, 0, 0), "%#H", "0"},
        {"hour with zero", COleDateTime(2024, 3, 5, 8, 0, 0), "%H", "08"},
        {"status-bar date", COleDateTime(2024, 3, 5, 8, 0, 0), " 时间:%Y-%m-%d", " 时间:2024-03-05"},
        {"year 100 has four digits", COleDateTime(100, 1, 1, 0, 0, 0), "%Y", "0100"},
        {"day of year", COleDateTime(2024, 3, 5, 0, 0, 0), "%j %#j", "065 65"},
        {"names", COleDateTime(2024, 3, 5, 0, 0, 0), "%a %A %b %B", "Tue Tuesday Mar March"},
        {"twelve-hour clock", COleDateTime(2024, 3, 5, 14, 0, 0), "%I %p", "02 PM"},
        {"noon is 12 PM", COleDateTime(2024, 3, 5, 12, 0, 0), "%I%p", "12PM"},
        {"midnight is 12 AM", COleDateTime(2024, 3, 5, 0, 0, 0), "%I%p", "12AM"},
        {"weekday number, Sunday 0", COleDateTime(2024, 3, 10, 0, 0, 0), "%w", "0"},
        {"weeks from Sunday and from Monday", COleDateTime(2024, 1, 7, 0, 0, 0), "%U %W", "01 01"},
        {"first days before the first Sunday are week 0", COleDateTime(2023, 1, 1, 0, 0, 0), "%U %W", "01 00"},
        {"short date and time", COleDateTime(2024, 3, 5, 14, 5, 9), "%c|%x|%X", "03/05/24 14:05:09|03/05/24|14:05:09"},
        {"long date", COleDateTime(2024, 3, 5, 14, 5, 9), "%#x", "Tuesday, March 5, 2024"},
        {"percent sign", COleDateTime(2024, 3, 5, 0, 0, 0), "100%%", "100%"},
        {"unknown code is copied", COleDateTime(2024, 3, 5, 0, 0, 0), "%Q%#Q", "%Q%#Q"},
        {"lone percent at the end", COleDateTime(2024, 3, 5, 0, 0, 0), "%d%", "05%"},
        {"negative day number", COleDateTime(-1.25), "%Y-%m-%d %H:%M", "1899-12-29 06:00"},
        {"null date", Raw(45362.0, COleDateTime::null), "%Y", ""},
        {"invalid date", Raw(45362.0, COleDateTime::invalid), "%Y", "Invalid DateTime"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(c.date.Format(c.format)), c.expected);
    }
}

TEST(OleDateTime, FormatWithoutArgumentAndParseRoundTrip)
{
    struct Case
    {
        const char* name;
        COleDateTime date;
        const char* expected;
    };
    // The default text leaves out what is zero: the time at midnight, the date on day zero. Both
    // parts are zero at day zero itself, and then the time is what remains. ParseDateTime has to
    // fill the missing part with zero for these texts to read back.
    const Case cases[] = {
        {"date and time", COleDateTime(2024, 3, 10, 14, 5, 9), "2024-03-10 14:05:09"},
        {"midnight drops the time", COleDateTime(2024, 3, 11, 0, 0, 0), "2024-03-11"},
        {"day zero shows only the time", COleDateTime(1899, 12, 30, 6, 30, 0), "06:30:00"},
        {"day zero itself", COleDateTime(0.0), "00:00:00"},
        {"before day zero", COleDateTime(1899, 12, 29, 6, 0, 0), "1899-12-29 06:00:00"},
        {"first valid day", COleDateTime(100, 1, 1, 0, 0, 0), "0100-01-01"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CString text = c.date.Format();
        EXPECT_EQ(Text(text), c.expected);
        // Starts from an unrelated date so that a parse that left the old value in place would be
        // caught.
        COleDateTime parsed(12345.0);
        EXPECT_TRUE(parsed.ParseDateTime(text));
        EXPECT_TRUE(parsed == c.date) << Stamp(parsed);
    }

    // The program's own text forms read back as well.
    const COleDateTime d(2024, 3, 10, 14, 5, 9);
    const char* const formats[] = {"%Y-%m-%d", "%Y-%m-%d %H:%M:%S"};
    for (const char* format : formats)
    {
        SCOPED_TRACE(format);
        COleDateTime parsed;
        ASSERT_TRUE(parsed.ParseDateTime(d.Format(format)));
        // Compares the text again and not the dates, because "%Y-%m-%d" drops 14:05:09 and the
        // parsed date can only be midnight.
        EXPECT_EQ(Text(parsed.Format(format)), Text(d.Format(format)));
    }
}

TEST(OleDateTime, ParseDateTime)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* expected; // nullptr: refused
    };
    // Both separators are accepted but must not be mixed, and blanks may surround the text but
    // nothing else may follow it. A year needs its digits taken literally: 99 is refused as out of
    // range instead of being read as 1999. Field values obey the same calendar limits as
    // SetDateTime.
    const Case cases[] = {
        {"date", "2024-03-10", "2024-03-10 00:00:00"},
        {"date and time", "2024-03-10 14:05:09", "2024-03-10 14:05:09"},
        {"date, hours and minutes", "2024-03-10 14:05", "2024-03-10 14:05:00"},
        {"single digits and blanks around", "  2024-3-5\t", "2024-03-05 00:00:00"},
        {"slashes", "2024/03/10", "2024-03-10 00:00:00"},
        {"time alone lies on day zero", "14:30", "1899-12-30 14:30:00"},
        {"early year", "1899-12-29 06:00:00", "1899-12-29 06:00:00"},
        {"30 February", "2024-02-30", nullptr},
        {"29 February 1900", "1900-02-29", nullptr},
        {"hour 25", "2024-03-10 25:00:00", nullptr},
        {"year and month only", "2024-03", nullptr},
        {"mixed separators", "2024-03/10", nullptr},
        {"trailing text", "2024-03-10x", nullptr},
        {"trailing blank then text", "2024-03-10 x", nullptr},
        {"five-digit year", "20240-03-10", nullptr},
        {"year 99", "99-12-31", nullptr},
        {"empty", "", nullptr},
        {"words", "tomorrow", nullptr},
        {"null pointer", static_cast<const char*>(nullptr), nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts valid and with a time of day, so leftovers of the old date or the old noon would
        // show in the result.
        COleDateTime d(45362.5);
        const bool ok = d.ParseDateTime(c.text);
        EXPECT_EQ(ok, c.expected != nullptr);
        if (c.expected)
        {
            EXPECT_EQ(d.GetStatus(), COleDateTime::valid);
            EXPECT_EQ(Stamp(d), c.expected);
        }
        else
        {
            EXPECT_EQ(d.GetStatus(), COleDateTime::invalid);
            // A refused text wipes the old number, whereas a refused SetDateTime keeps it. Callers
            // that want to fall back on the previous date after a failed parse need their own
            // copy.
            EXPECT_EQ(d.m_dt, 0.0);
        }
    }
}

// ---------------------------------------------------------------------------
// Conversions from time_t use local time.

class OleDateTimeZone : public ::testing::Test
{
protected:
    // Copies the text at once, since a later setenv may invalidate the pointer that getenv
    // returned. When TZ is not set, m_saved stays empty and TearDown knows to remove the variable.
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ"))
            m_saved = tz;
    }
    void TearDown() override
    {
        if (m_saved)
            setenv("TZ", m_saved->c_str(), 1);
        else
            unsetenv("TZ");
        // The C library keeps the zone it has parsed, so a changed variable must be followed by
        // tzset, here as in UseZone. Without it, later tests in this process could still run in
        // the last zone used.
        tzset();
    }
    static void UseZone(const char* tz)
    {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    // Optional, because an unset TZ and an empty one mean different things to the C library; a
    // plain string could not tell them apart.
    std::optional<std::string> m_saved;
};

TEST_F(OleDateTimeZone, TimeTIsReadAsLocalTime)
{
    struct Case
    {
        const char* name;
        const char* zone;
        time_t time;
        const char* expected;
    };
    // POSIX zone texts count hours west of Greenwich, so the sign looks reversed: "CST-8" is eight
    // hours ahead of UTC and "EST5" five hours behind. None of the zones has a daylight-saving
    // rule, which keeps the expected texts fixed.
    const Case cases[] = {
        {"epoch in UTC", "UTC0", 0, "1970-01-01 00:00:00"},
        {"epoch in China", "CST-8", 0, "1970-01-01 08:00:00"},
        {"west of Greenwich goes back a day", "EST5", 0, "1969-12-31 19:00:00"},
        {"2024-03-10 14:00 UTC", "UTC0", 1710079200, "2024-03-10 14:00:00"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseZone(c.zone);
        // The type picks the meaning: a time_t is seconds since 1970 converted to local time,
        // while a double would be taken as a day number. The assignment below must make the same
        // choice.
        const COleDateTime d(c.time);
        EXPECT_EQ(d.GetStatus(), COleDateTime::valid);
        EXPECT_EQ(Stamp(d), c.expected);
        COleDateTime assigned(1.0);
        assigned = c.time;
        EXPECT_EQ(Stamp(assigned), c.expected);
    }
}

// ---------------------------------------------------------------------------
// Spans.

TEST(OleDateTimeSpan, PartsAndTotals)
{
    struct Case
    {
        const char* name;
        COleDateTimeSpan span;
        long days, hours, minutes, seconds;
        double totalHours, totalMinutes, totalSeconds;
    };
    // Days truncate, the parts are rounded to the second, and the totals truncate after allowing
    // for noise. For 1.0 - 1e-10 the parts round up to 24:00:00 and wrap to zero while the days
    // stay 0. Its shortfall of 2.4e-9 hours or 1.44e-7 minutes is forgiven, giving 24 and 1440,
    // but 8.64e-6 seconds is not, giving 86399. In the same way 59.6 s shows one minute as a part
    // but 0 total minutes.
    const Case cases[] = {
        {"1 day 2:03:04", COleDateTimeSpan(1, 2, 3, 4), 1, 2, 3, 4, 26, 1563, 93784},
        {"half a day", COleDateTimeSpan(0.5), 0, 12, 0, 0, 12, 720, 43200},
        {"negative 1.25 days", COleDateTimeSpan(-1.25), -1, -6, 0, 0, -30, -1800, -108000},
        {"fields carry: 0 days 25 hours", COleDateTimeSpan(0, 25, 0, 0), 1, 1, 0, 0, 25, 1500, 90000},
        {"a hair under a day: days truncate, parts round", COleDateTimeSpan(1.0 - 1e-10), 0, 0, 0, 0, 24, 1440, 86399},
        {"a hair under an hour counts as one", COleDateTimeSpan(1.0 / 24.0 - 1e-9), 0, 1, 0, 0, 1, 60, 3599},
        {"2.5 hours truncate to 2", COleDateTimeSpan(2.5 / 24.0), 0, 2, 30, 0, 2, 150, 9000},
        {"59.6 seconds round to a minute", COleDateTimeSpan(59.6 / 86400.0), 0, 0, 1, 0, 0, 0, 59},
        {"zero", COleDateTimeSpan(), 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.span.GetStatus(), COleDateTimeSpan::valid);
        EXPECT_EQ(c.span.GetDays(), c.days);
        EXPECT_EQ(c.span.GetHours(), c.hours);
        EXPECT_EQ(c.span.GetMinutes(), c.minutes);
        EXPECT_EQ(c.span.GetSeconds(), c.seconds);
        EXPECT_EQ(c.span.GetTotalHours(), c.totalHours);
        EXPECT_EQ(c.span.GetTotalMinutes(), c.totalMinutes);
        EXPECT_EQ(c.span.GetTotalSeconds(), c.totalSeconds);
        EXPECT_EQ(c.span.GetTotalDays(), c.span.m_span) << "total days keep their fraction";
    }
}

TEST(OleDateTimeSpan, TotalHoursAddOnlyTheProgramsSmallMargin)
{
    // The program's hour texts add 5.787037037037037e-6 (half a second in
    // days) to the hours before truncating: spans a few hundredths of a second
    // short of an hour count it, a tenth of a second short does not.
    struct Case
    {
        const char* name;
        double days;
        double hours;
    };
    // The margin is added to a number of hours, so it is worth about 0.021 s. A shortfall of 2e-7
    // days is 4.8e-6 hours, less than 5.787e-6, and still counts as 7; one of 1e-6 days is 2.4e-5
    // hours and gives 6. For negative spans the margin must point away from zero, or the last row
    // would give -6.
    const Case cases[] = {
        {"zero", 0.0, 0},
        {"one hour", 1.0 / 24.0, 1},
        {"ten hours less rounding noise", 10.0 / 24.0 - 1e-12, 10},
        {"0.017 s short of 7 hours", 7.0 / 24.0 - 2e-7, 7},
        {"0.086 s short of 7 hours", 7.0 / 24.0 - 1e-6, 6},
        {"three days", 3.0, 72},
        {"negative two hours", -2.0 / 24.0, -2},
        {"0.017 s short of minus 7 hours", -(7.0 / 24.0 - 2e-7), -7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(COleDateTimeSpan(c.days).GetTotalHours(), c.hours);
    }
}

TEST(OleDateTimeSpan, Format)
{
    struct Case
    {
        const char* name;
        COleDateTimeSpan span;
        const char* format;
        const char* expected;
    };
    // %H, %M and %S print sizes without a sign, so -1.25 days reads "-1 06:00" and only %D carries
    // the minus. %Y is a date code that spans do not know, so it is copied: "%%%Y" is one percent
    // sign followed by "%Y".
    const Case cases[] = {
        {"whole days", COleDateTimeSpan(12, 0, 0, 0), "%D", "12"},
        {"days truncate", COleDateTimeSpan(0.75), "%D", "0"},
        {"days and clock", COleDateTimeSpan(3, 4, 5, 6), "%D天%H:%M:%S", "3天04:05:06"},
        {"no leading zeros", COleDateTimeSpan(3, 4, 5, 6), "%#H:%#M:%#S", "4:5:6"},
        {"negative span", COleDateTimeSpan(-1.25), "%D %H:%M", "-1 06:00"},
        {"large day count", COleDateTimeSpan(3000, 0, 0, 0), "第%D日", "第3000日"},
        {"percent and unknown code", COleDateTimeSpan(1.0), "%%%Y", "%%Y"},
        {"null span", RawSpan(1.0, COleDateTimeSpan::null), "%D", ""},
        {"invalid span", RawSpan(1.0, COleDateTimeSpan::invalid), "%D", "Invalid DateTimeSpan"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(c.span.Format(c.format)), c.expected);
    }
}

TEST(OleDateTimeSpan, ArithmeticAndStatus)
{
    const COleDateTimeSpan day(1, 0, 0, 0), sixHours(0, 6, 0, 0);
    EXPECT_DOUBLE_EQ((day + sixHours).m_span, 1.25);
    EXPECT_DOUBLE_EQ((sixHours - day).m_span, -0.75);
    EXPECT_DOUBLE_EQ((-day).m_span, -1.0);
    EXPECT_DOUBLE_EQ((sixHours * 4.0).m_span, 1.0);
    EXPECT_DOUBLE_EQ((day / 4.0).m_span, 0.25);
    COleDateTimeSpan s = day;
    s += sixHours;
    s -= day;
    s *= 2.0;
    s /= 0.5;
    // The chain runs 1, 1.25, 0.25, 0.5 and back to 1, since dividing by 0.5 doubles. A skipped or
    // swapped operator would end elsewhere.
    EXPECT_DOUBLE_EQ(s.m_span, 1.0);

    EXPECT_TRUE(sixHours < day);
    EXPECT_TRUE(day > sixHours);
    EXPECT_TRUE(day == COleDateTimeSpan(0, 24, 0, 0));
    EXPECT_FALSE(day == RawSpan(1.0, COleDateTimeSpan::invalid));

    struct Case
    {
        const char* name;
        COleDateTimeSpan result;
        int expected;
    };
    // The longest span has to cover the distance between the first and last valid day, 2958465 +
    // 657434 = 3615899 days, and still reject 4000000. Division by zero must end as an invalid
    // status and not as a valid span holding infinity.
    const Case cases[] = {
        {"division by zero", day / 0.0, COleDateTimeSpan::invalid},
        {"beyond the longest span", COleDateTimeSpan(3000000.0) + COleDateTimeSpan(1000000.0),
         COleDateTimeSpan::invalid},
        {"constructed beyond the longest span", COleDateTimeSpan(4000000.0), COleDateTimeSpan::invalid},
        {"null operand", day + RawSpan(1.0, COleDateTimeSpan::null), COleDateTimeSpan::null},
        {"null wins over invalid", RawSpan(1.0, COleDateTimeSpan::invalid) - RawSpan(1.0, COleDateTimeSpan::null),
         COleDateTimeSpan::null},
        {"invalid operand", day - RawSpan(1.0, COleDateTimeSpan::invalid), COleDateTimeSpan::invalid},
        {"scaling a null span", RawSpan(1.0, COleDateTimeSpan::null) * 2.0, COleDateTimeSpan::null},
        {"between dates further apart than the longest span", COleDateTime(1e7) - COleDateTime(45362.0),
         COleDateTimeSpan::invalid},
        {"a date range from first to last valid day", COleDateTime(9999, 12, 31, 0, 0, 0) - COleDateTime(100, 1, 1, 0, 0, 0),
         COleDateTimeSpan::valid},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.GetStatus(), c.expected);
    }
}

TEST(OleDateTimeSpan, SetDateTimeSpanMakesTheSpanValidAgain)
{
    COleDateTimeSpan s = RawSpan(9.0, COleDateTimeSpan::invalid);
    s.SetDateTimeSpan(2, 12, 0, 0);
    EXPECT_EQ(s.GetStatus(), COleDateTimeSpan::valid);
    EXPECT_DOUBLE_EQ(s.m_span, 2.5);
    // The sign belongs to each field: -1 day and -6 hours make -1.25. The call also starts afresh
    // and does not add to the 2.5 days set before.
    s.SetDateTimeSpan(-1, -6, 0, 0);
    EXPECT_DOUBLE_EQ(s.m_span, -1.25);
}

TEST(OleDateTimeSpan, ValuesReadFromAFileNeverBreakTheGetters)
{
    // Run under the sanitizers: out-of-range numbers must not reach an
    // undefined conversion.
    struct Case
    {
        const char* name;
        double value;
        long days;
    };
    const Case cases[] = {
        {"huge", 1e300, 0},
        {"huge negative", -1e300, 0},
        {"infinity", std::numeric_limits<double>::infinity(), 0},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const COleDateTimeSpan span = RawSpan(c.value);
        // NaN has no sign to compare, so it is expected to read as 0 days. For the other values
        // only the sign is checked, which leaves open which limit the getter stops at.
        if (std::isnan(c.value))
            EXPECT_EQ(span.GetDays(), 0);
        else
            EXPECT_EQ(span.GetDays() > 0, c.value > 0);
        EXPECT_EQ(span.GetHours() >= -23 && span.GetHours() <= 23, true);
        EXPECT_EQ(span.GetSeconds() >= -59 && span.GetSeconds() <= 59, true);
        // The span is marked valid, so the refusal has to come from the range check on the result.
        // Comparisons with NaN are false, so a check that asks whether the value is below or above
        // a limit would let it pass; it has to ask whether the value is inside.
        EXPECT_EQ((COleDateTime(45362.0) + span).GetStatus(), COleDateTime::invalid);

        const COleDateTime date = Raw(c.value);
        EXPECT_EQ(date.GetYear(), COleDateTime::error);
        EXPECT_EQ(Stamp(date), "Invalid DateTime");
        EXPECT_EQ((date + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
        EXPECT_EQ((date - COleDateTime(45362.0)).GetStatus(), COleDateTimeSpan::invalid);
    }
}

// ---------------------------------------------------------------------------
// The clock seam and the test printers.

TEST(Clock, CurrentTimeComesFromTheInstalledClock)
{
    {
        // Constructing the scripted clock installs it and destroying it restores the one before,
        // so the scopes in this test decide which clock is read. Clocks must be destroyed in
        // reverse order of creation, as nested blocks ensure.
        CScriptedClock clock(COleDateTime(2024, 3, 10, 14, 0, 0));
        EXPECT_EQ(COleDateTime::GetCurrentTime(), COleDateTime(2024, 3, 10, 14, 0, 0));
        clock.Advance(COleDateTimeSpan(0, 1, 30, 0));
        EXPECT_EQ(COleDateTime::GetCurrentTime(), COleDateTime(2024, 3, 10, 15, 30, 0));
        {
            CScriptedClock inner(COleDateTime(1999, 1, 1, 0, 0, 0));
            EXPECT_EQ(COleDateTime::GetCurrentTime(), COleDateTime(1999, 1, 1, 0, 0, 0));
        }
        EXPECT_EQ(COleDateTime::GetCurrentTime(), COleDateTime(2024, 3, 10, 15, 30, 0))
            << "the inner clock put the outer one back";
        clock.Set(COleDateTime(2025, 1, 1, 8, 0, 0));
        EXPECT_EQ(COleDateTime::GetCurrentTime(), COleDateTime(2025, 1, 1, 8, 0, 0));
        // The outer clock was read twice before the inner block and twice after it. The read
        // inside went to the inner clock and does not count, and neither Advance nor Set is a
        // read.
        EXPECT_EQ(clock.GetReadCount(), 4);
    }

    // Back on the system clock: local time, to the second.
    const COleDateTime before(std::time(nullptr));
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const COleDateTime after(std::time(nullptr));
    EXPECT_EQ(now.GetStatus(), COleDateTime::valid);
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    // Rebuilding the date from its own whole-second fields gives an equal date only if no fraction
    // of a second was left in it.
    EXPECT_EQ(now, COleDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour(), now.GetMinute(),
                                now.GetSecond()));
}

TEST(Printers, DatesAndSpansPrintReadably)
{
    struct Case
    {
        const char* name;
        std::string printed;
        const char* expected;
    };
    // The printer shows the instant even when the status is not valid, where Format would give
    // empty or fixed text, so a failed check still tells what was stored. When no calendar date
    // fits it falls back to the bare number. For spans the days in brackets keep what the clock
    // text loses: -0.5 days prints as "0 12:00:00".
    const Case cases[] = {
        {"valid date", ::testing::PrintToString(COleDateTime(2024, 3, 10, 14, 0, 0)), "2024-03-10 14:00:00 (valid)"},
        {"before day zero", ::testing::PrintToString(COleDateTime(-1.25)), "1899-12-29 06:00:00 (valid)"},
        {"invalid date keeps its instant", ::testing::PrintToString(Raw(45362.0, COleDateTime::invalid)),
         "2024-03-11 00:00:00 (invalid)"},
        {"null date", ::testing::PrintToString(Raw(0.0, COleDateTime::null)), "1899-12-30 00:00:00 (null)"},
        {"out of range", ::testing::PrintToString(COleDateTime(3000000.0)), "day 3000000 (valid, out of range)"},
        {"unknown status", ::testing::PrintToString(Raw(1.0, 9)), "1899-12-31 00:00:00 (status 9)"},
        {"span", ::testing::PrintToString(COleDateTimeSpan(1, 6, 0, 0)), "1 06:00:00 (1.25 days, valid)"},
        {"invalid span", ::testing::PrintToString(RawSpan(-0.5, COleDateTimeSpan::invalid)),
         "0 12:00:00 (-0.5 days, invalid)"},
        {"span beyond any date", ::testing::PrintToString(RawSpan(1e300)), "(1.0000000000000001e+300 days, valid)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.printed, c.expected);
    }
}

} // namespace
