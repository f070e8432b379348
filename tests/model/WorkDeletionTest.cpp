// Deleting works: relations and arrow removed, predecessors bridged to
// successors when the work carried the only logic between them, sub-projects
// emptied of their last work removed, lists deleted after one confirmation
// with one recalculation.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/DeleteWorksDialogArgs.h"
#include "tests/model/EditFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using controllertest::Day;
using controllertest::StepRecorder;
using edittest::EditFixture;
using edittest::Text;

// Deletes works from small networks and checks what remains: relations, early starts, undo steps
// and the modified flag. Tables and single cases drive DeleteWork directly, while the derived
// fixture scripts the confirmation dialog for DeleteWorksConfirmed. Networks are built and
// scheduled first and the undo count is read after that, so the later difference belongs to the
// deletion alone. A bridge takes type and lag from the relation that led to the successor, and is
// left out where another path already joins the two works.
class WorkDeletion : public EditFixture {
protected:
    int Count(const std::vector<std::string>& steps, const char* step)
    {
        return static_cast<int>(std::count(steps.begin(), steps.end(), std::string(step)));
    }
};

// Each row builds a network around W, deletes W and compares all remaining relations as sorted
// text. The early start of C then shows whether the schedule was calculated again with the new
// relations.
TEST_F(WorkDeletion, BridgesPredecessorsToSuccessorsWhereTheWorkCarriedTheLogic)
{
    struct Case {
        const char* name;
        std::function<void(EditingBuilder&)> build; // W among A, B, C, D, V
        // Written as predecessor>successor, the relation type number and the lag in hours, in
        // sorted order: "A>D 3 24" is a start-to-start relation with one day of lag.
        std::vector<std::string> relations;           // after deleting W
        COleDateTime startOfC;
    };
    const std::vector<Case> cases = {
        {"chain", [](EditingBuilder& d) {
             // A takes January 1 to 3, so once W is gone C can start on January 4.
             d.Add("A", 3.0);
             d.Add("W", 2.0, {{"A"}});
             d.Add("C", 1.0, {{"W"}});
         }, {"A>C 0 0"}, Day(2024, 1, 4)},
        {"the successor's lag carries over, the predecessor's type does not", [](EditingBuilder& d) {
             // The bridge keeps the two days of W>C and drops the one day of A>W: A ends at
             // January 4, and 48 hours later is January 6.
             d.Add("A", 3.0);
             d.Add("W", 2.0, {{"A", relationSS, 1.0}});
             d.Add("C", 1.0, {{"W", relationFS, 2.0}});
         }, {"A>C 0 48"}, Day(2024, 1, 6)},
        {"an existing relation is not doubled", [](EditingBuilder& d) {
             // A>C is there before the deletion, so bridging must find it and add nothing.
             d.Add("A", 3.0);
             d.Add("W", 2.0, {{"A"}});
             d.Add("C", 1.0, {{"W"}, {"A"}});
         }, {"A>C 0 0"}, Day(2024, 1, 4)},
        {"a successor reached another way gets no relation", [](EditingBuilder& d) {
             // C is still reached through B, which runs on January 4, so C starts on January 5 and
             // a direct A>C would say nothing new.
             d.Add("A", 3.0);
             d.Add("B", 1.0, {{"A"}});
             d.Add("W", 2.0, {{"A"}});
             d.Add("C", 1.0, {{"W"}, {"B"}});
         }, {"A>B 0 0", "B>C 0 0"}, Day(2024, 1, 5)},
        {"two by two", [](EditingBuilder& d) {
             // Each predecessor is joined to each successor, giving four relations. Both bridges
             // to C take its finish-to-start type and both to D take start-to-start with a day of
             // lag. C waits for the longer A, until January 4.
             d.Add("A", 3.0);
             d.Add("B", 1.0);
             d.Add("W", 2.0, {{"A"}, {"B"}});
             d.Add("C", 1.0, {{"W"}});
             d.Add("D", 1.0, {{"W", relationSS, 1.0}});
         }, {"A>C 0 0", "A>D 3 24", "B>C 0 0", "B>D 3 24"}, Day(2024, 1, 4)},
        {"parallel work with the same nodes: no bridge needed", [](EditingBuilder& d) {
             // V keeps the path from A to C and runs January 4 and 5, so C stays on January 6.
             d.Add("A", 3.0);
             d.Add("W", 2.0, {{"A"}});
             d.Add("V", 2.0, {{"A"}});
             d.Add("C", 1.0, {{"W"}, {"V"}});
         }, {"A>V 0 0", "V>C 0 0"}, Day(2024, 1, 6)},
        {"last work of a chain", [](EditingBuilder& d) {
             // W has no successor, so there is nothing to bridge and A>C stays as it was.
             d.Add("A", 3.0);
             d.Add("C", 1.0, {{"A"}});
             d.Add("W", 2.0, {{"C"}});
         }, {"A>C 0 0"}, Day(2024, 1, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDocumentEvents events;
        CVelkoryject fresh;
        fresh.InitNewProject();
        fresh.m_planInfo.SetPlanStart(Day(2024, 1, 1));
        fresh.SetDocument(&events);
        NetworkTestDriver d(fresh);
        EditingBuilder b(fresh);
        c.build(b);
        // The works need their order before the schedule can be calculated from it. The undo count
        // is read only after these three steps, so they do not disturb the comparison.
        fresh.BuildWorkOrder();
        fresh.CalculateSchedule();
        fresh.Recalculate(TRUE);
        const INT_PTR undo = fresh.m_arrUndo.GetSize();

        fresh.DeleteWork("W", TRUE);

        EXPECT_EQ(fresh.FindWork("W"), nullptr);
        std::vector<std::string> relations;
        // The map gives its works in no fixed order, hence the sort before the comparison.
        POSITION pos = fresh.m_mapWorks.GetStartPosition();
        while (pos != nullptr) {
            CString code;
            CWork* work = nullptr;
            fresh.m_mapWorks.GetNextAssoc(pos, code, work);
            for (INT_PTR i = 0; i < work->m_arrSuccessors.GetSize(); ++i) {
                const CPosRelat* r = work->m_arrSuccessors.GetAt(i);
                relations.push_back(Text(code) + ">" + Text(r->m_strWorkCode) + " " + std::to_string(r->m_nType) + " " +
                                    edittest::LagText(r->m_spanLag));
            }
            // Relations are held at both ends, so the predecessor lists are checked too: a
            // leftover W there would not show in the successor text.
            for (INT_PTR i = 0; i < work->m_arrPredecessors.GetSize(); ++i)
                EXPECT_NE(work->m_arrPredecessors.GetAt(i)->m_strWorkCode, CString("W"));
        }
        std::sort(relations.begin(), relations.end());
        EXPECT_EQ(relations, c.relations);
        EXPECT_EQ(d.CheckInvariants(), "");
        EXPECT_EQ(fresh.FindWork("C")->m_time.m_dtEarlyStart, c.startOfC);
        // Bridging and recalculating belong to the same undo step as the deletion.
        EXPECT_EQ(fresh.m_arrUndo.GetSize(), undo + 1);
        EXPECT_TRUE(events.IsModified());
        // The flat list is kept apart from the map and has to drop the work as well.
        for (INT_PTR i = 0; i < fresh.m_arrFlatWorks.GetSize(); ++i)
            EXPECT_NE(fresh.m_arrFlatWorks.GetAt(i)->m_strCode, CString("W"));
    }
}

// An unknown code must stop before the undo step is taken, so both the project's bytes and the
// undo count stay equal.
TEST_F(WorkDeletion, UnknownCodeChangesNothing)
{
    BuildDiamond();
    const std::vector<BYTE> bytes = Bytes();
    const INT_PTR undo = UndoCount();
    project.DeleteWork("NOPE", TRUE);
    EXPECT_EQ(Bytes(), bytes);
    EXPECT_EQ(UndoCount(), undo);
}

TEST_F(WorkDeletion, RefusedBridgeIsLeftOutAndTheWorkStillGoes)
{
    // A sub-project work cannot lead an SS relation, so S gets no bridge to C.
    AddSubProjectWork("S", 2.0);
    builder.Add("W", 2.0, {{"S"}});
    // The bridge would inherit this start-to-start type, which is exactly what S may not have
    // towards C.
    builder.Add("C", 1.0, {{"W", relationSS, 0.0}});
    Recalculate();
    project.DeleteWork("W", TRUE);
    // The rule that was broken is reported first, then the pair of works it concerns.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"作为子工程的工作与其它工作之间不能有SS，SF类型的紧后关系！",
                                                    "新加入的S与C之间的关系不合法！"}));
    EXPECT_EQ(project.FindWork("W"), nullptr);
    // Both relations of W went with it and no bridge replaced them, so none are left.
    EXPECT_TRUE(Relations().empty());
    ExpectSound("after the refused bridge");
}

