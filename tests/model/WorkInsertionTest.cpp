// Adding works in every placement and editing a work through the work
// dialog, on a main project with a recording document: after each edit both
// relation mirrors, the network's structural rules, the schedule and the
// undo count are checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/ProjectTree.h"
#include "model/ChildProject.h"
#include "model/Line.h"
#include "model/Node.h"
#include "model/VelkoryProject.h"
#include "model/WorkDialogArgs.h"
#include "tests/model/ControllerFixture.h"
#include "tests/support/CountingWaitCursor.h"
#include "tests/support/EditingBuilder.h"
#include "tests/support/ProjectBuilder.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

using controllertest::Day;
using Link = EditingBuilder::Link;
using WorkSpec = EditingBuilder::WorkSpec;

// Every successor relation has its predecessor mirror with the same type
// and lag, and the other way round, each pointing at the work of its code.
std::string CheckMirrors(const CBaseProject& project)
{
    // Walks the work map in whatever order it yields and returns at the first fault, so the
    // message names one broken relation even if several exist. A project without works gives a
    // null start position and passes with the empty string.
    POSITION pos = project.m_mapWorks.GetStartPosition();
    while (pos != nullptr) {
        CString code;
        CWork* work = nullptr;
        project.m_mapWorks.GetNextAssoc(pos, code, work);
        for (INT_PTR i = 0; i < work->m_arrSuccessors.GetSize(); ++i) {
            const CPosRelat* r = work->m_arrSuccessors.GetAt(i);
            // Code and pointer must agree: the work found under the relation's code has to be the
            // very object that m_pWork points at. A pointer left over from a replaced work with
            // the same code would fail here.
            const CWork* other = project.FindWork(r->m_strWorkCode);
            if (other == nullptr || r->m_pWork != other)
                return std::string("successor of ") + code.GetString() + " not resolved";
            int mirrors = 0;
            for (INT_PTR k = 0; k < other->m_arrPredecessors.GetSize(); ++k) {
                const CPreRelat* m = other->m_arrPredecessors.GetAt(k);
                // Each comparison adds 0 or 1, so the sum is the number of matching mirrors. Two
                // relations between the same works pass if type or lag differ; an exact duplicate
                // gives 2 and is reported just like a missing mirror, which gives 0.
                mirrors += m->m_strWorkCode == code && m->m_nType == r->m_nType && m->m_spanLag == r->m_spanLag;
            }
            if (mirrors != 1)
                return std::string("no single mirror of ") + code.GetString() + "->" + r->m_strWorkCode.GetString();
        }
        // The same test from the other side. The first loop can't see a predecessor entry whose
        // partner has no successor entry at all, because it starts from successors.
        for (INT_PTR i = 0; i < work->m_arrPredecessors.GetSize(); ++i) {
            const CPreRelat* r = work->m_arrPredecessors.GetAt(i);
            const CWork* other = project.FindWork(r->m_strWorkCode);
            if (other == nullptr || r->m_pWork != other)
                return std::string("predecessor of ") + code.GetString() + " not resolved";
            int mirrors = 0;
            for (INT_PTR k = 0; k < other->m_arrSuccessors.GetSize(); ++k) {
                const CPosRelat* m = other->m_arrSuccessors.GetAt(k);
                mirrors += m->m_strWorkCode == code && m->m_nType == r->m_nType && m->m_spanLag == r->m_spanLag;
            }
            if (mirrors != 1)
                return std::string("no single mirror of ") + r->m_strWorkCode.GetString() + "->" + code.GetString();
        }
    }
    // The empty string stands for "nothing found", which lets callers compare with "" and have
    // gtest print the fault text when they differ.
    return {};
}

// "code:type:lag" for each relation, sorted, so lists compare as sets.
template <class Array>
std::vector<std::string> Relations(const Array& relations)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < relations.GetSize(); ++i) {
        // One template serves predecessor and successor arrays, since both element types carry
        // code, type and lag. The type prints as its number: finish-to-start is 0,
        // finish-to-finish 1, start-to-start 3. The lag is cut to whole days, so half a day would
        // not show.
        const auto* r = relations.GetAt(i);
        out.push_back(std::string(r->m_strWorkCode.GetString()) + ":" + std::to_string(r->m_nType) + ":" +
                      std::to_string(static_cast<int>(r->m_spanLag.GetTotalDays())));
    }
    // Expected lists in the tests have to be written in this string order, for example "C:0:2"
    // before "D:3:1"; the order of the relations inside the work is not compared.
    std::sort(out.begin(), out.end());
    return out;
}

// A main project as the document holds it (plan start 2024-01-01), with a
// recording document; works go in through the editing operations.
struct Plan {
    Plan()
    {
        // The plan start and the range of calendar "1" begin on the same day, which is day 0 for
        // StartDay. The document is attached last, after the set-up calls have run.
        project.InitNewProject();
        project.m_planInfo.SetPlanStart(Day(2024, 1, 1));
        project.FindCalendar("1")->SetRange(Day(2024, 1, 1), COleDateTimeSpan(400.0));
        project.SetDocument(&document);
    }

    // A 3 days; B 2 and C 4 days after A; D 2 days after B and C. Built in
    // one undo step.
    void BuildDiamond()
    {
        // The guard lives until the end of the function, which joins the four adds into one
        // snapshot. The ASSERT macros leave this function alone when they fail, not the calling
        // test, which then carries on with a partial diamond.
        EditingBuilder::Bulk bulk(project);
        ASSERT_NE(builder.Add("A", 3), nullptr);
        ASSERT_NE(builder.Add("B", 2, {{"A"}}), nullptr);
        ASSERT_NE(builder.Add("C", 4, {{"A"}}), nullptr);
        ASSERT_NE(builder.Add("D", 2, {{"B"}, {"C"}}), nullptr);
    }

