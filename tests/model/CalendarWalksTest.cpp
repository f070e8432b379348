// The time scale's kept walks against the walks done afresh on every call:
// random dates and positions, every unit, the widths at the zoom thresholds,
// range starts with and without a time of day, with and without extension
// widths. Results must be identical to the bit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "tests/model/TimeScaleWalks.h"
#include "tests/support/Printers.h"

namespace {

using U = CCalendar;

bool Identical(const COleDateTime& a, const COleDateTime& b)
{
    return a.GetStatus() == b.GetStatus() && std::memcmp(&a.m_dt, &b.m_dt, sizeof(double)) == 0;
}

struct Width {
    int unit;
    int width;
};

// Each unit at its narrowest, its default and its widest width, and the
// widths that only a stored record can carry.
const Width kWidths[] = {
    {U::unitHour, 1},     {U::unitHour, 12},     {U::unitHour, 24},     {U::unitDay, 4},
    {U::unitDay, 13},     {U::unitDay, 23},      {U::unitDay, 1},       {U::unitWeek, 15},
    {U::unitWeek, 17},    {U::unitWeek, 20},     {U::unitWeek, 3},      {U::unitTenDays, 13},
    {U::unitTenDays, 16}, {U::unitTenDays, 19},  {U::unitTenDays, 1},   {U::unitMonth, 17},
    {U::unitMonth, 21},   {U::unitMonth, 35},    {U::unitMonth, 400},   {U::unitQuarter, 20},
    {U::unitQuarter, 34}, {U::unitQuarter, 47},  {U::unitQuarter, 1},
};

struct Range {
    const char* name;
    COleDateTime start;
    double days;
};

const Range kRanges[] = {
    {"spring 2007", COleDateTime(2007, 3, 15, 0, 0, 0), 100},
    {"leap day, 500 days", COleDateTime(2008, 2, 29, 0, 0, 0), 500},
    {"new year's eve at 08:00", COleDateTime(1999, 12, 31, 8, 0, 0), 45.5},
    {"the 31st at 17:20", COleDateTime(2011, 1, 31, 17, 20, 0), 400},
    {"empty range on a boundary day", COleDateTime(2010, 10, 1, 0, 0, 0), 0},
};

class ScaleWalks : public ::testing::Test {
protected:
    std::mt19937 m_random{20070315};

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }

    // A date within [first, first + days] at a random minute, or at midnight.
    COleDateTime RandomDate(const COleDateTime& first, int days)
    {
        COleDateTime date = first + COleDateTimeSpan(Uniform(0, days), 0, 0, 0);
        if (Uniform(0, 2) == 0)
            date += COleDateTimeSpan(0, Uniform(0, 23), Uniform(0, 59), 0);
        return COleDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), date.GetHour(), date.GetMinute(), 0);
    }

    void AddRandomExtensions(CCalendar& scale, const COleDateTime& origin, int days)
    {
        for (int i = 0; i < 12; ++i) {
            const COleDateTime date = RandomDate(origin, days);
            const int width = Uniform(1, 40);
            if (Uniform(0, 2) == 0) {
                scale.SetMaxExtend(date, width);
            } else {
                scale.AddExtend(date, width);
                if (Uniform(0, 1) == 0)
                    scale.AddExtend(date, width + 3);
            }
        }
    }

    void ExpectSameAnswers(const CCalendar& scale, const CCalendarData& calendar)
    {
        const COleDateTime origin = scale.GetOrigin();
        const COleDateTime start = calendar.m_dtRangeStart;
        const int days = static_cast<int>(calendar.m_spanRange.GetTotalDays());
        for (BOOL extend : {FALSE, TRUE}) {
            SCOPED_TRACE(extend ? "with extensions" : "without extensions");
            EXPECT_EQ(scale.GetScaleSize(extend), timescalewalks::GetScaleSize(scale, extend));
            EXPECT_EQ(scale.GetMinScaleWidth(extend), timescalewalks::GetMinScaleWidth(scale, extend));
            const int size = scale.GetScaleSize(extend).cx;
            for (int i = 0; i < 12; ++i) {
                const COleDateTime date = RandomDate(start - COleDateTimeSpan(3, 0, 0, 0), days + 120);
                const int x = scale.DateToX(date, extend);
                ASSERT_EQ(x, timescalewalks::DateToX(scale, date, extend)) << date.Format().GetString();
                // The position itself (a line belongs to the day on its left) and just past it.
                for (int probe : {x, x + 1}) {
                    const COleDateTime back = scale.XToDate(probe, extend);
                    ASSERT_TRUE(Identical(back, timescalewalks::XToDate(scale, probe, extend))) << "x " << probe;
                }
            }
            // Past either end by a couple of units: far enough for the walks
            // to turn, near enough to keep the fresh walks quick.
            const int overshoot = 2 * scale.GetUnitWidth() + 2;
            for (int i = 0; i < 12; ++i) {
                const int x = Uniform(-overshoot, size + overshoot);
                ASSERT_TRUE(Identical(scale.XToDate(x, extend), timescalewalks::XToDate(scale, x, extend)))
                    << "x " << x;
            }
        }
        for (int i = 0; i < 20; ++i) {
            const COleDateTime a = RandomDate(origin, days + 200);
            const COleDateTime b = RandomDate(origin, days + 200);
            ASSERT_EQ(scale.SumExtends(a, b), timescalewalks::SumExtends(scale, a, b));
        }
    }
};