TEST_F(WorkDeletion, RelationsNamingNoWorkAreSkipped)
{
    // As a file may hold them: entries whose code names no work of the
    // project. They are kept as read and never followed.
    builder.Add("A", 3.0);
    builder.Add("W", 2.0, {{"A"}});
    builder.Add("C", 1.0, {{"W"}});
    // These entries go straight into the lists, because they have no counterpart at another work.
    auto* ghostBefore = new CPreRelat;
    ghostBefore->m_strWorkCode = "GHOST";
    W("W").m_arrPredecessors.Add(ghostBefore);
    auto* ghostAfter = new CPosRelat;
    ghostAfter->m_strWorkCode = "GHOST";
    W("A").m_arrSuccessors.Add(ghostAfter);

    // A direct entry is matched by its code, even though no work of that name exists. C has no
    // such entry and no successors to search.
    EXPECT_TRUE(project.IsSuccessorReachable("GHOST", &W("A")));
    EXPECT_FALSE(project.IsSuccessorReachable("GHOST", &W("C")));
    project.DeleteWork("W", TRUE);
    // The entry for W is gone, the unknown one moves up to index 0 and the bridge to C is appended
    // after it.
    ASSERT_EQ(W("A").m_arrSuccessors.GetSize(), 2);
    EXPECT_EQ(W("A").m_arrSuccessors.GetAt(0)->m_strWorkCode, CString("GHOST"));
    EXPECT_EQ(W("A").m_arrSuccessors.GetAt(1)->m_strWorkCode, CString("C"));
    // Only the bridge from A: the unknown predecessor of W is not passed on to C.
    EXPECT_EQ(W("C").m_arrPredecessors.GetSize(), 1);
    EXPECT_EQ(driver.CheckInvariants(), "");
}

