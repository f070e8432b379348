// Straightening the progress front line: which works move, by how much, the
// percent they show afterwards, and the check dates that are refused.

#include <gtest/gtest.h>

#include "engine/ScheduleMath.h"
#include "tests/model/ControllerFixture.h"

namespace {

using controllertest::ControllerFixture;
using controllertest::Day;

// Runs UpdateProgressToFrontLine on small networks whose progress is written straight into m_time.
// The helpers build on the early start, so a test adds its works, calls Recalculate, sets the
// progress and then derives the check date from ProgressPoint. A successful update brings that
// point to the check date by changing the plan and the actual duration by the same amount, while
// the remaining duration stays.
class FrontLine : public ControllerFixture {
protected:
    // Work started at its early start with that many units done.
    void SetDone(const char* code, double done)
    {
        CTimeInfo& time = W(code).m_time;
        time.m_bStarted = 1;
        time.m_dtActualStart = time.m_dtEarlyStart;
        time.m_spanActualDuration = COleDateTimeSpan(done);
        // Done and remaining time add up to the plan: 2 of 10 days done leave 8. The value of done
        // must not exceed the plan, or the remainder turns negative.
        time.m_spanRemaining = time.m_spanPlanDuration - COleDateTimeSpan(done);
    }

    void SetFinished(const char* code)
    {
        CTimeInfo& time = W(code).m_time;
        time.m_bStarted = 1;
        time.m_bFinished = 1;
        time.m_dtActualStart = time.m_dtEarlyStart;
        time.m_spanActualDuration = time.m_spanPlanDuration;
        time.m_spanRemaining = COleDateTimeSpan(0.0);
    }

    COleDateTime ProgressPoint(const char* code)
    {
        // The point comes from the remaining duration and not from the actual one: 10 days planned
        // and 8 remaining put it 2 days after the early start. It follows the current values, so a
        // test that needs the old point has to store it before the update.
        const CWork& work = W(code);
        return ScheduleMath::AddWorkTime(work, work.m_time.m_dtEarlyStart,
                                         work.m_time.m_spanPlanDuration - work.m_time.m_spanRemaining);
    }

