// The computed labour curve against the plain count of the labour of works
// running in each interval, and the entered labour ranges: how a new range
// merges with the ones already entered.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/LabourRangeDialog.h"
#include "tests/model/ControllerFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using controllertest::ControllerFixture;
using controllertest::Day;

// A copy by value of one CLabourResLine. The project's lists hold pointers, so comparing them
// directly would compare addresses; vectors of this type compare dates and amounts.
struct Record {
    COleDateTime start;
    COleDateTime end;
    int amount;
    bool operator==(const Record& other) const
    {
        return start == other.start && end == other.end && amount == other.amount;
    }
};

// gtest finds this operator through the namespace of Record and uses it in failure messages. Dates
// print as day numbers, so 1 January 2024 shows as 45292.
std::ostream& operator<<(std::ostream& os, const Record& r)
{
    return os << "[" << static_cast<DATE>(r.start) << ", " << static_cast<DATE>(r.end) << ") x" << r.amount;
}

// Copies the lines in list order without sorting, so a comparison also fails when the right
// records stand in the wrong order.
std::vector<Record> Records(const CLabourResLineArray& list)
{
    std::vector<Record> records;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const CLabourResLine* line = list.GetAt(i);
        records.push_back(Record{line->m_dtStart, line->m_dtEnd, line->m_nAmount});
    }
    return records;
}

// The curve as the definition reads: every interval between neighbouring
// positions, every work looked at once per interval.
std::vector<Record> NaiveCurve(const CVelkoryject& project)
{
    const CCalendar& scale = *project.GetTimeScale();
    const CWorkPtrArray& works = project.m_arrFlatWorks;
    // The set sorts the positions and drops duplicates, so works that start or finish at the same
    // x give one boundary between them.
    std::set<int> xs;
    for (INT_PTR i = 0; i < works.GetSize(); ++i) {
        xs.insert(scale.DateToX(works.GetAt(i)->m_time.m_dtEarlyStart, FALSE));
        xs.insert(scale.DateToX(works.GetAt(i)->m_time.m_dtEarlyFinish, FALSE));
    }
    const std::vector<int> positions(xs.begin(), xs.end());
    std::vector<Record> records;
    int total = 0;
    // Written as p + 1 < size because size() - 1 would wrap around on an empty list. With no
    // position or a single one the loop does not run and the curve is empty.
    for (size_t p = 0; p + 1 < positions.size(); ++p) {
        const int x1 = positions[p];
        const int x2 = positions[p + 1];
        // The scale's own dates are a fallback. The start stays when no work starts at x1, and the
        // end stays when no work finishes at x2.
        Record record{scale.XToDate(x1, FALSE), scale.XToDate(x2, FALSE), 0};
        int change = 0;
        for (INT_PTR i = 0; i < works.GetSize(); ++i) {
            const CWork* work = works.GetAt(i);
            if (scale.DateToX(work->m_time.m_dtEarlyStart, FALSE) == x1) {
                change += work->GetLabour();
                // When several works start at x1, the last one in the flat list sets the date.
                // This shows on month and quarter scales, where different dates share a position.
                // The end date below is chosen in the same way.
                record.start = work->m_time.m_dtEarlyStart;
            }
            if (scale.DateToX(work->m_time.m_dtEarlyFinish, FALSE) == x1)
                change -= work->GetLabour();
            if (scale.DateToX(work->m_time.m_dtEarlyFinish, FALSE) == x2)
                record.end = work->m_time.m_dtEarlyFinish;
        }
        // The total carries over from interval to interval, since change holds just the starts and
        // finishes at x1. With 10 running, two works of 4 and 6 finishing and one of 5 starting
        // give 10 - 10 + 5 = 5. A work that starts and finishes at x1 adds and subtracts its
        // labour, so it cancels out.
        total += change;
        record.amount = total;
        records.push_back(record);
    }
    return records;
}

class LabourCurve : public ControllerFixture {};