// Answers the confirmation dialog from a script and keeps the question and the listed works for
// the test to compare.
class ConfirmedDeletion : public WorkDeletion {
protected:
    ConfirmedDeletion()
    {
        dialogs.On(IDD_DELETE_WORKS, [this](CDialogArgs& args) {
            auto& a = static_cast<CDeleteWorksDlgArgs&>(args);
            question = Text(a.m_strQuestion);
            // Cleared on each run, so the list holds only the works of the latest dialog.
            listed.clear();
            for (INT_PTR i = 0; i < a.m_arrWorks.GetSize(); ++i)
                listed.push_back(Text(a.m_arrWorks.GetAt(i)));
            // Read when the dialog runs, so a test can still change the answer after the fixture
            // is constructed.
            return answer;
        });
    }

    // A sub-project work S whose network holds one work S1, shown expanded,
    // after the main project's work A.
    CChildProject& BuildWithSubProject()
    {
        builder.Add("A", 2.0);
        CChildProject& child = AddSubProjectWork("S", 3.0);
        // The inner project has works of its own, so S1 is added through a builder bound to that
        // project and not to the main one.
        EditingBuilder(*child.GetSubProject()).Add("S1", 3.0);
        child.SetExpandedFlag(TRUE);
        Recalculate();
        return child;
    }

    ScriptedDialogs dialogs;
    INT_PTR answer = IDOK;
    std::string question;
    std::vector<std::string> listed;
};

