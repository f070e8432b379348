// The relation dialogs as the views open them: creating a relation (261),
// choosing one of several (266) and changing one (264), and the sequences
// the views run through them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/ModifyRelationDlg.h"
#include "dialogs/NewRelationDlg.h"
#include "dialogs/RelationSequences.h"
#include "dialogs/SelectRelationDlg.h"
#include "tests/dialogs/DialogFixture.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

using dialogtest::Project;
using dialogtest::Text;
using Link = EditingBuilder::Link;

// Opens the relation dialogs modally and plays the user through steps queued on a
// CScriptedDialogRunner, which must be queued before the dialog opens. What a step reads from the
// controls is kept in outer variables, and the record or the project is checked once the dialog
// has closed. Stored types are FS 0, FF 1, SF 2 and SS 3, whereas the type lists run FS, SS, FF,
// SF, so list index 1 means type 3. Relations are compared as "type:lag in hours", so two days of
// FS read "0:48". Records carry lags in days, hence this factor for hour projects.
constexpr double kHour = 1.0 / 24.0;

// A "基础" (10 units) and B "主体" (5 units) with a relation A -> B of the
// type and lag given, in days (1) or hours (0).
struct Pair : Project {
    Pair(int nTimeUnit, int nType, double lagUnits) : Project(nTimeUnit)
    {
        builder.Add({"A", 10, "基础", {}, {}});
        // B's link names A by its code, so A is added first.
        builder.Add({"B", 5, "主体", {Link{"A", nType, lagUnits}}, {}});
    }
};

TEST(NewRelationDlg, OpensOnTheItemAndWritesTypeAndLagInTheUnit)
{
    struct Case {
        const char* name;
        int unit;
        int type;
        double lagDays;
        const char* shownLag;
        int shownIndex;
    };
    // The types run against the list order: type 3 must show index 1 and type 1 index 2. The lag
    // is shown in the project's unit, so 3 hours, stored as 0.125 days, read "3".
    const Case cases[] = {
        {"FS, no lag", 1, 0, 0.0, "0", 0},
        {"SS shows index 1", 1, 3, 2.0, "2", 1},
        {"SF, hours", 0, 2, 3 * kHour, "3", 3},
        {"FF, a negative lag", 1, 1, -4.0, "-4", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project plan(c.unit);
        plan.builder.Add({"A", 10, "基础", {}, {}});
        plan.builder.Add({"B", 5, "主体", {}, {}});
        // The project itself has no relation between A and B here; type and lag exist in this
        // record alone.
        CHitRecord item = plan.Item("A", "B", c.type, c.lagDays);
        CScriptedDialogRunner runner;
        runner.Then([&](CDialog& d) {
            EXPECT_EQ(Text(d, 1350), CString("A"));
            EXPECT_EQ(Text(d, 1351), CString("基础"));
            EXPECT_EQ(Text(d, 1352), CString("B"));
            EXPECT_EQ(Text(d, 1353), CString("主体"));
            EXPECT_EQ(Text(d, 1181), CString(c.shownLag));
            EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(1252))->GetCurSel(), c.shownIndex);
            // Index 2 is FF, which the check after the dialog expects whatever type the item came
            // with.
            d.ChooseItem(1252, 2);
            d.TypeInto(1181, "2");
            d.ClickButton(IDOK);
        });
        // The dialog works on the caller's record and writes the accepted values back into it, so
        // the record has to outlive it.
        CNewRelationDlg dialog(nullptr, item);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(item.m_nRelationType, relationFF);
        // The same typed "2" means 2.0 days or 2/24 of a day, depending on the unit. The tolerance
        // is for the fraction.
        EXPECT_NEAR(item.m_spanLag.GetTotalDays(), c.unit == 1 ? 2.0 : 2 * kHour, 1e-9);
    }
}

TEST(NewRelationDlg, ALagOutOfRangeIsRefusedAndTheItemKept)
{
    ScriptedMessageBox box;
    Project plan;
    plan.builder.Add("A", 10);
    plan.builder.Add("B", 5);
    CHitRecord item = plan.Item("A", "B", relationFS, 0.0);
    // Starts as false so that the test fails if the step does not run.
    bool stayed = false;
    CScriptedDialogRunner runner;
    runner.Then([&](CDialog& d) {
        d.TypeInto(1181, "20001");
        d.ClickButton(IDOK);
        // Read between the two clicks, since the second OK ends the dialog and would hide whether
        // the first one did.
        stayed = !d.IsEnding();
        // The lower limit itself is accepted, while 20001 was one above the upper one.
        d.TypeInto(1181, "-20000");
        d.ClickButton(IDOK);
    });
    CNewRelationDlg dialog(nullptr, item);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stayed);
    // Exactly one message: the refused entry causes it and the accepted one adds none.
    EXPECT_EQ(box.GetTexts(), std::vector<CString>{"请输入一个介于 -20000 和 20000 之间的整数。"});
    EXPECT_EQ(item.m_spanLag.GetTotalDays(), -20000.0);
}