TEST_F(ScaleWalks, KeptWalksGiveTheAnswersOfFreshWalks)
{
    for (const Range& range : kRanges) {
        for (const Width& w : kWidths) {
            SCOPED_TRACE(std::string(range.name) + ", unit " + std::to_string(w.unit) + " at " +
                         std::to_string(w.width));
            // Hour projects are short: a fresh hour walk over years takes too long.
            const double days = w.unit == U::unitHour ? std::min(range.days, 40.0) : range.days;
            CCalendarData calendar;
            calendar.SetRange(range.start, COleDateTimeSpan(days));
            CCalendar scale;
            scale.SetCalendarData(&calendar);
            scale.RestoreScale(w.unit, w.width);
            scale.m_nMargin = 3;
            ExpectSameAnswers(scale, calendar);
            if (HasFatalFailure())
                return;

            AddRandomExtensions(scale, scale.GetOrigin(), static_cast<int>(days) + 100);
            ExpectSameAnswers(scale, calendar);
            if (HasFatalFailure())
                return;

            // The state changes under the kept walks: a later range start, then
            // more widths, then a zoom step.
            calendar.SetRange(range.start + COleDateTimeSpan(17, 6, 0, 0), COleDateTimeSpan(days + 9));
            ExpectSameAnswers(scale, calendar);
            AddRandomExtensions(scale, scale.GetOrigin(), static_cast<int>(days) + 100);
            scale.Zoom(scale.GetUnitWidth() - 1);
            ExpectSameAnswers(scale, calendar);
            if (HasFatalFailure())
                return;
        }
    }
}

TEST_F(ScaleWalks, WalksEndAtTheLastValidDate)
{
    // Near the end of the date range every walk runs out of valid dates.
    struct Case {
        const char* name;
        int unit;
        int width;
    };
    const Case cases[] = {
        {"hour", U::unitHour, 24},   {"day", U::unitDay, 1},        {"week", U::unitWeek, 17},
        {"ten-day", U::unitTenDays, 1}, {"month", U::unitMonth, 21}, {"quarter", U::unitQuarter, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCalendarData calendar;
        calendar.SetRange(COleDateTime(9999, 10, 20, 0, 0, 0), COleDateTimeSpan(500.0));
        CCalendar scale;
        scale.SetCalendarData(&calendar);
        scale.RestoreScale(c.unit, c.width);
        scale.AddExtend(COleDateTime(9999, 12, 30, 0, 0, 0), 50);
        for (BOOL extend : {FALSE, TRUE}) {
            EXPECT_EQ(scale.GetScaleSize(extend), timescalewalks::GetScaleSize(scale, extend));
            for (int x : {0, 500, 3000, 20000, 2000000}) {
                SCOPED_TRACE(x);
                EXPECT_TRUE(Identical(scale.XToDate(x, extend), timescalewalks::XToDate(scale, x, extend)));
            }
            const COleDateTime last(9999, 12, 31, 23, 0, 0);
            EXPECT_EQ(scale.DateToX(last, extend), timescalewalks::DateToX(scale, last, extend));
            // A day number past the last valid date: the walk stops instead of
            // stepping through invalid dates for ever.
            COleDateTime beyond(2958470.0);
            beyond.SetStatus(COleDateTime::invalid);
            EXPECT_EQ(scale.DateToX(beyond, extend), timescalewalks::DateToX(scale, beyond, extend));
        }
    }
}

TEST_F(ScaleWalks, PositionsFarBeyondTheKeptStepsStillAgree)
{
    // Centuries of days: more than the scale keeps per state.
    CCalendarData calendar;
    calendar.SetRange(COleDateTime(1990, 1, 1, 0, 0, 0), COleDateTimeSpan(30.0));
    CCalendar scale;
    scale.SetCalendarData(&calendar);
    scale.RestoreScale(U::unitMonth, 30);
    for (const COleDateTime& date : {COleDateTime(2900, 5, 17, 0, 0, 0), COleDateTime(2400, 1, 1, 0, 0, 0)}) {
        EXPECT_EQ(scale.DateToX(date, FALSE), timescalewalks::DateToX(scale, date, false));
    }
    for (int x : {400000, 350000, -20000}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(Identical(scale.XToDate(x, FALSE), timescalewalks::XToDate(scale, x, false)));
    }
}

} // namespace