    // Dereferences the lookup without a check, so the code must exist. Tests therefore assert that
    // FindWork returns a work before they use W, Arrow or StartDay on a newly added one.
    CWork& W(const char* code) { return *project.FindWork(code); }
    // Needs a work that is already in the network: before insertion its line index is -1.
    CLine* Arrow(const char* code) { return project.m_arrLines.GetAt(W(code).m_nLineIndex); }
    // The difference of two dates converts to days, so 2024-01-05 gives 4.0.
    double StartDay(const char* code) { return W(code).m_time.m_dtEarlyStart - Day(2024, 1, 1); }
    int UndoCount() const { return static_cast<int>(project.m_arrUndo.GetSize()); }
    int Spacing() const { return project.m_planSetting.m_arrowSetting.GetLayerSpacing(); }
    // The project in its stored form. Equal bytes before and after an operation show that nothing
    // that gets saved has changed, without listing the fields.
    std::vector<BYTE> Bytes() { return recordbytes::StoreRecord(project); }

    // The order of these members matters: project is constructed before the driver and the builder
    // that are initialised with it, and destroyed after them, while the document outlives the
    // project it is attached to.
    RecordingDocumentEvents document;
    CVelkoryject project;
    NetworkTestDriver driver{project};
    EditingBuilder builder{project};
};

// Holds the scripted dialogs, message box and wait cursor for one test. Tests create their plans
// as locals, often one per table case, so a case starts from a fresh network while these scripts
// stay in place.
class WorkInsertion : public ::testing::Test {
protected:
    // The next work dialogs enter these values and end with OK.
    void AnswerDialog(Plan& plan, const WorkSpec& entry)
    {
        // The entry is captured by value because the handler runs long after this function has
        // returned. The plan is captured by reference, so it has to be alive when the dialog
        // opens.
        dialogs.On(IDD_WORK_INFO, [this, &plan, entry](CDialogArgs& args) -> INT_PTR {
            auto& work = static_cast<CWorkDialogArgs&>(args);
            // Records the flag the operation passed to the dialog, for the test to compare once
            // the operation is over.
            shownFlag = work.m_bCheckPredecessors;
            EditingBuilder::Enter(plan.project, *work.m_pWork, entry);
            return IDOK;
        });
    }

    // What must hold after every edit, refused or not.
    void ExpectSound(Plan& plan, const char* when)
    {
        // Uses EXPECT throughout, so one call reports all broken rules together. A cursor depth of
        // 0 means that each wait that was begun has also ended, on refusal paths too.
        EXPECT_EQ(CheckMirrors(plan.project), "") << when;
        EXPECT_EQ(plan.driver.CheckInvariants(), "") << when;
        EXPECT_EQ(cursor.GetDepth(), 0) << when;
        // After an edit the newest snapshot is the current one: with 2 snapshots the index is 1.
        // This does not hold after stepping back, so the undo test checks mirrors and invariants
        // directly.
        EXPECT_EQ(plan.project.m_nUndoIndex, plan.UndoCount() - 1) << when;
    }

    ScriptedDialogs dialogs;
    ScriptedMessageBox messages;
    CountingWaitCursor cursor;
    // Starts as neither TRUE nor FALSE, so a comparison with either fails if no dialog handler has
    // stored a flag yet.
    BOOL shownFlag = -1;
};

} // namespace

// Pins the starting point of the other tests. A runs from day 0 to 3, B from 3 to 5 and C from 3
// to 7, so D has to wait for C and starts on day 7, not 5.
TEST_F(WorkInsertion, BuilderEntersTheDiamondAsOneUndoStep)
{
    Plan plan;
    plan.BuildDiamond();
    ExpectSound(plan, "after building");
    EXPECT_EQ(plan.UndoCount(), 1);
    EXPECT_EQ(plan.StartDay("A"), 0.0);
    EXPECT_EQ(plan.StartDay("B"), 3.0);
    EXPECT_EQ(plan.StartDay("C"), 3.0);
    EXPECT_EQ(plan.StartDay("D"), 7.0);
    EXPECT_TRUE(plan.driver.ArrowReaches(plan.W("A"), plan.W("D")));
    EXPECT_EQ(plan.project.GetGantViewDoc().GetRowCount(), 4);
}

// CreateNewWork prepares a work without entering it in the project: its code can't be found there
// before or after the checks, and the test has to delete the object itself.
TEST_F(WorkInsertion, ANewWorkHasTheDefaultsAndAFreeCode)
{
    Plan plan;
    ASSERT_NE(plan.builder.Add("1", 3), nullptr);
    ASSERT_NE(plan.builder.Add("2", 3), nullptr);
    CBaseProject& project = plan.project;
    // A plan start with a time of day, set directly in the field. The dates of the new work must
    // still fall on midnight, and they span ten days, from the 1st to the 11th. Later tests rely
    // on that default duration.
    project.m_planInfo.m_dtPlanStart = COleDateTime(2024, 1, 1, 13, 30, 0);
    CWork* work = project.CreateNewWork();
    EXPECT_EQ(project.FindWork(work->m_strCode), nullptr) << work->m_strCode.GetString();
    EXPECT_FALSE(work->m_strCode.IsEmpty());
    EXPECT_EQ(work->GetOwnerProject(), &project);
    EXPECT_EQ(work->GetCalendarCode(), CString("1"));
    EXPECT_EQ(work->m_time.m_dtEarlyStart, Day(2024, 1, 1));
    EXPECT_EQ(work->m_time.m_dtEarlyFinish, Day(2024, 1, 11));
    EXPECT_EQ(work->m_time.m_dtLateStart, Day(2024, 1, 1));
    EXPECT_EQ(work->m_time.m_dtLateFinish, Day(2024, 1, 11));
    ASSERT_EQ(work->m_arrWorkCodes.GetSize(), project.m_arrCodes.GetSize());
    // The new work gets one entry for each code the project defines, in the same order, with the
    // name filled in and the value left empty.
    for (INT_PTR i = 0; i < project.m_arrCodes.GetSize(); ++i) {
        EXPECT_EQ(work->m_arrWorkCodes.GetAt(i)->m_strCodeName, project.m_arrCodes.GetAt(i)->m_strName);
        EXPECT_TRUE(work->m_arrWorkCodes.GetAt(i)->m_strValue.IsEmpty());
    }
    EXPECT_EQ(work->m_arrPredecessors.GetSize() + work->m_arrSuccessors.GetSize(), 0);
    EXPECT_EQ(project.FindWork(work->m_strCode), nullptr);
    delete work;
}

