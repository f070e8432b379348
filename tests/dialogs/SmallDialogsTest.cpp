// The small confirmation and entry dialogs: deleting works (296) and the
// labour range (320) through the project's operations, the front-line date
// (312) and finding a work (286).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/FindWorkDlg.h"
#include "dialogs/ProgressAdjustDlg.h"
#include "model/LabourResLine.h"
#include "tests/dialogs/DialogFixture.h"
#include "tests/support/ScriptedClock.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

using dialogtest::Day;
using dialogtest::Project;
using dialogtest::RealDialogs;
using dialogtest::Text;

// Plays the user in the confirmation and entry dialogs and checks the project they leave behind.
// Where a project operation opens the dialog itself, a RealDialogs object is held during the call;
// the other tests construct the dialog and call DoModal. Steps are queued on a
// CScriptedDialogRunner beforehand and copy what the controls show into outer variables, to be
// compared after the dialog has closed. Cancelled or refused entries are checked by comparing the
// project's bytes or its list of ranges.
TEST(DeleteWorkDlg, ListsTheWorksAndOnlyOkDeletes)
{
    RealDialogs real;
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        Project plan;
        plan.builder.Add({"A", 4, "基础", {}, {}});
        plan.builder.Add({"B", 6, "主体", {{"A"}}, {}});
        plan.builder.Add("C", 2, {{"B"}});
        const std::vector<BYTE> before = plan.Bytes();
        std::vector<CString> lines;
        CString question;
        CScriptedDialogRunner runner;
        runner.Then([&](CDialog& d) {
            auto* list = static_cast<CListBox*>(d.GetDlgItem(1392));
            for (int i = 0; i < list->GetCount(); ++i) {
                CString line;
                list->GetText(i, line);
                lines.push_back(line);
            }
            question = Text(d, 1391);
            d.ClickButton(ok ? IDOK : IDCANCEL);
        });
        // A and B are picked but their successor C is not, so C has to outlive its deleted
        // predecessor.
        CWorkPtrArray works;
        works.Add(&plan.W("A"));
        works.Add(&plan.W("B"));
        plan.project.DeleteWorksConfirmed(works);
        EXPECT_EQ(runner.GetShown(), std::vector<UINT>{296});
        EXPECT_EQ(lines, (std::vector<CString>{"[A]:基础", "[B]:主体"}));
        EXPECT_EQ(question, CString("你真的要删除以下的工作吗？"));
        if (ok) {
            // Looked up by code and not through the works array, whose pointers may no longer be
            // valid after the deletion.
            EXPECT_EQ(plan.project.FindWork("A"), nullptr);
            EXPECT_EQ(plan.project.FindWork("B"), nullptr);
            EXPECT_NE(plan.project.FindWork("C"), nullptr);
        } else {
            EXPECT_EQ(plan.Bytes(), before);
        }
    }
}

TEST(ProgressAdjustDlg, ThePickerShowsTheDateInTheUnitsOwnForm)
{
    struct Case {
        int unit;
        const char* format;
        const char* shown;
    };
    // Both units see the same moment, 14 hours on 5 March 2024; the day form leaves the hour out.
    const Case cases[] = {{1, "yyyy年MM月dd日", "2024年03月05日"}, {0, "yyyy年MM月dd日HH小时", "2024年03月05日14小时"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        // Fixed before the project and the dialog are made, so the date that the picker opens with
        // is known.
        CScriptedClock clock(Day(2024, 3, 5, 14));
        Project plan(c.unit);
        CString format, shown;
        CScriptedDialogRunner runner;
        runner.Then([&](CDialog& d) {
            auto* picker = static_cast<CDateTimeCtrl*>(d.GetDlgItem(1379));
            format = picker->GetFormat();
            shown = picker->GetDisplayText();
            d.PressEscape();
        });
        CProgressAdjustDlg dialog(&plan.project);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(format, CString(c.format));
        EXPECT_EQ(shown, CString(c.shown));
    }
}

TEST(ProgressAdjustDlg, ADateBeforeTheWorksProgressStaysAndChangesNothing)
{
    ScriptedMessageBox box;
    CScriptedClock clock(Day(2024, 3, 5));
    Project plan;
    plan.builder.Add("A", 10);
    {
        // This block ends the first runner before the one for the date dialog is set up. The
        // work's own dialog comes first because it gives A the progress that the early date
        // conflicts with.
        RealDialogs real;
        CScriptedDialogRunner runner;
        runner.Then([](CDialog& d) {
            d.TypeInto(1033, "7");
            d.ClickButton(IDOK);
        });
        ASSERT_TRUE(plan.project.EditWork(&plan.W("A")));
    }
    // Taken after the work was edited, so the comparison covers the date dialog alone.
    const std::vector<BYTE> before = plan.Bytes();
    bool stayed = false;
    CScriptedDialogRunner runner;
    runner.Then([&](CDialog& d) {
        static_cast<CDateTimeCtrl*>(d.GetDlgItem(1379))->ChooseTime(Day(2023, 12, 1));
        d.ClickButton(IDOK);
        stayed = !d.IsEnding();
        // Checked inside the step, between the refused and the accepted date; afterwards the
        // project has changed.
        EXPECT_EQ(plan.Bytes(), before);
        static_cast<CDateTimeCtrl*>(d.GetDlgItem(1379))->ChooseTime(Day(2024, 1, 20));
        d.ClickButton(IDOK);
    });
    CProgressAdjustDlg dialog(&plan.project);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(box.GetTexts(), std::vector<CString>{"前锋线时间设置错误！"});
    // A was planned with 10 days, so a longer plan duration shows that the accepted date took
    // effect.
    EXPECT_GT(plan.W("A").m_time.m_spanPlanDuration.GetTotalDays(), 10.0) << "the progress point moved on";
}

// The ranges as "start..end:amount", in order.
std::vector<std::string> Ranges(const CBaseProject& project)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < project.m_arrLabourRanges.GetSize(); ++i) {
        const CLabourResLine* r = project.m_arrLabourRanges.GetAt(i);
        out.push_back(std::string(r->m_dtStart.Format("%Y-%m-%d")) + ".." + r->m_dtEnd.Format("%Y-%m-%d").GetString() +
                      ":" + std::to_string(r->m_nAmount));
    }
    return out;
}

