// The dialogs as a user sees them, against golden pictures drawn with the
// fonts the project installs (checked by eye once when made).

#include <gtest/gtest.h>

#include "dialogs/FlowDurationDlg.h"
#include "dialogs/WorkInfoDlg.h"
#include "tests/dialogs/DialogFixture.h"
#include "tests/support/gui/GoldenWindow.h"

namespace {

constexpr const char* kGoldenFolder = "tests/dialogs/golden";

TEST(DialogGolden, WorkInformation)
{
    dialogtest::Project plan;
    plan.builder.Add({"A", 10, "基础开挖", {}, {}});
    plan.builder.Add({"B", 5, "主体结构施工", {{"A"}}, {}});
    CWork copy(plan.W("B"));
    CScriptedDialogRunner runner;
    runner.Then([](CDialog& d) {
        d.GotoDlgCtrl(d.GetDlgItem(IDOK));
        golden::ExpectWindowMatches(&d, kGoldenFolder, "work-information-137");
        d.PressEscape();
    });
    CWorkInfoDlg dialog(&plan.project, &copy);
    dialog.SetCheckPredecessors(TRUE);
    dialog.DoModal();
}

TEST(DialogGolden, FlowDurations)
{
    dialogtest::Project plan;
    plan.builder.Add("A", 4);
    plan.builder.Add("B", 6, {{"A"}});
    plan.builder.Add("C", 3, {{"B"}});
    CWorkPtrArray works;
    for (const char* code : {"A", "B", "C"})
        works.Add(&plan.W(code));
    CScriptedDialogRunner runner;
    runner.Then([](CDialog& d) {
        auto* grid = static_cast<CFlexGrid*>(d.GetDlgItem(1378));
        grid->ClickCell(2, 2);
        d.TypeInto(1381, "12");
        golden::ExpectWindowMatches(&d, kGoldenFolder, "flow-durations-294");
        d.ClickButton(1384);
    });
    CFlowDurationDlg dialog(&plan.project, works, 3);
    dialog.DoModal();
}

} // namespace
