// Working calendars: working days and hours, counting and adding working time.

#include <gtest/gtest.h>

#include <string>

#include "model/CalendarData.h"
#include "model/SpacialDay.h"
#include "platform/core/OleDateTime.h"
#include "tests/support/Printers.h"
#include "tests/support/ProjectBuilder.h"

namespace {

// Builds a date on a whole hour, at midnight when no hour is given. Rows in the tables below rely
// on that default, so a bare date means the very start of its day.
COleDateTime Day(int y, int m, int d, int h = 0)
{
    return COleDateTime(y, m, d, h, 0, 0);
}

// Results are compared as text to the second, so tiny rounding in the day number of an hour walk
// does not fail a test. A date that is not valid becomes the word "invalid" instead of being
// formatted.
std::string Text(const COleDateTime& date)
{
    if (date.GetStatus() != COleDateTime::valid)
        return "invalid";
    return date.Format("%Y-%m-%d %H:%M:%S").GetString();
}

CCalendarData WeekendCalendar()
{
    CCalendarData calendar;
    ProjectBuilder::SetWeekendsOff(calendar);
    return calendar;
}

CCalendarData WorkingHoursCalendar()
{
    // Working hours 8-11 and 13-16 on every day.
    CCalendarData calendar;
    calendar.m_nUnitMode = CCalendarData::unitHour;
    // A flag covers the hour that begins at its index. Flags 8 to 11 therefore mean 08:00 to 12:00
    // and flags 13 to 16 mean 13:00 to 17:00, which leaves hour 12 as the gap that the hour tests
    // cross.
    for (int h = 0; h < 24; ++h)
        calendar.m_nHourFlags[h] = (h >= 8 && h <= 11) || (h >= 13 && h <= 16);
    return calendar;
}

} // namespace

