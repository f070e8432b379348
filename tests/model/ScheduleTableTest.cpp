// The schedule run over a table of the ordered works against the passes
// that walk the works themselves: on random projects with every relation
// type, lags, constraints, progress, calendars, loops, relations that name
// no work and works outside the order, every field the passes write must
// come out the same, bit for bit, and so must the arrows' critical flags,
// the works' layout flags, the plan end and the number of levels.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/ScheduleTable.h"
#include "engine/SplitWalk.h"
#include "model/BaseProject.h"
#include "model/RelatLine.h"
#include "model/WorkLine.h"
#include "tests/model/SchedulingFixture.h"

using namespace scheduling_test;

namespace {

std::string Code(int i)
{
    return std::string("W").append(std::to_string(i));
}

// The same random project, built anew from the seed each time.
struct RandomPlan {
    explicit RandomPlan(unsigned seed) : plan("2024-03-04")
    {
        std::mt19937 random(seed);
        plan.WeekendsOff();
        CCalendarData& nights = plan.build.AddCalendar("2", "every day");
        (void)nights;
        const int works = 40 + static_cast<int>(random() % 160);
        const double start = plan.project.m_planInfo.GetPlanStart().m_dt;
        auto someDate = [&] { return COleDateTime(start + static_cast<double>(random() % 60) - 5.0); };
        for (int i = 0; i < works; ++i) {
            CWork& work = plan.build.AddWork(Code(i).c_str(), static_cast<double>(random() % 9));
            const char* calendars[] = {"1", "1", "2", "none"};
            work.m_strCalendarCode = calendars[random() % 4];
            CTimeInfo& time = work.m_time;
            if (random() % 3 == 0) {
                time.m_nConstraintType = static_cast<int>(random() % 10);
                time.m_dtConstraint = someDate();
            }
            if (random() % 4 == 0)
                time.m_dtPlanStart = someDate();
            if (random() % 6 == 0) {
                time.m_bStarted = 1;
                time.m_dtActualStart = someDate();
            }
            if (random() % 8 == 0) {
                time.m_bFinished = 1;
                time.m_spanActualDuration = COleDateTimeSpan(static_cast<double>(random() % 5));
            }
            time.m_nLevelSpan = 1 + static_cast<int>(random() % 2);
            // Dates of an earlier calculation, so that windows and changed
            // flags have something to compare with.
            time.m_dtEarlyStart = someDate();
            time.m_dtLateStart = someDate();
            time.m_dtLateFinish = someDate();
            time.m_nStartLevel = static_cast<int>(random() % 5);
            time.m_nEndLevel = static_cast<int>(random() % 7);
        }
        // Mostly relations from earlier to later works; a few backwards
        // close loops, whose works then stay out of the order.
        for (int i = 1; i < works; ++i) {
            const int count = static_cast<int>(random() % 4);
            for (int r = 0; r < count; ++r) {
                int predecessor = static_cast<int>(random() % static_cast<unsigned>(i));
                if (random() % 40 == 0)
                    predecessor = i + static_cast<int>(random() % static_cast<unsigned>(works - i));
                plan.build.Relate(Code(predecessor).c_str(), Code(i).c_str(), static_cast<int>(random() % 5),
                                  static_cast<int>(random() % 9) - 3);
            }
        }
        // A relation that names no work, on both sides.
        CWork& lonely = plan.Work(Code(static_cast<int>(random() % works)).c_str());
        lonely.m_arrPredecessors.Add(new CPreRelat(nullptr, relationFS, COleDateTimeSpan(1.0)));
        lonely.m_arrSuccessors.Add(new CPosRelat(nullptr, relationSS, COleDateTimeSpan(0.0)));
        // Arrows for most works, one shared by two works, one index past
        // the lines and one line that is no arrow.
        for (int i = 0; i < works; ++i) {
            if (random() % 5 == 0)
                continue;
            CLine* line = random() % 10 == 0 ? static_cast<CLine*>(new CRelatLine) : new CWorkLine;
            plan.Work(Code(i).c_str()).m_nLineIndex = static_cast<int>(plan.project.m_arrLines.Add(line));
        }
        plan.Work(Code(1).c_str()).m_nLineIndex = plan.Work(Code(0).c_str()).m_nLineIndex;
        plan.Work(Code(2).c_str()).m_nLineIndex = static_cast<int>(plan.project.m_arrLines.GetSize()) + 3;
        plan.project.BuildWorkOrder();
    }

