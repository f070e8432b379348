/*
 * Checks a project as constructed, after InitNewProject has filled it, and after its record has
 * been stored and loaded into another project. Round trips compare whole byte vectors as well as
 * chosen fields, so a difference in a field not named here still shows if it is stored.
 * BasePartBytes gives the length of the base part, which is where the project's own part begins;
 * the tests use that offset to find the version and to damage or cut the record. Pointers to the
 * project and its calendar are compared with the loaded project's own objects.
 */
#include <vector>

#include <gtest/gtest.h>

#include "model/ActiveBox.h"
#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/Filter.h"
#include "model/VelkoryProject.h"
#include "tests/model/RecordBytes.h"

namespace {

// The qualified call bypasses the override in the derived class, so the own part is not written.
std::vector<BYTE> BasePartBytes(CVelkoryject& project)
{
    return recordbytes::Store([&](CArchive& ar) { project.CBaseProject::Serialize(ar); });
}

TEST(VelkoryProjectTest, ConstructionLeavesTheControllerState)
{
    CVelkoryject project;
    EXPECT_EQ(project.GetRootProject(), &project);
    EXPECT_EQ(project.GetOwnerWork(), nullptr);
    // The index is -1 because there is no snapshot to stand on yet; a project with one snapshot
    // has index 0.
    EXPECT_EQ(project.m_nUndoIndex, -1);
    EXPECT_EQ(project.m_nPickedRow, -1);
    EXPECT_FALSE(project.m_bGantRefresh);
    EXPECT_FALSE(project.m_bScaleArrowRefresh);
    // The time scale comes with InitNewProject or a load, so code running before either must
    // expect null.
    EXPECT_EQ(project.GetTimeScale(), nullptr);
    EXPECT_EQ(project.m_arrFilters.GetSize(), 0);
}

TEST(VelkoryProjectTest, NewProjectFiltersAndTemplates)
{
    CVelkoryject project;
    ASSERT_TRUE(project.InitNewProject());

    ASSERT_EQ(project.m_arrFilters.GetSize(), 5);
    const char* const names[] = {"<空>", "FL-1", "FL-2", "FL-3", "FL-4"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(project.m_arrFilters.GetAt(i)->GetName(), CString(names[i])) << i;
        EXPECT_FALSE(project.m_arrFilters.GetAt(i)->GetMatchAll()) << i;
    }
    const CFilter* pEmpty = project.FindFilter("<空>");
    // The lookup hands out the list's own object, not a copy, so the pointers must match.
    ASSERT_EQ(pEmpty, project.m_arrFilters.GetAt(0));
    EXPECT_EQ(pEmpty->GetDescription(), CString("没有过滤条件"));
    EXPECT_EQ(pEmpty->GetTerms().GetSize(), 0);
    const CFilter* pType = project.FindFilter("FL-3");
    ASSERT_NE(pType, nullptr);
    ASSERT_EQ(pType->GetTerms().GetSize(), 1);
    const CFilterTerm* pTerm = pType->GetTerms().GetAt(0);
    EXPECT_EQ(pTerm->GetField(), 4);
    EXPECT_EQ(pTerm->GetOperator(), 0);
    EXPECT_EQ(pTerm->GetValue1(), CString("普通工作"));
    EXPECT_TRUE(pTerm->GetValue2().IsEmpty());
    EXPECT_EQ(pTerm->GetSubIndex(), -1);
    EXPECT_EQ(project.FindFilter("fl-1"), nullptr);   // names compare exactly
    EXPECT_EQ(project.FindFilter("FL-5"), nullptr);

    ASSERT_EQ(project.m_arrBoxTemplates.GetSize(), 6);
    // Both tables run in template order: 模板4 and 模板5 at indexes 3 and 4 share the height 61 but
    // have 5 and 7 cells.
    const int heights[] = {16, 51, 51, 61, 61, 76};
    const int cells[] = {1, 2, 3, 5, 7, 9};
    for (int i = 0; i < 6; ++i) {
        const CActiveBox* pBox = project.m_arrBoxTemplates.GetAt(i);
        CString name;
        name.Format("模板%d", i + 1);
        EXPECT_EQ(pBox->GetName(), name) << i;
        // The outline starts at 0, 0 and its right and bottom are exclusive, so its size equals
        // those two numbers. The origin is kept apart from it.
        EXPECT_EQ(pBox->GetOutline(), CRect(0, 0, 101, heights[i])) << i;
        EXPECT_EQ(pBox->GetSize(), CSize(101, heights[i])) << i;
        EXPECT_EQ(pBox->GetOrigin(), CPoint(10, 10)) << i;
        EXPECT_EQ(pBox->GetCells().GetSize(), cells[i]) << i;
        EXPECT_EQ(pBox->GetProject(), &project) << i;
    }
    const CActiveBox* p5 = project.m_arrBoxTemplates.GetAt(4);
    // The fourth cell ends at 101, the right edge of the outline, and is 51 wide and 16 high.
    EXPECT_EQ(p5->GetCells().GetAt(3)->GetRect(), CRect(50, 15, 101, 31));
    EXPECT_EQ(p5->GetCells().GetAt(3)->GetField(), 6);
    EXPECT_EQ(p5->GetCells().GetAt(2)->GetAlign(), 1);
    EXPECT_EQ(p5->GetCells().GetAt(6)->GetAlign(), 0);
}

TEST(VelkoryProjectTest, NewProjectSettingsAndTimeScale)
{
    CVelkoryject project;
    project.InitNewProject();
    EXPECT_EQ(project.m_planSetting.m_arrowSetting.m_labels.GetSize(), 6);
    EXPECT_EQ(project.m_planSetting.m_gantSetting.m_markers.GetSize(), 12);
    EXPECT_EQ(project.m_planSetting.m_gantSetting.m_labels.GetSize(), 8);
    EXPECT_TRUE(project.m_planSetting.m_rowFlagSetting.IsShown());
    ASSERT_NE(project.GetTimeScale(), nullptr);
    EXPECT_EQ(project.GetTimeScale()->GetProject(), &project);
    EXPECT_EQ(project.GetTimeScale()->GetCalendarCode(), CString("1"));
    // Two null pointers would also compare equal; the check for a non-null calendar below rules
    // that out.
    EXPECT_EQ(project.GetTimeScale()->GetCalendarData(), project.FindCalendar("1"));
    EXPECT_NE(project.FindCalendar("1"), nullptr);
    // A day scale 10 pixels wide starts 55 / 10 + 1 days before the plan.
    EXPECT_EQ(project.GetTimeScale()->GetUnit(), 1);
    EXPECT_EQ(project.GetTimeScale()->GetUnitWidth(), 10);
    // The division is on integers: 55 / 10 gives 5, and 1 more makes 6, not 6.5.
    EXPECT_EQ(project.GetTimeScale()->GetLeadIn(), COleDateTimeSpan(6.0));
}

TEST(VelkoryProjectTest, Template6RoundTripsAndAssignsItsNineCells)
{
    CVelkoryject project;
    project.InitNewProject();
    CActiveBox& template6 = *project.m_arrBoxTemplates.GetAt(5);
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(template6);
    CActiveBox loaded;
    // The count read must equal the count stored, so a loader that stops short fails even if the
    // fields look right.
    EXPECT_EQ(recordbytes::LoadRecord(bytes, loaded), bytes.size());
    EXPECT_EQ(recordbytes::StoreRecord(loaded), bytes);

    CActiveBox& template3 = *project.m_arrBoxTemplates.GetAt(2);
    ASSERT_EQ(template3.GetCells().GetSize(), 3);
    // Assignment has to replace the cells: appending would leave 3 + 9 = 12. The byte comparison
    // then covers the rest of the stored record.
    template3 = template6;
    EXPECT_EQ(template3.GetCells().GetSize(), 9);
    EXPECT_EQ(recordbytes::StoreRecord(template3), bytes);
}

TEST(VelkoryProjectTest, RecordRoundTrips)
{
    CVelkoryject project;
    project.InitNewProject();
    // Values are changed before storing so the checks do not rest on what InitNewProject sets;
    // match-all, for one, is false on a new filter.
    project.m_planSetting.SetFloatColor(0x010203);
    project.m_scaleArrowPrintSetting.m_nFitPagesWide = 3;
    project.m_arrFilters.GetAt(1)->SetMatchAll(1);
    project.m_planSetting.m_pertSetting.m_nTemplateIndex = 2;
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(project);

    CVelkoryject loaded;
    EXPECT_EQ(recordbytes::LoadRecord(bytes, loaded), bytes.size());
    EXPECT_EQ(recordbytes::StoreRecord(loaded), bytes);
    EXPECT_EQ(loaded.m_arrFilters.GetSize(), 5);
    EXPECT_EQ(loaded.m_arrBoxTemplates.GetSize(), 6);
    // Owner pointers must lead to the project that was loaded; one still leading to the source
    // would dangle once that is destroyed.
    EXPECT_EQ(loaded.m_arrBoxTemplates.GetAt(0)->GetProject(), &loaded);
    EXPECT_EQ(loaded.m_planSetting.GetFloatColor(), 0x010203u);
    EXPECT_EQ(loaded.m_scaleArrowPrintSetting.m_nFitPagesWide, 3);
    EXPECT_TRUE(loaded.m_arrFilters.GetAt(1)->GetMatchAll());
    EXPECT_EQ(loaded.m_planSetting.m_pertSetting.m_nTemplateIndex, 2);
    ASSERT_NE(loaded.GetTimeScale(), nullptr);
    EXPECT_EQ(loaded.GetTimeScale()->GetProject(), &loaded);
    EXPECT_EQ(loaded.GetTimeScale()->GetCalendarData(), loaded.FindCalendar("1"));

    // The own part follows the base part: its version word, then the time
    // scale's record.
    const std::vector<BYTE> base = BasePartBytes(project);
    // Stops the test if the own part is too short, which also keeps the comparison and the index
    // below inside the vector.
    ASSERT_LT(base.size() + 4, bytes.size());
    EXPECT_TRUE(std::equal(base.begin(), base.end(), bytes.begin()));
    EXPECT_EQ(bytes[base.size()], 1);
}

TEST(VelkoryProjectTest, LoadedRecordIsCheckedAndClamped)
{
    CVelkoryject project;
    project.InitNewProject();
    // Taken before any edit, and used with bytes stored at the same moment, so the offset fits
    // that record.
    const std::size_t nOwn = BasePartBytes(project).size();
    std::vector<BYTE> bytes = recordbytes::StoreRecord(project);

    std::vector<BYTE> version2 = bytes;
    // Changes the first byte of the own part from 1 to 2; the load must fail rather than read on
    // under an unknown version.
    version2[nOwn] = 2;
    CVelkoryject refused;
    EXPECT_TRUE(recordbytes::LoadFails(version2, [&](CArchive& ar) { refused.Serialize(ar); }));

    // A template index beyond the templates is kept on the last one.
    project.m_planSetting.m_pertSetting.m_nTemplateIndex = 40;
    CVelkoryject loaded;
    recordbytes::LoadRecord(recordbytes::StoreRecord(project), loaded);
    // Six templates make 5 the last index, so 40 comes back as 5.
    EXPECT_EQ(loaded.m_planSetting.m_pertSetting.m_nTemplateIndex, 5);

    // A time scale naming a calendar the project lacks is bound to the
    // project calendar.
    project.GetTimeScale()->SetCalendarData(nullptr);
    // The stored code now matches no calendar in the project.
    project.GetTimeScale()->SetCalendarCode("9");
    CVelkoryject rebound;
    recordbytes::LoadRecord(recordbytes::StoreRecord(project), rebound);
    // Only the pointer falls back to calendar 1; the code keeps the name it was loaded with, so
    // storing again would not lose it.
    EXPECT_EQ(rebound.GetTimeScale()->GetCalendarCode(), CString("9"));
    EXPECT_EQ(rebound.GetTimeScale()->GetCalendarData(), rebound.FindCalendar("1"));

    // Truncated anywhere in the own part, the load ends in the format error.
    for (std::size_t nCut : {nOwn + 2, nOwn + 40, bytes.size() - 1}) {
        // The cuts fall two bytes into the own part, 40 bytes into it, and one byte before the
        // end. They are made from the record stored at the start, not from the edited project.
        std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(nCut));
        // A new project for each cut keeps a half-finished load from affecting the next.
        CVelkoryject t;
        EXPECT_TRUE(recordbytes::LoadFails(cut, [&](CArchive& ar) { t.Serialize(ar); })) << nCut;
    }
}

} // namespace
