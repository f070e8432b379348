// The work information dialog run by the project's own operations (edit a
// work, add a work): what it shows, the percentages it works out, the
// checks that keep it open, what OK writes and Cancel leaves alone, and the
// progress rule that decides whether the remaining time can be entered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/WorkInfoDlg.h"
#include "tests/dialogs/DialogFixture.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

using dialogtest::Enabled;
using dialogtest::Project;
using dialogtest::RealDialogs;
using dialogtest::Shown;
using dialogtest::Text;
using Link = EditingBuilder::Link;

// These numbers are how the scripts reach the dialog's controls, so they must stay equal to the
// ids the dialog itself uses.
constexpr int IDC_NAME = 1012;
constexpr int IDC_TYPE = 1178;
constexpr int IDC_PLANNED = 1031;
constexpr int IDC_REMAINING = 1033;
constexpr int IDC_REMAINING_SPIN = 1037;
constexpr int IDC_PERCENT = 1176;
constexpr int IDC_PLANNED_UNIT = 1359;
constexpr int IDC_PREDECESSORS = 1017;
constexpr int IDC_SUCCESSORS = 1018;

CString Number(int n)
{
    CString s;
    s.Format("%d", n);
    return s;
}

// The framework builds a new fixture object for each test, so the recorded messages and dialogs
// never carry over from one test to the next. Within a test they do: cases run in a loop share
// them unless the loop makes its own.
class WorkInfoDlgTest : public ::testing::Test {
protected:
    // Edits the work with the real dialog, driven by the script.
    BOOL Edit(Project& plan, const char* code, CScriptedDialogRunner::Script script)
    {
        // The runner lives only for this call and serves one script. The list of shown dialogs is
        // overwritten each time, so a test must read it right after the Edit it belongs to.
        CScriptedDialogRunner runner;
        runner.Then(std::move(script));
        const BOOL result = plan.project.EditWork(&plan.W(code));
        shown = runner.GetShown();
        return result;
    }

    // Enters planned and remaining time and presses OK.
    static CScriptedDialogRunner::Script Enter(int nPlanned, int nRemaining)
    {
        // Captures by value, because the script runs only after Enter has returned.
        return [nPlanned, nRemaining](CDialog& d) {
            // The planned time goes in first: the dialog can copy it into the remaining time, and
            // that could overwrite a value typed earlier.
            d.TypeInto(IDC_PLANNED, Number(nPlanned));
            d.TypeInto(IDC_REMAINING, Number(nRemaining));
            d.ClickButton(IDOK);
        };
    }

    RealDialogs real;
    ScriptedMessageBox messages;
    std::vector<UINT> shown;
};