    ScheduledProject plan;
};

void RunPasses(CBaseProject& project)
{
    project.m_planInfo.m_dtPlanEnd = project.ForwardPass();
    project.BackwardPass();
    project.ScheduleAuxiliaryWorks();
    project.m_planInfo.m_nLevelCount = project.ComputeLogicLevels(0);
}

bool SameBits(const COleDateTime& a, const COleDateTime& b)
{
    return std::memcmp(&a.m_dt, &b.m_dt, sizeof a.m_dt) == 0 && a.m_status == b.m_status;
}

bool SameBits(const COleDateTimeSpan& a, const COleDateTimeSpan& b)
{
    return std::memcmp(&a.m_span, &b.m_span, sizeof a.m_span) == 0 && a.m_status == b.m_status;
}

void ExpectSameSchedule(const CBaseProject& expected, const CBaseProject& actual)
{
    ASSERT_EQ(expected.m_mapWorks.GetCount(), actual.m_mapWorks.GetCount());
    EXPECT_TRUE(SameBits(expected.m_planInfo.m_dtPlanEnd, actual.m_planInfo.m_dtPlanEnd));
    EXPECT_EQ(expected.m_planInfo.m_nLevelCount, actual.m_planInfo.m_nLevelCount);
    for (int i = 0; i < expected.m_mapWorks.GetCount(); ++i) {
        SCOPED_TRACE(Code(i));
        const CWork& e = *expected.FindWork(Code(i).c_str());
        const CWork& a = *actual.FindWork(Code(i).c_str());
        const CTimeInfo& et = e.m_time;
        const CTimeInfo& at = a.m_time;
        EXPECT_TRUE(SameBits(et.m_dtEarlyStart, at.m_dtEarlyStart));
        EXPECT_TRUE(SameBits(et.m_dtEarlyFinish, at.m_dtEarlyFinish));
        EXPECT_TRUE(SameBits(et.m_dtLateStart, at.m_dtLateStart));
        EXPECT_TRUE(SameBits(et.m_dtLateFinish, at.m_dtLateFinish));
        EXPECT_TRUE(SameBits(et.m_spanFreeFloat, at.m_spanFreeFloat));
        EXPECT_TRUE(SameBits(et.m_spanTotalFloat, at.m_spanTotalFloat));
        EXPECT_EQ(et.m_nStartLevel, at.m_nStartLevel);
        EXPECT_EQ(et.m_nEndLevel, at.m_nEndLevel);
        EXPECT_EQ(et.m_nLevelSpan, at.m_nLevelSpan);
        EXPECT_TRUE(et == at) << "the time records differ elsewhere";
        EXPECT_EQ(e.m_nCritical, a.m_nCritical);
        EXPECT_EQ(e.m_extra[0].m_bNeedsLayout, a.m_extra[0].m_bNeedsLayout);
        EXPECT_EQ(e.m_extra[1].m_bNeedsLayout, a.m_extra[1].m_bNeedsLayout);
    }
    ASSERT_EQ(expected.m_arrLines.GetSize(), actual.m_arrLines.GetSize());
    for (INT_PTR i = 0; i < expected.m_arrLines.GetSize(); ++i) {
        const auto* e = dynamic_cast<const CWorkLine*>(expected.m_arrLines.GetAt(i));
        const auto* a = dynamic_cast<const CWorkLine*>(actual.m_arrLines.GetAt(i));
        if (e != nullptr && a != nullptr) {
            EXPECT_EQ(e->m_bCritical, a->m_bCritical) << "arrow " << i;
        }
    }
}

// Both ways on the same project, run twice: the second calculation starts
// from the first one's dates, windows and flags, after some durations
// changed.
TEST(ScheduleTable, RandomProjectsScheduleAsThePassesDo)
{
    // Small projects take the split walks too.
    const long previous = SplitWalk::SetThreadedFrom(0);
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomPlan expected(seed);
        RandomPlan actual(seed);
        std::mt19937 random(seed * 7919);
        for (int round = 0; round < 2; ++round) {
            RunPasses(expected.plan.project);
            ASSERT_TRUE(ScheduleTable::Calculate(actual.plan.project));
            ExpectSameSchedule(expected.plan.project, actual.plan.project);
            const int changed = static_cast<int>(random() % expected.plan.project.m_mapWorks.GetCount());
            for (RandomPlan* side : {&expected, &actual}) {
                CWork& work = side->plan.Work(Code(changed).c_str());
                work.m_time.m_spanPlanDuration = COleDateTimeSpan(work.m_time.m_spanPlanDuration.m_span + 2.0);
                for (int k = 0; k < side->plan.project.m_mapWorks.GetCount(); ++k) {
                    CWork& other = side->plan.Work(Code(k).c_str());
                    other.m_extra[0].m_bNeedsLayout = 0;
                    other.m_extra[1].m_bNeedsLayout = 0;
                }
            }
        }
    }
    SplitWalk::SetThreadedFrom(previous);
}

// Orders the table does not hold are left to the passes, untouched.
TEST(ScheduleTable, RefusesOrdersItDoesNotHold)
{
    struct Case {
        const char* name;
        void (*make)(ScheduledProject&);
    };
    const Case cases[] = {
        {"an auxiliary work", [](ScheduledProject& p) { p.Work("B").m_nType = CWork::typeAuxiliary; }},
        {"a work ordered twice",
         [](ScheduledProject& p) { p.project.m_arrWorkOrder.Add(p.project.m_arrWorkOrder.GetAt(0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduledProject plan("2024-03-04");
        plan.build.AddWork("A", 3);
        plan.build.AddWork("B", 2);
        plan.build.Relate("A", "B");
        plan.project.BuildWorkOrder();
        c.make(plan);
        const COleDateTime before = plan.Time("B").m_dtEarlyStart;
        EXPECT_FALSE(ScheduleTable::Calculate(plan.project));
        EXPECT_TRUE(SameBits(before, plan.Time("B").m_dtEarlyStart));
    }
    const bool wasEnabled = ScheduleTable::SetEnabled(false);
    ScheduledProject plan("2024-03-04");
    plan.build.AddWork("A", 3);
    plan.project.BuildWorkOrder();
    EXPECT_FALSE(ScheduleTable::Calculate(plan.project)) << "switched off";
    ScheduleTable::SetEnabled(wasEnabled);
}

} // namespace
