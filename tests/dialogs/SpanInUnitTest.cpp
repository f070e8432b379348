// Spans and dates in the project's time unit: whole days, or hours with the
// half-second margin that a span worked out from two dates needs.

#include <gtest/gtest.h>

#include "dialogs/SpanInUnit.h"

namespace {

TEST(SpanInUnit, WholeNumbersInDaysAndHours)
{
    const COleDateTime eight(2024, 3, 1, 8, 0, 0);
    const COleDateTime oneHourLater(2024, 3, 1, 9, 0, 0);
    struct Case {
        const char* name;
        COleDateTimeSpan span;
        int days;
        int hours;
    };
    const Case cases[] = {
        {"one day", 1.0, 1, 24},
        {"a day and a half", 1.5, 1, 36},
        {"one hour from two dates", oneHourLater - eight, 0, 1},
        {"thirty hours", COleDateTimeSpan(0, 30, 0, 0), 1, 30},
        {"a hair short of the hour", 1.0 / 24.0 - 1e-9, 0, 1},
        {"negative shows 0", -2.0, 0, 0},
        {"nothing", 0.0, 0, 0},
        {"beyond an int", 1e12, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpanToUnits(c.span, 1), c.days);
        EXPECT_EQ(SpanToUnits(c.span, 0), c.hours);
    }
}

TEST(SpanInUnit, LagsKeepTheirSign)
{
    EXPECT_EQ(LagToUnits(-2.0, 1), -2);
    EXPECT_EQ(LagToUnits(COleDateTimeSpan(0, -3, 0, 0), 0), -3);
    EXPECT_EQ(LagToUnits(COleDateTimeSpan(0, 30, 0, 0), 1), 1);
}

TEST(SpanInUnit, BackToSpansLabelsAndPickerFormats)
{
    EXPECT_EQ(UnitsToSpan(3, 1).GetTotalDays(), 3.0);
    EXPECT_NEAR(UnitsToSpan(30, 0).GetTotalDays(), 1.25, 1e-12);
    EXPECT_EQ(UnitsToSpan(-4, 0).GetTotalHours(), -4.0);
    // Any word but 1 is the hour unit.
    for (int unit : {0, 2, -1}) {
        EXPECT_STREQ(UnitLabel(unit), "小时");
        EXPECT_STREQ(DatePickerFormat(unit), "yyyy-MM-dd:HH");
    }
    EXPECT_STREQ(UnitLabel(1), "天");
    EXPECT_STREQ(DatePickerFormat(1), "yyyy-MM-dd");
}

} // namespace