TEST(LabourRangeDlg, EntersARangeThroughTheProjectsOperation)
{
    struct Case {
        const char* name;
        const char* amount;
        COleDateTime end;
        bool cancel;
        std::vector<CString> messages;
        std::vector<std::string> ranges;
    };
    // The amounts test the limits: 0 is accepted and 10001 is one too many. An end equal to the
    // start, 3 January, is refused as well. The cancel flag marks cases that must leave no range,
    // whether refused or given up.
    const Case cases[] = {
        {"OK", "12", Day(2024, 1, 8), false, {}, {"2024-01-03..2024-01-08:12"}},
        {"no workers", "0", Day(2024, 1, 8), false, {}, {"2024-01-03..2024-01-08:0"}},
        {"too many", "10001", Day(2024, 1, 8), true, {"请输入一个介于 0 和 10000 之间的整数。"}, {}},
        {"end not after start", "5", Day(2024, 1, 3), true, {"结束时间必须晚于开始时间！"}, {}},
        {"cancelled", "5", Day(2024, 1, 8), true, {}, {}},
    };
    RealDialogs real;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessageBox box;
        Project plan;
        CString format, amount;
        CScriptedDialogRunner runner;
        runner.Then([&](CDialog& d) {
            // Format and amount are read before anything is typed, so they show what the dialog
            // opened with.
            format = static_cast<CDateTimeCtrl*>(d.GetDlgItem(1419))->GetFormat();
            amount = Text(d, 1421);
            // Cancel without an expected message is the plain Escape case; the refused entries go
            // on to OK first.
            if (c.cancel && c.messages.empty()) {
                d.PressEscape();
                return;
            }
            d.TypeInto(1421, c.amount);
            static_cast<CDateTimeCtrl*>(d.GetDlgItem(1420))->ChooseTime(c.end);
            d.ClickButton(IDOK);
            // A refused entry keeps the dialog open, so it has to be closed here for the modal
            // call to return.
            if (!d.IsEnding())
                d.ClickButton(IDCANCEL);
        });
        // The call offers 6 January and 7 workers, while the expected range has 8 January and 12,
        // so the stored values must come from the dialog.
        const BOOL entered = plan.project.EnterLabourRange(Day(2024, 1, 3), Day(2024, 1, 6), 7);
        EXPECT_EQ(entered, !c.cancel);
        EXPECT_EQ(box.GetTexts(), c.messages);
        EXPECT_EQ(Ranges(plan.project), c.ranges);
        EXPECT_EQ(format, CString("yyyy-MM-dd"));
        EXPECT_EQ(amount, CString("7"));
    }
}

TEST(FindWorkDlg, ListsEveryWorkAndGivesTheCodeChosenOrNamed)
{
    Project plan;
    plan.builder.Add({"A", 4, "基础", {}, {}});
    plan.builder.Add({"B", 6, "主体", {}, {}});
    struct Case {
        const char* name;
        int choose;
        const char* typed;
        const char* code;
    };
    // The first case has no fixed code, because it takes whatever text stands at index 1 and
    // expects that back. A typed name is turned into its code, "主体" into "B", and a typed code
    // stays as it is.
    const Case cases[] = {
        {"chosen", 1, nullptr, nullptr},
        {"a name typed", -1, "主体", "B"},
        {"a code typed", -1, "A", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString chosen;
        int count = 0;
        CScriptedDialogRunner runner;
        runner.Then([&](CDialog& d) {
            auto* combo = static_cast<CComboBox*>(d.GetDlgItem(1172));
            count = combo->GetCount();
            if (c.choose >= 0) {
                d.ChooseItem(1172, c.choose);
                // Read while the dialog is open, since the list goes away with it.
                combo->GetLBText(c.choose, chosen);
            } else {
                d.TypeInto(1172, c.typed);
            }
            d.ClickButton(IDOK);
        });
        CFindWorkDlg dialog(&plan.project);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // One item for each of the two works, with no blank or extra line.
        EXPECT_EQ(count, 2);
        EXPECT_EQ(dialog.m_strCode, c.code ? CString(c.code) : chosen);
    }
}

} // namespace
