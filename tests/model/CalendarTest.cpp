// The time scale: lead-in, conversions between dates and positions, scale
// widths, zoom, extension widths and the stored record. The working range
// starts on 2007-03-15 and lasts 100 days unless a test says otherwise.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/TimeExtend.h"
#include "platform/core/Archive.h"
#include "tests/model/RecordBytes.h"
#include "tests/model/TimeScaleWalks.h"
#include "tests/support/Printers.h"
#include "tests/support/RecordingDocumentEvents.h"

namespace {

using U = CCalendar;

COleDateTime Day(int y, int m, int d, int h = 0)
{
    return COleDateTime(y, m, d, h, 0, 0);
}

// To the second: hour walks add 1/24 day at a time and need not land on the
// exact day number of a constructed date.
std::string Text(const COleDateTime& date)
{
    return date.Format("%Y-%m-%d %H:%M:%S").GetString();
}

// Binds one scale to one working calendar. The range is set on the calendar, not on the scale, and
// ends on 2007-06-23; many expected numbers below follow from these two dates.
class TimeScale : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_calendar.m_strCode = "1";
        m_calendar.SetRange(Day(2007, 3, 15), COleDateTimeSpan(100, 0, 0, 0));
        m_scale.SetCalendarData(&m_calendar);
        m_scale.SetCalendarCode("1");
    }

    // The scale as a saved print scale puts it back: unit, width, lead-in.
    CCalendar& Scale(int nUnit, int nWidth)
    {
        // RestoreScale also computes a new lead-in. SetUnit would leave the old one in place, and
        // positions would then be measured from a different origin.
        m_scale.RestoreScale(nUnit, nWidth);
        return m_scale;
    }

    // The calendar is declared before the scale bound to it, so it is destroyed after the scale.
    CCalendarData m_calendar;
    CCalendar m_scale;
};

