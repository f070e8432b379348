// The forward and backward passes: early and late dates in working calendars,
// lags in calendar time, constraints, floats and critical works.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/BaseProject.h"
#include "model/ChildProject.h"
#include "model/WorkLine.h"
#include "tests/model/SchedulingFixture.h"
#include "tests/support/Printers.h"

using namespace scheduling_test;

namespace {

// One row of a test's work table. Rows are brace-initialised by position and omitted trailing
// fields keep their defaults, so a new field belongs at the end. In {"A", 2, 0, 0, nullptr,
// "2024-01-02"} the two zeros and the null fill type, constraint and constraint date to reach the
// planned start.
struct WorkSpec {
    const char* code;
    double duration = 0; // in the project's unit
    int type = CWork::typeOrdinary;
    int constraint = 0;
    const char* constraintDate = nullptr; // as the planner enters it
    const char* plannedStart = nullptr;
    const char* actualStart = nullptr; // marks the work started
    // The default is negative because 0 is a legitimate actual duration: a row with 0 still marks
    // the work finished.
    double actualDuration = -1;        // >= 0 marks the work finished
};

// One link between two works named by code. A row of two codes, such as {"A", "B"}, is a
// finish-to-start relation without lag.
struct RelationSpec {
    const char* predecessor;
    const char* successor;
    int type = relationFS;
    double lag = 0; // in the project's unit
};

// Selects what Read fetches for an expectation. Failure traces print the enumerator's number, so
// "B field 2" means B's LS, and inserting a value in the middle renumbers those after it. The two
// floats are read in whole minutes, the dates as text.
enum Field { ES, EF, LS, LF, Critical, TotalFloatMinutes, FreeFloatMinutes, PlanEnd };

// An expected value in the text form Read produces: a date without its time when that is midnight,
// a float as whole minutes, or the critical flag as a digit. The code is left empty for PlanEnd,
// which belongs to no work.
struct Expect {
    const char* code;
    Field field;
    const char* value;
};

// Hours has already rounded to the minute, but its division by 60 can leave a value a hair under
// the whole minute once multiplied back. Adding half a minute away from zero before the truncating
// cast prevents 29 minutes from being printed as 28; 11 hours give "660".
std::string Minutes(const COleDateTimeSpan& span)
{
    return std::to_string(static_cast<long long>(Hours(span) * 60.0 + (span.m_span < 0 ? -0.5 : 0.5)));
}

// Turns one field of a calculated project into text, so that a single string comparison serves
// dates, floats and flags. Recalculate must have run first.
std::string Read(ScheduledProject& plan, const Expect& expect)
{
    // This has to come before the work lookup: PlanEnd rows carry an empty code, and Work
    // dereferences whatever FindWork returns.
    if (expect.field == PlanEnd)
        return Text(plan.PlanEnd());
    const CWork& work = plan.Work(expect.code);
    const CTimeInfo& time = work.m_time;
    switch (expect.field) {
    case ES:
        return Text(time.m_dtEarlyStart);
    case EF:
        return Text(time.m_dtEarlyFinish);
    case LS:
        return Text(time.m_dtLateStart);
    case LF:
        return Text(time.m_dtLateFinish);
    case Critical:
        return std::to_string(work.m_nCritical);
    case TotalFloatMinutes:
        return Minutes(time.m_spanTotalFloat);
    case FreeFloatMinutes:
        return Minutes(time.m_spanFreeFloat);
    // PlanEnd has already returned above, so this is reached only by a field without a case here.
    // The "?" equals none of the expected values, which makes such a row fail.
    default:
        return "?";
    }
}

// Fills a project from the two tables without calculating anything; the caller runs Recalculate
// afterwards. Works are added before relations, which refer to them by code.
void Build(ScheduledProject& plan, const std::vector<WorkSpec>& works, const std::vector<RelationSpec>& relations)
{
    const int unit = plan.project.GetTimeUnit();
    // COleDateTimeSpan counts in days, so an amount in hours has to be divided by 24: an actual
    // duration of 2 becomes 2/24 in an hour project and stays 2 in a day project. Planned
    // durations and lags go to the builder unconverted, in the project's unit.
    const double unitDays = unit == 0 ? 1.0 / 24.0 : 1.0;
    for (const WorkSpec& row : works) {
        CWork& work = plan.build.AddWork(row.code, row.duration);
        work.m_nType = row.type;
        // The date goes in as the planner enters it, together with the unit. For finish
        // constraints in a day project the entered day counts as worked: "2024-01-05" is expected
        // to give a finish of 2024-01-06 00:00, while start constraints keep the entered date. A
        // constraint without a date, as in the as-late-as-possible row, receives a default date.
        if (row.constraint != 0)
            work.m_time.SetConstraint(row.constraint, row.constraintDate ? Date(row.constraintDate) : COleDateTime(),
                                      unit);
        if (row.plannedStart != nullptr)
            work.m_time.m_dtPlanStart = Date(row.plannedStart);
        if (row.actualStart != nullptr) {
            work.m_time.m_bStarted = 1;
            work.m_time.m_dtActualStart = Date(row.actualStart);
        }
        // Zero passes this test on purpose; only the negative default leaves the work unfinished.
        if (row.actualDuration >= 0) {
            work.m_time.m_bFinished = 1;
            work.m_time.m_spanActualDuration = COleDateTimeSpan(row.actualDuration * unitDays);
        }
    }
    for (const RelationSpec& r : relations)
        plan.build.Relate(r.predecessor, r.successor, r.type, r.lag);
}

} // namespace

