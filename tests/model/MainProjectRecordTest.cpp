// The main project's record with the outline state as its last field, and
// what loading binds: the time scale, the outline rows, the roll-up.

#include <gtest/gtest.h>

#include "model/GroupTerm.h"
#include "tests/model/ControllerFixture.h"
#include "tests/support/ProjectBuilder.h"

namespace {

using controllertest::ControllerFixture;
using controllertest::Day;

class MainProjectRecord : public ControllerFixture {};

TEST_F(MainProjectRecord, ANewProjectHasTheOutlineDefaults)
{
    const CGantViewDoc& outline = project.GetGantViewDoc();
    EXPECT_EQ(outline.GetProject(), &project);
    EXPECT_EQ(outline.GetFilterName(), CString("<空>"));
    ASSERT_EQ(outline.GetGroupTerms().GetSize(), 2);
    EXPECT_EQ(outline.GetSortTerms().GetSize(), 1);
    EXPECT_GT(outline.GetTableSetting().GetColumnCount(), 0);
}

TEST_F(MainProjectRecord, TheOutlineRoundTripsAndIsBoundAfterLoading)
{
    BuildDiamond();
    project.GetGantViewDoc().SetGroupingOn(TRUE);
    project.GetGantViewDoc().Rebuild();
    // A loaded works map has its own bucket count, so the bytes settle
    // after the first load.
    CVelkoryject first;
    recordbytes::LoadRecord(Bytes(), first);
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(first);

    CVelkoryject loaded;
    EXPECT_EQ(recordbytes::LoadRecord(bytes, loaded), bytes.size());
    EXPECT_EQ(recordbytes::StoreRecord(loaded), bytes);
    CGantViewDoc& outline = loaded.GetGantViewDoc();
    EXPECT_EQ(outline.GetProject(), &loaded);
    int workRows = 0;
    for (int i = 0; i < outline.GetRowCount(); ++i) {
        const CSuperNode* row = outline.GetRow(i);
        if (row->GetKind() == CSuperNode::kindWork) {
            ++workRows;
            EXPECT_EQ(row->GetWork(), loaded.FindWork(row->GetWorkCode()));
        }
        if (row->IsGroupRow()) {
            EXPECT_TRUE(row->IsExpanded()) << i;
        }
    }
    // Every group row is expanded after loading, so every work shows.
    EXPECT_EQ(workRows, 4);
}

TEST_F(MainProjectRecord, ATimeScaleWithoutItsCalendarIsBoundToTheFirstCalendar)
{
    struct Case {
        const char* name;
        bool keepCalendar1;
        const char* expected;
    };
    const Case cases[] = {
        {"calendar 1 exists", true, "1"},
        {"no calendar 1", false, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVelkoryject source;
        source.InitNewProject();
        ProjectBuilder(source).AddCalendar("7", "夜班");
        if (!c.keepCalendar1) {
            delete source.FindCalendar("1");
            source.m_mapCalendars.RemoveKey("1");
        }
        source.GetTimeScale()->SetCalendarData(nullptr);
        source.GetTimeScale()->SetCalendarCode("9");
        const std::vector<BYTE> bytes = recordbytes::StoreRecord(source);
        CVelkoryject loaded;
        recordbytes::LoadRecord(bytes, loaded);
        ASSERT_NE(loaded.GetTimeScale(), nullptr);
        EXPECT_EQ(loaded.GetTimeScale()->GetCalendarData(), loaded.FindCalendar(c.expected));
        // Nothing crashes in the relayout with that binding.
        loaded.BuildWorkOrder();
        loaded.CalculateSchedule();
        loaded.Recalculate(TRUE);
        EXPECT_EQ(loaded.m_nUndoIndex, 0);
    }
}

} // namespace