TEST(SelectRelationDlg, ListsTheCandidatesInTheViewsOrderAndReturnsTheChosenIndex)
{
    Project plan;
    plan.builder.Add({"A", 10, "基础", {}, {}});
    plan.builder.Add({"B", 5, "主体", {}, {}});
    plan.builder.Add({"C", 5, "装修", {}, {}});
    CHitRecordArray candidates;
    // B to C stands before A to C, so a list sorted by code would not match the lines expected
    // below.
    candidates.Add(new CHitRecord(plan.Item("A", "B", relationFS, 0.0)));
    candidates.Add(new CHitRecord(plan.Item("B", "C", relationSS, 1.0)));
    candidates.Add(new CHitRecord(plan.Item("A", "C", relationFF, 0.0)));
    std::vector<CString> lines;
    // -1 differs from the expected 0, so an unread selection cannot pass.
    int first = -1;
    CString shownAtFirst, shownAfterChoice;
    CScriptedDialogRunner runner;
    runner.Then([&](CDialog& d) {
        auto* list = static_cast<CListBox*>(d.GetDlgItem(1340));
        for (int i = 0; i < list->GetCount(); ++i) {
            CString line;
            list->GetText(i, line);
            lines.push_back(line);
        }
        first = list->GetCurSel();
        shownAtFirst = Text(d, 1344) + "|" + Text(d, 1345) + "|" + Text(d, 1346) + "|" + Text(d, 1347);
        // Choosing another line must refresh the detail fields at once: the predecessor stays A,
        // and the successor changes from B to C.
        d.ChooseItem(1340, 2);
        shownAfterChoice = Text(d, 1344) + "|" + Text(d, 1345) + "|" + Text(d, 1346) + "|" + Text(d, 1347);
        d.ClickButton(IDOK);
    });
    CSelectRelationDlg dialog(nullptr, candidates);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(lines, (std::vector<CString>{"A  ->  B  [FS]", "B  ->  C  [SS]", "A  ->  C  [FF]"}));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(shownAtFirst, CString("A|基础|B|主体"));
    EXPECT_EQ(shownAfterChoice, CString("A|基础|C|装修"));
    EXPECT_EQ(dialog.m_nChosen, 2);
}

