// Commands of the main frame carried out by the main project: the order of
// the recalculation steps per caller, zoom, the settings dialogs and the
// relation-line switch.

#include <gtest/gtest.h>

#include <functional>

#include "engine/SettingsDialogs.h"
#include "model/ProjectDialogs.h"
#include "tests/model/ControllerFixture.h"
#include "tests/support/CountingWaitCursor.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using controllertest::ControllerFixture;
using controllertest::StepRecorder;
using Steps = std::vector<std::string>;

class ProjectCommands : public ControllerFixture {};

TEST_F(ProjectCommands, EachCallerRunsTheChainInItsOrder)
{
    struct Case {
        const char* name;
        // These callbacks return nothing because ASSERT_TRUE needs a void function. A failed
        // assertion leaves only the callback, and the comparison of the steps still follows.
        std::function<void(CVelkoryject&)> run;
        Steps expected;
    };
    // The lists are compared whole, so order and repeats count. Undo restores and relinks before
    // it calculates, and neither takes a new snapshot nor sets the modified flag. Zoom only lays
    // out again. The layer height takes its snapshot after the layout but before the row overlaps
    // are resolved.
    const Case cases[] = {
        {"undo",
         [](CVelkoryject& p) { ASSERT_TRUE(p.StepUndo(-1)); },
         {"RestoreSnapshot", "RelinkRelations", "BuildWorkOrder", "CalculateSchedule", "CollectFlatWorks",
          "RebuildDisplayNetwork", "RelayoutDiagrams", "RebuildOutline", "UpdateAllViews"}},
        {"zoom",
         [](CVelkoryject& p) { ASSERT_TRUE(p.ZoomTimeScale(p.GetTimeScale()->GetUnitWidth() + 1)); },
         {"RelayoutDiagrams", "UpdateTimeScaleViews", "SetModifiedFlag"}},
        {"layer height",
         [](CVelkoryject& p) {
             p.m_planSetting.m_arrowSetting.SetLayerSpacing(p.m_planSetting.m_arrowSetting.GetLayerSpacing() + 1);
             ASSERT_TRUE(p.ApplyRowHeight());
         },
         {"RecomputeRowY", "CollectFlatWorks", "RebuildDisplayNetwork", "RelayoutDiagrams", "PushUndoSnapshot",
          "ResolveRowOverlaps", "UpdateAllViews", "SetModifiedFlag"}},
    };
    // The undo case needs an earlier state to step back to, so the network is built and then
    // extended before the loop. The cases share this project: each starts from what the one before
    // left.
    BuildDiamond();
    driver.AddWork("E", 1.0, {{"D"}});
    Recalculate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case begins with an empty list, so steps from the set-up or from
        // the previous case do not count.
        StepRecorder recorder;
        c.run(project);
        EXPECT_EQ(recorder.m_steps, c.expected);
    }
}

TEST_F(ProjectCommands, ZoomWithoutChangeLeavesEverything)
{
    BuildDiamond();
    CCalendar* scale = project.GetTimeScale();
    scale->SetUnit(CCalendar::unitHour);
    // Widens by one until the project refuses, which leaves the scale at its largest width. The
    // loop ends only because ZoomTimeScale returns false there.
    while (project.ZoomTimeScale(scale->GetUnitWidth() + 1)) {
    }
    // The widening above marked the document as modified many times; without the reset the count
    // of 0 below could not hold.
    document.Reset();
    StepRecorder recorder;
    EXPECT_FALSE(project.ZoomTimeScale(scale->GetUnitWidth() + 1));
    EXPECT_TRUE(recorder.m_steps.empty());
    EXPECT_EQ(document.GetModifiedCalls(), 0);

    // Both flags are cleared so that only the next successful zoom can have raised them.
    project.m_bScaleArrowRefresh = 0;
    project.m_bGantRefresh = 0;
    scale->SetUnit(CCalendar::unitDay);
    ASSERT_TRUE(project.ZoomTimeScale(scale->GetUnitWidth() - 1));
    // The views rebuild every work's pieces; the flags stay until cleared.
    EXPECT_TRUE(project.m_bScaleArrowRefresh);
    EXPECT_TRUE(project.m_bGantRefresh);
    EXPECT_TRUE(document.IsModified());
}