// The number of steps is the whole quotient of 55 and the width, plus one. A day width of 13 gives
// 4 + 1 = 5 days, and a width of 60 gives 0 + 1. A month steps by 30 days, so 21 pixels give 3
// steps or 90 days. The origin is the range start minus this lead-in.
TEST_F(TimeScale, LeadInIsFiftyFivePixelsRoundedUpToWholeSteps)
{
    struct Case {
        const char* name;
        int unit;
        int width;
        double leadInHours;
        COleDateTime origin;
    };
    const Case cases[] = {
        {"hour at 12", U::unitHour, 12, 5, Day(2007, 3, 14, 19)},
        {"day at 13", U::unitDay, 13, 5 * 24, Day(2007, 3, 10)},
        {"week at 17", U::unitWeek, 17, 28 * 24, Day(2007, 2, 15)},
        {"ten-day at 16", U::unitTenDays, 16, 40 * 24, Day(2007, 2, 3)},
        {"month at 21", U::unitMonth, 21, 90 * 24, Day(2006, 12, 15)},
        {"quarter at 34 steps by 50 days", U::unitQuarter, 34, 100 * 24, Day(2006, 12, 5)},
        {"width above 55 leaves one step", U::unitDay, 60, 24, Day(2007, 3, 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CCalendar& scale = Scale(c.unit, c.width);
        // The lead-in is compared in hours with a small tolerance, because a number of hours held
        // as a fraction of a day need not be exact.
        EXPECT_NEAR(scale.GetLeadIn().GetTotalDays() * 24.0, c.leadInHours, 1e-9);
        EXPECT_EQ(Text(scale.GetOrigin()), Text(c.origin));
    }
}

// Positions count from the origin, not from the range start. At 13 pixels per day the origin is
// March 10, so March 18 is 8 × 13 = 104 and the range start is already at 65. A date before the
// range start gives -1 even when it lies inside the lead-in, as March 14 does.
TEST_F(TimeScale, DateToXWalksFromTheOrigin)
{
    struct Case {
        const char* name;
        int unit;
        int width;
        COleDateTime date;
        int x;
    };
    // In the coarser units, days get a share of the width and fractions are lost: 38 days at 17
    // pixels per week are 92.3, which gives 92. Periods of uneven length show up too: the eleven
    // days from March 21 to April 1 take 18 pixels, from 76 to 94, not 16. Do not expect distances
    // to be plain multiples of the width.
    const Case cases[] = {
        {"day", U::unitDay, 13, Day(2007, 3, 18), 104},
        {"day at the range start", U::unitDay, 13, Day(2007, 3, 15), 65},
        {"day before the range start", U::unitDay, 13, Day(2007, 3, 14), -1},
        {"hour", U::unitHour, 12, Day(2007, 3, 16, 6), 420},
        {"week", U::unitWeek, 17, Day(2007, 3, 25), 92},
        {"ten-day in a period", U::unitTenDays, 16, Day(2007, 3, 15), 66},
        {"ten-day a time of day counts its whole day", U::unitTenDays, 16, COleDateTime(2007, 3, 15, 12, 0, 0), 68},
        {"ten-day on the 21st", U::unitTenDays, 16, Day(2007, 3, 21), 76},
        {"ten-day after an eleven-day period", U::unitTenDays, 16, Day(2007, 4, 1), 94},
        {"month", U::unitMonth, 21, Day(2007, 3, 15), 63},
        {"month on the first", U::unitMonth, 21, Day(2007, 4, 1), 75},
        {"month after a thirty-day month", U::unitMonth, 21, Day(2007, 5, 1), 95},
        {"quarter", U::unitQuarter, 34, Day(2007, 3, 15), 37},
        {"quarter on the first of April", U::unitQuarter, 34, Day(2007, 4, 1), 43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Scale(c.unit, c.width).DateToX(c.date, FALSE), c.x);
    }
}

// A position on a line belongs to the unit that ends there. With days from March 10 at 13 pixels,
// 13 is still March 10 and 14 is March 11. Backward, the first width up to -13 stays on the origin
// day and -14 gives March 9. In coarse units some days are never returned: 2 pixels give February
// 15 and 3 pixels already February 17.
TEST_F(TimeScale, XToDateFindsTheDayAtAPosition)
{
    struct Case {
        const char* name;
        int unit;
        int width;
        int x;
        COleDateTime date;
    };
    const Case cases[] = {
        {"day at 0", U::unitDay, 13, 0, Day(2007, 3, 10)},
        {"day on a unit line belongs to the left", U::unitDay, 13, 13, Day(2007, 3, 10)},
        {"day just past the line", U::unitDay, 13, 14, Day(2007, 3, 11)},
        {"day backward inside the first width", U::unitDay, 13, -13, Day(2007, 3, 10)},
        {"day backward one unit", U::unitDay, 13, -14, Day(2007, 3, 9)},
        {"hour past two lines", U::unitHour, 12, 25, Day(2007, 3, 14, 21)},
        {"week within the origin day", U::unitWeek, 17, 2, Day(2007, 2, 15)},
        {"week skips the day after the origin", U::unitWeek, 17, 3, Day(2007, 2, 17)},
        {"ten-day on a unit line", U::unitTenDays, 16, 60, Day(2007, 3, 11)},
        {"ten-day inside a period", U::unitTenDays, 16, 66, Day(2007, 3, 15)},
        {"ten-day within the origin day", U::unitTenDays, 16, 1, Day(2007, 2, 3)},
        {"ten-day skips the day after the origin", U::unitTenDays, 16, 2, Day(2007, 2, 5)},
        {"month: the 31st reaches the next unit's line", U::unitMonth, 21, 74, Day(2007, 3, 31)},
        {"month never returns a day that adds no pixel", U::unitMonth, 21, 75, Day(2007, 4, 3)},
        {"quarter backward until a pixel is reached", U::unitQuarter, 34, -1, Day(2006, 12, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(Scale(c.unit, c.width).XToDate(c.x, FALSE)), Text(c.date));
    }
}

// Spans are turned into dates by adding them to the range start and then follow the date rules.
// Three days are March 18, so 104; minus one day lies before the range and gives -1. In the other
// direction position 14 is March 11, four days before the start, so the span can be negative.
TEST_F(TimeScale, SpansConvertFromTheRangeStart)
{
    CCalendar& scale = Scale(U::unitDay, 13);
    EXPECT_EQ(scale.SpanToX(COleDateTimeSpan(3, 0, 0, 0), FALSE), 104);
    EXPECT_EQ(scale.SpanToX(COleDateTimeSpan(-1, 0, 0, 0), FALSE), -1);
    EXPECT_EQ(scale.XToSpan(14, FALSE), COleDateTimeSpan(-4, 0, 0, 0));
    EXPECT_EQ(scale.XToSpan(105, FALSE), COleDateTimeSpan(3, 0, 0, 0));
}

// The width runs from the origin to the end of the unit that holds the range end, so the last unit
// is drawn whole. For weeks, 28 days of lead-in and 100 days of range are 128 days; 18.3 weeks
// become 19, and 19 × 17 = 323.
TEST_F(TimeScale, ScaleWidthEndsAtTheUnitLineAfterTheRange)
{
    struct Case {
        const char* name;
        int unit;
        int width;
        int cx;
    };
    const Case cases[] = {
        {"hour: 100 days and 5 hours", U::unitHour, 12, (100 * 24 + 5) * 12},
        {"day: 105 days", U::unitDay, 13, 1365},
        {"week: 128 days make 19 weeks", U::unitWeek, 17, 323},
        {"ten-day: the walk ends on 2007-07-01", U::unitTenDays, 16, 236},
        {"month: 11 pixels of December, then 6 months", U::unitMonth, 21, 137},
        {"quarter: 10 pixels of December, then 2 quarters", U::unitQuarter, 34, 78},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCalendar& scale = Scale(c.unit, c.width);
        scale.m_nMargin = 0;
        EXPECT_EQ(scale.GetScaleSize(FALSE), CSize(c.cx, 42));
        // The margin is added to the width as it is and leaves the height alone.
        scale.m_nMargin = 7;
        EXPECT_EQ(scale.GetScaleSize(FALSE), CSize(c.cx + 7, 42));
    }
}

TEST_F(TimeScale, MinimumWidthIsTheRangeAtTwentyPixelsPerQuarter)
{
    // From 2007-03-15: April 1st after 17 days gives 20 × 17 / 90 = 3, July 1st
    // a whole quarter; the unit and the lead-in play no part.
    EXPECT_EQ(Scale(U::unitDay, 13).GetMinScaleWidth(FALSE), 23);
    // Scale changes the fixture's own object, so the margin set here is the one the next line
    // reads through m_scale. The unit changes too, and 23 + 5 = 28 shows that it has no influence.
    Scale(U::unitHour, 5).m_nMargin = 5;
    EXPECT_EQ(m_scale.GetMinScaleWidth(FALSE), 28);
    m_scale.AddExtend(Day(2007, 5, 2), 9);
    m_scale.SetMaxExtend(Day(2007, 7, 1), 4);
    // Widths from both lists are added. The entry on July 1 counts although the range ends on June
    // 23.
    EXPECT_EQ(m_scale.GetMinScaleWidth(TRUE), 28 + 9 + 4);
}

// A change of unit keeps the pixels per day about the same: 3 per day become 21 per week, 14 per
// week become 20 per ten days, and 12 per ten days become 36 per month. The lead-in always follows
// the new unit and width. Its quotient gains one even when 55 divides evenly, so an hour width of
// 1 gives 56 hours and a width of 11 gives 6.
TEST_F(TimeScale, ZoomSwitchesUnitsAtFixedThresholds)
{
    struct Case {
        const char* name;
        int unit;
        int width;
        int newWidth;
        int unitAfter;
        int widthAfter;
        BOOL changed;
        double leadInHours;
        int labelStep;
    };
    // The result tells whether unit or width changed. At the ends of the scale, 20 per quarter and
    // 24 per hour, a further step is refused and the width stays. The label step is set for a
    // width inside a unit's range even when the width is the same as before, so a FALSE result
    // does not mean that nothing was written.
    const Case cases[] = {
        {"day below 4 becomes week", U::unitDay, 4, 3, U::unitWeek, 21, TRUE, 21 * 24, 0},
        {"week at 21 becomes day", U::unitWeek, 20, 21, U::unitDay, 3, TRUE, 19 * 24, 0},
        {"week below 15 becomes ten-day", U::unitWeek, 15, 14, U::unitTenDays, 20, TRUE, 30 * 24, 0},
        {"ten-day at 20 becomes week", U::unitTenDays, 19, 20, U::unitWeek, 14, TRUE, 28 * 24, 0},
        {"ten-day below 13 becomes month", U::unitTenDays, 13, 12, U::unitMonth, 36, TRUE, 60 * 24, 0},
        {"month at 36 becomes ten-day", U::unitMonth, 35, 36, U::unitTenDays, 12, TRUE, 50 * 24, 0},
        {"month below 17 becomes quarter", U::unitMonth, 17, 16, U::unitQuarter, 48, TRUE, 100 * 24, 0},
        {"quarter at 48 becomes month", U::unitQuarter, 47, 48, U::unitMonth, 16, TRUE, 120 * 24, 0},
        {"day at 24 becomes hour", U::unitDay, 23, 24, U::unitHour, 1, TRUE, 56, 0},
        {"hour below 1 becomes day", U::unitHour, 1, 0, U::unitDay, 24, TRUE, 3 * 24, 0},
        {"quarter reaching 20 changes the width", U::unitQuarter, 21, 20, U::unitQuarter, 20, TRUE, 150 * 24, 0},
        {"quarter below 20 stays at 20", U::unitQuarter, 20, 19, U::unitQuarter, 20, FALSE, 150 * 24, 0},
        {"hour reaching 24 changes the width", U::unitHour, 23, 24, U::unitHour, 24, TRUE, 3, 0},
        {"hour above 24 stays at 24", U::unitHour, 24, 25, U::unitHour, 24, FALSE, 3, 0},
        {"day inside its range", U::unitDay, 13, 14, U::unitDay, 14, TRUE, 4 * 24, 3},
        {"week inside its range", U::unitWeek, 17, 16, U::unitWeek, 16, TRUE, 28 * 24, 10},
        {"ten-day inside its range", U::unitTenDays, 16, 17, U::unitTenDays, 17, TRUE, 40 * 24, 20},
        {"hour inside its range", U::unitHour, 12, 11, U::unitHour, 11, TRUE, 6, 1},
        {"same width changes nothing but the label step", U::unitDay, 13, 13, U::unitDay, 13, FALSE, 5 * 24, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scale for each row keeps the label step left by one case out of the next.
        CCalendar scale;
        scale.SetCalendarData(&m_calendar);
        scale.RestoreScale(c.unit, c.width);
        EXPECT_EQ(scale.Zoom(c.newWidth), c.changed);
        EXPECT_EQ(scale.GetUnit(), c.unitAfter);
        EXPECT_EQ(scale.GetUnitWidth(), c.widthAfter);
        EXPECT_NEAR(scale.GetLeadIn().GetTotalDays() * 24.0, c.leadInHours, 1e-9);
        EXPECT_EQ(scale.m_nLabelStep, c.labelStep);
    }
}

TEST_F(TimeScale, ZoomingStepByStepEndsAtTheLimits)
{
    struct Case {
        const char* name;
        int step;
        int lastUnit;
        int lastWidth;
    };
    const Case cases[] = {
        {"out ends at 20 pixels per quarter", -1, U::unitQuarter, 20},
        {"in ends at 24 pixels per hour", +1, U::unitHour, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCalendar& scale = Scale(U::unitDay, 13);
        // A fit loop: zoom while the scale changes. Every pixel-per-day count
        // passes through one unit after the other, never back.
        int calls = 0;
        int previousUnit = scale.GetUnit();
        // The loop depends on Zoom returning FALSE at the limit; otherwise it would never end. The
        // width is read again in every round because a change of unit replaces it, for example 3
        // per day by 21 per week.
        while (scale.Zoom(scale.GetUnitWidth() + c.step)) {
            ASSERT_LT(++calls, 200);
            const int unit = scale.GetUnit();
            // The unit constants grow from hour to quarter, so zooming out may only raise the
            // number and zooming in may only lower it. A step in the wrong direction would let a
            // fit loop swing between two units.
            EXPECT_TRUE(c.step < 0 ? unit >= previousUnit : unit <= previousUnit);
            previousUnit = unit;
        }
        EXPECT_EQ(scale.GetUnit(), c.lastUnit);
        EXPECT_EQ(scale.GetUnitWidth(), c.lastWidth);
        // At the limit the next step changes nothing.
        EXPECT_FALSE(scale.Zoom(scale.GetUnitWidth() + c.step));
        EXPECT_EQ(scale.GetUnitWidth(), c.lastWidth);
    }
}

TEST_F(TimeScale, UnknownUnitHasNoPositions)
{
    // A record can carry any unit word; the scale then places nothing.
    std::vector<BYTE> bytes = recordbytes::StoreRecord(Scale(U::unitDay, 13));
    const int unknown = 9;
    // The unit stands at byte 38 only because the calendar code has one character. A longer code
    // would shift every field after it.
    std::memcpy(bytes.data() + 38, &unknown, sizeof unknown);
    CCalendar loaded;
    recordbytes::LoadRecord(bytes, loaded);
    loaded.SetCalendarData(&m_calendar);
    loaded.m_nMargin = 6;
    EXPECT_EQ(loaded.GetUnit(), unknown);
    // With an unknown unit each query falls back to a fixed answer: -1 for a position, the
    // earliest date for a pixel, the bare margin for the width and zero for the lead-in. Zoom
    // refuses and leaves the stored width of 13.
    EXPECT_EQ(loaded.DateToX(Day(2007, 4, 1), FALSE), -1);
    EXPECT_EQ(loaded.XToDate(50, FALSE), Day(100, 1, 1));
    EXPECT_EQ(loaded.GetScaleSize(TRUE).cx, 6);
    EXPECT_EQ(loaded.GetLeadIn(), COleDateTimeSpan());
    EXPECT_FALSE(loaded.Zoom(12));
    EXPECT_EQ(loaded.GetUnitWidth(), 13);
}

// Without a working calendar there is no range to measure, so positions fall back as they do for
// an unknown unit and both widths are just the margin. Working time still has an answer: March 18
// is a Sunday and counts, and March 15 to 20 gives all five days.
TEST_F(TimeScale, UnboundScaleHasNoPositions)
{
    CCalendar scale;
    scale.m_nMargin = 4;
    EXPECT_EQ(scale.DateToX(Day(2007, 4, 1), TRUE), -1);
    EXPECT_EQ(scale.XToDate(50, TRUE), Day(100, 1, 1));
    EXPECT_EQ(scale.GetScaleSize(TRUE), CSize(4, 42));
    EXPECT_EQ(scale.GetMinScaleWidth(TRUE), 4);
    // Plain calendar time: every day is working.
    EXPECT_TRUE(scale.IsWorkingDay(Day(2007, 3, 18)));
    EXPECT_EQ(scale.CountWorkingTime(Day(2007, 3, 15), Day(2007, 3, 20)), COleDateTimeSpan(5, 0, 0, 0));
}

TEST_F(TimeScale, SetUnitChoosesTheDefaultWidthAndUpdatesViews)
{
    RecordingDocumentEvents events;
    CCalendar& scale = Scale(U::unitDay, 13);
    scale.SetDocumentEvents(&events);
    const COleDateTimeSpan leadIn = scale.GetLeadIn();

    // Choosing the current unit again, or a number outside the units, changes nothing and sends no
    // update to the views.
    scale.SetUnit(U::unitDay);
    EXPECT_EQ(scale.GetUnitWidth(), 13);
    EXPECT_TRUE(events.GetUpdates().empty());

    scale.SetUnit(7);
    EXPECT_EQ(scale.GetUnit(), U::unitDay);
    EXPECT_TRUE(events.GetUpdates().empty());

    // Indexed by the unit constant, from hour to quarter.
    const int defaults[] = {12, 13, 17, 16, 21, 34};
    // Each unit differs from the one before it, and the first differs from day, so every call is a
    // real change. That is what makes the six updates expected below add up.
    for (int unit : {U::unitWeek, U::unitHour, U::unitQuarter, U::unitTenDays, U::unitMonth, U::unitDay}) {
        SCOPED_TRACE(unit);
        scale.SetUnit(unit);
        EXPECT_EQ(scale.GetUnit(), unit);
        EXPECT_EQ(scale.GetUnitWidth(), defaults[unit]);
        // The lead-in waits for the next zoom.
        EXPECT_EQ(scale.GetLeadIn(), leadIn);
    }
    ASSERT_EQ(events.GetUpdates().size(), 6u);
    // No sender is named, so no view is left out of the update.
    EXPECT_EQ(events.GetUpdates()[0].sender, nullptr);
    EXPECT_EQ(events.GetUpdates()[0].hint, 0);
}

TEST_F(TimeScale, RestoreScalePutsBackUnitAndWidthDirectly)
{
    // Zooming out to the limit first gives the restore a quite different unit, width and lead-in
    // to replace.
    CCalendar& scale = Scale(U::unitDay, 13);
    while (scale.Zoom(scale.GetUnitWidth() - 1)) {
    }
    // A day width of 24 would zoom to hours; restoring takes it as it is.
    scale.RestoreScale(U::unitDay, 30);
    EXPECT_EQ(scale.GetUnit(), U::unitDay);
    EXPECT_EQ(scale.GetUnitWidth(), 30);
    // 55 / 30 is 1, plus one makes two days, so the lead-in belongs to the restored width and not
    // to the earlier zoom.
    EXPECT_EQ(scale.GetLeadIn(), COleDateTimeSpan(2, 0, 0, 0));
    // A width below 1 takes the default of the unit, 21 for months. An unknown unit, as in the
    // next call, is ignored and the scale keeps months.
    scale.RestoreScale(U::unitMonth, 0);
    EXPECT_EQ(scale.GetUnitWidth(), 21);
    scale.RestoreScale(8, 13);
    EXPECT_EQ(scale.GetUnit(), U::unitMonth);
}

// AddExtend returns the index of the new width within its date, and GetExtendOffset adds the
// widths up to and including such an index: 8 for index 0 and 8 + 6 = 14 for index 1. The returned
// index is not a position in the list, since an earlier date added later moves the entries.
TEST_F(TimeScale, ListAKeepsSeveralWidthsPerDate)
{
    CCalendar& scale = Scale(U::unitDay, 13);
    EXPECT_EQ(scale.AddExtend(Day(2007, 3, 20), 8), 0);
    EXPECT_EQ(scale.AddExtend(Day(2007, 3, 20), 6), 1);
    EXPECT_EQ(scale.AddExtend(Day(2007, 3, 17), 5), 0);
    EXPECT_EQ(scale.AddExtend(Day(2007, 3, 20), 70000), 2);

    struct Case {
        const char* name;
        COleDateTime date;
        int index;
        int offset;
    };
    const Case cases[] = {
        {"first width", Day(2007, 3, 20), 0, 8},
        {"first two widths", Day(2007, 3, 20), 1, 14},
        {"an index past the end counts all, clamped to 16 bits", Day(2007, 3, 20), 5, 14 + 65535},
        {"negative index", Day(2007, 3, 20), -1, 0},
        {"another date", Day(2007, 3, 17), 0, 5},
        {"a date without entry", Day(2007, 3, 21), 0, 0},
        {"a time of day is another date", Day(2007, 3, 20, 12), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scale.GetExtendOffset(c.date, c.index), c.offset);
    }
    const CTimeExtendArray& list = scale.GetExtendsA();
    // Four calls made two entries. They are kept in date order, so March 17 comes first although
    // it was added after March 20.
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetAt(0)->m_date, Day(2007, 3, 17));
    EXPECT_EQ(list.GetAt(1)->m_widths.GetSize(), 3);

    scale.ClearExtendsA();
    EXPECT_EQ(scale.GetExtendOffset(Day(2007, 3, 20), 0), 0);
    EXPECT_EQ(scale.GetExtendsA().GetSize(), 0);
}

// Unlike the other list, a second width for a date replaces the first only when it is larger, so
// 8, 20 and 12 leave a single 20. The entries are again in date order.
TEST_F(TimeScale, ListBKeepsTheLargestWidthPerDate)
{
    CCalendar& scale = Scale(U::unitDay, 13);
    for (int width : {8, 20, 12})
        scale.SetMaxExtend(Day(2007, 3, 25), width);
    scale.SetMaxExtend(Day(2007, 3, 18), 3);
    const CTimeExtendArray& list = scale.GetExtendsB();
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetAt(0)->m_date, Day(2007, 3, 18));
    ASSERT_EQ(list.GetAt(1)->m_widths.GetSize(), 1);
    EXPECT_EQ(list.GetAt(1)->m_widths.GetAt(0), 20);
    scale.ClearExtendsB();
    EXPECT_EQ(scale.GetExtendsB().GetSize(), 0);
}

TEST_F(TimeScale, ExtensionsPushLaterDatesOnly)
{
    CCalendar& scale = Scale(U::unitDay, 13);
    scale.AddExtend(Day(2007, 3, 20), 8);
    scale.AddExtend(Day(2007, 3, 20), 6);
    scale.SetMaxExtend(Day(2007, 3, 25), 20);

    struct Case {
        const char* name;
        COleDateTime from;
        COleDateTime to;
        int sum;
    };
    // The sum takes dates from the earlier end up to but not including the later one. March 25
    // adds its 20 only when the interval reaches March 26. An end date of zero means unset and
    // yields 0.
    const Case sums[] = {
        {"start included, end excluded", Day(2007, 3, 20), Day(2007, 3, 25), 14},
        {"both lists", Day(2007, 3, 20), Day(2007, 3, 26), 34},
        {"dates in either order", Day(2007, 3, 26), Day(2007, 3, 20), 34},
        {"empty interval", Day(2007, 3, 20), Day(2007, 3, 20), 0},
        {"an unset end counts nothing", Day(2007, 3, 1), COleDateTime(0.0), 0},
        {"interval before every entry", Day(2007, 3, 1), Day(2007, 3, 20), 0},
    };
    for (const Case& c : sums) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scale.SumExtends(c.from, c.to), c.sum);
    }

    // An extension widens the space after its own date, so March 20 stays in place while March 21
    // moves by 8 + 6 = 14. From March 26 on, the 20 of the other list is added as well.
    EXPECT_EQ(scale.DateToX(Day(2007, 3, 20), TRUE), scale.DateToX(Day(2007, 3, 20), FALSE));
    EXPECT_EQ(scale.DateToX(Day(2007, 3, 21), TRUE), scale.DateToX(Day(2007, 3, 21), FALSE) + 14);
    EXPECT_EQ(scale.DateToX(Day(2007, 3, 26), TRUE), scale.DateToX(Day(2007, 3, 26), FALSE) + 34);
    EXPECT_EQ(scale.GetScaleSize(TRUE).cx, scale.GetScaleSize(FALSE).cx + 34);
    // Just right of a day's left edge lies that day, extensions or not.
    for (int d = 15; d < 31; ++d) {
        SCOPED_TRACE(d);
        const COleDateTime date = Day(2007, 3, d);
        // One pixel is added because the left edge itself still belongs to the day before. The
        // loop begins at the 15th, since earlier dates have no position.
        EXPECT_EQ(scale.XToDate(scale.DateToX(date, TRUE) + 1, TRUE), date);
    }
}

// After each change the scale is compared with the functions in timescalewalks, called on the same
// scale. Any result the scale keeps between calls must therefore be dropped when the unit, width,
// lead-in, extensions, range or bound calendar changes.
TEST_F(TimeScale, ConversionsFollowEveryChangeOfState)
{
    CCalendar& scale = Scale(U::unitMonth, 21);
    auto agree = [&](const char* what) {
        SCOPED_TRACE(what);
        // The dates run from January 1 to July 16, so they reach past both ends of the first range
        // and include positions of -1.
        for (int d = 0; d < 200; d += 7) {
            const COleDateTime date = Day(2007, 1, 1) + COleDateTimeSpan(d, 0, 0, 0);
            EXPECT_EQ(scale.DateToX(date, TRUE), timescalewalks::DateToX(scale, date, true));
        }
        for (int x = -30; x < 200; x += 11)
            EXPECT_EQ(scale.XToDate(x, TRUE), timescalewalks::XToDate(scale, x, true));
        EXPECT_EQ(scale.GetScaleSize(TRUE), timescalewalks::GetScaleSize(scale, true));
    };
    agree("first state");
    const int before = scale.DateToX(Day(2007, 5, 2), TRUE);

    // The range changes on the calendar and the scale is not told. It has to notice by itself at
    // the next conversion.
    m_calendar.SetRange(Day(2007, 2, 1), COleDateTimeSpan(100, 0, 0, 0));
    agree("range start moved on the working calendar");
    // Proves that moving the range really shifts this date. Without it, an outdated result could
    // match simply because nothing had changed.
    EXPECT_NE(scale.DateToX(Day(2007, 5, 2), TRUE), before);
    const int width = scale.GetScaleSize(FALSE).cx;
    m_calendar.SetRange(Day(2007, 2, 1), COleDateTimeSpan(150, 0, 0, 0));
    agree("range made longer");
    EXPECT_GT(scale.GetScaleSize(FALSE).cx, width);

    scale.AddExtend(Day(2007, 3, 3), 30);
    agree("extension added");
    scale.Zoom(scale.GetUnitWidth() - 1);
    agree("zoomed");
    // Ten-day units now start from an origin that was computed for months, a state that only
    // SetUnit can leave behind.
    scale.SetUnit(U::unitTenDays);
    agree("unit changed without a new lead-in");

    CCalendarData other;
    other.SetRange(Day(2008, 2, 29), COleDateTimeSpan(40, 0, 0, 0));
    scale.SetCalendarData(&other);
    agree("bound to another calendar");
    scale.ClearExtendsA();
    agree("extensions cleared");
}

// -- stored record --------------------------------------------------------

TEST_F(TimeScale, RecordRoundTripsEveryStoredField)
{
    CCalendar& scale = Scale(U::unitMonth, 21);
    scale.SetCalendarCode("stale");
    scale.m_nMargin = 5;
    scale.m_bProjectCalendar = 0;
    scale.m_bCalendarDates = 0;
    scale.m_crLine = 0x123456;
    scale.m_crFont = 0x00FF00;
    scale.m_nLabelStep = 20;
    scale.m_nBandHeight = 13;
    scale.m_nReserved1 = -3;
    scale.m_nReserved2 = 77;
    scale.m_logFont.lfHeight = -15;
    // The new name is shorter than the default one, so old characters remain behind its end. The
    // memcmp below covers them too, which means the font must be stored byte for byte.
    std::strcpy(scale.m_logFont.lfFaceName, "Arial");
    scale.AddExtend(Day(2007, 4, 2), 12);
    scale.AddExtend(Day(2007, 4, 2), 7);
    scale.AddExtend(Day(2007, 3, 30), 9);
    scale.SetMaxExtend(Day(2007, 4, 5), 11);

    const std::vector<BYTE> bytes = recordbytes::StoreRecord(scale);
    CCalendar loaded;
    EXPECT_EQ(recordbytes::LoadRecord(bytes, loaded), bytes.size());

    EXPECT_EQ(loaded.GetCalendarCode(), "1"); // the bound calendar's code is written
    EXPECT_EQ(loaded.GetUnit(), U::unitMonth);
    EXPECT_EQ(loaded.GetUnitWidth(), 21);
    EXPECT_EQ(loaded.m_nMargin, 5);
    EXPECT_EQ(loaded.m_bProjectCalendar, 0);
    EXPECT_EQ(loaded.m_bCalendarDates, 0);
    EXPECT_EQ(loaded.m_crLine, 0x123456u);
    EXPECT_EQ(loaded.m_crFont, 0x00FF00u);
    EXPECT_EQ(loaded.m_nLabelStep, 20);
    EXPECT_EQ(loaded.m_nBandHeight, 13);
    EXPECT_EQ(loaded.m_nReserved1, -3);
    EXPECT_EQ(loaded.m_nReserved2, 77);
    EXPECT_EQ(std::memcmp(&loaded.m_logFont, &scale.m_logFont, sizeof(LOGFONT)), 0);
    // Header height and lead-in are not in the record and are worked out after loading. The
    // lead-in comes from unit and width, 3 × 30 days. The height follows the font: 11, 12 and 15
    // give 42, 45 and 54 in these tests, which fits 3 × (height + 3).
    EXPECT_EQ(loaded.m_nHeaderHeight, 54);
    EXPECT_EQ(loaded.GetLeadIn(), COleDateTimeSpan(90, 0, 0, 0));
    ASSERT_EQ(loaded.GetExtendsA().GetSize(), 2);
    EXPECT_EQ(loaded.GetExtendsA().GetAt(0)->m_date, Day(2007, 3, 30));
    EXPECT_EQ(loaded.GetExtendsA().GetAt(1)->GetTotalWidth(), 19);
    // The list of largest widths is not saved, so the entry on April 5 is gone after loading.
    EXPECT_EQ(loaded.GetExtendsB().GetSize(), 0);
    // Saving what was loaded writes the same bytes.
    EXPECT_EQ(recordbytes::StoreRecord(loaded), bytes);
}

TEST_F(TimeScale, RecordFieldsStandInTheirOrder)
{
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(Scale(U::unitQuarter, 34));
    // Copies the bytes instead of casting the pointer, because offsets such as 6 and 18 are not
    // aligned for an int.
    auto i32 = [&](std::size_t offset) {
        int v = 0;
        std::memcpy(&v, bytes.data() + offset, sizeof v);
        return v;
    };
    // version, code "1", eight i32 fields, unit, two colours, 60 font bytes,
    // empty object array.
    ASSERT_EQ(bytes.size(), 4u + 2 + 8 * 4 + 3 * 4 + 60 + 2);
    EXPECT_EQ(i32(0), 2);
    // The code is stored as a length byte followed by its characters, two bytes here, so the
    // number fields begin at offset 6.
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[5], '1');
    EXPECT_EQ(i32(6), 34); // unit width
    EXPECT_EQ(i32(18), 1); // project-calendar switch
    EXPECT_EQ(i32(22), 1); // calendar-dates switch
    EXPECT_EQ(i32(38), U::unitQuarter);
    EXPECT_EQ(i32(42), 0x669933);
    EXPECT_EQ(i32(50), -11); // font height
    EXPECT_EQ(bytes[50 + 23], 134); // character set
    EXPECT_EQ(std::memcmp(bytes.data() + 50 + 28, "Times New Roman", 16), 0);
}