// A diamond in which C's 4 days outlast B's 2, so the path A, C, D is critical and B has float.
// The dates run across the weekend of 01-06 and 01-07, which the default calendar works through.
TEST(SchedulingPasses, TextbookNetworkOnTheDefaultCalendar)
{
    ScheduledProject plan("2024-01-01");
    Build(plan, {{"A", 3}, {"B", 2}, {"C", 4}, {"D", 2}}, {{"A", "B"}, {"A", "C"}, {"B", "D"}, {"C", "D"}});
    ASSERT_TRUE(plan.Recalculate());

    struct Row {
        const char* code;
        const char *es, *ef, *ls, *lf;
        double totalFloatDays, freeFloatDays;
        int critical;
    };
    // Finishes are the midnight after the last worked day, so a successor starts on the very date
    // its predecessor finishes. B can finish on 01-06, but D waits for C until 01-08: both of B's
    // floats are 2 days, and its late start moves from 01-04 to 01-06.
    const Row rows[] = {
        {"A", "2024-01-01", "2024-01-04", "2024-01-01", "2024-01-04", 0, 0, 1},
        {"B", "2024-01-04", "2024-01-06", "2024-01-06", "2024-01-08", 2, 2, 0},
        {"C", "2024-01-04", "2024-01-08", "2024-01-04", "2024-01-08", 0, 0, 1},
        {"D", "2024-01-08", "2024-01-10", "2024-01-08", "2024-01-10", 0, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        const CTimeInfo& time = plan.Time(row.code);
        EXPECT_EQ(row.es, Text(time.m_dtEarlyStart));
        EXPECT_EQ(row.ef, Text(time.m_dtEarlyFinish));
        EXPECT_EQ(row.ls, Text(time.m_dtLateStart));
        EXPECT_EQ(row.lf, Text(time.m_dtLateFinish));
        EXPECT_DOUBLE_EQ(row.totalFloatDays, time.m_spanTotalFloat.m_span);
        EXPECT_DOUBLE_EQ(row.freeFloatDays, time.m_spanFreeFloat.m_span);
        EXPECT_EQ(row.critical, plan.Work(row.code).m_nCritical);
    }
    EXPECT_EQ("2024-01-10", Text(plan.PlanEnd()));
}

// Each row is a small project of its own, built from scratch and checked only on the fields its
// rule affects. Rules that depend on an earlier calculation are reached through the number of
// runs, not through state carried between rows.
TEST(SchedulingPasses, EdgeCases)
{
    struct Case {
        const char* name;
        const char* planStart;
        int unit; // 1 day, 0 hour
        bool weekendsOff;
        std::vector<WorkSpec> works;
        // Lags add to the bound end of the predecessor. In the SF row A starts on 01-01, the lag
        // of 4 days puts B's finish on 01-05, and B's own 2 days put its start on 01-03.
        std::vector<RelationSpec> relations;
        // Some rules read the window a previous calculation left; those
        // cases calculate twice, as two edits in a row would.
        int runs;
        // The float rows bracket the critical limit from both sides: 660 minutes is critical and
        // 720 is not in a day project, 29 is and 30 is not in an hour project. The float arises
        // because A's lag delays C while B, equally long, has none, so B's float equals that lag.
        std::vector<Expect> expects;
    };
    // In the first row A works Monday 03-04 to Friday 03-08 and finishes at midnight on Saturday
    // 03-09. B takes that moment as its start without moving it to Monday; its 2 days are then
    // worked on 03-11 and 03-12, giving 03-13. In the auxiliary row X's entered 4 days play no
    // part: it fills the gap from A's finish on 01-03 to B's start on 01-06. In the last row B
    // starts 3 days after A, and the SS lag uses up 1, leaving 2 days, or 2880 minutes.
    const Case cases[] = {
        {"weekend calendar: A(5) then B(2) over the weekend",
         "2024-03-04", 1, true,
         {{"A", 5}, {"B", 2}},
         {{"A", "B"}},
         1,
         {{"A", ES, "2024-03-04"},
          {"A", EF, "2024-03-09"},
          {"B", ES, "2024-03-09"},
          {"B", EF, "2024-03-13"},
          {"A", LS, "2024-03-04"}, // walking back 5 days lands on Saturday 03-02, clamped to the early start
          {"B", LS, "2024-03-09"},
          {"A", Critical, "1"},
          {"B", Critical, "1"},
          {"", PlanEnd, "2024-03-13"}}},
        {"an FS lag of 2 days counts calendar days over the weekend",
         "2024-03-04", 1, true,
         {{"A", 5}, {"B", 2}},
         {{"A", "B", relationFS, 2}},
         1,
         {{"B", ES, "2024-03-11"}, {"B", EF, "2024-03-13"}}},
        {"an SS lag of 1 day starts the successor one calendar day later",
         "2024-03-08", 1, true,
         {{"A", 3}, {"B", 2}},
         {{"A", "B", relationSS, 1}},
         1,
         {{"B", ES, "2024-03-09"}, {"B", EF, "2024-03-13"}}},
        {"FF: the successor finishes with the predecessor plus the lag",
         "2024-01-01", 1, false,
         {{"A", 3}, {"B", 1}},
         {{"A", "B", relationFF, 1}},
         1,
         {{"B", ES, "2024-01-04"}, {"B", EF, "2024-01-05"}}},
        {"SF: the successor finishes after the predecessor's start plus the lag",
         "2024-01-01", 1, false,
         {{"A", 3}, {"B", 2}},
         {{"A", "B", relationSF, 4}},
         1,
         {{"B", ES, "2024-01-03"}, {"B", EF, "2024-01-05"}}},
        // The second calculation hands B the finish of A's planned start, so
        // B's late start no longer holds A's late finish up to its
        // must-finish date; the constraint does.
        {"must finish on later than the computed late finish raises it",
         "2024-01-01", 1, false,
         {{"A", 2, 0, CTimeInfo::constraintMustFinishOn, "2024-01-05", "2024-01-01"}, {"B", 2}},
         {{"A", "B"}},
         2,
         {{"A", EF, "2024-01-06"}, {"B", ES, "2024-01-03"}, {"B", LS, "2024-01-04"}, {"A", LF, "2024-01-06"}}},
        {"as late as possible ends with early dates equal to late dates",
         "2024-01-01", 1, false,
         {{"A", 2, 0, CTimeInfo::constraintAsLateAsPossible}, {"B", 5}, {"C", 1}},
         {{"A", "C"}, {"B", "C"}},
         1,
         {{"A", ES, "2024-01-04"}, {"A", EF, "2024-01-06"}, {"A", LS, "2024-01-04"}, {"A", LF, "2024-01-06"}}},
        {"a total float of 11 hours in a day project is critical",
         "2024-01-01", 1, false,
         {{"A", 1}, {"B", 1}, {"C", 1}},
         {{"A", "C", relationFS, 11.0 / 24.0}, {"B", "C"}},
         1,
         {{"B", TotalFloatMinutes, "660"}, {"B", Critical, "1"}}},
        {"a total float of 12 hours in a day project is not critical",
         "2024-01-01", 1, false,
         {{"A", 1}, {"B", 1}, {"C", 1}},
         {{"A", "C", relationFS, 12.0 / 24.0}, {"B", "C"}},
         1,
         {{"B", TotalFloatMinutes, "720"}, {"B", Critical, "0"}}},
        {"a total float of 29 minutes in an hour project is critical",
         "2024-01-01 08:00", 0, false,
         {{"A", 1}, {"B", 1}, {"C", 1}},
         {{"A", "C", relationFS, 29.0 / 60.0}, {"B", "C"}},
         1,
         {{"B", TotalFloatMinutes, "29"}, {"B", Critical, "1"}}},
        {"a total float of 30 minutes in an hour project is not critical",
         "2024-01-01 08:00", 0, false,
         {{"A", 1}, {"B", 1}, {"C", 1}},
         {{"A", "C", relationFS, 30.0 / 60.0}, {"B", "C"}},
         1,
         {{"B", TotalFloatMinutes, "30"}, {"B", Critical, "0"}}},
        {"a planned start inside the window pushes FS successors to it plus the duration",
         "2024-01-01", 1, false,
         {{"A", 2, 0, 0, nullptr, "2024-01-02"}, {"B", 5}, {"D", 1}},
         {{"A", "D"}},
         2,
         {{"A", ES, "2024-01-01"}, {"D", ES, "2024-01-04"}, {"D", EF, "2024-01-05"}}},
        {"a planned start outside the window is not used",
         "2024-01-01", 1, false,
         {{"A", 2, 0, 0, nullptr, "2024-01-05"}, {"B", 5}, {"D", 1}},
         {{"A", "D"}},
         2,
         {{"D", ES, "2024-01-03"}}},
        {"an auxiliary work spans from its predecessor's finish to its successor's start",
         "2024-01-01", 1, false,
         {{"A", 2}, {"X", 4, CWork::typeAuxiliary}, {"C", 5}, {"B", 1}},
         {{"A", "X"}, {"X", "B"}, {"C", "B"}},
         1,
         {{"X", ES, "2024-01-03"}, {"X", EF, "2024-01-06"}, {"X", LS, "2024-01-03"}, {"X", LF, "2024-01-06"}}},
        {"an empty project ends at its plan start", "2024-01-01", 1, false, {}, {}, 1, {{"", PlanEnd, "2024-01-01"}}},
        {"must start on holds the start back",
         "2024-01-01", 1, false,
         {{"A", 2, 0, CTimeInfo::constraintMustStartOn, "2024-01-05"}},
         {},
         1,
         {{"A", ES, "2024-01-05"}, {"A", EF, "2024-01-07"}}},
        {"start no earlier than holds the start back",
         "2024-01-01", 1, false,
         {{"A", 2, 0, CTimeInfo::constraintStartNoEarlierThan, "2024-01-03"}},
         {},
         1,
         {{"A", ES, "2024-01-03"}}},
        {"a started work starts at its actual start whatever its constraint",
         "2024-01-01", 1, false,
         {{"A", 2, 0, CTimeInfo::constraintMustStartOn, "2024-01-05", nullptr, "2024-01-02"}},
         {},
         1,
         {{"A", ES, "2024-01-02"}, {"A", EF, "2024-01-04"}}},
        {"finish no earlier than stretches the work from its start",
         "2024-01-01", 1, false,
         {{"A", 2, 0, CTimeInfo::constraintFinishNoEarlierThan, "2024-01-05"}},
         {},
         1,
         {{"A", ES, "2024-01-01"}, {"A", EF, "2024-01-06"}}},
        {"start no later than pulls the late start in",
         "2024-01-01", 1, false,
         {{"A", 2, 0, CTimeInfo::constraintStartNoLaterThan, "2024-01-02"}, {"B", 5}},
         {},
         1,
         {{"A", LS, "2024-01-02"}, {"A", LF, "2024-01-06"}}},
        {"start no later than on the early start leaves the late start",
         "2024-01-01", 1, false,
         {{"A", 2, 0, CTimeInfo::constraintStartNoLaterThan, "2024-01-01"}, {"B", 5}},
         {},
         1,
         {{"A", LS, "2024-01-04"}}},
        {"a finished work is scheduled with its actual duration",
         "2024-01-01", 1, false,
         {{"A", 5, 0, 0, nullptr, nullptr, "2024-01-01", 2}, {"B", 1}},
         {{"A", "B"}},
         1,
         {{"A", EF, "2024-01-03"}, {"B", ES, "2024-01-03"}}},
        {"free float of an SS predecessor counts from its early start",
         "2024-01-01", 1, false,
         {{"A", 2}, {"B", 1, 0, CTimeInfo::constraintStartNoEarlierThan, "2024-01-04"}},
         {{"A", "B", relationSS, 1}},
         1,
         {{"A", FreeFloatMinutes, "2880"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduledProject plan(c.planStart, c.unit);
        if (c.weekendsOff)
            plan.WeekendsOff();
        Build(plan, c.works, c.relations);
        // The project is kept between runs, so a second run sees the dates the first one wrote. A
        // failed ASSERT leaves the whole test, and the remaining rows are then not tried.
        for (int run = 0; run < c.runs; ++run)
            ASSERT_TRUE(plan.Recalculate());
        for (const Expect& expect : c.expects) {
            SCOPED_TRACE(std::string(expect.code) + " field " + std::to_string(expect.field));
            EXPECT_EQ(expect.value, Read(plan, expect));
        }
    }
}

// A loop makes Recalculate return false, yet the passes still run over the works that were ordered
// before the walk stopped. Those get their dates, and the others must stay untouched.
TEST(SchedulingPasses, ALoopLeavesTheWorksOutsideTheOrderUnscheduled)
{
    ScheduledProject plan("2024-01-01");
    // The map visits A B C D E; the loop C-D closes on the path's first work,
    // then D is met on the path and the walk stops before E.
    Build(plan, {{"A", 2}, {"B", 3}, {"C", 1}, {"D", 1}, {"E", 4}}, {{"A", "B"}, {"D", "C"}, {"C", "D"}});
    EXPECT_FALSE(plan.Recalculate());
    // Only A and B made it into the order.
    ASSERT_EQ(2, plan.project.m_arrWorkOrder.GetSize());

    EXPECT_EQ("2024-01-03", Text(plan.Time("B").m_dtEarlyStart));
    EXPECT_EQ("2024-01-06", Text(plan.Time("B").m_dtEarlyFinish));
    EXPECT_EQ("2024-01-06", Text(plan.PlanEnd())) << "E's 4 days do not count";
    for (const char* code : {"C", "D", "E"}) {
        SCOPED_TRACE(code);
        // The expected value is a default-constructed date, which is what a work holds until a
        // pass writes to it.
        EXPECT_EQ(COleDateTime(), plan.Time(code).m_dtEarlyStart);
        EXPECT_EQ(COleDateTime(), plan.Time(code).m_dtLateFinish);
    }
}

// Layout flags must be raised by a real change of dates and not by the mere act of recalculating.
// The test clears them, recalculates unchanged, then lengthens one work and looks at which flags
// came up.
TEST(SchedulingPasses, OnlyWorksWhoseDatesChangedNeedANewLayout)
{
    ScheduledProject plan("2024-01-01");
    Build(plan, {{"A", 3}, {"B", 2}, {"C", 4}, {"D", 2}}, {{"A", "B"}, {"A", "C"}, {"B", "D"}, {"C", "D"}});
    ASSERT_TRUE(plan.Recalculate());
    // Each work has two flags, one per cache in m_extra. They are cleared here because the first
    // calculation, which gives the works their dates, would otherwise leave its own marks in the
    // result.
    const auto clearFlags = [&plan] {
        for (const char* code : {"A", "B", "C", "D"})
            for (CWorkExtraList& cache : plan.Work(code).m_extra)
                cache.m_bNeedsLayout = 0;
    };
    // Writes two digits per work in the order A, B, C, D, each pair followed by a space; the
    // trailing space is therefore part of the expected strings.
    const auto flags = [&plan] {
        std::string text;
        for (const char* code : {"A", "B", "C", "D"}) {
            const CWork& work = plan.Work(code);
            text += std::to_string(work.m_extra[0].m_bNeedsLayout) + std::to_string(work.m_extra[1].m_bNeedsLayout);
            text += ' ';
        }
        return text;
    };

    clearFlags();
    ASSERT_TRUE(plan.Recalculate());
    EXPECT_EQ("00 00 00 00 ", flags()) << "nothing moved";

    // B becomes longer than C: B and D move, C gains float, A keeps its dates.
    plan.Time("B").m_spanPlanDuration = COleDateTimeSpan(5.0);
    // No second clearing is needed, since the check above has just shown all flags at zero.
    ASSERT_TRUE(plan.Recalculate());
    // B now runs from 01-04 to 01-09 and D from 01-09 to 01-11. C keeps its early dates, but its
    // late finish moves from 01-08 to 01-09, and that alone is enough to flag it. A stays critical
    // with the same dates.
    EXPECT_EQ("00 11 11 11 ", flags());
    EXPECT_EQ("2024-01-11", Text(plan.PlanEnd()));
}

// The passes must copy each work's critical flag to the arrow at its line index, in both
// directions: set it for a critical work and clear it for one with float.
TEST(SchedulingPasses, HandsTheCriticalFlagToTheWorkArrow)
{
    ScheduledProject plan("2024-01-01");
    Build(plan, {{"A", 3}, {"B", 2}, {"C", 4}, {"D", 2}}, {{"A", "B"}, {"A", "C"}, {"B", "D"}, {"C", "D"}});
    auto* lineA = new CWorkLine;
    auto* lineB = new CWorkLine;
    // B has 2 days of float, so starting from 1 shows that a stale flag is reset; from 0 the check
    // would pass even if nothing were written.
    lineB->m_bCritical = 1;
    // The order of these calls gives the arrows the indexes 0 and 1 used below. The test keeps its
    // raw pointers to read the flags after the calculation.
    plan.project.m_arrLines.Add(lineA);
    plan.project.m_arrLines.Add(lineB);
    plan.Work("A").m_nLineIndex = 0;
    plan.Work("B").m_nLineIndex = 1;
    plan.Work("D").m_nLineIndex = 7; // no such arrow: nothing to hand it to

    ASSERT_TRUE(plan.Recalculate());
    EXPECT_EQ(1, lineA->m_bCritical);
    EXPECT_EQ(0, lineB->m_bCritical);
    EXPECT_EQ(1, plan.Work("D").m_nCritical);
}

// The owner calculates an embedded project as one of its works, S. Going forward, S's early start
// becomes the inner plan start and the inner works give S its finish; going backward, S's late
// finish becomes the inner plan end and the inner late starts give S its late start.
TEST(SchedulingPasses, SchedulesEmbeddedProjectsWithTheirOwner)
{
    ScheduledProject plan("2024-01-01");
    Build(plan, {{"A", 2}, {"B", 1}, {"C", 10}}, {});
    auto* child = new CChildProject;
    // The code is set before the child enters the map, and the relations below find it by that
    // code.
    child->m_strCode = "S";
    plan.project.AddWorkToMap(child);
    plan.build.Relate("A", "S").Relate("S", "B");
    ProjectBuilder inner(child->m_subProject);
    inner.AddWork("X", 3);
    inner.AddWork("Y", 2);
    inner.Relate("X", "Y");
    ASSERT_TRUE(plan.Recalculate());

    // A finishes on 01-03, so X runs to 01-06 and Y to 01-08. S thus gets 5 days that nobody
    // entered. C's 10 days put the plan end at 01-11, B may start as late as 01-10, and S inherits
    // that as its late finish. Walking back through Y to 01-08 and X to 01-05 gives S's late start
    // and 2 days of total float.
    const CTimeInfo& s = child->m_time;
    EXPECT_EQ("2024-01-03", Text(s.m_dtEarlyStart));
    EXPECT_EQ("2024-01-08", Text(s.m_dtEarlyFinish));
    EXPECT_DOUBLE_EQ(5.0, s.m_spanPlanDuration.m_span);
    EXPECT_EQ("2024-01-10", Text(s.m_dtLateFinish));
    EXPECT_EQ("2024-01-05", Text(s.m_dtLateStart)) << "the embedded works' earliest late start";
    EXPECT_DOUBLE_EQ(2.0, s.m_spanTotalFloat.m_span);
    EXPECT_DOUBLE_EQ(0.0, s.m_spanFreeFloat.m_span);

    // The inner plan end is the late finish the owner allows, 01-10, and not the inner works' own
    // finish of 01-08. This is why Y, which is last in its project, still has 2 days of float.
    CBaseProject& sub = child->m_subProject;
    EXPECT_EQ("2024-01-03", Text(sub.m_planInfo.GetPlanStart()));
    EXPECT_EQ("2024-01-10", Text(sub.m_planInfo.GetPlanEnd()));
    EXPECT_EQ("2024-01-06", Text(sub.FindWork("Y")->m_time.m_dtEarlyStart));
    EXPECT_EQ("2024-01-08", Text(sub.FindWork("Y")->m_time.m_dtLateStart));
    EXPECT_EQ("2024-01-08", Text(plan.Time("B").m_dtEarlyStart));
    EXPECT_EQ("2024-01-05", Text(plan.Time("A").m_dtLateFinish));
    EXPECT_EQ("2024-01-11", Text(plan.PlanEnd()));
}

// With no inner works there is no late start to collect, so S must take its late finish for it. S
// has no length: it finishes on 01-03, where it starts, and C's 6 days allow it until 01-07, a
// limit that passes on to A.
TEST(SchedulingPasses, AnEmbeddedProjectWithoutWorksStartsAsLateAsItFinishes)
{
    ScheduledProject plan("2024-01-01");
    Build(plan, {{"A", 2}, {"C", 6}}, {});
    auto* child = new CChildProject;
    child->m_strCode = "S";
    plan.project.AddWorkToMap(child);
    plan.build.Relate("A", "S");
    ASSERT_TRUE(plan.Recalculate());

    EXPECT_EQ("2024-01-03", Text(child->m_time.m_dtEarlyFinish));
    EXPECT_EQ("2024-01-07", Text(child->m_time.m_dtLateFinish));
    EXPECT_EQ("2024-01-07", Text(child->m_time.m_dtLateStart));
    EXPECT_EQ("2024-01-07", Text(plan.Time("A").m_dtLateFinish));
}

// The same six-day work is scheduled under different calendar codes, and its finish reveals which
// calendar was used.
TEST(SchedulingPasses, WorksFallBackToCalendarOneThenToPlainTime)
{
    // Six days from Monday 03-04: Tuesday 03-12 over a weekend, Sunday 03-10
    // when every day works.
    struct Case {
        const char* name;
        const char* calendarCode;
        bool keepCalendarOne;
        const char* expectedFinish;
    };
    const Case cases[] = {
        {"its own calendar", "1", true, "2024-03-12"},
        {"another calendar of the project", "2", true, "2024-03-10"},
        {"a code naming no calendar takes calendar 1", "7", true, "2024-03-12"},
        {"without calendar 1 plain calendar time", "7", false, "2024-03-10"},
        {"a calendar without working days moves in plain time", "3", true, "2024-03-10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduledProject plan("2024-03-04");
        plan.WeekendsOff();
        plan.build.AddCalendar("2", "every day");
        // With every flag of every week pattern at zero, a walk looking for a working day would
        // find none; the row expects plain calendar days instead.
        CCalendarData& idle = plan.build.AddCalendar("3", "no working day");
        for (auto& pattern : idle.m_nWeekPatterns)
            for (int& flag : pattern)
                flag = 0;
        // Both steps are needed: the delete frees the calendar, and removing the key keeps later
        // lookups from returning the freed object.
        if (!c.keepCalendarOne) {
            delete plan.project.FindCalendar("1");
            plan.project.m_mapCalendars.RemoveKey("1");
        }
        plan.build.AddWork("A", 6).SetCalendarCode(c.calendarCode);
        ASSERT_TRUE(plan.Recalculate());
        EXPECT_EQ(c.expectedFinish, Text(plan.Time("A").m_dtEarlyFinish));
        // A is the sole work and sets the plan end itself, so it has no float and its late start
        // equals the plan start under each calendar.
        EXPECT_EQ("2024-03-04", Text(plan.Time("A").m_dtLateStart));
    }
}

// S passes dates on through relations that bind a start: FS and SS predecessors and an FS
// successor. The other types must leave its dates alone.
TEST(SchedulingPasses, ASubProjectFollowsOnlyStartBoundRelations)
{
    // A(3) -> S, S embeds X(2); S -> B(1) -> D(8) when a successor is named.
    struct Case {
        const char* name;
        int predecessorType;
        double predecessorLag;
        int successorType; // -1: none
        const char* expectedStart;
        const char* expectedLateFinish;
        double expectedFreeFloat;
    };
    // With an FS lag of 1, S starts on 01-05 and X ends on 01-07; C's 10 days put the plan end at
    // 01-11, leaving 4 days free. In the FF and SF rows S starts at the plan start, so 8 days
    // remain. With the SS successor B starts on 01-04 and D ends on 01-13: S's late finish is that
    // plan end, yet its free float is 0 rather than 7 days.
    const Case cases[] = {
        {"FS predecessor with a lag", relationFS, 1, -1, "2024-01-05", "2024-01-11", 4},
        {"SS predecessor with a lag", relationSS, 1, -1, "2024-01-02", "2024-01-11", 7},
        {"an FF predecessor is not followed", relationFF, 0, -1, "2024-01-01", "2024-01-11", 8},
        {"an SF predecessor is not followed", relationSF, 0, -1, "2024-01-01", "2024-01-11", 8},
        {"an FS successor binds the late finish", relationFS, 0, relationFS, "2024-01-04", "2024-01-06", 0},
        {"an SS successor binds nothing and leaves no free float", relationFS, 0, relationSS, "2024-01-04",
         "2024-01-13", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduledProject plan("2024-01-01");
        Build(plan, {{"A", 3}, {"B", 1}, {"D", 8}, {"C", 10}}, {{"B", "D"}});
        auto* child = new CChildProject;
        child->m_strCode = "S";
        plan.project.AddWorkToMap(child);
        ProjectBuilder(child->m_subProject).AddWork("X", 2);
        plan.build.Relate("A", "S", c.predecessorType, c.predecessorLag);
        // The negative type means no successor, and S then floats against the plan end alone.
        if (c.successorType >= 0)
            plan.build.Relate("S", "B", c.successorType);
        ASSERT_TRUE(plan.Recalculate());

        EXPECT_EQ(c.expectedStart, Text(child->m_time.m_dtEarlyStart));
        EXPECT_EQ(c.expectedLateFinish, Text(child->m_time.m_dtLateFinish));
        EXPECT_DOUBLE_EQ(c.expectedFreeFloat, child->m_time.m_spanFreeFloat.m_span);
    }
}

TEST(SchedulingPasses, EachWorkWalksItsOwnCalendarWhereCalendarsAlternate)
{
    // Calendar 1 rests at weekends, calendar 2 works every day; code 7 names
    // no calendar and takes calendar 1. The chain switches calendar at every
    // work, so a walk made ready for one work must not serve the next.
    ScheduledProject plan("2024-03-04");
    plan.WeekendsOff();
    plan.build.AddCalendar("2", "every day");
    Build(plan, {{"A", 2}, {"B", 4}, {"C", 2}, {"D", 4}, {"E", 2}},
          {{"A", "B"}, {"B", "C"}, {"C", "D"}, {"D", "E"}});
    // WorkSpec has no calendar column, so the codes are assigned after Build and before the
    // calculation.
    const char* calendars[][2] = {{"A", "1"}, {"B", "2"}, {"C", "7"}, {"D", "2"}, {"E", "1"}};
    for (const auto& row : calendars)
        plan.Work(row[0]).SetCalendarCode(row[1]);
    // An embedded project whose calendar 2 rests at weekends.
    auto* child = new CChildProject;
    child->m_strCode = "S";
    plan.project.AddWorkToMap(child);
    ProjectBuilder inner(child->m_subProject);
    // The inner calendar shares the code "2" with the owner's but rests at weekends. X's 6 days
    // from 03-04 therefore end on 03-12; using the owner's calendar 2 would give 03-10.
    ProjectBuilder::SetWeekendsOff(inner.AddCalendar("2", "weekdays"));
    inner.AddWork("X", 6).SetCalendarCode("2");
    ASSERT_TRUE(plan.Recalculate());

    // B works 03-06 to 03-09 including Saturday and finishes on Sunday 03-10; C, under calendar 1,
    // works 03-11 and 03-12 and finishes on 03-13. The chain is critical throughout, so each late
    // start equals the finish of the work before it, even where that falls on a Sunday, as for C
    // and E.
    const Expect expected[] = {
        {"A", EF, "2024-03-06"}, {"B", EF, "2024-03-10"}, {"C", EF, "2024-03-13"}, {"D", EF, "2024-03-17"},
        {"E", EF, "2024-03-20"}, {"E", LS, "2024-03-17"}, {"D", LS, "2024-03-13"}, {"C", LS, "2024-03-10"},
        {"B", LS, "2024-03-06"}, {"A", LS, "2024-03-04"}, {"S", EF, "2024-03-12"}, {"", PlanEnd, "2024-03-20"},
    };
    for (const Expect& e : expected)
        EXPECT_EQ(e.value, Read(plan, e)) << e.code << " field " << e.field;
}
