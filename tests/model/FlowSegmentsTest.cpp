// Flow work: a chain of processes copied over sections and layers, named,
// put on rows and linked finish-to-start.

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "model/WorkLine.h"
#include "tests/model/ControllerFixture.h"
#include "tests/support/CountingWaitCursor.h"

namespace {

using controllertest::ControllerFixture;
using controllertest::Day;

// Follows m_pWork of each relation and puts the names into a set, so the order of the predecessors
// does not matter and two predecessors of the same name count once. Checks built on it need works
// whose names differ; the tests that use it pass TRUE for numbering, which gives names such as
// A1.1 and A1.2.
std::set<std::string> PredecessorNames(const CWork& work)
{
    std::set<std::string> names;
    for (INT_PTR i = 0; i < work.m_arrPredecessors.GetSize(); ++i)
        names.insert(work.m_arrPredecessors.GetAt(i)->m_pWork->m_info.m_strName.GetString());
    return names;
}

// Calendar "1" gets a range that begins on the plan start and runs for 400 days, so the short
// flows of these tests are scheduled inside it. Callers run this on a new project before they add
// works.
void StartProject(CVelkoryject& project)
{
    project.InitNewProject();
    project.m_planInfo.SetPlanStart(Day(2024, 1, 1));
    project.FindCalendar("1")->SetRange(Day(2024, 1, 1), COleDateTimeSpan(400.0));
}

class FlowSegmentsTest : public ControllerFixture {
protected:
    // A chain of works "A", "B", ... of 2, 3, ... days, each after the last.
    void BuildChain(int n, CWorkPtrArray& chain)
    {
        for (int i = 0; i < n; ++i) {
            const std::string code(1, static_cast<char>('A' + i));
            const std::string previous(1, static_cast<char>('A' + i - 1));
            // The first work takes no predecessor, so the string made for it from the character
            // before 'A' goes unused. For i = 2 the work is C, 4 days long, after B. The string
            // previous lives until the end of the pass, so the pointer handed to AddWork stays
            // valid for the call.
            CWork& work = i == 0 ? driver.AddWork(code, 2.0) : driver.AddWork(code, 2.0 + i, {{previous.c_str()}});
            // The tests tell copies apart by name, as in A1, B1, A2, so the name has to be the
            // code letter for the expected lists to match.
            work.m_info.m_strName = code.c_str();
        }
        Recalculate();
        // Add appends in chain order, A before B, and nothing clears the array first, so the
        // caller has to hand in an empty one.
        for (int i = 0; i < n; ++i)
            chain.Add(project.FindWork(std::string(1, static_cast<char>('A' + i)).c_str()));
    }

    // Every section's processes take 1, 2, ... days.
    static const CWordArray& Durations(int nSections, int n)
    {
        // One static array serves every call, and the returned reference shows the values of the
        // latest call. A test that needs two sets at once has to copy them, as
        // AFlowWithoutASecondCopyChangesNothing does with Append.
        static CWordArray durations;
        durations.RemoveAll();
        // Sections form the outer loop, so the values lie section by section: two sections of
        // three processes give 1, 2, 3, 1, 2, 3. Layers get no values of their own.
        for (int s = 0; s < nSections; ++s) {
            for (int i = 0; i < n; ++i)
                durations.Add(static_cast<WORD>(i + 1));
        }
        return durations;
    }

    int RelationCount() const
    {
        int successors = 0;
        int predecessors = 0;
        POSITION pos = project.m_mapWorks.GetStartPosition();
        while (pos != nullptr) {
            CString code;
            CWork* work = nullptr;
            project.m_mapWorks.GetNextAssoc(pos, code, work);
            successors += static_cast<int>(work->m_arrSuccessors.GetSize());
            predecessors += static_cast<int>(work->m_arrPredecessors.GetSize());
        }
        EXPECT_EQ(successors, predecessors);
        return successors;
    }