TEST_F(ProjectCommands, SettingsCommandsOpenTheirDialogs)
{
    struct Case {
        const char* name;
        UINT dialog;
        std::function<BOOL(CVelkoryject&)> run;
        bool setsModified;
    };
    const Case cases[] = {
        {"arrow", IDD_ARROW_SET, [](CVelkoryject& p) { return p.EditArrowSettings(); }, true},
        {"bar chart", IDD_GANT_SET, [](CVelkoryject& p) { return p.EditGantSettings(); }, true},
        {"precedence", IDD_PERT_SET, [](CVelkoryject& p) { return p.EditPertSettings(); }, true},
        {"colours", IDD_COLOR_WIDTH, [](CVelkoryject& p) { return p.EditColorsAndWidths(); }, true},
        {"row flags", IDD_ROW_FLAG_SET, [](CVelkoryject& p) { return p.EditRowFlagSettings(TRUE); }, true},
        {"time scale", IDD_TIME_SCALE_SET, [](CVelkoryject& p) { return p.EditTimeScaleSettings(); }, true},
        {"labour curve", IDD_LABOUR_CURVE_SET, [](CVelkoryject& p) { return p.EditLabourCurveSettings(); }, true},
    };
    BuildDiamond();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // No dialog at all behaves as Cancel.
            document.Reset();
            // The first block of each case has no scripted dialogs in place. The second block's
            // object ends with its scope, so the next case starts without any again.
            const INT_PTR snapshots = project.m_arrUndo.GetSize();
            EXPECT_FALSE(c.run(project));
            EXPECT_EQ(document.GetModifiedCalls(), 0);
            EXPECT_TRUE(document.GetUpdates().empty());
            EXPECT_EQ(project.m_arrUndo.GetSize(), snapshots);
        }
        {
            ScriptedDialogs dialogs;
            // OK is answered without changing a setting, so the update and the modified flag
            // follow from OK alone and not from a difference in the values.
            dialogs.On(c.dialog, IDOK);
            document.Reset();
            EXPECT_TRUE(c.run(project));
            EXPECT_EQ(dialogs.GetRun(), std::vector<UINT>{c.dialog});
            // IsModified returns a BOOL; comparing it with FALSE turns it into a bool that can be
            // matched with setsModified.
            EXPECT_EQ(document.IsModified() != FALSE, c.setsModified);
            EXPECT_FALSE(document.GetUpdates().empty());
        }
    }
}

TEST_F(ProjectCommands, ArrowSettingsRelayOutWithASnapshot)
{
    BuildDiamond();
    ScriptedDialogs dialogs;
    dialogs.On(IDD_ARROW_SET, [](CDialogArgs& args) {
        // The cast is unchecked, so it holds only while the arrow command passes this argument
        // class to its dialog. The changes go through the pointer straight into the setting the
        // dialog was given.
        auto& a = static_cast<CPlanSettingDlgArgs&>(args);
        a.m_pPlanSetting->m_arrowSetting.SetLayerSpacing(80);
        a.m_pPlanSetting->m_arrowSetting.SetShowRestDays(!a.m_pPlanSetting->m_arrowSetting.GetShowRestDays());
        return static_cast<INT_PTR>(IDOK);
    });
    const INT_PTR snapshots = project.m_arrUndo.GetSize();
    ASSERT_TRUE(project.EditArrowSettings());
    EXPECT_EQ(project.m_arrUndo.GetSize(), snapshots + 1);
    // Every node has to sit at its row times the new spacing, so a node in row 2 lies at 160. A
    // node that kept its old position would show that the layout ran before the setting was
    // applied.
    for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i)
        EXPECT_EQ(project.m_arrNodes.GetAt(i)->m_nY, project.m_arrNodes.GetAt(i)->m_nRow * 80) << i;
    // The refresh flag is raised for the update and cleared after it.
    EXPECT_FALSE(project.m_bScaleArrowRefresh);
}

