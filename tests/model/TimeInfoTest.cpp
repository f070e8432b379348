// Work dates: exclusive finishes shown one unit earlier, constraints.

#include <gtest/gtest.h>

#include "model/TimeInfo.h"
#include "platform/core/OleDateTime.h"
#include "tests/support/Printers.h"

namespace {

// The unit words that the CTimeInfo calls take: 1 counts in days, 0 in hours.
constexpr int kDay = 1;
constexpr int kHour = 0;

COleDateTime Day(int y, int m, int d, int h = 0)
{
    return COleDateTime(y, m, d, h, 0, 0);
}

} // namespace

TEST(TimeInfo, FinishesAreStoredOneUnitAfterTheShownDate)
{
    using Getter = COleDateTime (CTimeInfo::*)(int) const;
    using Setter = void (CTimeInfo::*)(const COleDateTime&, int);
    // Member pointers let one loop run the same checks on all four finishes, each with its getter,
    // setter and stored field.
    struct Finish {
        const char* name;
        Getter get;
        Setter set;
        COleDateTime CTimeInfo::*stored;
    };
    const Finish finishes[] = {
        {"early", &CTimeInfo::GetEarlyFinish, &CTimeInfo::SetEarlyFinish, &CTimeInfo::m_dtEarlyFinish},
        {"late", &CTimeInfo::GetLateFinish, &CTimeInfo::SetLateFinish, &CTimeInfo::m_dtLateFinish},
        {"actual", &CTimeInfo::GetActualFinish, &CTimeInfo::SetActualFinish, &CTimeInfo::m_dtActualFinish},
        {"planned", &CTimeInfo::GetPlanFinish, &CTimeInfo::SetPlanFinish, &CTimeInfo::m_dtPlanFinish},
    };
    struct Unit {
        const char* name;
        int unit;
        COleDateTime stored;
        COleDateTime shown;
    };
    // The stored finish is the first moment after the work. In days, the 11th is shown as the
    // 10th; in hours, 14:00 is shown as 13:00, and midnight of the 11th goes back across the date
    // to 23:00 on the 10th.
    const Unit units[] = {
        {"day project", kDay, Day(2024, 3, 11), Day(2024, 3, 10)},
        {"hour project", kHour, Day(2024, 3, 10, 14), Day(2024, 3, 10, 13)},
        {"midnight in hours", kHour, Day(2024, 3, 11), Day(2024, 3, 10, 23)},
    };
    for (const Finish& f : finishes) {
        for (const Unit& u : units) {
            SCOPED_TRACE(std::string(f.name) + ", " + u.name);
            CTimeInfo time;
            time.*f.stored = u.stored;
            // Compared as text down to the hour, because an hour is 1/24 of a day and has no exact
            // double value.
            EXPECT_EQ((time.*f.get)(u.unit).Format("%Y-%m-%d %H"), u.shown.Format("%Y-%m-%d %H"));
            // A second object for the way back, so the setter cannot pass on a value left by the
            // first check.
            CTimeInfo entered;
            (entered.*f.set)(u.shown, u.unit);
            EXPECT_EQ((entered.*f.stored).Format("%Y-%m-%d %H"), u.stored.Format("%Y-%m-%d %H"));
        }
    }
}

TEST(TimeInfo, AnotherUnitWordConvertsNothing)
{
    CTimeInfo time;
    time.m_dtEarlyFinish = Day(2024, 3, 11);
    // With a unit word other than 0 or 1 the getter returns the stored date as it is, and the
    // setter below stores nothing.
    EXPECT_EQ(time.GetEarlyFinish(7), Day(2024, 3, 11));
    time.SetEarlyFinish(Day(2024, 5, 1), 7);
    EXPECT_EQ(time.m_dtEarlyFinish, Day(2024, 3, 11));
}

