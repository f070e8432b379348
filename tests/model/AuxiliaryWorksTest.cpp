// Auxiliary works stretch from the latest finish of the ordinary works before
// them to the earliest start of the ordinary works after them.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/Work.h"
#include "tests/model/SchedulingFixture.h"
#include "tests/support/Printers.h"

using namespace scheduling_test;

TEST(AuxiliaryWorks, SpanTheGapBetweenTheirOrdinaryNeighbours)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, double>> ordinary; // code, days
        std::vector<const char*> auxiliary;
        std::vector<std::pair<const char*, const char*>> relations; // FS, lag 0
        const char* code;
        const char* expectedStart;
        const char* expectedFinish;
    };
    // A finish is the day after the last day worked. In the first case A and B finish on the 3rd
    // and the 5th, so X starts on the 5th; C and D wait for E and F until the 7th and the 9th, so
    // X ends on the 7th. In the last two cases A ends on the 4th and B runs from the 4th to the
    // 6th, which is the plan end that X1 stretches to.
    const Case cases[] = {
        {"latest predecessor finish to earliest successor start",
         {{"A", 2}, {"B", 4}, {"C", 1}, {"D", 1}, {"E", 6}, {"F", 8}},
         {"X"},
         {{"A", "X"}, {"B", "X"}, {"X", "C"}, {"X", "D"}, {"E", "C"}, {"F", "D"}},
         "X", "2024-01-05", "2024-01-07"},
        {"without neighbours from the plan start to the plan end",
         {{"A", 5}},
         {"X"},
         {},
         "X", "2024-01-01", "2024-01-06"},
        {"an auxiliary successor is passed over: up to the plan end",
         {{"A", 3}, {"B", 2}},
         {"X1", "X2"},
         {{"A", "X1"}, {"X1", "X2"}, {"X2", "B"}},
         "X1", "2024-01-04", "2024-01-06"},
        {"an auxiliary predecessor is passed over: from the plan start",
         {{"A", 3}, {"B", 2}},
         {"X1", "X2"},
         {{"A", "X1"}, {"X1", "X2"}, {"X2", "B"}},
         "X2", "2024-01-01", "2024-01-04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduledProject plan("2024-01-01");
        for (const auto& [code, days] : c.ordinary)
            plan.build.AddWork(code, days);
        // The 3 days entered here do not decide the result: in the second case X spans 5 days.
        for (const char* code : c.auxiliary)
            plan.build.AddWork(code, 3).m_nType = CWork::typeAuxiliary;
        for (const auto& [predecessor, successor] : c.relations)
            plan.build.Relate(predecessor, successor);
        ASSERT_TRUE(plan.Recalculate());

        const CTimeInfo& time = plan.Time(c.code);
        // Early and late dates must agree, so a stretched work has no float.
        EXPECT_EQ(c.expectedStart, Text(time.m_dtEarlyStart));
        EXPECT_EQ(c.expectedStart, Text(time.m_dtLateStart));
        EXPECT_EQ(c.expectedFinish, Text(time.m_dtEarlyFinish));
        EXPECT_EQ(c.expectedFinish, Text(time.m_dtLateFinish));
        // Planned, actual and remaining durations all have to equal the stretch between the two
        // expected dates.
        const COleDateTimeSpan span = Date(c.expectedFinish) - Date(c.expectedStart);
        EXPECT_EQ(span, time.m_spanPlanDuration);
        EXPECT_EQ(span, time.m_spanActualDuration);
        EXPECT_EQ(span, time.m_spanRemaining);
    }
}

TEST(AuxiliaryWorks, TakeNoTimeOfTheirOwnInTheForwardPass)
{
    ScheduledProject plan("2024-01-01");
    plan.build.AddWork("A", 2);
    plan.build.AddWork("X", 9).m_nType = CWork::typeAuxiliary;
    plan.build.AddWork("B", 1);
    plan.build.Relate("A", "X").Relate("X", "B");
    ASSERT_TRUE(plan.Recalculate());
    // A runs from the 1st to the 3rd and X adds nothing, so B starts on the 3rd and its one day
    // ends the plan on the 4th.
    EXPECT_EQ("2024-01-03", Text(plan.Time("B").m_dtEarlyStart)) << "the 9 days entered do not hold B back";
    EXPECT_EQ("2024-01-04", Text(plan.PlanEnd()));

    // Stretched between A and B, X spans no time; another calculation keeps it so.
    ASSERT_TRUE(plan.Recalculate());
    EXPECT_EQ("2024-01-03", Text(plan.Time("B").m_dtEarlyStart));
    // The calculated span replaces the 9 days entered: A finishes and B starts on the 3rd, which
    // leaves nothing between them.
    EXPECT_DOUBLE_EQ(0.0, plan.Time("X").m_spanPlanDuration.m_span);
}