TEST_F(TimeScale, StoredFaceNameWithoutEndIsCut)
{
    std::vector<BYTE> bytes = recordbytes::StoreRecord(Scale(U::unitDay, 13));
    // Fills the whole name field, leaving no terminating zero. The loader has to put one in the
    // last place, which keeps 31 of the 32 characters; otherwise strlen below would run past the
    // field.
    std::memset(bytes.data() + 50 + 28, 'A', LF_FACESIZE);
    CCalendar loaded;
    EXPECT_EQ(recordbytes::LoadRecord(bytes, loaded), bytes.size());
    EXPECT_EQ(std::strlen(loaded.m_logFont.lfFaceName), static_cast<std::size_t>(LF_FACESIZE - 1));
}

std::vector<BYTE> Version1Record(int nWidth)
{
    using namespace recordbytes;
    std::vector<BYTE> b;
    PutU32(b, 1);
    PutText(b, "2");
    // In order: width, margin, band height, project-calendar switch, first reserved value, label
    // step, second reserved value, unit, line colour and font colour. Version 2 has one more field
    // after the project-calendar switch.
    for (int v : {nWidth, 3, 13, 0, 7, 20, 9, int(U::unitTenDays), 0x00AABB, 0x0000FF})
        PutU32(b, static_cast<DWORD>(v));
    LOGFONT font{};
    font.lfHeight = -12;
    PutBytes(b, &font, sizeof font);
    b.push_back(0); // no extension entries
    b.push_back(0);
    return b;
}