TEST_F(ProjectCommands, RelationLinesToggle)
{
    const BOOL initial = project.m_planSetting.m_gantSetting.m_bRelationLines;
    // The result reports that the command was carried out, not the new state: it is true for both
    // directions. Each call marks the document once.
    EXPECT_TRUE(project.ToggleRelationLines());
    EXPECT_NE(project.m_planSetting.m_gantSetting.m_bRelationLines, initial);
    EXPECT_TRUE(project.ToggleRelationLines());
    EXPECT_EQ(project.m_planSetting.m_gantSetting.m_bRelationLines, initial);
    EXPECT_EQ(document.GetModifiedCalls(), 2);
}

TEST_F(ProjectCommands, CalendarsAndProjectInfoRecalculateAfterOk)
{
    BuildDiamond();
    ScriptedDialogs dialogs;
    dialogs.On(IDD_PROJECT_INFO, [](CDialogArgs& args) {
        auto& a = static_cast<CProjectInfoDlgArgs&>(args);
        // The handler plays the user: it fills in the argument fields, and the project takes them
        // over after OK.
        a.m_dtPlanStart = controllertest::Day(2024, 2, 1);
        a.m_strBrief = "三层框架";
        return static_cast<INT_PTR>(IDOK);
    });
    const INT_PTR snapshots = project.m_arrUndo.GetSize();
    ASSERT_TRUE(project.EditProjectInfo());
    EXPECT_EQ(project.m_arrUndo.GetSize(), snapshots + 1);
    // A(3), C(4), D(2) from the new start: the plan ends 9 days later.
    EXPECT_EQ(project.m_planInfo.m_dtPlanEnd, controllertest::Day(2024, 2, 10));
    // Counted in plain days from 1 February: A ends on the 4th, C on the 8th, where D starts, and
    // D's two days end on the 10th. The weekend of 3 and 4 February is not skipped.
    EXPECT_EQ(W("D").m_time.m_dtEarlyStart, controllertest::Day(2024, 2, 8));
    // The brief entered once has to reach the titles of both print settings, and the calendar's
    // range has to begin at the new plan start.
    EXPECT_EQ(project.m_scaleArrowPrintSetting.m_title.m_strBrief1, CString("三层框架"));
    EXPECT_EQ(project.m_gantPrintSetting.m_title.m_strBrief1, CString("三层框架"));
    EXPECT_EQ(project.FindCalendar("1")->m_dtRangeStart, controllertest::Day(2024, 2, 1));

    dialogs.On(IDD_CALENDARS, IDOK);
    ASSERT_TRUE(project.EditCalendars());
    EXPECT_EQ(project.m_arrUndo.GetSize(), snapshots + 2);
    // A cancelled dialog must not leave a snapshot behind, or the next undo would step to an
    // identical state.
    dialogs.On(IDD_CALENDARS, IDCANCEL);
    EXPECT_FALSE(project.EditCalendars());
    EXPECT_EQ(project.m_arrUndo.GetSize(), snapshots + 2);
}

TEST_F(ProjectCommands, RelayoutShowsTheWaitCursorAndEndsIt)
{
    BuildDiamond();
    CountingWaitCursor cursor;
    project.RelayoutDiagrams();
    // One relayout begins the wait cursor once, and the depth of 0 afterwards shows that the begin
    // was matched by an end.
    EXPECT_EQ(cursor.GetBegins(), 1);
    EXPECT_EQ(cursor.GetDepth(), 0);
}

} // namespace