    double Planned(const char* code) { return W(code).m_time.m_spanPlanDuration.GetTotalDays(); }
};

TEST_F(FrontLine, CheckDateOneDayBeforeTheProgressPointShortensThePlanByOneDay)
{
    driver.AddWork("A", 10.0);
    Recalculate();
    SetDone("A", 2.0);
    const COleDateTime check = ProgressPoint("A") - COleDateTimeSpan(1.0);
    const INT_PTR snapshots = project.m_arrUndo.GetSize();
    document.Reset();

    ASSERT_TRUE(project.UpdateProgressToFrontLine(check));

    const CTimeInfo& time = W("A").m_time;
    EXPECT_DOUBLE_EQ(9.0, time.m_spanPlanDuration.GetTotalDays());
    EXPECT_DOUBLE_EQ(8.0, time.m_spanRemaining.GetTotalDays());
    EXPECT_DOUBLE_EQ(1.0, time.m_spanActualDuration.GetTotalDays());
    // The quotient 800 / 9 = 88.9 is cut to 88 before the subtraction, which gives 12; cutting the
    // difference of 11.1 instead would give 11.
    EXPECT_EQ(12, time.GetPercentComplete()); // 100 - 8 * 100 / 9
    EXPECT_EQ(snapshots + 1, project.m_arrUndo.GetSize());
    EXPECT_EQ(1u, document.GetUpdates().size());
    EXPECT_TRUE(document.IsModified());
    // The new schedule is in place: the progress point sits on the check date.
    EXPECT_EQ(check, ProgressPoint("A"));
}

TEST_F(FrontLine, CheckDateAfterTheProgressPointStretchesThePlan)
{
    driver.AddWork("A", 10.0);
    Recalculate();
    SetDone("A", 4.0);
    const COleDateTime check = ProgressPoint("A") + COleDateTimeSpan(3.0);

    ASSERT_TRUE(project.UpdateProgressToFrontLine(check));

    EXPECT_DOUBLE_EQ(13.0, Planned("A"));
    EXPECT_DOUBLE_EQ(7.0, W("A").m_time.m_spanActualDuration.GetTotalDays());
    EXPECT_EQ(54, W("A").m_time.GetPercentComplete()); // 100 - 6 * 100 / 13
}

TEST_F(FrontLine, OnlyWorksAtTheFrontMove)
{
    // A finished; B after A in progress; C after B waits for an unfinished
    // predecessor; D after A is an auxiliary work; E finished with its
    // successor F started: E stays, F moves.
    driver.AddWork("A", 2.0);
    driver.AddWork("B", 10.0, {{"A"}});
    driver.AddWork("C", 5.0, {{"B"}});
    driver.AddWork("D", 3.0, {{"A"}});
    driver.AddWork("E", 2.0);
    driver.AddWork("F", 10.0, {{"E"}});
    W("D").m_nType = CWork::typeAuxiliary;
    Recalculate();
    SetFinished("A");
    SetFinished("E");
    SetDone("B", 3.0);
    SetDone("F", 3.0);
    // The value 33 is a marker: it is still there afterwards if the update has passed D by.
    W("D").m_time.SetPercentComplete(33);
    // The schedule is calculated again with the progress in place, before the check date and the
    // values of F are read from it.
    Recalculate();
    const COleDateTime check = ProgressPoint("B") + COleDateTimeSpan(2.0);
    const double beforeF = Planned("F");
    const COleDateTime pointF = ProgressPoint("F");

    ASSERT_TRUE(project.UpdateProgressToFrontLine(check));

    EXPECT_DOUBLE_EQ(12.0, Planned("B"));
    // The expected plan is worked out from F's own point, because the check date was chosen from
    // B's and the two need not coincide.
    EXPECT_DOUBLE_EQ(beforeF + (check - pointF).GetTotalDays(), Planned("F"));
    EXPECT_DOUBLE_EQ(5.0, Planned("C")) << "an unfinished finish-to-start predecessor holds it back";
    // The passes stretch an auxiliary work's durations themselves; an
    // adjustment would also have rewritten its percent.
    EXPECT_EQ(33, W("D").m_time.GetPercentComplete()) << "auxiliary works are not adjusted";
    EXPECT_DOUBLE_EQ(2.0, Planned("E")) << "its successor has started";
    EXPECT_DOUBLE_EQ(2.0, Planned("A")) << "its successor has started";
}

TEST_F(FrontLine, StartToStartPredecessorOnlyNeedsToHaveStarted)
{
    driver.AddWork("A", 10.0);
    driver.AddWork("B", 10.0, {{"A", relationSS}});
    driver.AddWork("C", 10.0, {{"A", relationFF}});
    Recalculate();
    SetDone("A", 2.0);
    SetDone("B", 1.0);
    SetDone("C", 1.0);
    Recalculate();
    const COleDateTime check = ProgressPoint("A") + COleDateTimeSpan(1.0);

    ASSERT_TRUE(project.UpdateProgressToFrontLine(check));

    // The amount is left open here and for C; a plan other than 10 days is enough to show that the
    // unfinished A did not hold the work back.
    EXPECT_NE(10.0, Planned("B"));
    EXPECT_NE(10.0, Planned("C")) << "finish-to-finish predecessors do not matter";
}

TEST_F(FrontLine, RefusedCheckDatesChangeNothing)
{
    struct Case {
        const char* name;
        double done;          // of the single work A
        double checkFromPoint; // check date relative to A's progress point, calendar days
    };
    // The four check dates lie on or before the early start, where no work would be left as done.
    // The third row marks the limit: 2 days done and 2 days back land exactly on the early start,
    // and that is refused too.
    const Case cases[] = {
        {"not started, check date on its early start", 0.0, 0.0},
        {"not started, check date before its early start", 0.0, -2.0},
        {"check date as far before the point as the work is done", 2.0, -2.0},
        {"check date further back than the work is done", 2.0, -5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVelkoryject fresh;
        fresh.InitNewProject();
        fresh.m_planInfo.SetPlanStart(Day(2024, 1, 1));
        fresh.FindCalendar("1")->SetRange(Day(2024, 1, 1), COleDateTimeSpan(400.0));
        RecordingDocumentEvents events;
        fresh.SetDocument(&events);
        NetworkTestDriver freshDriver(fresh);
        freshDriver.AddWork("A", 10.0);
        fresh.BuildWorkOrder();
        fresh.CalculateSchedule();
        fresh.Recalculate(TRUE);
        CTimeInfo& time = fresh.FindWork("A")->m_time;
        // The started flag is left alone here; the remaining duration is enough to place the
        // progress point.
        time.m_spanRemaining = time.m_spanPlanDuration - COleDateTimeSpan(c.done);
        // ProgressPoint looks works up in the fixture's project, so the point of this separate
        // project is calculated directly.
        const COleDateTime point =
            ScheduleMath::AddWorkTime(*fresh.FindWork("A"), time.m_dtEarlyStart, COleDateTimeSpan(c.done));
        const std::vector<BYTE> before = recordbytes::StoreRecord(fresh);
        const INT_PTR snapshots = fresh.m_arrUndo.GetSize();

        EXPECT_FALSE(fresh.UpdateProgressToFrontLine(point + COleDateTimeSpan(c.checkFromPoint)));

        EXPECT_EQ(before, recordbytes::StoreRecord(fresh));
        EXPECT_EQ(snapshots, fresh.m_arrUndo.GetSize());
        EXPECT_FALSE(events.IsModified());
    }
}

TEST_F(FrontLine, OneRefusedWorkStopsEveryOtherWorkToo)
{
    driver.AddWork("A", 10.0);
    driver.AddWork("B", 10.0, {{"A", relationSS, 4.0}});
    Recalculate();
    SetDone("A", 5.0);
    SetDone("B", 1.0);
    // Fine for A (moves back 2 of its 5 days), too far back for B.
    const COleDateTime check = ProgressPoint("A") - COleDateTimeSpan(2.0);
    ASSERT_LE(check, ProgressPoint("B"));

    // B starts 4 days after A and has 1 day done, so its point lies on day 5, the same as A's. The
    // check date on day 3 falls before B's start, and A must keep its 10 days although its own
    // move would be possible.
    EXPECT_FALSE(project.UpdateProgressToFrontLine(check));
    EXPECT_DOUBLE_EQ(10.0, Planned("A"));
    EXPECT_DOUBLE_EQ(10.0, Planned("B"));
}

TEST_F(FrontLine, EachAdjustedWorkIsItsOwnUndoStep)
{
    driver.AddWork("A", 10.0);
    driver.AddWork("B", 10.0);
    Recalculate();
    SetDone("A", 2.0);
    SetDone("B", 2.0);
    const COleDateTime check = ProgressPoint("A") + COleDateTimeSpan(1.0);
    const INT_PTR snapshots = project.m_arrUndo.GetSize();

    ASSERT_TRUE(project.UpdateProgressToFrontLine(check));

    // Both works stretch from 10 to 11 days, and each leaves a snapshot, so one step back would
    // restore just one of them.
    EXPECT_EQ(snapshots + 2, project.m_arrUndo.GetSize());
    ASSERT_TRUE(project.StepUndo(-1));
    ASSERT_TRUE(project.StepUndo(-1));
    EXPECT_DOUBLE_EQ(10.0, Planned("A"));
    EXPECT_DOUBLE_EQ(10.0, Planned("B"));
}

TEST_F(FrontLine, PercentOfAnHourProject)
{
    CVelkoryject hours;
    hours.InitNewProject();
    hours.m_planInfo.m_nTimeUnit = 0;
    hours.m_planInfo.SetPlanStart(Day(2024, 1, 1));
    CCalendarData* calendar = hours.FindCalendar("1");
    calendar->m_nUnitMode = 0;
    // With all hours set as working hours, hours of work and hours on the clock are the same, so
    // 2/24 of a day added to the point means two hours of work.
    for (int& flag : calendar->m_nHourFlags)
        flag = 1;
    calendar->SetRange(Day(2024, 1, 1), COleDateTimeSpan(400.0));
    NetworkTestDriver hourDriver(hours);
    CWork& work = hourDriver.AddWork("A", 10.0 / 24.0);
    hours.BuildWorkOrder();
    hours.CalculateSchedule();
    hours.Recalculate(TRUE);
    // Seven of the ten hours remain, so the point lies 3 hours after the early start.
    work.m_time.m_spanRemaining = COleDateTimeSpan(7.0 / 24.0);
    const COleDateTime point =
        ScheduleMath::AddWorkTime(work, work.m_time.m_dtEarlyStart, COleDateTimeSpan(3.0 / 24.0));

    // Two hours after the point: planned 12 hours, remaining 7.
    ASSERT_TRUE(hours.UpdateProgressToFrontLine(point + COleDateTimeSpan(2.0 / 24.0)));

    EXPECT_NEAR(12.0, work.m_time.m_spanPlanDuration.GetTotalDays() * 24.0, 1e-9);
    // Here the difference is cut and not the quotient: 58.33 cut to 58 first, the way that gives
    // 12 and 54 in the day projects above, would lead to 42.
    EXPECT_EQ(41, work.m_time.GetPercentComplete()); // 100 - 700 / 12 = 41.67, truncated
}

TEST_F(FrontLine, AWorkMovedPastTheCheckDateByAnEarlierAdjustmentKeepsItsDurations)
{
    // B finishes with A. Stretching A pushes B's early start past the check
    // date, and shrinking B then would leave it less than nothing done.
    driver.AddWork("A", 10.0);
    driver.AddWork("B", 5.0, {{"A", relationFF}});
    Recalculate();
    SetDone("A", 2.0);
    W("B").m_time.m_spanRemaining = COleDateTimeSpan(2.0);
    Recalculate();
    // Counted from the start of A, B's early start is day 5, as its 5 days end with A on day 10.
    // The check date is therefore day 6, late enough for B to be accepted at first.
    const COleDateTime check = W("B").m_time.m_dtEarlyStart + COleDateTimeSpan(1.0);
    const COleDateTime pointA = ProgressPoint("A");
    ASSERT_LT(pointA + COleDateTimeSpan(2.0), check);

    ASSERT_TRUE(project.UpdateProgressToFrontLine(check));

    // The point of A is on day 2, so A grows by 4 days to 14.
    EXPECT_DOUBLE_EQ(10.0 + (check - pointA).GetTotalDays(), Planned("A"));
    // B now ends on day 14 and starts on day 9, past the check date. The call still succeeds and
    // skips B, unlike a work that is too far ahead from the outset, which refuses the whole
    // update.
    ASSERT_GT(W("B").m_time.m_dtEarlyStart, check);
    EXPECT_DOUBLE_EQ(5.0, Planned("B"));
    EXPECT_DOUBLE_EQ(2.0, W("B").m_time.m_spanRemaining.GetTotalDays());
}

} // namespace