TEST_F(TimeScale, Version1RecordHasNoCalendarDatesSwitch)
{
    CCalendar loaded;
    // Set before loading, so the check below shows that an older record leaves this switch as it
    // was.
    loaded.m_bCalendarDates = 1;
    const std::vector<BYTE> bytes = Version1Record(16);
    // LoadRecord returns the number of bytes read. Equality with the size means the shorter layout
    // was followed exactly and nothing was left over.
    EXPECT_EQ(recordbytes::LoadRecord(bytes, loaded), bytes.size());
    EXPECT_EQ(loaded.GetCalendarCode(), "2");
    EXPECT_EQ(loaded.GetUnitWidth(), 16);
    EXPECT_EQ(loaded.m_nMargin, 3);
    EXPECT_EQ(loaded.m_nBandHeight, 13);
    EXPECT_EQ(loaded.m_bProjectCalendar, 0);
    EXPECT_EQ(loaded.m_bCalendarDates, 1);
    EXPECT_EQ(loaded.m_nReserved1, 7);
    EXPECT_EQ(loaded.m_nLabelStep, 20);
    EXPECT_EQ(loaded.m_nReserved2, 9);
    EXPECT_EQ(loaded.GetUnit(), U::unitTenDays);
    EXPECT_EQ(loaded.m_crLine, 0x00AABBu);
    EXPECT_EQ(loaded.m_crFont, 0x0000FFu);
    EXPECT_EQ(loaded.m_nHeaderHeight, 45);
    EXPECT_EQ(loaded.GetLeadIn(), COleDateTimeSpan(40, 0, 0, 0));
}