// The walk spends one unit of the span on each working unit it passes and steps over rest units
// without charge. From 8:00, six hours use 8, 9, 10, 11, 13 and 14 and end at 15:00. Going back
// from Tuesday the 12th, one day uses Monday and then continues over Sunday and Saturday, so the
// result is the 9th at 00:00. Half a day holds no whole unit, yet the step back over rest days
// still happens; only a zero span leaves the date untouched.
TEST(CalendarData, AddWorkingTimeWalksOverRestUnits)
{
    const CCalendarData weekend = WeekendCalendar();
    const CCalendarData hours = WorkingHoursCalendar();
    CCalendarData plainHours;
    plainHours.m_nUnitMode = CCalendarData::unitHour;
    CCalendarData nothingWorks;
    // Both levels are taken by reference, so the zeros land in the calendar itself. With no
    // working day in either pattern a walk could never use up its span, which is why the last two
    // rows expect plain calendar days instead.
    for (auto& pattern : nothingWorks.m_nWeekPatterns)
        for (int& flag : pattern)
            flag = 0;

    struct Case {
        const char* name;
        const CCalendarData* calendar;
        COleDateTime from;
        double days;
        const char* expected;
    };
    const Case cases[] = {
        // 2024-03-08 is a Friday.
        {"friday plus three days counts Fri Mon Tue", &weekend, Day(2024, 3, 8), 3, "2024-03-13 00:00:00"},
        {"wednesday minus three days lands on friday", &weekend, Day(2024, 3, 13), -3, "2024-03-08 00:00:00"},
        {"tuesday minus one day steps back over the weekend", &weekend, Day(2024, 3, 12), -1,
         "2024-03-09 00:00:00"},
        {"zero span keeps the date", &weekend, Day(2024, 3, 11, 5), 0, "2024-03-11 05:00:00"},
        {"half a day moves back over the rest days before it", &weekend, Day(2024, 3, 11), 0.5,
         "2024-03-09 00:00:00"},
        {"forward from a rest day skips to monday", &weekend, Day(2024, 3, 9), 1, "2024-03-12 00:00:00"},
        {"hours skip the lunch hour", &hours, Day(2024, 3, 11, 8), 6.0 / 24.0, "2024-03-11 15:00:00"},
        {"hours walk into the next day", &hours, Day(2024, 3, 11, 15), 3.0 / 24.0, "2024-03-12 09:00:00"},
        {"minus three whole hours is three hours back", &plainHours, Day(2024, 3, 11, 15), -3.0 / 24.0,
         "2024-03-11 12:00:00"},
        {"a calendar without working days moves in plain time", &nothingWorks, Day(2024, 3, 8), 3,
         "2024-03-11 00:00:00"},
        {"and backward too", &nothingWorks, Day(2024, 3, 8), -3, "2024-03-05 00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(c.calendar->AddWorkingTime(c.from, COleDateTimeSpan(c.days))), c.expected);
    }
}

// The count covers the start unit and stops before the end, and the result is in days even for an
// hour calendar: 8:00 to 15:00 passes six working hours, so 6/24. An end before the start gives -1
// however small the gap is; here it is a single hour.
TEST(CalendarData, CountWorkingTimeCountsWholeUnitsFromTheStart)
{
    const CCalendarData weekend = WeekendCalendar();
    const CCalendarData hours = WorkingHoursCalendar();
    struct Case {
        const char* name;
        const CCalendarData* calendar;
        COleDateTime start;
        COleDateTime end;
        double expectedDays;
    };
    const Case cases[] = {
        {"monday to next monday is five days", &weekend, Day(2024, 3, 4), Day(2024, 3, 11), 5},
        {"equal dates count nothing", &weekend, Day(2024, 3, 4), Day(2024, 3, 4), 0},
        {"an end before the start is minus one day", &weekend, Day(2024, 3, 4, 12), Day(2024, 3, 4, 11), -1},
        {"a weekend alone counts nothing", &weekend, Day(2024, 3, 9), Day(2024, 3, 11), 0},
        {"a partial day is not counted", &weekend, Day(2024, 3, 4), Day(2024, 3, 5, 23), 1},
        {"hour calendar counts working hours", &hours, Day(2024, 3, 11, 8), Day(2024, 3, 11, 15), 6.0 / 24.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.calendar->CountWorkingTime(c.start, c.end).m_span, c.expectedDays);
    }
}

TEST(CalendarData, WeekPatternsAlternateByWeekParity)
{
    CCalendarData calendar;
    // Pattern 0 Monday to Friday, pattern 1 Monday to Saturday.
    for (int p = 0; p < 2; ++p) {
        calendar.m_nWeekPatterns[p][0] = 0;
        // Index 0 is Sunday and index 6 Saturday, so Saturday works in pattern 1 only and shows
        // which pattern was chosen. Monday to Friday keep the values of a new calendar.
        calendar.m_nWeekPatterns[p][6] = p;
    }
    struct Case {
        const char* name;
        COleDateTime date;
        int parity;
        bool working;
    };
    // The parity changes on Sunday: Saturday 1990-01-06 has 1 and the next day has 0. From that
    // Saturday to 2024-03-09 are 1783 weeks, an odd number, so the parity there is 0.
    const Case cases[] = {
        {"the week of 1990-01-01 has parity 1", Day(1990, 1, 6), 1, true},
        {"the next saturday uses pattern 0", Day(1990, 1, 13), 0, false},
        {"the sunday opening that week", Day(1990, 1, 7), 0, false},
        {"two weeks on, pattern 1 again", Day(1990, 1, 20), 1, true},
        {"the alternation continues before 1990", Day(1989, 12, 30), 0, false},
        {"and one week further back", Day(1989, 12, 23), 1, true},
        {"recent dates follow the same cycle", Day(2024, 3, 9), 0, false},
        {"a monday is working in both patterns", Day(2024, 3, 11), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CCalendarData::GetWeekParity(c.date), c.parity);
        // The comparison with FALSE turns the BOOL into a bool before it meets the expected value.
        EXPECT_EQ(calendar.IsWorkingDay(c.date) != FALSE, c.working);
    }
}

// A special day is matched by its date alone and wins over the week pattern in both directions.
// When two entries share a date, the earlier one in the array counts, so the order of the Add
// calls matters here.
TEST(CalendarData, SpecialDaysOverrideThePatterns)
{
    CCalendarData calendar = WeekendCalendar();
    calendar.m_arrSpecialDays.Add(new CSpacialDay(Day(2024, 3, 10, 15), TRUE)); // a Sunday, time ignored
    calendar.m_arrSpecialDays.Add(new CSpacialDay(Day(2024, 3, 12), FALSE));    // a Tuesday
    calendar.m_arrSpecialDays.Add(new CSpacialDay(Day(2024, 3, 12), TRUE));     // the first one decides

    EXPECT_TRUE(calendar.IsWorkingDay(Day(2024, 3, 10)));
    EXPECT_FALSE(calendar.IsWorkingDay(Day(2024, 3, 12, 9)));
    EXPECT_FALSE(calendar.IsWorkingDay(Day(2024, 3, 9)));
    // The walks see them too: Fri, Sun, Mon counted; Tuesday is off.
    EXPECT_EQ(Text(calendar.AddWorkingTime(Day(2024, 3, 8), COleDateTimeSpan(4.0))), "2024-03-14 00:00:00");
    // Two full weeks give ten working days; the working Sunday adds one and the free Tuesday takes
    // one away.
    EXPECT_DOUBLE_EQ(calendar.CountWorkingTime(Day(2024, 3, 4), Day(2024, 3, 18)).m_span, 10.0);
}

// Hour 9 works on Monday the 11th but not on Saturday the 9th, so the hour flag alone is not
// enough.
TEST(CalendarData, IsWorkingHourNeedsAWorkingDayAndHour)
{
    CCalendarData calendar = WorkingHoursCalendar();
    ProjectBuilder::SetWeekendsOff(calendar);
    EXPECT_TRUE(calendar.IsWorkingHour(Day(2024, 3, 11, 9)));
    EXPECT_FALSE(calendar.IsWorkingHour(Day(2024, 3, 11, 12)));
    EXPECT_FALSE(calendar.IsWorkingHour(Day(2024, 3, 9, 9)));
}

TEST(CalendarData, WorkingPeriodsAreTheRunsOfWorkingUnits)
{
    CCalendarData calendar = WorkingHoursCalendar();
    ProjectBuilder::SetWeekendsOff(calendar);
    CTimePeriodArray periods;
    periods.Add(new CTimePeriod); // replaced, not kept

    // The last argument picks days or hours, whatever unit the calendar itself is set to: this one
    // is in hours and is still walked by days. A period ends at the start of the first rest day,
    // so Friday the 8th gives an end on the 9th.
    calendar.GetWorkingPeriods(Day(2024, 3, 4), Day(2024, 3, 18), periods, FALSE);
    ASSERT_EQ(periods.GetSize(), 2);
    EXPECT_EQ(Text(periods[0]->m_dtStart), "2024-03-04 00:00:00");
    EXPECT_EQ(Text(periods[0]->m_dtEnd), "2024-03-09 00:00:00");
    EXPECT_EQ(Text(periods[1]->m_dtStart), "2024-03-11 00:00:00");
    EXPECT_EQ(Text(periods[1]->m_dtEnd), "2024-03-16 00:00:00");

    // By hours a run ends where the walk ends.
    calendar.GetWorkingPeriods(Day(2024, 3, 11, 7), Day(2024, 3, 11, 14), periods, TRUE);
    ASSERT_EQ(periods.GetSize(), 2);
    EXPECT_EQ(Text(periods[0]->m_dtStart), "2024-03-11 08:00:00");
    EXPECT_EQ(Text(periods[0]->m_dtEnd), "2024-03-11 12:00:00");
    EXPECT_EQ(Text(periods[1]->m_dtStart), "2024-03-11 13:00:00");
    EXPECT_EQ(Text(periods[1]->m_dtEnd), "2024-03-11 14:00:00");
}

TEST(CalendarData, CopyKeepsEveryRuleAndOwnsItsSpecialDays)
{
    CCalendarData source = WorkingHoursCalendar();
    source.m_strCode = "2";
    source.m_strName = "夜班";
    source.m_nHourFlags[20] = 1;
    source.m_nWeekPatterns[1][3] = 0;
    source.m_dtUnnamed = Day(2020, 1, 1);
    source.m_arrSpecialDays.Add(new CSpacialDay(Day(2024, 3, 10), TRUE));

    CCalendarData copy;
    copy = source;
    // Emptying the source after the assignment shows that the copy holds its own special day
    // objects. Sharing the pointers would leave the copy with deleted entries.
    source.m_arrSpecialDays.DeleteAll();

    EXPECT_EQ(copy.m_strCode, "2");
    EXPECT_EQ(copy.m_strName, "夜班");
    EXPECT_EQ(copy.m_nUnitMode, CCalendarData::unitHour);
    // The source still has its hour flags at this point, so they can be compared directly; hour 20
    // was switched on above and differs from the helper's pattern.
    for (int h = 14; h < 24; ++h)
        EXPECT_EQ(copy.m_nHourFlags[h], source.m_nHourFlags[h]) << "hour " << h;
    EXPECT_EQ(copy.m_nWeekPatterns[1][3], 0);
    EXPECT_EQ(copy.m_dtUnnamed, Day(2020, 1, 1));
    ASSERT_EQ(copy.m_arrSpecialDays.GetSize(), 1);
    EXPECT_EQ(copy.m_arrSpecialDays[0]->m_date, Day(2024, 3, 10));
}

// A span of a billion days lies far outside the years 100 to 9999 that COleDateTime can hold. The
// walk must end there in either direction with an invalid status, not run on or return a date that
// looks usable.
TEST(CalendarData, WalksStopAtTheEndOfTheDateRange)
{
    const CCalendarData weekend = WeekendCalendar();
    const COleDateTime far = weekend.AddWorkingTime(Day(2024, 3, 8), COleDateTimeSpan(1.0e9));
    EXPECT_EQ(far.GetStatus(), COleDateTime::invalid);
    const COleDateTime early = weekend.AddWorkingTime(Day(2024, 3, 8), COleDateTimeSpan(-1.0e9));
    EXPECT_EQ(early.GetStatus(), COleDateTime::invalid);
}
