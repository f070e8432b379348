// Drags of a work's duration, start and progress: the time fields written,
// the percent complete in days and in hours, refusals that change nothing,
// and one undo snapshot for each accepted drag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/model/EditFixture.h"

namespace {

using controllertest::Day;
using edittest::EditFixture;

// Wraps a day count for the drag calls. COleDateTimeSpan reads a double as days, so 0.5 is twelve
// hours.
COleDateTimeSpan Days(double days)
{
    return COleDateTimeSpan(days);
}

class DragEdits : public EditFixture {};

// Each row runs on a project of its own, so no row inherits another's progress or undo history.
// Only the drag in the row's drag field is measured; those in before merely bring the work to its
// starting state.
TEST_F(DragEdits, DurationAndProgressTable)
{
    enum Kind { duration, progress };
    struct Drag {
        Kind kind;
        double days;
    };
    struct Case {
        const char* name;
        std::vector<Drag> before; // accepted drags that set the work up
        Drag drag;
        bool accepted;
        // Planned and remaining are in days, and percent is the done share of the planned
        // duration.
        double planned;
        double remaining;
        int percent;
        bool started;
        // Not the same as 100 percent: cutting a work with 4 days done to 3 days leaves nothing
        // remaining and gives 100, yet finished stays false. Recording progress up to the full
        // duration sets it.
        bool finished;
    };
    // A duration drag keeps the days already done: with 4 of 10 done, 8 days leaves 8 - 4 = 4 and
    // 50 percent, while 3 days leaves 0 rather than -1. A progress drag is held between zero and
    // the planned duration, so 14 counts as 10 and -2 as 0, and going back to zero clears the
    // started flag too.
    const std::vector<Case> cases = {
        {"not started, 10 to 6 days", {}, {duration, 6}, true, 6, 6, 0, false, false},
        {"4 of 10 done, to 3 days", {{progress, 4}}, {duration, 3}, true, 3, 0, 100, true, false},
        {"4 of 10 done, to 8 days", {{progress, 4}}, {duration, 8}, true, 8, 4, 50, true, false},
        {"same duration", {}, {duration, 10}, false, 10, 10, 0, false, false},
        {"finished work", {{progress, 10}}, {duration, 12}, false, 10, 0, 100, true, true},
        {"shorter than a day, not started", {}, {duration, 0.5}, true, 0.5, 0.5, 0, false, false},
        {"shorter than a day, started", {{progress, 4}}, {duration, 0.5}, true, 0.5, 0, 100, true, false},
        {"4 of 10 recorded", {}, {progress, 4}, true, 10, 6, 40, true, false},
        {"all recorded", {}, {progress, 10}, true, 10, 0, 100, true, true},
        {"more than planned counts as all", {{progress, 3}}, {progress, 14}, true, 10, 0, 100, true, true},
        {"back to nothing", {{progress, 4}}, {progress, 0}, true, 10, 10, 0, false, false},
        {"before the start counts as nothing", {{progress, 4}}, {progress, -2}, true, 10, 10, 0, false, false},
        {"unchanged progress", {{progress, 4}}, {progress, 4}, false, 10, 6, 40, true, false},
        {"finished work reopened", {{progress, 10}}, {progress, 5}, true, 10, 5, 50, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the project that points to it, so it is destroyed after it.
        RecordingDocumentEvents events;
        CVelkoryject fresh;
        fresh.InitNewProject();
        fresh.m_planInfo.SetPlanStart(Day(2024, 1, 1));
        fresh.SetDocument(&events);
        EditingBuilder(fresh).Add("W", 10.0);
        fresh.BuildWorkOrder();
        fresh.CalculateSchedule();
        fresh.Recalculate(TRUE);
        auto apply = [&](const Drag& drag) {
            return drag.kind == duration ? fresh.SetWorkDurationByDrag("W", Days(drag.days))
                                         : fresh.SetWorkProgressByDrag("W", Days(drag.days));
        };
        // A refused setup drag would leave the wrong starting state, so it ends the whole test.
        for (const Drag& drag : c.before)
            ASSERT_TRUE(apply(drag));
        // The baseline is taken after the setup drags, which push snapshots and send notifications
        // themselves. Without the reset their calls would be counted for the measured drag.
        const std::vector<BYTE> bytes = recordbytes::StoreRecord(fresh);
        const INT_PTR undo = fresh.m_arrUndo.GetSize();
        events.Reset();

        EXPECT_EQ(apply(c.drag), c.accepted ? TRUE : FALSE);

        const CTimeInfo& t = fresh.FindWork("W")->m_time;
        EXPECT_DOUBLE_EQ(t.m_spanPlanDuration.m_span, c.planned);
        EXPECT_NEAR(t.m_spanRemaining.m_span, c.remaining, 1e-9);
        EXPECT_EQ(t.m_nPercentComplete, c.percent);
        EXPECT_EQ(t.m_bStarted != 0, c.started);
        EXPECT_EQ(t.m_bFinished != 0, c.finished);
        if (c.accepted) {
            EXPECT_EQ(fresh.m_arrUndo.GetSize(), undo + 1);
            EXPECT_TRUE(events.IsModified());
            EXPECT_FALSE(events.GetUpdates().empty());
        } else {
            // A refusal must leave no trace: the stored record stays identical byte for byte, with
            // no snapshot and no modified call.
            EXPECT_EQ(recordbytes::StoreRecord(fresh), bytes);
            EXPECT_EQ(fresh.m_arrUndo.GetSize(), undo);
            EXPECT_EQ(events.GetModifiedCalls(), 0);
        }
    }
}

// A takes 1 and 2 January, so W starts early on the 3rd and its 10 days end at midnight on the
// 13th.
TEST_F(DragEdits, RecordingAllCopiesTheEarlyDatesIntoTheActualOnes)
{
    builder.Add("A", 2.0);
    builder.Add("W", 10.0, {{"A"}});
    Recalculate();
    ASSERT_TRUE(project.SetWorkProgressByDrag("W", Days(10)));
    const CTimeInfo& t = W("W").m_time;
    EXPECT_EQ(t.m_dtActualStart, Day(2024, 1, 3));
    EXPECT_EQ(t.m_dtActualFinish, Day(2024, 1, 13));
    EXPECT_DOUBLE_EQ(t.m_spanActualDuration.m_span, 10.0);
}

TEST_F(DragEdits, HourProjectCountsWholeHours)
{
    CVelkoryject hours;
    hours.InitNewProject();
    // Project and calendar are both switched to hours before the work is added, so its 40.0 means
    // hours. The drags still pass spans in days, hence the division by 24.
    hours.m_planInfo.m_nTimeUnit = 0;
    hours.m_planInfo.SetPlanStart(Day(2024, 1, 1));
    hours.FindCalendar("1")->m_nUnitMode = 0;
    hours.SetDocument(&document);
    EditingBuilder(hours).Add("W", 40.0);
    hours.BuildWorkOrder();
    hours.CalculateSchedule();
    hours.Recalculate(TRUE);

    ASSERT_TRUE(hours.SetWorkProgressByDrag("W", COleDateTimeSpan(10.0 / 24.0)));
    EXPECT_EQ(hours.FindWork("W")->m_time.m_nPercentComplete, 25); // 30 of 40 hours remain
    // The 10 hours done are kept, and 10 of 30 gives 33.3, stored as 33.
    ASSERT_TRUE(hours.SetWorkDurationByDrag("W", COleDateTimeSpan(30.0 / 24.0)));
    EXPECT_EQ(hours.FindWork("W")->m_time.m_nPercentComplete, 33); // 20 of 30 remain
}

TEST_F(DragEdits, ProgressMayNotContradictAStartedStartToStartSuccessor)
{
    builder.Add("A", 10.0);
    builder.Add("B", 5.0, {{"A", relationSS, 3.0}});
    Recalculate();
    // Before B has started any progress of A is fine.
    ASSERT_TRUE(project.SetWorkProgressByDrag("A", Days(1)));
    // B may start although A has only 1 of the 3 lag days done; the lag is enforced on A's own
    // drags once B has started.
    ASSERT_TRUE(project.SetWorkProgressByDrag("B", Days(1)));
    const std::vector<BYTE> bytes = Bytes();
    const INT_PTR undo = UndoCount();

    EXPECT_FALSE(project.SetWorkProgressByDrag("A", Days(2)));
    EXPECT_EQ(Bytes(), bytes);
    EXPECT_EQ(UndoCount(), undo);

    // The limit is inclusive: exactly the 3 lag days are enough.
    EXPECT_TRUE(project.SetWorkProgressByDrag("A", Days(3)));
    EXPECT_EQ(W("A").m_time.m_nPercentComplete, 30);
    EXPECT_EQ(UndoCount(), undo + 1);
}

TEST_F(DragEdits, StartDragSetsAPlannedStartConstraint)
{
    builder.Add("A", 3.0);
    builder.Add("B", 10.0);
    builder.Add("C", 1.0, {{"A"}, {"B"}});
    Recalculate();
    // Copied before the drag because W returns a reference to the live work.
    const COleDateTime plannedStart = W("A").m_time.m_dtPlanStart;
    const INT_PTR undo = UndoCount();

    // A's 3 days now end on 7 January, still before B ends on the 11th, so C is not pushed back.
    ASSERT_TRUE(project.SetWorkStartByDrag("A", Day(2024, 1, 4)));
    EXPECT_EQ(W("A").m_time.m_nConstraintType, CTimeInfo::constraintPlanStartOn);
    EXPECT_EQ(W("A").m_time.m_dtConstraint, Day(2024, 1, 4));
    EXPECT_EQ(W("A").m_time.m_dtPlanStart, plannedStart);
    EXPECT_EQ(W("A").m_time.m_dtEarlyStart, Day(2024, 1, 4)); // within A's float
    EXPECT_EQ(UndoCount(), undo + 1);

    struct Refusal {
        const char* name;
        const char* code;
        COleDateTime date;
    };
    // Gives B progress so that it serves as the started work below. The snapshot this pushes does
    // not disturb the counts, which are read afresh for each refusal.
    ASSERT_TRUE(project.SetWorkProgressByDrag("B", Days(2)));
    // The first row repeats the constraint set above. C has no constraint, so its row drops it
    // where it is already planned.
    const std::vector<Refusal> refusals = {
        {"same constraint date again", "A", Day(2024, 1, 4)},
        {"the planned start", "C", W("C").m_time.m_dtPlanStart},
        {"a started work", "B", Day(2024, 1, 6)},
        {"an unknown work", "NOPE", Day(2024, 1, 6)},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        const std::vector<BYTE> bytes = Bytes();
        const INT_PTR count = UndoCount();
        EXPECT_FALSE(project.SetWorkStartByDrag(r.code, r.date));
        EXPECT_EQ(Bytes(), bytes);
        EXPECT_EQ(UndoCount(), count);
    }
}

} // namespace