TEST_F(LabourCurve, MatchesThePlainCountOnRandomDayProjects)
{
    // The seed drives both the random generator and the choice of scale, so a failing seed from
    // the trace gives the same project again.
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CVelkoryject random;
        random.InitNewProject();
        random.m_planInfo.SetPlanStart(Day(2024, 1, 1));
        random.FindCalendar("1")->SetRange(Day(2024, 1, 1), COleDateTimeSpan(400.0));
        // On the coarser scales several dates share one position, so the
        // records take their dates from the works, not from the scale.
        const int units[] = {CCalendar::unitDay, CCalendar::unitMonth, CCalendar::unitQuarter};
        // Seed 1 takes the month scale, seed 2 the quarter and seed 3 the day, and so on in turn,
        // which gives ten projects on each scale.
        random.GetTimeScale()->SetUnit(units[seed % 3]);
        NetworkTestDriver randomDriver(random);
        std::mt19937 rng(seed);
        const int count = 2 + static_cast<int>(rng() % 40);
        std::vector<std::string> codes;
        for (int i = 0; i < count; ++i)
            codes.push_back("W" + std::to_string(i));
        for (int i = 0; i < count; ++i) {
            // Links run from a lower index to a higher one, so the random network cannot contain a
            // cycle. The type is 0 to 3 and the lag 0 to 2.
            std::vector<NetworkTestDriver::Link> links;
            for (int j = 0; j < i; ++j)
                if (rng() % 5 == 0)
                    links.push_back({codes[j].c_str(), static_cast<int>(rng() % 4), static_cast<double>(rng() % 3)});
            // Zero-day works start and finish at one position.
            CWork& work = randomDriver.AddWork(codes[i], static_cast<double>(rng() % 7), links);
            work.m_nLabour = static_cast<int>(rng() % 25);
        }
        random.BuildWorkOrder();
        random.CalculateSchedule();
        random.Recalculate(TRUE);
        // NaiveCurve walks the same flat list. A work missing from it would be missing from the
        // expected curve too and go unnoticed, so the count is checked first.
        ASSERT_EQ(count, random.m_arrFlatWorks.GetSize());

        random.ComputeLabourCurve();

        const std::vector<Record> expected = NaiveCurve(random);
        // Two empty lists would compare equal, so this makes sure that the comparison below has
        // something to compare.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(expected, Records(random.m_arrLabourCurve));
    }
}

// The dates can be followed by hand: A and B take three days from 1 January and end on the 4th, C
// takes the next two and ends on the 6th. An end is the first moment after the work, so one
// record's end equals the next one's start. The amounts are 4 + 6 = 10, then 5.
TEST_F(LabourCurve, SmallProjects)
{
    driver.AddWork("A", 3.0);
    driver.AddWork("B", 3.0);
    driver.AddWork("C", 2.0, {{"A"}});
    W("A").m_nLabour = 4;
    W("B").m_nLabour = 6;
    W("C").m_nLabour = 5;
    Recalculate();

    project.ComputeLabourCurve();

    // A and B run together, then C alone after A.
    const std::vector<Record> expected = {
        {Day(2024, 1, 1), Day(2024, 1, 4), 10},
        {Day(2024, 1, 4), Day(2024, 1, 6), 5},
    };
    EXPECT_EQ(expected, Records(project.m_arrLabourCurve));

    // Computing again replaces the list.
    project.ComputeLabourCurve();
    EXPECT_EQ(expected, Records(project.m_arrLabourCurve));
}

TEST_F(LabourCurve, WorksSharingBothPositionsGiveOneRecord)
{
    driver.AddWork("A", 4.0);
    driver.AddWork("B", 4.0);
    W("A").m_nLabour = 3;
    W("B").m_nLabour = 8;
    Recalculate();

    project.ComputeLabourCurve();

    // The two works have one start and one finish position between them, hence a single interval
    // with 3 + 8 = 11.
    const std::vector<Record> expected = {{Day(2024, 1, 1), Day(2024, 1, 5), 11}};
    EXPECT_EQ(expected, Records(project.m_arrLabourCurve));
}

TEST_F(LabourCurve, FewerThanTwoPositionsGiveNoRecord)
{
    // A leftover line is put in first, so the empty result shows that the old list is cleared even
    // when there is nothing to compute.
    project.m_arrLabourCurve.Add(new CLabourResLine(Day(2024, 1, 1), Day(2024, 1, 2), 7));
    project.ComputeLabourCurve();
    EXPECT_EQ(0, project.m_arrLabourCurve.GetSize()) << "no works";

    // A zero-day work starts and finishes at the same position. One position bounds no interval,
    // so its labour of 5 appears nowhere.
    driver.AddWork("M", 0.0);
    W("M").m_nLabour = 5;
    Recalculate();
    project.ComputeLabourCurve();
    EXPECT_EQ(0, project.m_arrLabourCurve.GetSize()) << "one milestone";
}