// The default replaces the bad width before the lead-in is computed. For ten-day units that is 16,
// so 3 + 1 steps give 40 days, and a width of 0 is never used as a divisor.
TEST_F(TimeScale, StoredWidthBelowOneTakesTheUnitDefault)
{
    for (int width : {0, -5}) {
        SCOPED_TRACE(width);
        CCalendar loaded;
        recordbytes::LoadRecord(Version1Record(width), loaded);
        EXPECT_EQ(loaded.GetUnitWidth(), 16);
        EXPECT_EQ(loaded.GetLeadIn(), COleDateTimeSpan(40, 0, 0, 0));
    }
}

TEST_F(TimeScale, UnknownRecordVersionStopsTheLoad)
{
    for (DWORD version : {0u, 3u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        std::vector<BYTE> bytes = Version1Record(16);
        std::memcpy(bytes.data(), &version, sizeof version);
        // The extra zeros make sure there is plenty to read. The load must then fail because of
        // the version and not because the data ran out.
        bytes.resize(bytes.size() + 400, 0);
        EXPECT_TRUE(recordbytes::LoadFails(bytes, [](CArchive& ar) {
            CCalendar scale;
            scale.Serialize(ar);
        }));
    }
}

// A stored list A in whatever order, with a repeated date and an entry whose
// date is not a number.
std::vector<BYTE> Version2RecordWithEntries()
{
    using namespace recordbytes;
    CCalendar plain;
    std::vector<BYTE> b = StoreRecord(plain);
    b.resize(b.size() - 2); // drop the empty array
    struct Entry {
        double day;
        std::vector<WORD> widths;
    };
    // A date that is not a number compares false with everything, so it has no place in a sorted
    // list.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double april2 = COleDateTime(2007, 4, 2, 0, 0, 0).m_dt;
    const double march30 = COleDateTime(2007, 3, 30, 0, 0, 0).m_dt;
    const std::vector<Entry> entries = {{april2, {5}}, {nan, {40}}, {march30, {3, 4}}, {april2, {6}}};
    b.push_back(static_cast<BYTE>(entries.size()));
    b.push_back(0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i == 0) {
            const char name[] = "CTimeExtend";
            // The first object brings its class along: the new-class tag FFFF, a schema number of
            // 1, and the name with its length. Later objects only refer back to that class by its
            // index with the high bit set, stored low byte first.
            b.insert(b.end(), {0xFF, 0xFF, 1, 0, static_cast<BYTE>(sizeof name - 1), 0});
            PutBytes(b, name, sizeof name - 1);
        } else {
            b.insert(b.end(), {0x01, 0x80}); // the class read first
        }
        // Each entry is its own version, the number of widths, the widths as 16-bit words, then
        // the date as a status and a day number.
        PutU32(b, 1);
        b.push_back(static_cast<BYTE>(entries[i].widths.size()));
        b.push_back(0);
        for (WORD w : entries[i].widths)
            PutBytes(b, &w, sizeof w);
        PutU32(b, 0); // valid
        PutBytes(b, &entries[i].day, sizeof(double));
    }
    return b;
}