TEST_F(WorkInfoDlgTest, OpensOnTheWorkInTheProjectsUnit)
{
    struct Case {
        const char* name;
        int unit;
        double duration;
        const char* planned;
        const char* label;
    };
    const Case cases[] = {
        {"days", 1, 10.0, "10", "天"},
        {"hours", 0, 30.0, "30", "小时"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project plan(c.unit);
        // The builder takes the duration in the project's unit: 30 with unit 0 must show as 30
        // hours, not as 720.
        plan.builder.Add({"A", c.duration, "基础开挖", {}, {}});
        // Filled in by the script while the dialog is open and compared after it has closed.
        CString planned, label, name, type;
        bool predecessors = false;
        Edit(plan, "A", [&](CDialog& d) {
            planned = Text(d, IDC_PLANNED);
            label = Text(d, IDC_PLANNED_UNIT);
            name = Text(d, IDC_NAME);
            type = Text(d, IDC_TYPE);
            predecessors = Enabled(d, IDC_PREDECESSORS);
            d.PressEscape();
        });
        EXPECT_EQ(shown, std::vector<UINT>{CWorkInfoDlg::IDD});
        EXPECT_EQ(planned, CString(c.planned));
        EXPECT_EQ(label, CString(c.label));
        EXPECT_EQ(name, CString("基础开挖"));
        EXPECT_EQ(type, CString("普通工作"));
        EXPECT_TRUE(predecessors) << "editing passes the progress flag";
    }
}

TEST_F(WorkInfoDlgTest, RemainingTimeGivesPercentAndProgressFlags)
{
    struct Case {
        const char* name;
        int unit;
        int planned;
        int remaining;
        int percent;
        int started;
        int finished;
    };
    // The last row fits 100 minus the truncated share that is left: 2 of 3 is 66.7, cut to 66,
    // which gives 34 where truncating the done share would give 33.
    const Case cases[] = {
        {"10 days, 4 left", 1, 10, 4, 60, 1, 0},
        {"240 hours, 180 left", 0, 240, 180, 25, 1, 0},
        {"nothing done", 1, 10, 10, 0, 0, 0},
        {"all done", 1, 10, 0, 100, 1, 1},
        {"a third, truncated", 1, 3, 2, 34, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project plan(c.unit);
        plan.builder.Add("A", c.planned);
        // Started first, so that remaining = planned has a flag to clear.
        ASSERT_TRUE(Edit(plan, "A", Enter(c.planned, c.planned > 1 ? 1 : 0)));
        ASSERT_TRUE(plan.W("A").m_time.m_bStarted);
        // All rows but the finished one take progress back here, from 1 unit left to more. With no
        // successor in the project nothing forbids that.
        ASSERT_TRUE(Edit(plan, "A", Enter(c.planned, c.remaining)));
        const CTimeInfo& t = plan.W("A").m_time;
        EXPECT_EQ(t.GetPercentComplete(), c.percent);
        EXPECT_EQ(t.m_bStarted, c.started);
        EXPECT_EQ(t.m_bFinished, c.finished);
        // Spans are held in days, so hours are converted before comparing: 180 hours left is 7.5
        // days.
        const double unitDays = c.unit == 1 ? 1.0 : 1.0 / 24.0;
        EXPECT_NEAR(t.m_spanRemaining.GetTotalDays(), c.remaining * unitDays, 1e-9);
        if (c.finished) {
            EXPECT_NEAR(t.m_spanActualDuration.GetTotalDays(), c.planned * unitDays, 1e-9)
                << "a finished work took its planned duration";
        }
        EXPECT_TRUE(messages.GetShown().empty());
    }
}

TEST_F(WorkInfoDlgTest, RefusalsKeepTheDialogOpenAndTheProjectUnchanged)
{
    struct Case {
        const char* name;
        int planned;
        int remaining;
        std::vector<CString> texts;
    };
    // The comparison covers the number and order of the messages, and the first row draws two. The
    // other rows leave 0 remaining, which cannot exceed the planned time, so only the check on the
    // planned time speaks; 1001 is one past its upper limit.
    const Case cases[] = {
        {"more left than planned", 5, 8, {"工作的持续时间不能比剩余时间少！", "工作的计划时间不能比剩于时间少！"}},
        {"nothing planned", 0, 0, {"工作的计划时间不能为零！"}},
        {"planned above the range", 1001, 0, {"请输入一个介于 0 和 1000 之间的整数。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A recorder for each case, so that the texts compared below belong to this case alone.
        ScriptedMessageBox box;
        Project plan;
        plan.builder.Add("A", 10);
        // Comparing the whole stored project catches a change in any stored member, not only in
        // the two times typed here.
        const std::vector<BYTE> before = plan.Bytes();
        const int undo = plan.UndoIndex();
        bool stayed = false;
        const BOOL result = Edit(plan, "A", [&](CDialog& d) {
            d.TypeInto(IDC_PLANNED, Number(c.planned));
            d.TypeInto(IDC_REMAINING, Number(c.remaining));
            d.ClickButton(IDOK);
            // Must be read between the two clicks, because Cancel ends the dialog in any case.
            // Cancel is also what makes Edit return FALSE once OK has been refused.
            stayed = !d.IsEnding();
            d.ClickButton(IDCANCEL);
        });
        EXPECT_TRUE(stayed);
        EXPECT_FALSE(result);
        EXPECT_EQ(box.GetTexts(), c.texts);
        EXPECT_EQ(plan.Bytes(), before);
        EXPECT_EQ(plan.UndoIndex(), undo);
    }
}

TEST_F(WorkInfoDlgTest, AnAuxiliaryWorkMayHaveNoPlannedDuration)
{
    // Takes two runs: the first stores the new type in the project, and the second opens on a work
    // that already has it.
    Project plan;
    plan.builder.Add("A", 10);
    ASSERT_TRUE(Edit(plan, "A", [](CDialog& d) {
        d.ChooseItem(IDC_TYPE, 1);
        d.ClickButton(IDOK);
    }));
    ASSERT_EQ(plan.W("A").m_nType, CWork::typeAuxiliary);
    // The type the dialog opened with decides; an auxiliary work's remaining
    // time is never entered.
    CWorkInfoDlg* dialog = nullptr;
    // Starts as the wrong answer, so the check fails if the script never runs.
    bool remainingEnabled = true;
    // The dialog is run directly on a copy instead of through EditWork, so the results are read
    // from the copy and the project's work stays as it was.
    CWork copy(plan.W("A"));
    CScriptedDialogRunner runner;
    runner.Then([&](CDialog& d) {
        dialog = dynamic_cast<CWorkInfoDlg*>(&d);
        // Either control being enabled counts as a failure; both have to be disabled.
        remainingEnabled = Enabled(d, IDC_REMAINING) || Enabled(d, IDC_REMAINING_SPIN);
        d.TypeInto(IDC_PLANNED, "0");
        // Takes the focus off the planned field, so that whatever the dialog does on leaving it is
        // done before the click.
        d.GotoDlgCtrl(d.GetDlgItem(IDOK));
        d.ClickButton(IDOK);
    });
    CWorkInfoDlg dlg(&plan.project, &copy);
    dlg.SetCheckPredecessors(TRUE);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_NE(dialog, nullptr);
    EXPECT_FALSE(remainingEnabled);
    EXPECT_TRUE(messages.GetShown().empty());
    EXPECT_EQ(copy.m_time.m_spanPlanDuration.GetTotalDays(), 0.0);
    // A work with nothing planned counts as finished at 100 percent while its started flag stays
    // 0. A normal work brought down to 0 left has both flags set.
    EXPECT_EQ(copy.m_time.m_bFinished, 1);
    EXPECT_EQ(copy.m_time.m_bStarted, 0);
    EXPECT_EQ(copy.m_time.GetPercentComplete(), 100);
}

TEST_F(WorkInfoDlgTest, QuantityDonePercentageAndNoQuantityAtAll)
{
    struct Case {
        const char* quantity;
        const char* done;
        int rate;
    };
    // The rate is the done part in whole percent, rounded down: 1 of 3 gives 33. A quantity of 0
    // cannot be divided by and gives 100 whatever was done, even 5.
    const Case cases[] = {{"200", "50", 25}, {"3", "1", 33}, {"0", "0", 100}, {"0", "5", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        Project plan;
        plan.builder.Add("A", 10);
        ASSERT_TRUE(Edit(plan, "A", [&](CDialog& d) {
            d.TypeInto(1324, c.quantity);
            d.TypeInto(1323, c.done);
            d.ClickButton(IDOK);
        }));
        EXPECT_EQ(plan.W("A").m_nQuantityRate, c.rate);
    }
}

TEST_F(WorkInfoDlgTest, OkIsOneUndoStepAndCancelLeavesTheProjectAlone)
{
    Project plan;
    plan.builder.Add("A", 10);
    // B gets a predecessor so that the cancelled edit has a link to destroy.
    plan.builder.Add("B", 5, {{"A"}});
    const std::vector<BYTE> before = plan.Bytes();
    const int undo = plan.UndoIndex();

    // A sub-dialog writes into the work the dialog was given (a copy of the
    // edited work); Cancel must not let that through.
    EXPECT_FALSE(Edit(plan, "B", [](CDialog& d) {
        auto& dialog = dynamic_cast<CWorkInfoDlg&>(d);
        dialog.m_pWork->m_info.m_strName = "changed by a sub-dialog";
        // Shows that the copy has its own predecessor list: with a shared one, B would lose its
        // link to A in the project although the dialog was cancelled.
        dialog.m_pWork->m_arrPredecessors.RemoveAll();
        d.TypeInto(IDC_NAME, "typed");
        d.PressEscape();
    }));
    EXPECT_EQ(plan.Bytes(), before);
    EXPECT_EQ(plan.UndoIndex(), undo);

    ASSERT_TRUE(Edit(plan, "B", [](CDialog& d) {
        d.TypeInto(IDC_NAME, "主体结构");
        d.TypeInto(IDC_PLANNED, "7");
        d.ClickButton(IDOK);
    }));
    EXPECT_EQ(plan.W("B").m_info.m_strName, CString("主体结构"));
    EXPECT_EQ(plan.W("B").m_time.m_spanPlanDuration.GetTotalDays(), 7.0);
    // Two fields changed, yet the index moves by one. Stepping back once must then restore the
    // exact bytes taken before both edits.
    EXPECT_EQ(plan.UndoIndex(), undo + 1);
    ASSERT_TRUE(plan.project.StepUndo(-1));
    EXPECT_EQ(plan.Bytes(), before);
}

TEST_F(WorkInfoDlgTest, AnAddedWorkOpensWithoutRelationButtonsOrRemainingTime)
{
    Project plan;
    plan.builder.Add("A", 10);
    // All start as true, so the checks for false also prove that the script ran.
    bool predecessors = true, successors = true, remaining = true;
    CString planned;
    CScriptedDialogRunner runner;
    runner.Then([&](CDialog& d) {
        predecessors = Enabled(d, IDC_PREDECESSORS);
        successors = Enabled(d, IDC_SUCCESSORS);
        remaining = Enabled(d, IDC_REMAINING);
        // The remaining time follows a planned duration typed while nothing is done.
        d.TypeInto(IDC_PLANNED, "6");
        // Leaving the planned field is what makes the dialog copy 6 into the remaining time. The
        // copy happens although that field is disabled for a new work.
        d.GotoDlgCtrl(d.GetDlgItem(IDC_NAME));
        planned = Text(d, IDC_REMAINING);
        d.ClickButton(IDCANCEL);
    });
    // Cancel makes the call return null instead of a new work.
    EXPECT_EQ(plan.project.AddNewWork(-1), nullptr);
    EXPECT_FALSE(predecessors);
    EXPECT_FALSE(successors);
    EXPECT_FALSE(remaining);
    EXPECT_EQ(planned, CString("6"));
}

// A's progress set through the dialog: remaining time in days of 10 planned.
void Progress(Project& plan, const char* code, int remaining)
{
    CScriptedDialogRunner runner;
    runner.Then([remaining](CDialog& d) {
        d.TypeInto(IDC_REMAINING, Number(remaining));
        d.ClickButton(IDOK);
    });
    // A failed ASSERT leaves only this helper, not the test that called it. It also needs a
    // function returning void.
    ASSERT_TRUE(plan.project.EditWork(&plan.W(code)));
}

TEST_F(WorkInfoDlgTest, TheProgressOfTheNeighboursDecidesWhetherRemainingTimeCanBeEntered)
{
    struct Case {
        const char* name;
        int type;        // of A -> B
        double lag;      // days
        int aRemaining;  // A's progress first (10 planned), -1 untouched
        const char* edited;
        int bRemaining;  // B's progress before, -1 untouched (C's test)
        bool enabled;
    };
    // What counts is the predecessor's done time, 10 minus its remaining time. With SS and a lag
    // of 2, 9 left is 1 done and too little, while 8 left is 2 done and just enough. With FS the
    // predecessor must be finished, and the lag changes nothing. The last two rows look the other
    // way: a finished work is locked once its successor has started.
    const Case cases[] = {
        {"FS, predecessor not finished", relationFS, 0, -1, "B", -1, false},
        {"FS, predecessor finished", relationFS, 0, 0, "B", -1, true},
        {"FS with lag, predecessor finished", relationFS, 2, 0, "B", -1, true},
        {"FS with lag, predecessor started", relationFS, 2, 5, "B", -1, false},
        {"SS, predecessor not started", relationSS, 2, -1, "B", -1, false},
        {"SS, predecessor done less than the lag", relationSS, 2, 9, "B", -1, false},
        {"SS, predecessor done the lag", relationSS, 2, 8, "B", -1, true},
        {"FF imposes nothing at the start", relationFF, 0, -1, "B", -1, true},
        {"finished work, successor not started", relationFS, 0, 0, "A", -1, true},
        {"finished work, successor started", relationFS, 0, 0, "A", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project plan;
        plan.builder.Add("A", 10);
        plan.builder.Add("B", 10, {Link{"A", c.type, c.lag}});
        // A comes before B, because under FS the remaining time of B cannot be entered until A is
        // finished.
        if (c.aRemaining >= 0)
            Progress(plan, "A", c.aRemaining);
        if (c.bRemaining >= 0)
            Progress(plan, "B", c.bRemaining);
        // Starts as the opposite of the expected value, so a script that never runs fails the
        // case.
        bool enabled = !c.enabled;
        Edit(plan, c.edited, [&](CDialog& d) {
            enabled = Enabled(d, IDC_REMAINING) && Enabled(d, IDC_REMAINING_SPIN);
            d.PressEscape();
        });
        EXPECT_EQ(enabled, c.enabled);
    }
}

TEST_F(WorkInfoDlgTest, ARemainingTimeThatUndoesAStartedSuccessorsLagIsRefused)
{
    ScriptedMessageBox box;
    Project plan;
    plan.builder.Add("A", 10);
    plan.builder.Add("B", 10, {Link{"A", relationSS, 5}});
    // 4 left of 10 is 6 done, past the lag of 5, so B may start. 9 left then makes B started with
    // 1 done.
    Progress(plan, "A", 4);
    Progress(plan, "B", 9);
    ASSERT_TRUE(plan.W("B").m_time.m_bStarted);
    const std::vector<BYTE> before = plan.Bytes();
    bool stayed = false;
    EXPECT_FALSE(Edit(plan, "A", [&](CDialog& d) {
        // 8 left is only 2 done, below the lag of 5 that the started B relies on.
        d.TypeInto(IDC_REMAINING, "8");
        d.ClickButton(IDOK);
        stayed = !d.IsEnding();
        d.ClickButton(IDCANCEL);
    }));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(box.GetTexts(), std::vector<CString>{"工作的剩余时间设置错误！"});
    EXPECT_EQ(plan.Bytes(), before);
    // Done 5 keeps the lag.
    ASSERT_TRUE(Edit(plan, "A", Enter(10, 5)));
    // Still the one message from the refused edit: the accepted one, exactly at the lag, added
    // none.
    EXPECT_EQ(box.GetTexts().size(), 1u);
}

} // namespace