// Entered ranges: each row starts from the listed ranges (days of
// January 2024), inserts one range and expects the list after it.
struct RangeSpec {
    int start;
    int end;
    int amount;
};

TEST(LabourRanges, InsertingMergesWithTheEnteredRanges)
{
    struct Case {
        const char* name;
        std::vector<RangeSpec> before;
        RangeSpec inserted;
        BOOL accepted;
        std::vector<RangeSpec> after;
    };
    // In the accepted rows each range ends on the day the next one starts. That is why {8, 10}
    // after {1, 5} becomes {5, 10}: the gap is filled with the new amount. A cut range keeps its
    // amount on both sides, as {1, 10, 2} does around {4, 6, 7}. Refused rows expect the list as
    // it was.
    const std::vector<Case> cases = {
        {"first range kept as entered", {}, {3, 7, 5}, TRUE, {{3, 7, 5}}},
        {"after a gap starts at the last end", {{1, 5, 2}}, {8, 10, 4}, TRUE, {{1, 5, 2}, {5, 10, 4}}},
        {"after a gap with the same amount extends the last", {{1, 5, 2}}, {8, 10, 2}, TRUE, {{1, 10, 2}}},
        {"inside another amount splits it in three", {{1, 10, 2}}, {4, 6, 7}, TRUE,
         {{1, 4, 2}, {4, 6, 7}, {6, 10, 2}}},
        {"inside the same amount changes nothing", {{1, 10, 2}}, {4, 6, 2}, TRUE, {{1, 10, 2}}},
        {"same start and covering everything replaces all", {{1, 4, 2}, {4, 9, 3}}, {1, 12, 6}, TRUE, {{1, 12, 6}}},
        {"front of a range", {{1, 4, 2}, {4, 9, 3}}, {4, 6, 8}, TRUE, {{1, 4, 2}, {4, 6, 8}, {6, 9, 3}}},
        {"over the tail of one and the head of the next", {{1, 5, 2}, {5, 9, 3}}, {3, 7, 8}, TRUE,
         {{1, 3, 2}, {3, 7, 8}, {7, 9, 3}}},
        {"covering a whole middle range", {{1, 3, 2}, {3, 6, 3}, {6, 9, 4}}, {2, 7, 8}, TRUE,
         {{1, 2, 2}, {2, 7, 8}, {7, 9, 4}}},
        {"end equal to start refused", {{1, 5, 2}}, {3, 3, 8}, FALSE, {{1, 5, 2}}},
        {"end before start refused", {{1, 5, 2}}, {4, 2, 8}, FALSE, {{1, 5, 2}}},
        {"reversed first range refused", {}, {4, 2, 8}, FALSE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBaseProject project;
        // The starting ranges go through the same merging, so a row's list must be one that
        // merging leaves alone: in date order, without gaps, and with different amounts in
        // neighbours.
        for (const RangeSpec& r : c.before)
            ASSERT_TRUE(project.InsertLabourRange(new CLabourResLine(Day(2024, 1, r.start), Day(2024, 1, r.end), r.amount)));
        const RangeSpec& n = c.inserted;

        EXPECT_EQ(c.accepted,
                  project.InsertLabourRange(new CLabourResLine(Day(2024, 1, n.start), Day(2024, 1, n.end), n.amount)));

        std::vector<Record> expected;
        for (const RangeSpec& r : c.after)
            expected.push_back(Record{Day(2024, 1, r.start), Day(2024, 1, r.end), r.amount});
        EXPECT_EQ(expected, Records(project.m_arrLabourRanges));
    }
}

// Ranges with the same dates come only from files. Inserting a range in
// front of them re-sorts the list by exchanges: with X, Y (both days 10-20)
// and Z (21-25) and the new N (1-2) appended, place 0 takes N from X, then
// place 2 takes X from Z, so Y now comes before X.
TEST(LabourRanges, ReSortingKeepsTheExchangeSortsOrderOfEqualRanges)
{
    CBaseProject project;
    // Added straight to the array, past the merging in InsertLabourRange, so that two ranges with
    // the same dates can stand side by side.
    for (const RangeSpec& r : std::vector<RangeSpec>{{10, 20, 1}, {10, 20, 2}, {21, 25, 3}})
        project.m_arrLabourRanges.Add(new CLabourResLine(Day(2024, 1, r.start), Day(2024, 1, r.end), r.amount));

    ASSERT_TRUE(project.InsertLabourRange(new CLabourResLine(Day(2024, 1, 1), Day(2024, 1, 2), 5)));

    // The amounts tell the equal ranges apart: X has 1 and Y has 2. A stable sort would leave 1
    // before 2 and fail here.
    const std::vector<Record> expected = {
        {Day(2024, 1, 1), Day(2024, 1, 2), 5},
        {Day(2024, 1, 10), Day(2024, 1, 20), 2},
        {Day(2024, 1, 10), Day(2024, 1, 20), 1},
        {Day(2024, 1, 21), Day(2024, 1, 25), 3},
    };
    EXPECT_EQ(Records(project.m_arrLabourRanges), expected);
}

TEST(LabourRanges, EnteringRunsTheDialogAndInsertsOnlyOnOk)
{
    CBaseProject project;
    RecordingDocumentEvents events;
    project.SetDocument(&events);
    ScriptedDialogs dialogs;
    CLabourRangeDlgArgs seen;
    CLabourResLine shown;
    dialogs.On(IDD_LABOUR_RANGE, [&](CDialogArgs& args) -> INT_PTR {
        // The cast to a reference throws if the dialog is run with another type of arguments, so a
        // wrong type cannot pass unnoticed.
        auto& rangeArgs = dynamic_cast<CLabourRangeDlgArgs&>(args);
        seen = rangeArgs;
        // Copied before the edit below, so shown keeps the amount of 3 that the dialog was opened
        // with, while the list later receives 9.
        shown = *rangeArgs.m_pRange;
        rangeArgs.m_pRange->m_nAmount = 9; // edited in the dialog
        return IDOK;
    });

    EXPECT_TRUE(project.EnterLabourRange(Day(2024, 1, 2), Day(2024, 1, 5), 3));

    EXPECT_EQ(&project, seen.m_pProject);
    EXPECT_EQ(project.GetTimeUnit(), seen.m_nTimeUnit);
    EXPECT_EQ((Record{Day(2024, 1, 2), Day(2024, 1, 5), 3}), (Record{shown.m_dtStart, shown.m_dtEnd, shown.m_nAmount}));
    EXPECT_EQ((std::vector<Record>{{Day(2024, 1, 2), Day(2024, 1, 5), 9}}), Records(project.m_arrLabourRanges));
    EXPECT_TRUE(events.IsModified());

    // Clears the modified mark left by the first entry, so the checks below see just what the
    // cancelled and refused entries do.
    events.Reset();
    dialogs.On(IDD_LABOUR_RANGE, IDCANCEL);
    EXPECT_FALSE(project.EnterLabourRange(Day(2024, 1, 6), Day(2024, 1, 8), 4));
    EXPECT_EQ(1, project.m_arrLabourRanges.GetSize());
    EXPECT_FALSE(events.IsModified());

    // A range edited into an empty one is refused and leaves the list alone.
    dialogs.On(IDD_LABOUR_RANGE, [](CDialogArgs& args) -> INT_PTR {
        auto& rangeArgs = dynamic_cast<CLabourRangeDlgArgs&>(args);
        rangeArgs.m_pRange->m_dtEnd = rangeArgs.m_pRange->m_dtStart;
        return IDOK;
    });
    // OK alone does not make the call succeed: the edited range has its end equal to its start,
    // which InsertLabourRange refuses in the table above.
    EXPECT_FALSE(project.EnterLabourRange(Day(2024, 1, 6), Day(2024, 1, 8), 4));
    EXPECT_EQ(1, project.m_arrLabourRanges.GetSize());
    EXPECT_FALSE(events.IsModified());
}

} // namespace