TEST(TimeInfo, ConstraintsStoreFinishTypesExclusive)
{
    struct Case {
        const char* name;
        int type;
        int unit;
        COleDateTime stored;
    };
    // The date entered is the 10th throughout. The finish types 3, 5 and 7 store it one unit
    // later, the 11th or 01:00; the start types 2, 4 and 6 store it unchanged.
    const Case cases[] = {
        {"must finish on, days", 3, kDay, Day(2024, 3, 11)},
        {"finish no later than, hours", 5, kHour, Day(2024, 3, 10, 1)},
        {"finish no earlier than, days", 7, kDay, Day(2024, 3, 11)},
        {"must start on", 2, kDay, Day(2024, 3, 10)},
        {"start no later than", 4, kHour, Day(2024, 3, 10)},
        {"start no earlier than", 6, kDay, Day(2024, 3, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTimeInfo time;
        time.SetConstraint(c.type, Day(2024, 3, 10), c.unit);
        EXPECT_EQ(time.m_nConstraintType, c.type);
        EXPECT_EQ(time.m_dtConstraint.Format("%Y-%m-%d %H"), c.stored.Format("%Y-%m-%d %H"));
        int type = -1;
        COleDateTime shown;
        // Reading with the same unit takes the shift back, so the 10th is shown for both kinds.
        ASSERT_TRUE(time.GetConstraint(c.unit, type, shown));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(shown.Format("%Y-%m-%d %H"), "2024-03-10 00");
    }
}

TEST(TimeInfo, PlannedStartConstraintSetsThePlannedDates)
{
    CTimeInfo time;
    // Set first, because the planned finish is worked out from it: the 10th plus 4 days gives the
    // 14th.
    time.m_spanPlanDuration = COleDateTimeSpan(4.0);
    time.SetConstraint(CTimeInfo::constraintPlanStartOn, Day(2024, 3, 10), kDay);
    EXPECT_EQ(time.m_dtPlanStart, Day(2024, 3, 10));
    EXPECT_EQ(time.m_dtPlanFinish, Day(2024, 3, 14));
    EXPECT_EQ(time.m_dtConstraint, Day(2024, 3, 10));
}

TEST(TimeInfo, ConstraintsWithoutDateKeepThePreviousDate)
{
    for (int type : {0, 8, 9}) {
        SCOPED_TRACE(type);
        CTimeInfo time;
        // Leaves the 11th in the stored date, one day after the date entered, so that the next
        // call has something it must not overwrite.
        time.SetConstraint(3, Day(2024, 3, 10), kDay);
        time.SetConstraint(type, Day(2030, 1, 1), kDay);
        EXPECT_EQ(time.m_nConstraintType, type);
        EXPECT_EQ(time.m_dtConstraint, Day(2024, 3, 11));
        int shownType = -1;
        COleDateTime untouched = Day(1999, 9, 9);
        // The type is reported even though the result is FALSE; only the date argument is left
        // alone.
        EXPECT_FALSE(time.GetConstraint(kDay, shownType, untouched));
        EXPECT_EQ(shownType, type);
        EXPECT_EQ(untouched, Day(1999, 9, 9));
    }
}

TEST(TimeInfo, DefaultsAndEquality)
{
    CTimeInfo time;
    EXPECT_EQ(time.m_dtEarlyStart.m_dt, 0.0);
    // This is the number COleDateTime uses for 1 January 100, its earliest date, whereas the early
    // start begins at 0.0.
    EXPECT_EQ(time.m_dtPlanStart.m_dt, -657434.0);
    EXPECT_EQ(time.m_dtActualFinish.m_dt, -657434.0);
    EXPECT_EQ(time.m_nLevelSpan, 1);

    CTimeInfo other = time;
    EXPECT_TRUE(other == time);
    // Only the status changes, not the length of the span, and this alone has to make the two
    // unequal.
    other.m_spanFreeFloat.m_status = COleDateTimeSpan::invalid;
    EXPECT_TRUE(other != time);
    // Copied again, so that the end level is the only difference in the last check.
    other = time;
    other.m_nEndLevel = 3;
    EXPECT_FALSE(other == time);
}