TEST_F(TimeScale, LoadedListAIsPutInDateOrder)
{
    (void)RUNTIME_CLASS(CTimeExtend);
    CCalendar loaded;
    const std::vector<BYTE> bytes = Version2RecordWithEntries();
    EXPECT_EQ(recordbytes::LoadRecord(bytes, loaded), bytes.size());
    const CTimeExtendArray& list = loaded.GetExtendsA();
    // Four stored entries become two: the one without a usable date is dropped, and both entries
    // for April 2 are joined. Their widths keep the stored order, 5 before 6, so the offset for
    // index 1 is 11.
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetAt(0)->m_date, Day(2007, 3, 30));
    EXPECT_EQ(list.GetAt(0)->GetTotalWidth(), 7);
    EXPECT_EQ(list.GetAt(1)->m_date, Day(2007, 4, 2));
    ASSERT_EQ(list.GetAt(1)->m_widths.GetSize(), 2);
    EXPECT_EQ(list.GetAt(1)->m_widths.GetAt(0), 5);
    EXPECT_EQ(list.GetAt(1)->m_widths.GetAt(1), 6);
    EXPECT_EQ(loaded.GetExtendOffset(Day(2007, 4, 2), 1), 11);
}

TEST_F(TimeScale, ExtensionEntryOfAnotherVersionStopsTheLoad)
{
    std::vector<BYTE> bytes = Version2RecordWithEntries();
    // The first entry's version word follows its class name.
    const std::size_t recordSize = bytes.size();
    std::vector<BYTE> probe = bytes;
    const char name[] = "CTimeExtend";
    // The stored name has no terminating zero, so the search leaves it out as well. The first byte
    // after the match is the low byte of the version word, and writing 2 there changes the version
    // from 1 to 2.
    auto it = std::search(probe.begin(), probe.end(), name, name + sizeof name - 1);
    ASSERT_NE(it, probe.end());
    const std::size_t versionAt = static_cast<std::size_t>(it - probe.begin()) + sizeof name - 1;
    bytes[versionAt] = 2;
    EXPECT_EQ(bytes.size(), recordSize);
    // A single bad entry stops the whole record; it is not skipped the way an entry without a
    // usable date is.
    EXPECT_TRUE(recordbytes::LoadFails(bytes, [](CArchive& ar) {
        CCalendar scale;
        scale.Serialize(ar);
    }));
}

TEST(TimeExtend, RecordRoundTrips)
{
    CTimeExtend entry(COleDateTime(2007, 5, 6, 12, 0, 0), 9);
    // 300 does not fit in one byte, so the width only survives if both bytes of the word are
    // written and read.
    entry.m_widths.Add(300);
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(entry);
    // version, count and two words, status and day number
    ASSERT_EQ(bytes.size(), 4u + 2 + 4 + 12);
    CTimeExtend loaded;
    EXPECT_EQ(recordbytes::LoadRecord(bytes, loaded), bytes.size());
    EXPECT_EQ(loaded.m_date, entry.m_date);
    ASSERT_EQ(loaded.m_widths.GetSize(), 2);
    EXPECT_EQ(loaded.m_widths.GetAt(1), 300);
    // Index 0 gives the first width alone, while the total takes both: 9 + 300 = 309.
    EXPECT_EQ(loaded.GetOffset(0), 9);
    EXPECT_EQ(loaded.GetTotalWidth(), 309);
}

} // namespace