TEST_F(ConfirmedDeletion, ListedWorksGoWithOneRecalculationAndOneUndoStep)
{
    BuildDiamond();
    W("B").m_info.m_strName = "砌墙";
    const INT_PTR undo = UndoCount();
    CWorkPtrArray works;
    works.Add(&W("B"));
    works.Add(&W("C"));
    works.Add(&W("D"));
    // Started after the network is built, so the counts below cover only the deletion.
    StepRecorder steps;

    project.DeleteWorksConfirmed(works);

    EXPECT_EQ(question, "你真的要删除以下的工作吗？");
    // Each entry is the code in brackets, a colon and the name. A work without a name still shows
    // the colon.
    EXPECT_EQ(listed, (std::vector<std::string>{"[B]:砌墙", "[C]:", "[D]:"}));
    // Three works are deleted, yet the schedule is calculated once and one snapshot is taken for
    // the whole list.
    EXPECT_EQ(Count(steps.m_steps, "CalculateSchedule"), 1);
    EXPECT_EQ(Count(steps.m_steps, "PushUndoSnapshot"), 1);
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(project.m_mapWorks.GetCount(), 1);
    EXPECT_TRUE(Relations().empty());
    ExpectSound("only A left");
    EXPECT_TRUE(document.IsModified());
}

TEST_F(ConfirmedDeletion, CancelDeletesNothing)
{
    BuildDiamond();
    answer = IDCANCEL;
    const std::vector<BYTE> bytes = Bytes();
    CWorkPtrArray works;
    works.Add(&W("B"));
    project.DeleteWorksConfirmed(works);
    EXPECT_EQ(listed, (std::vector<std::string>{"[B]:"}));
    // Cancelling must leave the project byte for byte as it was, although the dialog did run once.
    EXPECT_EQ(Bytes(), bytes);
    EXPECT_EQ(dialogs.CountRuns(IDD_DELETE_WORKS), 1);
}

TEST_F(ConfirmedDeletion, LastWorkOfASubProjectTakesTheSubProjectWorkAlong)
{
    CChildProject& child = BuildWithSubProject();
    const INT_PTR undo = UndoCount();
    // The deletion starts in the inner project, but S is removed from the main project and the
    // undo step is counted there.
    child.GetSubProject()->DeleteWork("S1", TRUE);
    EXPECT_EQ(project.FindWork("S"), nullptr);
    EXPECT_NE(project.FindWork("A"), nullptr);
    EXPECT_EQ(UndoCount(), undo + 1);
    ExpectSound("S gone");
}

TEST_F(ConfirmedDeletion, WorksTakenAlongByAnEarlierDeletionAreSkipped)
{
    // Either order: the inner work takes its sub-project work along, or the
    // sub-project work takes its inner project (and the inner work) along.
    for (bool innerFirst : {true, false}) {
        SCOPED_TRACE(innerFirst ? "inner work first" : "sub-project work first");
        RecordingDocumentEvents events;
        CVelkoryject fresh;
        fresh.InitNewProject();
        fresh.m_planInfo.SetPlanStart(Day(2024, 1, 1));
        fresh.SetDocument(&events);
        NetworkTestDriver d(fresh);
        EditingBuilder b(fresh);
        b.Add("A", 2.0);
        CChildProject* child = &MakeSubProjectWork(fresh, events, *b.Add("S", 3.0));
        EditingBuilder(*child->GetSubProject()).Add("S1", 3.0);
        child->SetExpandedFlag(TRUE);
        fresh.BuildWorkOrder();
        fresh.CalculateSchedule();
        fresh.Recalculate(TRUE);
        const INT_PTR undo = fresh.m_arrUndo.GetSize();

        CWorkPtrArray works;
        // Both pointers are collected before the deletion. Whichever work goes first removes the
        // other, so the second entry must be recognised as gone before it is used.
        CWork* s1 = child->GetSubProject()->FindWork("S1");
        works.Add(innerFirst ? s1 : child);
        works.Add(innerFirst ? child : s1);
        // A stands last, so it also shows that the loop goes on after skipping an entry.
        works.Add(fresh.FindWork("A"));
        fresh.DeleteWorksConfirmed(works);

        EXPECT_EQ(fresh.m_mapWorks.GetCount(), 0);
        EXPECT_EQ(fresh.m_arrUndo.GetSize(), undo + 1);
        EXPECT_EQ(d.CheckInvariants(), "");
    }
}

} // namespace