    int Row(const CWork& work) const { return project.m_arrLines.GetAt(work.m_nLineIndex)->m_nRow; }
};

// One network serves all the selections. A to D run in line, X leads to D, E and F, and G forks to
// H and I.
TEST_F(FlowSegmentsTest, FlowChainNeedsOneFinishToStartLinkBetweenNeighbours)
{
    driver.AddWork("A", 2.0);
    driver.AddWork("B", 2.0, {{"A"}});
    driver.AddWork("C", 2.0, {{"B"}});
    driver.AddWork("X", 2.0);
    driver.AddWork("D", 2.0, {{"C"}, {"X"}});
    driver.AddWork("E", 2.0, {{"X", relationFS, 1.0}});
    driver.AddWork("F", 2.0, {{"X", relationSS}});
    driver.AddWork("G", 2.0);
    driver.AddWork("H", 2.0, {{"G"}});
    driver.AddWork("I", 2.0, {{"G"}});
    Recalculate();

    struct Case {
        const char* name;
        std::vector<const char*> codes;
        bool chain;
    };
    // The expected answers set the rule. A link that leaves the last work does no harm: A and B
    // pass although B leads on to C. A second link at a joint does: C and D fail because D also
    // follows X, G and H because G also leads to I. An empty or single selection passes, having no
    // neighbours to link.
    const std::vector<Case> cases = {
        {"empty selection", {}, true},
        {"a single work", {"A"}, true},
        {"two linked works", {"A", "B"}, true},
        {"three linked works", {"A", "B", "C"}, true},
        {"second work with two predecessors", {"C", "D"}, false},
        {"a lag on the link", {"X", "E"}, false},
        {"a start-to-start link", {"X", "F"}, false},
        {"first work with two successors", {"G", "H"}, false},
        {"works with a gap between them", {"A", "C"}, false},
        {"works of no link at all", {"H", "I"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWorkPtrArray works;
        for (const char* code : c.codes)
            works.Add(project.FindWork(code));
        // Comparing with FALSE turns any nonzero answer into true before it meets the bool of the
        // table.
        EXPECT_EQ(project.IsFlowChain(works) != FALSE, c.chain);
    }
}

TEST_F(FlowSegmentsTest, CopiesAreNamedBySectionAndLayer)
{
    struct Case {
        const char* name;
        int sections;
        int layers;
        BOOL numbered;
        std::vector<std::string> names; // in chain order
    };
    // With one of the two counts at 1 the number comes from the other count, so three sections and
    // three layers give the same names. With both above 1 two numbers are joined by a dot and the
    // second runs faster: 1.1, 1.2, 2.1, 2.2. The length of a list is processes times sections
    // times layers, 2 * 2 * 2 = 8 in the second row.
    const std::vector<Case> cases = {
        {"three sections", 3, 1, TRUE, {"A1", "B1", "A2", "B2", "A3", "B3"}},
        {"two sections, two layers", 2, 2, TRUE, {"A1.1", "B1.1", "A1.2", "B1.2", "A2.1", "B2.1", "A2.2", "B2.2"}},
        {"three layers", 1, 3, TRUE, {"A1", "B1", "A2", "B2", "A3", "B3"}},
        {"names not numbered", 2, 1, FALSE, {"A", "B", "A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a project of its own, because CreateFlowSegments adds works to the
        // project and the last check counts the whole map.
        CVelkoryject fresh;
        StartProject(fresh);
        NetworkTestDriver d(fresh);
        d.AddWork("A", 2.0).m_info.m_strName = "A";
        d.AddWork("B", 3.0, {{"A"}}).m_info.m_strName = "B";
        fresh.BuildWorkOrder();
        fresh.CalculateSchedule();
        fresh.Recalculate(TRUE);
        CWorkPtrArray chain;
        chain.Add(fresh.FindWork("A"));
        chain.Add(fresh.FindWork("B"));

        // The array chain goes in with two works and comes back holding the full flow, copy after
        // copy; the loops below read it in that order.
        fresh.CreateFlowSegments(chain, Durations(c.sections, 2), c.sections, c.layers, 0, 1, 0, c.numbered);

        std::vector<std::string> names;
        for (INT_PTR i = 0; i < chain.GetSize(); ++i)
            names.emplace_back(chain.GetAt(i)->m_info.m_strName.GetString());
        EXPECT_EQ(names, c.names);
        // Every copy is a work of its own in the project.
        std::set<std::string> codes;
        for (INT_PTR i = 0; i < chain.GetSize(); ++i)
            codes.insert(chain.GetAt(i)->m_strCode.GetString());
        // The row without numbering is the telling one: its names repeat as A, B, A, B, yet the
        // four codes have to differ.
        EXPECT_EQ(codes.size(), c.names.size());
        // The works the chain began with count as the first copy, so three sections of two
        // processes make 6 works in the map, not 8.
        EXPECT_EQ(fresh.m_mapWorks.GetCount(), static_cast<INT_PTR>(c.names.size()));
    }
}

TEST_F(FlowSegmentsTest, WorkAndRelationCountsFollowTheFlowShape)
{
    struct Case {
        const char* name;
        int n;
        int sections;
        int layers;
    };
    const Case cases[] = {
        {"two processes, three sections", 2, 3, 1},
        {"three processes, two sections, two layers", 3, 2, 2},
        {"two processes, three layers", 2, 1, 3},
        {"four processes, three sections, two layers", 4, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVelkoryject fresh;
        StartProject(fresh);
        RecordingDocumentEvents events;
        fresh.SetDocument(&events);
        NetworkTestDriver d(fresh);
        CWorkPtrArray chain;
        for (int i = 0; i < c.n; ++i) {
            const std::string code = "P" + std::to_string(i);
            const std::string previous = "P" + std::to_string(i - 1);
            // The chain keeps the addresses of the works AddWork returns. For i = 0 the name P-1
            // is built but not used.
            chain.Add(i == 0 ? &d.AddWork(code, 2.0) : &d.AddWork(code, 2.0, {{previous.c_str()}}));
        }
        fresh.BuildWorkOrder();
        fresh.CalculateSchedule();
        fresh.Recalculate(TRUE);
        // A relation is counted once, on its predecessor's side. So far the chain holds all the
        // works of the project, so this sum, n - 1, can be set against the sum over the whole map
        // after the call.
        int before = 0;
        for (INT_PTR i = 0; i < chain.GetSize(); ++i)
            before += static_cast<int>(chain.GetAt(i)->m_arrSuccessors.GetSize());
        const INT_PTR undoBefore = fresh.m_arrUndo.GetSize();

        fresh.CreateFlowSegments(chain, Durations(c.sections, c.n), c.sections, c.layers, 0, 1, 0, TRUE);

        const int total = c.n * c.sections * c.layers;
        EXPECT_EQ(fresh.m_mapWorks.GetCount(), total);
        EXPECT_EQ(chain.GetSize(), total);
        int after = 0;
        POSITION pos = fresh.m_mapWorks.GetStartPosition();
        while (pos != nullptr) {
            CString code;
            CWork* work = nullptr;
            fresh.m_mapWorks.GetNextAssoc(pos, code, work);
            after += static_cast<int>(work->m_arrSuccessors.GetSize());
        }
        const int sl = c.sections * c.layers;
        // Each copy after the first brings n - 1 links inside itself and n links from the copy
        // before it, process to process, which makes 2n - 1. The second term adds one link per
        // section for each layer after the first. Four processes, three sections and two layers
        // give 5 * 7 + 1 * 3 = 38 new relations; two processes in three sections give 2 * 3 + 0 =
        // 6.
        EXPECT_EQ(after - before, (sl - 1) * (2 * c.n - 1) + (c.layers - 1) * c.sections);
        EXPECT_EQ(d.CheckInvariants(), "");
        EXPECT_EQ(fresh.m_arrWorkOrder.GetSize(), total);
        // The whole flow is a single undo step, however many works and relations it added.
        EXPECT_EQ(fresh.m_arrUndo.GetSize(), undoBefore + 1);
        EXPECT_FALSE(events.GetUpdates().empty());
        EXPECT_TRUE(events.IsModified());
    }
}

TEST_F(FlowSegmentsTest, SectionsAndLayersFollowEachOtherProcessByProcess)
{
    CWorkPtrArray chain;
    BuildChain(2, chain);

    project.CreateFlowSegments(chain, Durations(2, 2), 2, 2, 0, 1, 0, TRUE);

    ASSERT_EQ(chain.GetSize(), 8);
    // Chain order: A1.1 B1.1 A1.2 B1.2 A2.1 B2.1 A2.2 B2.2.
    EXPECT_EQ(PredecessorNames(*chain.GetAt(0)), (std::set<std::string>{}));
    // A1.2 waits for the same process one copy back and not for B1.1, so different processes can
    // run at the same time on neighbouring copies.
    EXPECT_EQ(PredecessorNames(*chain.GetAt(2)), (std::set<std::string>{"A1.1"}));
    // Two links meet here: the process before it in its own copy, and the same process one copy
    // back.
    EXPECT_EQ(PredecessorNames(*chain.GetAt(3)), (std::set<std::string>{"A1.2", "B1.1"}));
    // A2.1 waits for A1.2, one copy back, and also for B1.1, the last process two copies back.
    // That second link is of the kind counted by (layers - 1) * sections in the test above; the
    // other one here runs from B1.2 to A2.2.
    EXPECT_EQ(PredecessorNames(*chain.GetAt(4)), (std::set<std::string>{"A1.2", "B1.1"}));
    EXPECT_EQ(PredecessorNames(*chain.GetAt(5)), (std::set<std::string>{"A2.1", "B1.2"}));
    EXPECT_EQ(PredecessorNames(*chain.GetAt(6)), (std::set<std::string>{"A2.1", "B1.2"}));
    EXPECT_EQ(PredecessorNames(*chain.GetAt(7)), (std::set<std::string>{"A2.2", "B2.1"}));
    // Section durations: the first process 1 day, the second 2 days.
    EXPECT_EQ(chain.GetAt(0)->m_time.m_spanPlanDuration.GetTotalDays(), 1.0);
    // BuildChain made the second process 3 days long, so 2 shows that the section value replaces
    // the original duration. The first process likewise goes from 2 days to 1, although it is the
    // original work.
    EXPECT_EQ(chain.GetAt(7)->m_time.m_spanPlanDuration.GetTotalDays(), 2.0);
    // The remaining time has to change together with the plan; the 3 days of the original would
    // leave more to do than the plan holds.
    EXPECT_EQ(chain.GetAt(7)->m_time.m_spanRemaining.GetTotalDays(), 2.0);
    // The longest path: A1.1, B1.1, B1.2, B2.1, B2.2 = 1 + 2 + 2 + 2 + 2 days.
    EXPECT_EQ(chain.GetAt(7)->m_time.m_dtEarlyFinish, Day(2024, 1, 10));
    EXPECT_EQ(driver.CheckInvariants(), "");
}

TEST_F(FlowSegmentsTest, WhatFollowedTheChainFollowsTheLastCopy)
{
    CWorkPtrArray chain;
    BuildChain(2, chain);
    driver.AddWork("X", 1.0, {{"B"}});
    driver.AddWork("Y", 1.0, {{"B", relationFF, 2.0}});
    Recalculate();

    project.CreateFlowSegments(chain, Durations(3, 2), 3, 1, 0, 1, 0, TRUE);

    CWork* last = chain.GetAt(chain.GetSize() - 1);
    CWork* x = project.FindWork("X");
    CWork* y = project.FindWork("Y");
    EXPECT_EQ(PredecessorNames(*x), (std::set<std::string>{"B3"}));
    EXPECT_EQ(PredecessorNames(*y), (std::set<std::string>{"B3"}));
    // A relation refers to its work twice, by the pointer that PredecessorNames follows and by
    // this code. Both have to move to the last copy, or a look-up by code would still lead to B.
    EXPECT_EQ(x->m_arrPredecessors.GetAt(0)->m_strWorkCode, last->m_strCode);
    // This is the other end of the same relations. B may have copies among its successors, but X
    // and Y must have left its list, otherwise the two ends would disagree.
    for (INT_PTR i = 0; i < project.FindWork("B")->m_arrSuccessors.GetSize(); ++i) {
        const CString code = project.FindWork("B")->m_arrSuccessors.GetAt(i)->m_strWorkCode;
        EXPECT_NE(code, CString("X"));
        EXPECT_NE(code, CString("Y"));
    }
    // With processes of 1 and 2 days, B1 ends on day 3, B2 on day 5 and B3 on day 7, so X starts
    // on day 7. The equality shows that the schedule was calculated again after the relations had
    // moved.
    EXPECT_EQ(x->m_time.m_dtEarlyStart, last->m_time.m_dtEarlyFinish);
    EXPECT_EQ(driver.CheckInvariants(), "");
    // The dummy that carried B's relation to Y now carries the last copy's:
    // deleting that relation takes the dummy with it.
    const INT_PTR dummies = driver.DummyCount();
    project.DeleteRelation(last->m_strCode, "Y", TRUE);
    EXPECT_EQ(y->m_arrPredecessors.GetSize(), 0);
    EXPECT_EQ(driver.DummyCount(), dummies - 1);
    EXPECT_EQ(driver.CheckInvariants(), "");
}

TEST_F(FlowSegmentsTest, StartSideSuccessorsFollowTheLastCopyToo)
{
    CWorkPtrArray chain;
    BuildChain(2, chain);
    driver.AddWork("Z", 1.0, {{"B", relationSS, 1.0}});
    Recalculate();

    project.CreateFlowSegments(chain, Durations(2, 2), 2, 1, 0, 1, 0, TRUE);

    CWork* last = chain.GetAt(chain.GetSize() - 1);
    CWork* z = project.FindWork("Z");
    EXPECT_EQ(PredecessorNames(*z), (std::set<std::string>{"B2"}));
    // The type and the lag of the relation survive the move. B2 starts on day 3, when B1 ends, so
    // Z starts on day 4; a finish-to-start link would have held it until B2 was done.
    EXPECT_EQ(z->m_time.m_dtEarlyStart, last->m_time.m_dtEarlyStart + COleDateTimeSpan(1.0));
    EXPECT_EQ(driver.CheckInvariants(), "");
    // The arrow of the link leaves the last copy's start, not B's.
    const CNode* zStart = driver.StartNode(*z);
    bool fromLast = false;
    bool fromChain = false;
    // The start node of Z can have several incoming arrows, so the whole list is scanned: one of
    // them has to come from the last copy, and none may come from B.
    for (INT_PTR i = 0; i < zStart->GetInLineCount(); ++i) {
        const CNode* from = zStart->m_arrInLines.GetAt(i)->m_pFromNode;
        fromLast = fromLast || from == driver.StartNode(*last);
        fromChain = fromChain || from == driver.StartNode(*project.FindWork("B"));
    }
    EXPECT_TRUE(fromLast);
    EXPECT_FALSE(fromChain);
    const INT_PTR dummies = driver.DummyCount();
    project.DeleteRelation(last->m_strCode, "Z", TRUE);
    EXPECT_EQ(z->m_arrPredecessors.GetSize(), 0);
    EXPECT_EQ(driver.DummyCount(), dummies - 1);
    EXPECT_EQ(driver.CheckInvariants(), "");
}

TEST_F(FlowSegmentsTest, CopiesStandOnTheRowsOfTheirLayoutMode)
{
    struct Case {
        const char* name;
        int sections;
        int layers;
        int undulation;
        int direction;
        int mode;
        std::vector<int> rows; // band of each chain position, 0 the chain's own row
    };
    // Mode 0 gives bands to whole copies, mode 1 to processes, so there A and its copy share a
    // band. Direction 0 runs upwards: in the third row the original works land on band 1 and their
    // copy on band 0.
    const std::vector<Case> cases = {
        {"undulation 0: three layers on three bands", 1, 3, 0, 1, 0, {0, 0, 1, 1, 2, 2}},
        {"undulation 1: every layer back on the first band", 1, 3, 1, 1, 0, {0, 0, 0, 0, 0, 0}},
        {"one row per section copy, upwards", 2, 1, 0, 0, 0, {1, 1, 0, 0}},
        {"one row per process", 2, 1, 0, 1, 1, {0, 1, 0, 1}},
        {"one row per process, upwards", 2, 1, 0, 0, 1, {1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVelkoryject fresh;
        StartProject(fresh);
        NetworkTestDriver d(fresh);
        CWorkPtrArray chain;
        chain.Add(&d.AddWork("A", 2.0));
        chain.Add(&d.AddWork("B", 3.0, {{"A"}}));
        fresh.BuildWorkOrder();
        fresh.CalculateSchedule();
        fresh.Recalculate(TRUE);
        // This has to be read before the call, because the originals can be moved by it: with
        // direction 0 they end up below the row they stood on.
        const int base = fresh.m_arrLines.GetAt(chain.GetAt(0)->m_nLineIndex)->m_nRow;

        fresh.CreateFlowSegments(chain, Durations(c.sections, 2), c.sections, c.layers, c.undulation, c.direction,
                                 c.mode, TRUE);

        ASSERT_EQ(chain.GetSize(), static_cast<INT_PTR>(c.rows.size()));
        // Dummies that find no free row between their ends get rows of
        // their own afterwards, so the copies' rows are compared by order:
        // equal rows share a band, and a higher band lies lower.
        std::set<int> used;
        // The set keeps the rows sorted and without repeats, so the position of a row in it is its
        // band: rows 4, 4, 7, 7 would become bands 0, 0, 1, 1.
        for (INT_PTR i = 0; i < chain.GetSize(); ++i)
            used.insert(fresh.m_arrLines.GetAt(chain.GetAt(i)->m_nLineIndex)->m_nRow);
        std::vector<int> bands;
        for (INT_PTR i = 0; i < chain.GetSize(); ++i) {
            const int row = fresh.m_arrLines.GetAt(chain.GetAt(i)->m_nLineIndex)->m_nRow;
            bands.push_back(static_cast<int>(std::distance(used.begin(), used.find(row))));
        }
        EXPECT_EQ(bands, c.rows);
        // Bands show order alone and would not notice the whole flow sliding away, so the topmost
        // row is tied to the row the chain had.
        EXPECT_EQ(*used.begin(), base);
        EXPECT_EQ(d.CheckInvariants(), "");
    }
}

TEST_F(FlowSegmentsTest, AFlowWithoutASecondCopyChangesNothing)
{
    CWorkPtrArray chain;
    BuildChain(2, chain);
    // The bytes are taken once the chain is built, and the reset that follows drops the updates
    // recorded so far, so whatever turns up later comes from the calls in the loop.
    const std::vector<BYTE> before = Bytes();
    document.Reset();
    CWordArray tooShort;
    tooShort.Add(1);

    struct Case {
        const char* name;
        int sections;
        int layers;
        const CWordArray* durations;
    };
    // Durations refills one shared array, so its results are copied; plain pointers to it would
    // both show the six values of the second call.
    CWordArray one;
    one.Append(Durations(1, 2));
    CWordArray three;
    three.Append(Durations(3, 2));
    // The second row carries six durations, so a short list cannot be what stops it. The third
    // needs 2 * 3 = 6 values and gets 1.
    const Case cases[] = {
        {"one section, one layer", 1, 1, &one},
        {"no sections", 0, 2, &three},
        {"fewer durations than processes times sections", 3, 1, &tooShort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows can share one project because each call has to leave it as it was.
        project.CreateFlowSegments(chain, *c.durations, c.sections, c.layers, 0, 1, 0, TRUE);
        EXPECT_EQ(chain.GetSize(), 2);
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(document.GetUpdates().empty());
    }
}

TEST_F(FlowSegmentsTest, HourProjectsTakeTheDurationsInHours)
{
    // The unit is switched on the project and on its calendar before the chain is built, so the
    // schedule is calculated in hours from the start.
    project.m_planInfo.m_nTimeUnit = 0;
    project.FindCalendar("1")->m_nUnitMode = 0;
    CWorkPtrArray chain;
    BuildChain(2, chain);

    project.CreateFlowSegments(chain, Durations(2, 2), 2, 1, 0, 1, 0, TRUE);

    ASSERT_EQ(chain.GetSize(), 4);
    // COleDateTimeSpan stores days as a double, so 2 hours are 2/24 of a day and need a tolerance.
    // Position 3 is B of the second section, with the value 2, and position 2 is A, with the value
    // 1.
    EXPECT_NEAR(chain.GetAt(3)->m_time.m_spanPlanDuration.GetTotalHours(), 2.0, 1e-6);
    EXPECT_NEAR(chain.GetAt(2)->m_time.m_spanRemaining.GetTotalHours(), 1.0, 1e-6);
}

TEST_F(FlowSegmentsTest, CopiesAreMadeUnderTheWaitCursor)
{
    CWorkPtrArray chain;
    BuildChain(2, chain);
    CountingWaitCursor cursor;

    project.CreateFlowSegments(chain, Durations(2, 2), 2, 1, 0, 1, 0, TRUE);

    // The number of begins is left open; a depth of 0 afterwards shows that they were matched by
    // as many ends.
    EXPECT_GE(cursor.GetBegins(), 1);
    EXPECT_EQ(cursor.GetDepth(), 0);
}

TEST_F(FlowSegmentsTest, InstalledWorkGetsItsOwnArrowAndRow)
{
    BuildDiamond();
    const INT_PTR nodes = project.m_arrNodes.GetSize();
    const INT_PTR lines = project.m_arrLines.GetSize();
    const int rows = project.GetGantViewDoc().GetRowCount();
    document.Reset();
    // The test does not delete this work. FindWork returns the same pointer after the call, so the
    // project holds the object itself and not a copy.
    auto* work = new CWork;
    work->m_strCode = "N";

    project.InstallWorkWithNodes(work);

    EXPECT_EQ(project.FindWork("N"), work);
    // The new arrow goes to the end of m_arrLines, so the old count is its index.
    EXPECT_EQ(work->m_nLineIndex, lines);
    ASSERT_EQ(project.m_arrLines.GetSize(), lines + 1);
    const CLine* arrow = project.m_arrLines.GetAt(lines);
    // This has to hold before the static_cast below, which checks nothing itself.
    ASSERT_TRUE(arrow->IsKindOf(RUNTIME_CLASS(CWorkLine)));
    EXPECT_EQ(static_cast<const CWorkLine*>(arrow)->m_strWorkCode, CString("N"));
    ASSERT_EQ(project.m_arrNodes.GetSize(), nodes + 2);
    // The new nodes are appended with the start first and the end second; the size check above
    // keeps both indexes in range.
    EXPECT_EQ(arrow->m_pFromNode, project.m_arrNodes.GetAt(nodes));
    EXPECT_EQ(arrow->m_pToNode, project.m_arrNodes.GetAt(nodes + 1));
    EXPECT_EQ(project.m_arrWorkOrder.GetSize(), 5);
    EXPECT_EQ(project.GetGantViewDoc().GetRowCount(), rows + 1);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(driver.CheckInvariants(), "");

    CWorkPtrArray starts;
    CWorkPtrArray ends;
    project.GetStartAndEndWorks(starts, ends);
    std::set<std::string> startCodes;
    std::set<std::string> endCodes;
    for (INT_PTR i = 0; i < starts.GetSize(); ++i)
        startCodes.insert(starts.GetAt(i)->m_strCode.GetString());
    for (INT_PTR i = 0; i < ends.GetSize(); ++i)
        endCodes.insert(ends.GetAt(i)->m_strCode.GetString());
    // N has no relations, so it is a start and an end at once, beside A and D of the diamond. Sets
    // make the order of the two lists irrelevant.
    EXPECT_EQ(startCodes, (std::set<std::string>{"A", "N"}));
    EXPECT_EQ(endCodes, (std::set<std::string>{"D", "N"}));
}

} // namespace
