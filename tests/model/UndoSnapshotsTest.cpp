// Undo and redo of the main project: the list of snapshots, the redo tail,
// what a step restores and what it leaves alone.

#include <gtest/gtest.h>

#include "model/BudgetRes.h"
#include "model/LabourResLine.h"
#include "model/WorkLine.h"
#include "tests/model/ControllerFixture.h"

namespace {

using controllertest::ControllerFixture;
using controllertest::Day;

class UndoSnapshots : public ControllerFixture {
protected:
    // The project written and read back as the document opens a file: the
    // record, then the recalculation with its first snapshot.
    void LoadInto(CVelkoryject& loaded, RecordingDocumentEvents& events)
    {
        const std::vector<BYTE> bytes = Bytes();
        recordbytes::LoadRecord(bytes, loaded);
        loaded.SetDocument(&events);
        loaded.Recalculate(TRUE);
    }

    void ChangeLayerSpacing(CVelkoryject& target, int spacing)
    {
        target.m_planSetting.m_arrowSetting.SetLayerSpacing(spacing);
        target.ApplyRowHeight();
    }
};

TEST_F(UndoSnapshots, AFreshlyOpenedFileCanNeitherUndoNorRedo)
{
    BuildDiamond();
    CVelkoryject loaded;
    RecordingDocumentEvents events;
    LoadInto(loaded, events);

    EXPECT_EQ(loaded.m_nUndoIndex, 0);
    EXPECT_EQ(loaded.m_arrUndo.GetSize(), 1);
    EXPECT_FALSE(loaded.CanUndo());
    EXPECT_FALSE(loaded.CanRedo());
    EXPECT_FALSE(loaded.StepUndo(-1));
    EXPECT_FALSE(loaded.StepUndo(+1));
    EXPECT_EQ(loaded.m_nUndoIndex, 0);

    // The next edit keeps that snapshot.
    ChangeLayerSpacing(loaded, 60);
    EXPECT_EQ(loaded.m_arrUndo.GetSize(), 2);
    EXPECT_EQ(loaded.m_nUndoIndex, 1);
}

TEST_F(UndoSnapshots, AnEditAfterTwoUndosDropsTheRedoTail)
{
    BuildDiamond();
    CVelkoryject loaded;
    RecordingDocumentEvents events;
    LoadInto(loaded, events);
    ChangeLayerSpacing(loaded, 60);
    ChangeLayerSpacing(loaded, 70);
    ASSERT_EQ(loaded.m_arrUndo.GetSize(), 3);

    const int modifiedCalls = events.GetModifiedCalls();
    ASSERT_TRUE(loaded.StepUndo(-1));
    ASSERT_TRUE(loaded.StepUndo(-1));
    EXPECT_EQ(loaded.m_nUndoIndex, 0);
    EXPECT_TRUE(loaded.CanRedo());
    // Settings are not undone, and undo is not a change the user must save.
    EXPECT_EQ(loaded.m_planSetting.m_arrowSetting.GetLayerSpacing(), 70);
    EXPECT_EQ(events.GetModifiedCalls(), modifiedCalls);

    ChangeLayerSpacing(loaded, 80);
    EXPECT_EQ(loaded.m_arrUndo.GetSize(), 2);
    EXPECT_EQ(loaded.m_nUndoIndex, 1);
    EXPECT_FALSE(loaded.CanRedo());
    EXPECT_FALSE(loaded.StepUndo(+1));
    EXPECT_EQ(loaded.m_nUndoIndex, 1);
}

TEST_F(UndoSnapshots, KEditsAndKUndosGiveTheSameBytes)
{
    BuildDiamond();
    CVelkoryject loaded;
    RecordingDocumentEvents events;
    LoadInto(loaded, events);
    loaded.GetGantViewDoc().SetGroupingOn(FALSE);
    loaded.GetGantViewDoc().Rebuild();
    const std::vector<BYTE> before = recordbytes::StoreRecord(loaded);

    NetworkTestDriver loadedDriver(loaded);
    auto edit = [&](auto&& change) {
        change();
        loaded.BuildWorkOrder();
        loaded.CalculateSchedule();
        loaded.Recalculate(TRUE);
    };
    // Each edit touches another stored part of the base project.
    edit([&] { loaded.FindWork("B")->m_time.m_spanPlanDuration = COleDateTimeSpan(5.0); });
    edit([&] { ASSERT_TRUE(loadedDriver.AddRelation("B", "C")); });
    edit([&] { loadedDriver.AddWork("E", 1.0, {{"D"}}); });
    edit([&] {
        loaded.FindWork("A")->m_info.m_strName = "基础";
        loaded.FindWork("A")->m_resource.m_arrBudget.Add(new CBudgetRes);
        loaded.m_arrLabourRanges.Add(new CLabourResLine);
        loaded.m_planInfo.m_strBrief = "简要";
    });
    ASSERT_EQ(loaded.m_nUndoIndex, 4);
    ASSERT_NE(recordbytes::StoreRecord(loaded), before);

    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE(loaded.StepUndo(-1)) << k;
    EXPECT_EQ(recordbytes::StoreRecord(loaded), before);

    // Redo brings every change back, the resource list included.
    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE(loaded.StepUndo(+1)) << k;
    EXPECT_EQ(loaded.FindWork("A")->m_resource.m_arrBudget.GetSize(), 1);
    EXPECT_EQ(loaded.m_arrLabourRanges.GetSize(), 1);
    ASSERT_NE(loaded.FindWork("E"), nullptr);
    EXPECT_EQ(loaded.FindWork("E")->m_arrPredecessors.GetAt(0)->m_pWork, loaded.FindWork("D"));
}

TEST_F(UndoSnapshots, AStepRelinksTheRestoredNetwork)
{
    BuildDiamond();
    driver.AddWork("E", 1.0, {{"D"}});
    Recalculate();
    ASSERT_TRUE(project.StepUndo(-1));
    EXPECT_EQ(project.FindWork("E"), nullptr);

    // Every restored line hangs on the nodes its ids name, and the display
    // network is that of the restored project.
    for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
        const CLine* line = project.m_arrLines.GetAt(i);
        EXPECT_EQ(line->m_pFromNode, project.m_arrNodes.GetAt(line->m_nFromId)) << i;
        EXPECT_EQ(line->m_pToNode, project.m_arrNodes.GetAt(line->m_nToId)) << i;
        EXPECT_EQ(line->m_pProject, &project) << i;
    }
    EXPECT_EQ(project.m_arrDisplayNodes.GetSize(), project.m_arrNodes.GetSize());
    EXPECT_EQ(project.m_arrDisplayLines.GetSize(), project.m_arrLines.GetSize());
    EXPECT_EQ(project.m_arrFlatWorks.GetSize(), 4);
    EXPECT_EQ(project.GetTimeScale()->GetCalendarData(), project.FindCalendar("1"));
    // The outline lists the restored works.
    int workRows = 0;
    for (int i = 0; i < project.GetGantViewDoc().GetRowCount(); ++i) {
        const CSuperNode* row = project.GetGantViewDoc().GetRow(i);
        if (row->GetKind() == CSuperNode::kindWork) {
            ++workRows;
            EXPECT_NE(row->GetWork(), nullptr);
            EXPECT_EQ(project.FindWork(row->GetWorkCode()), row->GetWork());
        }
    }
    EXPECT_EQ(workRows, 4);
    EXPECT_EQ(document.GetUpdates().back().hint, 0);
}

} // namespace