TEST_F(WorkInsertion, EveryPlacementEntersTheWorkWithItsRelationsAndOneUndoStep)
{
    struct Case {
        const char* name;
        std::function<bool(Plan&)> add;
        BOOL dialogFlag;
        std::vector<std::string> predecessors; // of the new work N: code:type:lag
        std::vector<std::string> successors;
        double startDay;                       // N's early start
        double startOfD;                       // D's early start afterwards
        // Evaluated on the plan before the add, because the add may insert a row and shift the
        // arrows the expectation is taken from. A null function means the row is not checked for
        // that case.
        std::function<int(Plan&)> row;         // N's row, from the rows before the edit
    };
    const std::vector<Case> cases = {
        {"after the node D starts at",
         [](Plan& p) { return p.project.AddWorkAfterNode(p.Arrow("D")->m_pFromNode->m_nId, COleDateTimeSpan(2.0)); },
         FALSE, {"B:0:0", "C:0:0"}, {}, 7, 7, [](Plan& p) { return p.Arrow("D")->m_pFromNode->m_nRow; }},
        {"before the node D starts at",
         [](Plan& p) { return p.project.AddWorkBeforeNode(p.Arrow("D")->m_pFromNode->m_nId, COleDateTimeSpan(1.0)); },
         FALSE, {}, {"D:0:0"}, 0, 7, [](Plan& p) { return p.Arrow("D")->m_pFromNode->m_nRow + 1; }},
        {"between A's end and D's start",
         [](Plan& p) {
             // Takes no duration, so the default of ten days applies: N runs from A's end on day 3
             // to day 13 and pushes D from 7 to 13.
             return p.project.AddWorkBetweenNodes(p.Arrow("A")->m_pToNode->m_nId, p.Arrow("D")->m_pFromNode->m_nId);
         },
         FALSE, {"A:0:0"}, {"D:0:0"}, 3, 13, nullptr},
        {"after work B",
         [](Plan& p) {
             // Returns nothing, so the lambda reports success itself and the later lookup of N
             // decides. N takes over B's successor D: it starts at B's end on day 5 and D moves to
             // 5 + 10 = 15.
             p.project.AddWorkAfterWork("B");
             return true;
         },
         FALSE, {"B:0:0"}, {"D:0:0"}, 5, 15, [](Plan& p) { return p.Arrow("B")->m_nRow; }},
        {"before work C",
         [](Plan& p) {
             // N takes over C's predecessor A and becomes the predecessor of C. N runs from day 3
             // to 13, C from 13 to 17, and D starts on 17.
             p.project.AddWorkBeforeWork("C");
             return true;
         },
         FALSE, {"A:0:0"}, {"C:0:0"}, 3, 17, [](Plan& p) { return p.Arrow("C")->m_nRow; }},
        {"beside B's arrow", [](Plan& p) { return p.project.AddWorkBesideLine("B") != FALSE; },
         FALSE, {"A:0:0"}, {"D:0:0"}, 3, 13, [](Plan& p) { return p.Arrow("B")->m_nRow + 1; }},
        {"at a date on row 2",
         [](Plan& p) {
             // Without relations the start comes from the date constraint alone: 5 January is day
             // 4. This is the one case in the table that expects the dialog flag to be TRUE.
             return p.project.AddWorkAtDate(COleDateTimeSpan(2.0), CTimeInfo::constraintStartNoEarlierThan,
                                            Day(2024, 1, 5), 2) != FALSE;
         },
         TRUE, {}, {}, 4, 7, [](Plan&) { return 2; }},
        {"unconnected", [](Plan& p) { return p.project.AddNewWork(-1) != nullptr; }, FALSE, {}, {}, 0, 7, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        plan.BuildDiamond();
        const int undoBefore = plan.UndoCount();
        const int rowsBefore = plan.project.GetGantViewDoc().GetRowCount();
        // -1 marks a case without an expected row; the check below skips it.
        const int expectedRow = c.row ? c.row(plan) : -1;
        // Counted after the diamond is built, so that the difference belongs to the add alone.
        const int runsBefore = dialogs.CountRuns(IDD_WORK_INFO);
        // Clears what building the diamond left in the recorder; the modified flag and the updates
        // checked below then come from the add.
        plan.document.Reset();
        WorkSpec entry;
        entry.code = "N";
        entry.duration = -1; // the operation's duration stays
        AnswerDialog(plan, entry);

        ASSERT_TRUE(c.add(plan));
        ASSERT_NE(plan.project.FindWork("N"), nullptr);
        EXPECT_EQ(dialogs.CountRuns(IDD_WORK_INFO), runsBefore + 1);
        EXPECT_EQ(shownFlag, c.dialogFlag);
        EXPECT_EQ(Relations(plan.W("N").m_arrPredecessors), c.predecessors);
        EXPECT_EQ(Relations(plan.W("N").m_arrSuccessors), c.successors);
        EXPECT_EQ(plan.StartDay("N"), c.startDay);
        EXPECT_EQ(plan.StartDay("D"), c.startOfD);
        CLine* arrow = plan.Arrow("N");
        if (expectedRow >= 0) {
            EXPECT_EQ(arrow->m_nRow, expectedRow);
        }
        EXPECT_TRUE(arrow->m_bPlaced);
        // Row and vertical position must agree: y is the row number times the layer spacing.
        EXPECT_EQ(arrow->m_nY, arrow->m_nRow * plan.Spacing());
        EXPECT_TRUE(arrow->m_pFromNode->m_bPlaced && arrow->m_pToNode->m_bPlaced);
        EXPECT_EQ(plan.UndoCount(), undoBefore + 1);
        EXPECT_EQ(plan.project.GetGantViewDoc().GetRowCount(), rowsBefore + 1);
        EXPECT_TRUE(plan.document.IsModified());
        EXPECT_FALSE(plan.document.GetUpdates().empty());
        EXPECT_TRUE(messages.GetShown().empty());
        ExpectSound(plan, c.name);
    }
    // Keeps the depth check in ExpectSound meaningful: a depth of 0 would also hold if no
    // operation had ever begun a wait.
    EXPECT_GT(cursor.GetBegins(), 0);
}

// Refusals come from three places: the checks on what was entered, Cancel, and a work or node that
// does not exist. Whichever it is, no snapshot is added and the stored project is byte for byte
// the same.
TEST_F(WorkInsertion, ARefusedOrCancelledAddLeavesTheSavedBytesAlone)
{
    struct Case {
        const char* name;
        std::function<void(Plan&)> add;
        WorkSpec dialog;                 // what the user enters; empty code: Cancel
        std::vector<CString> messages;
    };
    // Builds the dialog answer for a work N; the duration -1 leaves the one set by the operation.
    auto entry = [](std::vector<Link> predecessors, std::vector<Link> successors) {
        WorkSpec s;
        s.code = "N";
        s.duration = -1;
        s.predecessors = std::move(predecessors);
        s.successors = std::move(successors);
        return s;
    };
    const std::vector<Case> cases = {
        {"unconnected work closing a loop D -> N -> A", [](Plan& p) { EXPECT_EQ(p.project.AddNewWork(-1), nullptr); },
         entry({{"D"}}, {{"A"}}), {"形成了回路！"}},
        {"after B with A as successor", [](Plan& p) { p.project.AddWorkAfterWork("B"); }, entry({}, {{"A"}}),
         {"形成了回路！"}},
        {"before C with D as predecessor", [](Plan& p) { p.project.AddWorkBeforeWork("C"); }, entry({{"D"}}, {}),
         {"形成了回路！"}},
        {"after D's end with A as successor",
         [](Plan& p) {
             // The node already makes D a predecessor of N, so A as successor gives A -> B -> D ->
             // N -> A. The start-to-start type with lag 2 does not matter: a loop is refused for
             // any relation type used here.
             EXPECT_FALSE(p.project.AddWorkAfterNode(p.Arrow("D")->m_pToNode->m_nId, COleDateTimeSpan(1.0)));
         },
         entry({}, {{"A", relationSS, 2}}), {"形成了回路！"}},
        {"a relation to itself", [](Plan& p) { EXPECT_EQ(p.project.AddNewWork(-1), nullptr); }, entry({{"N"}}, {}),
         {"新加入的N与N之间的关系不合法！"}},
        {"a predecessor that names no work", [](Plan& p) { EXPECT_EQ(p.project.AddNewWork(-1), nullptr); },
         entry({{"X"}}, {}), {"新加入的X与N之间的关系不合法！"}},
        {"after B with a successor that names no work", [](Plan& p) { p.project.AddWorkAfterWork("B"); },
         entry({}, {{"Y"}}), {"新加入的N与Y之间的关系不合法！"}},
        {"a code already in use", [](Plan& p) { EXPECT_EQ(p.project.AddNewWork(-1), nullptr); },
         [] {
             // B is already taken by the diamond. The expected message list is empty, so this
             // refusal shows up only in the null result and the unchanged project.
             WorkSpec s;
             s.code = "B";
             return s;
         }(),
         {}},
        {"cancel after a node", [](Plan& p) { EXPECT_FALSE(p.project.AddWorkAfterNode(0, COleDateTimeSpan(1.0))); },
         {}, {}},
        {"cancel after a work", [](Plan& p) { p.project.AddWorkAfterWork("A"); }, {}, {}},
        {"cancel at a date",
         [](Plan& p) { EXPECT_FALSE(p.project.AddWorkAtDate(COleDateTimeSpan(1.0), 0, COleDateTime(), 1)); }, {},
         {}},
        {"after a work that does not exist", [](Plan& p) { p.project.AddWorkAfterWork("Z"); }, entry({}, {}), {}},
        {"beside a work that does not exist",
         [](Plan& p) { EXPECT_FALSE(p.project.AddWorkBesideLine("Z")); }, entry({}, {}), {}},
        {"after a node that does not exist",
         [](Plan& p) { EXPECT_FALSE(p.project.AddWorkAfterNode(999, COleDateTimeSpan(1.0))); }, entry({}, {}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        plan.BuildDiamond();
        const std::vector<BYTE> before = plan.Bytes();
        const int rowsBefore = plan.project.GetGantViewDoc().GetRowCount();
        // A new recorder for each case, so that the texts compared below belong to this case and
        // don't pile up over the loop.
        ScriptedMessageBox shown;
        // For the cases that name a missing work or node the dialog would answer OK with a valid
        // N. If N is absent afterwards, the missing target is the cause and not a cancel.
        if (c.dialog.code.empty())
            dialogs.On(IDD_WORK_INFO, IDCANCEL);
        else
            AnswerDialog(plan, c.dialog);

        c.add(plan);
        EXPECT_EQ(shown.GetTexts(), c.messages);
        EXPECT_EQ(plan.Bytes(), before);
        EXPECT_EQ(plan.UndoCount(), 1);
        EXPECT_EQ(plan.project.FindWork("N"), nullptr);
        EXPECT_EQ(plan.project.GetGantViewDoc().GetRowCount(), rowsBefore);
        // B and C are the works next to which the add is tried. A successful add would have handed
        // B's successor or C's predecessor to N, so both lists must be back as they were.
        EXPECT_EQ(Relations(plan.W("B").m_arrSuccessors), std::vector<std::string>{"D:0:0"});
        EXPECT_EQ(Relations(plan.W("C").m_arrPredecessors), std::vector<std::string>{"A:0:0"});
        EXPECT_EQ(plan.project.m_arrWorkOrder.GetSize(), 4);
        ExpectSound(plan, c.name);
    }
}

// Calls the insertion directly, without the dialog and the operation around it. N follows C and
// precedes A, which closes A -> C -> N -> A.
TEST_F(WorkInsertion, TheInsertionItselfRefusesALoopAndGivesTheWorkBack)
{
    Plan plan;
    plan.BuildDiamond();
    const std::vector<BYTE> before = plan.Bytes();
    CWork* work = plan.project.CreateNewWork();
    work->m_strCode = "N";
    EditingBuilder::Enter(plan.project, *work, [] {
        WorkSpec s;
        s.duration = -1;
        s.predecessors = {{"C", relationFF, 1}};
        s.successors = {{"A"}};
        return s;
    }());
    EXPECT_FALSE(plan.project.InsertWorkIntoNetwork(work, 0, 0, 0));
    EXPECT_EQ(messages.GetTexts(), std::vector<CString>{"形成了回路！"});
    EXPECT_EQ(plan.Bytes(), before);
    // The caller still owns the work with its own relations.
    EXPECT_EQ(Relations(work->m_arrPredecessors), std::vector<std::string>{"C:1:1"});
    EXPECT_EQ(Relations(work->m_arrSuccessors), std::vector<std::string>{"A:0:0"});
    // No arrow was made for the work, or its index was reset. Since the insertion refused it, the
    // delete below is the test's job.
    EXPECT_EQ(work->m_nLineIndex, -1);
    delete work;
    ExpectSound(plan, "after the refusal");
}

TEST_F(WorkInsertion, AfterAWorkTheNewWorkTakesOverItsSuccessors)
{
    Plan plan;
    {
        // The inner scope ends the bulk step before the add. The three works make one snapshot and
        // the add makes the second, hence the count of 2 further down.
        EditingBuilder::Bulk bulk(plan.project);
        plan.builder.Add("X", 3);
        plan.builder.Add("C", 2, {{"X", relationFS, 2}});
        plan.builder.Add("D", 4, {{"X", relationSS, 1}});
    }
    AnswerDialog(plan, [] {
        WorkSpec s;
        s.code = "N";
        s.duration = 5;
        return s;
    }());
    plan.project.AddWorkAfterWork("X");
    ASSERT_NE(plan.project.FindWork("N"), nullptr);
    EXPECT_EQ(Relations(plan.W("X").m_arrSuccessors), std::vector<std::string>{"N:0:0"});
    EXPECT_EQ(Relations(plan.W("N").m_arrPredecessors), std::vector<std::string>{"X:0:0"});
    // Type and lag travel with the relation when it changes hands: the lag of 2 to C and the
    // start-to-start link with lag 1 to D now hang on N. The new link from X to N is plain
    // finish-to-start without lag.
    EXPECT_EQ(Relations(plan.W("N").m_arrSuccessors), (std::vector<std::string>{"C:0:2", "D:3:1"}));
    EXPECT_EQ(Relations(plan.W("C").m_arrPredecessors), std::vector<std::string>{"N:0:2"});
    EXPECT_EQ(Relations(plan.W("D").m_arrPredecessors), std::vector<std::string>{"N:3:1"});
    // X 0-3, N 3-8, C after N's end + 2, D at N's start + 1.
    EXPECT_EQ(plan.StartDay("N"), 3.0);
    EXPECT_EQ(plan.StartDay("C"), 10.0);
    EXPECT_EQ(plan.StartDay("D"), 4.0);
    EXPECT_TRUE(plan.driver.ArrowReaches(plan.W("X"), plan.W("N")));
    EXPECT_EQ(plan.UndoCount(), 2);
    ExpectSound(plan, "after adding");

    // Before a work mirrors it: N2 takes over N's predecessor X.
    AnswerDialog(plan, [] {
        WorkSpec s;
        s.code = "N2";
        s.duration = 1;
        return s;
    }());
    plan.project.AddWorkBeforeWork("N");
    EXPECT_EQ(Relations(plan.W("N").m_arrPredecessors), std::vector<std::string>{"N2:0:0"});
    EXPECT_EQ(Relations(plan.W("N2").m_arrPredecessors), std::vector<std::string>{"X:0:0"});
    EXPECT_EQ(Relations(plan.W("X").m_arrSuccessors), std::vector<std::string>{"N2:0:0"});
    // N2 takes one day after X, from day 3 to 4, so N moves from 3 to 4.
    EXPECT_EQ(plan.StartDay("N"), 4.0);
    EXPECT_EQ(plan.UndoCount(), 3);
    ExpectSound(plan, "after adding before");
}

TEST_F(WorkInsertion, UnconnectedWorksStackOnTheFirstFreeRowsAndTheInsertionKeepsRowsApart)
{
    Plan plan;
    // Five unconnected 10-day works over the same days: each stands on the
    // first free row left of its end node, below the one before.
    for (const char* code : {"W1", "W2", "W3", "W4", "W5"})
        ASSERT_NE(plan.builder.Add(code, 10), nullptr);
    for (int k = 1; k <= 5; ++k) {
        const std::string code = "W" + std::to_string(k);
        EXPECT_EQ(plan.Arrow(code.c_str())->m_nRow, k) << code;
        EXPECT_EQ(plan.Arrow(code.c_str())->m_pFromNode->m_nRow, k) << code;
    }
    EXPECT_EQ(plan.UndoCount(), 5);

    // rowA and rowB bound the search and may come in either order. If a row between them is free,
    // the first such row is used; otherwise a row is inserted below the upper bound and what lies
    // under it moves down.
    struct Case {
        const char* name;
        int rowA, rowB;
        int row;          // of the new arrow
        int rowOfW5;      // afterwards
    };
    const std::vector<Case> cases = {
        {"rows 2 to 6: the first free one", 2, 6, 6, 5},
        {"rows 5 to 2: all taken, one row inserted below the upper", 5, 2, 3, 6},
        {"rows 4 to 4: taken, one row inserted below", 4, 4, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan p;
        for (const char* code : {"W1", "W2", "W3", "W4", "W5"})
            ASSERT_NE(p.builder.Add(code, 10), nullptr);
        // The work keeps its default dates, ten days from the plan start, which are the same days
        // W1 to W5 cover. It therefore can't share a row with any of them. With W2 to W5 on rows 2
        // to 5, the range 2 to 6 leaves row 6.
        CWork* work = p.project.CreateNewWork();
        work->m_strCode = "N";
        // Once the insertion succeeds the project holds the work, so there is no delete here,
        // unlike after a refusal.
        ASSERT_TRUE(p.project.InsertWorkIntoNetwork(work, c.rowA, c.rowB, 6));
        EXPECT_EQ(p.Arrow("N")->m_nRow, c.row);
        // W5 shows whether a row was inserted above it: it stays on 5 when a free row was found
        // and moves to 6 otherwise. W1 lies above each insertion point and stays on 1.
        EXPECT_EQ(p.Arrow("W5")->m_nRow, c.rowOfW5);
        EXPECT_EQ(p.Arrow("W1")->m_nRow, 1);
        ExpectSound(p, c.name);
    }
}

TEST_F(WorkInsertion, AddingBeforeANodePutsTheArrowBelowEvenWhenTheRowIsTaken)
{
    Plan plan;
    plan.BuildDiamond();
    CNode* start = plan.Arrow("D")->m_pFromNode;
    // Kept as a number, because both expectations refer to the row before any add.
    const int row = start->m_nRow;
    AnswerDialog(plan, [] {
        WorkSpec s;
        s.code = "N";
        s.duration = -1;
        return s;
    }());
    // Seven days fill the time from the plan start to D's start exactly, so D is not pushed back.
    // The second work covers the same days, which is why the two can't share a row.
    ASSERT_TRUE(plan.project.AddWorkBeforeNode(start->m_nId, COleDateTimeSpan(7.0)));
    EXPECT_EQ(plan.Arrow("N")->m_nRow, row + 1);
    // A second one before the same node finds that row taken by the first:
    // a row is inserted and the first moves down.
    AnswerDialog(plan, [] {
        WorkSpec s;
        s.code = "M";
        s.duration = -1;
        return s;
    }());
    // The node is looked up again through D's arrow instead of through the pointer taken before
    // the first add.
    ASSERT_TRUE(plan.project.AddWorkBeforeNode(plan.Arrow("D")->m_pFromNode->m_nId, COleDateTimeSpan(7.0)));
    EXPECT_EQ(plan.Arrow("M")->m_nRow, row + 1);
    EXPECT_EQ(plan.Arrow("N")->m_nRow, row + 2);
    EXPECT_EQ(plan.UndoCount(), 3);
    ExpectSound(plan, "after two adds");
}

// Result, snapshot count and messages are separate outcomes. OK returns TRUE even if nothing
// changed or a relation was refused, and a snapshot is added only when something in the work
// really changed.
TEST_F(WorkInsertion, EditingAWorkAppliesTheDialogsChangesAsOneUndoStep)
{
    struct Case {
        const char* name;
        std::function<void(CWork&)> enter; // null: Cancel
        BOOL result;
        int newSnapshots;
        std::vector<CString> messages;
        std::vector<std::string> predecessorsOfB;
        std::vector<std::string> successorsOfB;
        double startOfB, startOfD;
        const char* nameOfB;
    };
    const std::vector<std::string> pB{"A:0:0"};
    const std::vector<std::string> sB{"D:0:0"};
    const std::vector<Case> cases = {
        {"cancel", nullptr, FALSE, 0, {}, pB, sB, 3, 7, ""},
        {"OK without a change", [](CWork&) {}, TRUE, 0, {}, pB, sB, 3, 7, ""},
        {"name only", [](CWork& w) { w.m_info.m_strName = "砌墙"; }, TRUE, 1, {}, pB, sB, 3, 7, "砌墙"},
        {"duration 2 to 6 days",
         [](CWork& w) {
             // Both the planned and the remaining duration are set. B then runs from day 3 to 9,
             // later than C's end on 7, so D moves to 9.
             w.m_time.m_spanPlanDuration = COleDateTimeSpan(6.0);
             w.m_time.m_spanRemaining = COleDateTimeSpan(6.0);
         },
         TRUE, 1, {}, pB, sB, 3, 9, ""},
        {"C as a further predecessor",
         [](CWork& w) { w.m_arrPredecessors.Add(new CPreRelat(w.GetOwnerProject()->FindWork("C"), relationFS, {})); },
         TRUE, 1, {}, {"A:0:0", "C:0:0"}, sB, 7, 9, ""},
        {"the successor D removed, lag 1 to A instead",
         [](CWork& w) {
             // Index 0 is B's relation to A. With lag 1, B starts on 3 + 1 = 4. D has lost B as
             // predecessor and waits for C alone, so it stays on 7.
             w.m_arrSuccessors.DeleteAll();
             w.m_arrPredecessors.GetAt(0)->m_spanLag = COleDateTimeSpan(1.0);
         },
         TRUE, 1, {}, {"A:0:1"}, {}, 4, 7, ""},
        {"A as successor closes a loop",
         [](CWork& w) { w.m_arrSuccessors.Add(new CPosRelat(w.GetOwnerProject()->FindWork("A"), relationFS, {})); },
         TRUE, 0, {"新加入的B与A之间的关系不合法！"}, pB, sB, 3, 7, ""},
        {"a name and a loop: the name stays",
         [](CWork& w) {
             // The two changes are judged apart: the relation that would close A -> B -> A is
             // dropped with a message, while the name is applied and earns the snapshot.
             w.m_info.m_strName = "砌墙";
             w.m_arrSuccessors.Add(new CPosRelat(w.GetOwnerProject()->FindWork("A"), relationFS, {}));
         },
         TRUE, 1, {"新加入的B与A之间的关系不合法！"}, pB, sB, 3, 7, "砌墙"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        plan.BuildDiamond();
        const std::vector<BYTE> before = plan.Bytes();
        ScriptedMessageBox shown;
        if (c.enter) {
            dialogs.On(IDD_WORK_INFO, [&](CDialogArgs& args) -> INT_PTR {
                auto& work = static_cast<CWorkDialogArgs&>(args);
                shownFlag = work.m_bCheckPredecessors;
                // The dialog works on a copy: the work itself is untouched
                // until OK.
                EXPECT_NE(work.m_pWork, &plan.W("B"));
                c.enter(*work.m_pWork);
                return IDOK;
            });
        } else {
            dialogs.On(IDD_WORK_INFO, [&](CDialogArgs& args) -> INT_PTR {
                shownFlag = static_cast<CWorkDialogArgs&>(args).m_bCheckPredecessors;
                // Changes the copy and then cancels. The name must not reach B, whose expected
                // name in that case is empty.
                static_cast<CWorkDialogArgs&>(args).m_pWork->m_info.m_strName = "丢弃";
                return IDCANCEL;
            });
        }
        plan.document.Reset();

        EXPECT_EQ(plan.project.EditWork(&plan.W("B")), c.result);
        EXPECT_EQ(shownFlag, TRUE);
        EXPECT_EQ(shown.GetTexts(), c.messages);
        EXPECT_EQ(plan.UndoCount(), 1 + c.newSnapshots);
        EXPECT_EQ(Relations(plan.W("B").m_arrPredecessors), c.predecessorsOfB);
        EXPECT_EQ(Relations(plan.W("B").m_arrSuccessors), c.successorsOfB);
        EXPECT_EQ(plan.StartDay("B"), c.startOfB);
        EXPECT_EQ(plan.StartDay("D"), c.startOfD);
        EXPECT_EQ(plan.W("B").m_info.m_strName, CString(c.nameOfB));
        // Without a new snapshot the stored project must be unchanged too, which covers Cancel, OK
        // without a change and the refused relation alike.
        if (c.newSnapshots == 0) {
            EXPECT_EQ(plan.Bytes(), before);
        }
        // The document is marked as modified after OK even when nothing changed and no snapshot
        // was taken; after Cancel it is not.
        EXPECT_EQ(plan.document.IsModified(), c.result);
        ExpectSound(plan, c.name);
    }
}

// Steps back to the diamond's snapshot and forward again. Works are looked up by code after each
// step and no pointer is kept across one.
TEST_F(WorkInsertion, UndoingAnAddTakesTheWorkOutAndRedoBringsItBack)
{
    Plan plan;
    plan.BuildDiamond();
    AnswerDialog(plan, [] {
        WorkSpec s;
        s.code = "N";
        s.duration = 4;
        s.predecessors = {{"D"}};
        return s;
    }());
    ASSERT_NE(plan.project.AddNewWork(-1), nullptr);
    ASSERT_EQ(plan.UndoCount(), 2);
    ASSERT_TRUE(plan.project.StepUndo(-1));
    EXPECT_EQ(plan.project.FindWork("N"), nullptr);
    // Removing N has to remove its mirror in D as well, otherwise D would name a work that is
    // gone.
    EXPECT_EQ(Relations(plan.W("D").m_arrSuccessors), std::vector<std::string>{});
    EXPECT_EQ(plan.driver.CheckInvariants(), "");
    ASSERT_TRUE(plan.project.StepUndo(+1));
    ASSERT_NE(plan.project.FindWork("N"), nullptr);
    // D runs from day 7 to 9, so N starts on 9 again after the redo.
    EXPECT_EQ(plan.StartDay("N"), 9.0);
    EXPECT_EQ(CheckMirrors(plan.project), "");
    EXPECT_EQ(plan.driver.CheckInvariants(), "");
}

TEST_F(WorkInsertion, WorksAddedInsideASubProjectKeepItsSingleStartAndEnd)
{
    Plan plan;
    ASSERT_NE(plan.builder.Add("A", 2), nullptr);
    ASSERT_NE(plan.builder.Add("S", 3, {{"A"}}), nullptr);
    // S becomes a sub-project work with an empty network of its own.
    auto* child = new CChildProject;
    // Copies the work part of S into the child, including code, dates and relations. This has to
    // come before AddWorkToMap, which deletes the S it is copied from.
    static_cast<CWork&>(*child) = plan.W("S");
    child->SetRootProject(&plan.project);
    child->SetDocument(&plan.document);
    plan.project.AddWorkToMap(child); // deletes the plain S
    // A's relation and the work order still name the deleted work.
    ProjectTree::RelinkRelations(plan.project);
    plan.project.BuildWorkOrder();
    CBaseProject& inner = *child->GetSubProject();
    // A builder and a driver of their own for the inner network; the plan's pair keeps working on
    // the main project.
    EditingBuilder innerBuilder(inner);
    NetworkTestDriver innerDriver(inner);
    const int undo = plan.UndoCount();

    ASSERT_NE(innerBuilder.Add("S1", 2), nullptr);
    ASSERT_NE(innerBuilder.Add("S2", 1), nullptr);
    ASSERT_NE(innerBuilder.Add("S3", 1, {{"S1"}}), nullptr);
    // A node without incoming lines is a start, one without outgoing lines an end. S1 and S2 are
    // unconnected and S3 follows S1, so without shared outer nodes there would be more than one of
    // each.
    int starts = 0;
    int ends = 0;
    for (INT_PTR i = 0; i < inner.m_arrNodes.GetSize(); ++i) {
        starts += inner.m_arrNodes.GetAt(i)->GetInLineCount() == 0 ? 1 : 0;
        ends += inner.m_arrNodes.GetAt(i)->GetOutLineCount() == 0 ? 1 : 0;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(innerDriver.CheckInvariants(), "");
    EXPECT_EQ(CheckMirrors(inner), "");
    EXPECT_EQ(inner.FindWork("S3")->GetOwnerProject(), &inner);
    // Works of the sub-project stay in its own map and can't be found by code in the main project.
    EXPECT_EQ(plan.project.FindWork("S3"), nullptr);
    // The main project takes one snapshot per work.
    EXPECT_EQ(plan.UndoCount(), undo + 3);
    EXPECT_EQ(plan.project.m_nUndoIndex, plan.UndoCount() - 1);
    EXPECT_EQ(plan.driver.CheckInvariants(), "");
}

TEST_F(WorkInsertion, StaggeredNodesGiveTheSameRowsAsThePlainLayout)
{
    // The rows of new arrows are chosen on the positioned network; with the
    // stagger switch on, the positions include the extensions. Two works
    // meeting at one date make a stagger group.
    for (BOOL stagger : {FALSE, TRUE}) {
        SCOPED_TRACE(stagger ? "stagger on" : "stagger off");
        Plan plan;
        // Set before the diamond is built, so that its layout already follows the switch.
        plan.project.m_planSetting.m_arrowSetting.SetStaggerNodes(stagger);
        plan.BuildDiamond();
        // A work without duration at D's end on day 9. Its end node serves as the far end for the
        // new arrow, which starts at A's end.
        ASSERT_NE(plan.builder.Add("Z", 0, {{"D"}}), nullptr);
        AnswerDialog(plan, [] {
            WorkSpec s;
            s.code = "N";
            s.duration = -1;
            return s;
        }());
        ASSERT_TRUE(plan.project.AddWorkBetweenNodes(plan.Arrow("A")->m_pToNode->m_nId,
                                                     plan.Arrow("Z")->m_pToNode->m_nId));
        const CLine* arrow = plan.Arrow("N");
        const int from = arrow->m_pFromNode->m_nRow;
        const int to = arrow->m_pToNode->m_nRow;
        // Either node may be the upper one, hence min and max. One row below the lower node is
        // allowed, because a row is inserted there if both nodes share a row that is taken.
        EXPECT_GE(arrow->m_nRow, std::min(from, to));
        EXPECT_LE(arrow->m_nRow, std::max(from, to) + 1);
        // Nothing else lies in the band the arrow took.
        CRect band(arrow->GetFromNode()->m_nX + 2, arrow->m_nY - 2, arrow->GetToNode()->m_nX - 2, arrow->m_nY + 2);
        EXPECT_FALSE(plan.project.IsAreaOccupied(band, arrow, nullptr));
        ExpectSound(plan, "after adding");
    }
}

TEST_F(WorkInsertion, AfterAWorkInAProjectThatHoldsALoopTheWorkGetsItsSuccessorsBack)
{
    // A file may hold a loop the program never lets anyone enter: there the
    // insertion itself refuses, after the existing work gave its successors
    // to the new one, and the existing work must get them back.
    for (bool after : {true, false}) {
        SCOPED_TRACE(after ? "after B" : "before B");
        Plan plan;
        plan.BuildDiamond();
        // Y and Z have no link to the diamond. N itself closes no loop in either variant; the
        // refusal comes from the loop elsewhere in the project.
        ASSERT_NE(plan.builder.Add("Y", 1), nullptr);
        ASSERT_NE(plan.builder.Add("Z", 1, {{"Y"}}), nullptr);
        // Relates the works directly, past the editing operations, which would refuse it. Together
        // with Y -> Z this makes Y -> Z -> Y.
        ProjectBuilder(plan.project).Relate("Z", "Y");
        AnswerDialog(plan, [] {
            WorkSpec s;
            s.code = "N";
            s.duration = -1;
            return s;
        }());
        ScriptedMessageBox shown;
        const int undo = plan.UndoCount();
        if (after)
            plan.project.AddWorkAfterWork("B");
        else
            plan.project.AddWorkBeforeWork("B");
        EXPECT_EQ(plan.project.FindWork("N"), nullptr);
        EXPECT_EQ(shown.GetTexts(), std::vector<CString>{"形成了回路！"});
        // Adding after B moves its successor D to N, adding before B moves its predecessor A. Both
        // ends of both relations are checked, since giving them back has to restore the mirrors in
        // A and D too.
        EXPECT_EQ(Relations(plan.W("B").m_arrSuccessors), std::vector<std::string>{"D:0:0"});
        EXPECT_EQ(Relations(plan.W("B").m_arrPredecessors), std::vector<std::string>{"A:0:0"});
        EXPECT_EQ(Relations(plan.W("D").m_arrPredecessors), (std::vector<std::string>{"B:0:0", "C:0:0"}));
        EXPECT_EQ(Relations(plan.W("A").m_arrSuccessors), (std::vector<std::string>{"B:0:0", "C:0:0"}));
        EXPECT_EQ(CheckMirrors(plan.project), "");
        EXPECT_EQ(plan.driver.CheckInvariants(), "");
        EXPECT_TRUE(plan.driver.ArrowReaches(plan.W("B"), plan.W("D")));
        EXPECT_TRUE(plan.driver.ArrowReaches(plan.W("A"), plan.W("B")));
        EXPECT_EQ(plan.UndoCount(), undo);
        EXPECT_EQ(cursor.GetDepth(), 0);
    }
}

TEST_F(WorkInsertion, EntryAndEditRunTheRecalculationChainInOrder)
{
    // Entering: the loop test before anything else, the schedule before the
    // network, the recalculation's layout of the display network before the
    // row is chosen (once: the row moves no node's x), and its one snapshot
    // last. Editing: the schedule, then the recalculation, then the views
    // and the modified flag.
    const std::vector<std::string> entering = {
        "BuildWorkOrder",   "SetModifiedFlag",  "CalculateSchedule", "CollectFlatWorks",
        "RebuildDisplayNetwork", "RelayoutDiagrams", "PushUndoSnapshot", "UpdateAllViews",
    };
    // The modified flag appears twice in an edit, at the very start and again after the views are
    // updated.
    const std::vector<std::string> editing = {
        "SetModifiedFlag",  "CalculateSchedule", "CollectFlatWorks", "RebuildDisplayNetwork",
        "RelayoutDiagrams", "PushUndoSnapshot",  "UpdateAllViews",   "SetModifiedFlag",
    };
    Plan plan;
    plan.BuildDiamond();
    {
        // Created after the diamond is built and destroyed with its scope, so the list holds the
        // steps of this one add.
        controllertest::StepRecorder steps;
        ASSERT_NE(plan.builder.Add("E", 1, {{"D", relationFS, 2}}), nullptr);
        EXPECT_EQ(steps.m_steps, entering);
    }
    {
        dialogs.On(IDD_WORK_INFO, [](CDialogArgs& args) -> INT_PTR {
            // Lengthens E from 1 to 4 days, a change that makes the edit recalculate but leaves
            // E's start where it was.
            static_cast<CWorkDialogArgs&>(args).m_pWork->m_time.m_spanPlanDuration = COleDateTimeSpan(4.0);
            return IDOK;
        });
        controllertest::StepRecorder steps;
        ASSERT_TRUE(plan.project.EditWork(&plan.W("E")));
        EXPECT_EQ(steps.m_steps, editing);
    }
    // D ends on day 9 and the lag is 2, so E starts on 11 before and after the edit. The three
    // snapshots are the diamond, the add and the edit.
    EXPECT_EQ(plan.StartDay("E"), 11.0);
    EXPECT_EQ(plan.UndoCount(), 3);
}
