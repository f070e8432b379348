// The dates a work hands its neighbours in the passes: a fixed date counts
// only inside the work's window [early start, late start].

#include <gtest/gtest.h>

#include <string>

#include "model/Work.h"
#include "tests/model/SchedulingFixture.h"
#include "tests/support/Printers.h"

using namespace scheduling_test;

// Runs one work through a table of fixed dates and compares the start and finish that
// ApplyConstraint returns for its neighbours. Each row builds a fresh plan, sets the early and
// late dates by hand, then adds the planned start, actual start, constraint or finished state it
// names. A date outside the window is passed over for the next candidate, down to the early dates.
// Finishes are exclusive: two days from Monday 03-04 end at 03-06.
TEST(WorkConstraint, EffectiveDatesOfANeighbour)
{
    // Weekend calendar; the work lasts 2 days and may start from Monday
    // 03-04 up to Friday 03-08.
    struct Case {
        const char* name;
        const char* plannedStart;
        const char* actualStart; // marks the work started
        int constraint;
        const char* constraintDate; // as entered
        // Zero would also count as finished, so -1 is the value for a work that is not.
        double finishedDuration;    // >= 0 marks the work finished
        const char* lateStart;
        const char* expectedStart;
        const char* expectedFinish;
    };
    // The finish is counted from the chosen start over working days: a start on Friday 03-08 uses
    // Friday and Monday, giving 03-12, while a start on Thursday 03-07 ends at 03-09. A finish
    // constraint entered as 03-05 is stored one day later, which is why 03-06 appears as a start
    // in its row.
    const Case cases[] = {
        {"nothing fixed: the early dates", nullptr, nullptr, 0, nullptr, -1, "2024-03-08", "2024-03-04", "2024-03-06"},
        {"planned start in the window", "2024-03-07", nullptr, 0, nullptr, -1, "2024-03-08", "2024-03-07",
         "2024-03-09"},
        {"planned start on the late start", "2024-03-08", nullptr, 0, nullptr, -1, "2024-03-08", "2024-03-08",
         "2024-03-12"},
        {"planned start after the window", "2024-03-11", nullptr, 0, nullptr, -1, "2024-03-08", "2024-03-04",
         "2024-03-06"},
        {"an empty window takes no planned start", "2024-03-04", nullptr, 0, nullptr, -1, "2024-03-01",
         "2024-03-04", "2024-03-06"},
        {"actual start in the window", "2024-03-07", "2024-03-05", 0, nullptr, -1, "2024-03-08", "2024-03-05",
         "2024-03-07"},
        {"actual start before the window falls to the planned start", "2024-03-07", "2024-03-01", 0, nullptr, -1,
         "2024-03-08", "2024-03-07", "2024-03-09"},
        {"must start on inside the window", "2024-03-05", nullptr, CTimeInfo::constraintMustStartOn, "2024-03-06", -1,
         "2024-03-08", "2024-03-06", "2024-03-08"},
        {"must start on outside the window falls to the planned start", "2024-03-05", nullptr,
         CTimeInfo::constraintMustStartOn, "2024-03-11", -1, "2024-03-08", "2024-03-05", "2024-03-07"},
        {"planned start on, which also sets the planned start", nullptr, nullptr, CTimeInfo::constraintPlanStartOn,
         "2024-03-05", -1, "2024-03-08", "2024-03-05", "2024-03-07"},
        {"start no earlier than: a planned start in the window wins", "2024-03-05", nullptr,
         CTimeInfo::constraintStartNoEarlierThan, "2024-03-06", -1, "2024-03-08", "2024-03-05", "2024-03-07"},
        {"start no earlier than without a planned start in the window", "2024-03-11", nullptr,
         CTimeInfo::constraintStartNoEarlierThan, "2024-03-06", -1, "2024-03-08", "2024-03-06", "2024-03-08"},
        {"finish no later than: its stored date counts as a start", nullptr, nullptr,
         CTimeInfo::constraintFinishNoLaterThan, "2024-03-05", -1, "2024-03-08", "2024-03-06", "2024-03-08"},
        {"must finish on: only the planned start counts", nullptr, nullptr, CTimeInfo::constraintMustFinishOn,
         "2024-03-05", -1, "2024-03-08", "2024-03-04", "2024-03-06"},
        {"a finished work lasts its actual duration", "2024-03-07", nullptr, 0, nullptr, 1, "2024-03-08",
         "2024-03-07", "2024-03-08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduledProject plan("2024-03-04");
        plan.WeekendsOff();
        CWork& work = plan.build.AddWork("A", 2);
        CTimeInfo& time = work.m_time;
        // The window is written directly instead of calculated, so a row can also make it empty by
        // putting the late start before the early start.
        time.m_dtEarlyStart = Date("2024-03-04");
        time.m_dtEarlyFinish = Date("2024-03-06");
        time.m_dtLateStart = Date(c.lateStart);
        if (c.plannedStart != nullptr)
            time.m_dtPlanStart = Date(c.plannedStart);
        if (c.actualStart != nullptr) {
            time.m_bStarted = 1;
            time.m_dtActualStart = Date(c.actualStart);
        }
        // Every row with a constraint also gives a date, so a null date never reaches the
        // conversion. This comes after the planned start because a planned-start-on constraint
        // sets that field too.
        if (c.constraint != 0)
            time.SetConstraint(c.constraint, Date(c.constraintDate), 1);
        if (c.finishedDuration >= 0) {
            time.m_bFinished = 1;
            // One actual day from 03-07 ends at 03-08, where the planned two days would give
            // 03-09.
            time.m_spanActualDuration = COleDateTimeSpan(c.finishedDuration);
        }
        // A full copy, taken after all the setup, so that the last check covers every compared
        // field.
        const CTimeInfo before = time;

        COleDateTime start, finish;
        work.ApplyConstraint(start, finish);
        EXPECT_EQ(c.expectedStart, Text(start));
        EXPECT_EQ(c.expectedFinish, Text(finish));
        EXPECT_TRUE(before == work.m_time) << "the work itself is not changed";
    }
}