TEST(ModifyRelationDlg, OneChangeOfTypeLagOrBothAndNothingWithoutAChange)
{
    struct Case {
        const char* name;
        int unit;
        int type;           // stored
        double lagUnits;    // stored, in the unit
        int chooseIndex;    // -1 leaves the type
        const char* typed;  // null leaves the lag field
        std::string after;  // "type:lag in hours", A -> B
        bool changed;
    };
    // In "hours, both", index 1 stands for SS, type 3, and "7" is read as hours, giving "3:7". In
    // the last case the stored 1.25 days are 30 hours; taking the shown 1 back as the lag would
    // give 24.
    const Case cases[] = {
        {"days, no change", 1, relationFS, 2, -1, nullptr, "0:48", false},
        {"hours, no change", 0, relationSS, 5, -1, nullptr, "3:5", false},
        {"days, type only", 1, relationFS, 2, 2, nullptr, "1:48", true},
        {"days, lag only", 1, relationFS, 2, -1, "3", "0:72", true},
        {"hours, both", 0, relationFS, 5, 1, "7", "3:7", true},
        // 30 hours in a day project show as 1: a type change keeps all of them.
        {"days, 30 hours kept", 1, relationFS, 1.25, 1, nullptr, "3:30", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessageBox box;
        Pair plan(c.unit, c.type, c.lagUnits);
        // The project's whole state as bytes, compared after the dialog or after the undo, so that
        // a side effect elsewhere is noticed too.
        const std::vector<BYTE> before = plan.Bytes();
        const int undo = plan.UndoIndex();
        // Stored lags are in the project's unit but the record wants days: 5 hours become 5/24.
        const double lagDays = c.unit == 1 ? c.lagUnits : c.lagUnits * kHour;
        // The record is const: unlike the create dialog, this one changes the relation in the
        // project.
        const CHitRecord item = plan.Item("A", "B", c.type, lagDays);
        CScriptedDialogRunner runner;
        runner.Then([&](CDialog& d) {
            if (c.chooseIndex >= 0)
                d.ChooseItem(1333, c.chooseIndex);
            if (c.typed)
                d.TypeInto(1338, c.typed);
            d.ClickButton(IDOK);
        });
        CModifyRelationDlg dialog(nullptr, item);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(plan.Relation("A", "B"), c.after);
        EXPECT_TRUE(box.GetShown().empty());
        // Type and lag changed together still make one undo step, and OK without a change makes
        // none.
        EXPECT_EQ(plan.UndoIndex(), undo + (c.changed ? 1 : 0));
        if (!c.changed) {
            EXPECT_EQ(plan.Bytes(), before);
            // Without a change there is no new step to take back, and StepUndo would reach an
            // earlier one.
            continue;
        }
        // One step back must restore everything, which also shows that the change was recorded
        // completely.
        ASSERT_TRUE(plan.project.StepUndo(-1));
        EXPECT_EQ(plan.Bytes(), before);
    }
}

TEST(ModifyRelationDlg, AChangeTheProjectRefusesKeepsTheOldRelation)
{
    ScriptedMessageBox box;
    Project plan;
    plan.AddSubProjectWork("S", 10);
    // S leads A with a plain FS relation without lag, the "0:0" that has to survive the refusal.
    plan.builder.Add("A", 5, {{"S"}});
    const std::vector<BYTE> before = plan.Bytes();
    const CHitRecord item = plan.Item("S", "A", relationFS, 0.0);
    CScriptedDialogRunner runner;
    runner.Then([](CDialog& d) {
        d.ChooseItem(1333, 1); // SS, which a sub-project work cannot lead with
        d.ClickButton(IDOK);
    });
    CModifyRelationDlg dialog(nullptr, item);
    // The result is left unchecked; the messages and the project's state are what this test fixes.
    dialog.DoModal();
    // The order counts: first the reason for the refusal, then the relation it concerns.
    EXPECT_EQ(box.GetTexts(), (std::vector<CString>{"作为子工程的工作与其它工作之间不能有SS，SF类型的紧后关系！",
                                                    "新加入的S与A之间的关系不合法！"}));
    EXPECT_EQ(plan.Relation("S", "A"), "0:0");
    EXPECT_EQ(plan.Bytes(), before);
}

// The sequences the views run.

void Candidates(Project& plan, std::vector<std::pair<const char*, const char*>> pairs, CHitRecordArray& records)
{
    // Each record gets FS and no lag whatever the project holds, so a test that depends on the
    // type sets it afterwards.
    for (const auto& [p, s] : pairs)
        records.Add(new CHitRecord(plan.Item(p, s, relationFS, 0.0)));
}

TEST(RelationSequences, ADrawnRelationIsAddedWithWhatTheCreateDialogSays)
{
    Project plan;
    plan.builder.Add("A", 10);
    plan.builder.Add("B", 5);
    const int undo = plan.UndoIndex();
    CScriptedDialogRunner runner;
    // Steps are used up in order: this one serves the first dialog, the Escape below the second.
    runner.Then([](CDialog& d) {
        d.ChooseItem(1252, 1);
        d.TypeInto(1181, "2");
        d.ClickButton(IDOK);
    });
    runner.Then([](CDialog& d) { d.PressEscape(); });
    // FS is just the starting type. The step picks index 1, SS, and 2 days, hence "3:48".
    EXPECT_TRUE(AddRelationByDialog(nullptr, &plan.W("A"), &plan.W("B"), relationFS));
    EXPECT_EQ(plan.Relation("A", "B"), "3:48");
    EXPECT_EQ(plan.UndoIndex(), undo + 1);
    // Cancelled: nothing added.
    plan.builder.Add("C", 5);
    EXPECT_FALSE(AddRelationByDialog(nullptr, &plan.W("B"), &plan.W("C"), relationFS));
    EXPECT_EQ(plan.Relation("B", "C"), "none");
    // Both calls opened the create dialog, so the second one returned FALSE because of the Escape
    // and not for lack of a dialog.
    EXPECT_EQ(runner.GetShown(), (std::vector<UINT>{261, 261}));
}

TEST(RelationSequences, OneCandidateIsModifiedAtOnceSeveralAreChosenFirst)
{
    Pair plan(1, relationFS, 0);
    plan.builder.Add("C", 5, {{"B"}});
    {
        CHitRecordArray one;
        Candidates(plan, {{"A", "B"}}, one);
        CScriptedDialogRunner runner;
        runner.Then([](CDialog& d) {
            d.ChooseItem(1333, 2);
            d.ClickButton(IDOK);
        });
        // A single candidate skips the choice, so 264 is the one dialog shown.
        EditRelationByDialog(nullptr, one);
        EXPECT_EQ(runner.GetShown(), std::vector<UINT>{264});
        EXPECT_EQ(plan.Relation("A", "B"), "1:0");
    }
    {
        CHitRecordArray two;
        Candidates(plan, {{"A", "B"}, {"B", "C"}}, two);
        CScriptedDialogRunner runner;
        runner.Then([](CDialog& d) {
            d.ChooseItem(1340, 1);
            d.ClickButton(IDOK);
        });
        runner.Then([](CDialog& d) {
            // Field 1334 showing B proves that the second candidate, B to C, was handed on from
            // the choice.
            EXPECT_EQ(Text(d, 1334), CString("B"));
            d.TypeInto(1338, "4");
            d.ClickButton(IDOK);
        });
        EditRelationByDialog(nullptr, two);
        EXPECT_EQ(runner.GetShown(), (std::vector<UINT>{266, 264}));
        // Four days are 96 hours; the type was left alone and stays FS.
        EXPECT_EQ(plan.Relation("B", "C"), "0:96");
    }
    {
        CHitRecordArray two;
        Candidates(plan, {{"A", "B"}, {"B", "C"}}, two);
        // No step is queued, so the choice ends as a cancel and the modify dialog must not open
        // after it.
        CScriptedDialogRunner runner; // the choice is cancelled
        EditRelationByDialog(nullptr, two);
        EXPECT_EQ(runner.GetShown(), std::vector<UINT>{266});
    }
}

TEST(RelationSequences, DeletingPicksConfirmsAndDeletes)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> candidates;
        int chosen;     // in 266, -1 when it does not open
        int answer;     // to the question
        bool deleted;
        std::vector<UINT> shown;
    };
    // With two candidates A to B is listed second, so a deletion that took the first entry would
    // leave it in place. A chosen value of -2 means that 266 opens and is cancelled.
    const Case cases[] = {
        {"one, yes", {{"A", "B"}}, -1, IDYES, true, {}},
        {"one, no", {{"A", "B"}}, -1, IDNO, false, {}},
        {"two, the second", {{"B", "C"}, {"A", "B"}}, 1, IDYES, true, {266}},
        {"two, cancelled", {{"B", "C"}, {"A", "B"}}, -2, IDYES, false, {266}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessageBox box;
        // The answer has to be queued before the call, because the question is asked inside it.
        box.Answer(c.answer);
        Pair plan(1, relationSS, 1);
        plan.builder.Add("C", 5, {{"B"}});
        CHitRecordArray candidates;
        Candidates(plan, c.candidates, candidates);
        // The records carry the relation's type as the view found it.
        for (INT_PTR i = 0; i < candidates.GetSize(); ++i)
            if (candidates.GetAt(i)->m_pPredecessor == &plan.W("A"))
                candidates.GetAt(i)->m_nRelationType = relationSS;
        CScriptedDialogRunner runner;
        runner.Then([&](CDialog& d) {
            if (c.chosen < 0) {
                d.PressEscape();
                return;
            }
            d.ChooseItem(1340, c.chosen);
            d.ClickButton(IDOK);
        });
        EXPECT_EQ(DeleteRelationByDialog(nullptr, candidates), c.deleted);
        EXPECT_EQ(runner.GetShown(), c.shown);
        // Kept relations read "3:24", which is SS with a lag of one day.
        EXPECT_EQ(plan.Relation("A", "B"), c.deleted ? "none" : "3:24");
        // Cancelling the choice must end the sequence before the question, so no message is
        // expected in that case.
        if (c.chosen != -2) {
            // The type in brackets comes from the record, which is why the loop above sets SS.
            EXPECT_EQ(box.GetTexts(), std::vector<CString>{"确实要删除关系A -> B [SS] 吗？"});
            // The mask keeps the button bits and drops the icon bits, so the icon is not fixed
            // here.
            EXPECT_EQ(box.GetShown()[0].type & MB_TYPEMASK, MB_YESNO);
        } else {
            EXPECT_TRUE(box.GetShown().empty());
        }
    }
}

} // namespace
