// The work-field catalogue: field names, ids and the text of a field of a work.

#include <gtest/gtest.h>

#include <string>

#include "model/BaseProject.h"
#include "model/PlanRes.h"
#include "model/TextShow.h"
#include "model/Work.h"
#include "model/WorkFieldCatalogue.h"
#include "tests/support/Printers.h"
#include "tests/support/ProjectBuilder.h"
#include "tests/support/ScriptedClock.h"

namespace {

// Checks how a work's data turn into the text of table cells and labels, and how field, position,
// relation and constraint names translate to numbers and back. GetFieldText receives a field id,
// an index used for code values, and the time unit, which decides the date format and whether
// spans are counted in days or hours. Unknown ids, unset dates and indexes out of range give empty
// text, and a failed name lookup leaves the caller's variables as they were.
constexpr int kDay = 1;
constexpr int kHour = 0;

COleDateTime Day(int y, int m, int d, int h = 0)
{
    return COleDateTime(y, m, d, h, 0, 0);
}

} // namespace

// One fully filled work and one with unusual values are read field by field. The same stored value
// is often read in both units, because rounding and format depend on the unit.
TEST(WorkFieldText, FieldsReadAsTheProjectUnitShowsThem)
{
    CBaseProject project;
    ProjectBuilder build(project);
    CWork& w = build.AddWork("9");
    build.AddWork("3");
    build.AddWork("7");
    build.AddWork("5");
    build.Relate("3", "9").Relate("7", "9", relationFF, 1);
    w.m_info.m_strName = "基础开挖";
    w.m_time.m_dtEarlyStart = Day(2024, 3, 4);
    // Stored finishes are exclusive. The text steps back one unit, so this midnight reads as March
    // 10 in days, and 14:00 below reads as hour 13 in hours.
    w.m_time.m_dtEarlyFinish = Day(2024, 3, 11);
    w.m_time.m_dtLateFinish = Day(2024, 3, 10, 14);
    // Days are cut to whole numbers and hours are not: 2.5 days read as "2" or "60", and -0.5 days
    // as "0" or "-12".
    w.m_time.m_spanTotalFloat = COleDateTimeSpan(2.5);
    w.m_time.m_spanFreeFloat = COleDateTimeSpan(-0.5);
    w.m_time.m_nPercentComplete = 35;
    // A finish constraint is stored one day after the date given here, and the text has to take
    // that day off again to show March 10.
    w.m_time.SetConstraint(CTimeInfo::constraintMustFinishOn, Day(2024, 3, 10), kDay);
    w.m_nType = CWork::typeMilestone;
    w.m_fQuantity = 12.5f;
    w.m_nLabour = 8;

    CWork other;
    // Set without SetConstraint, because this constraint has no date to go with it.
    other.m_time.m_nConstraintType = CTimeInfo::constraintAsLateAsPossible;
    // A type number without a name, for the row that expects empty text.
    other.m_nType = 7;
    // Both relations point at the work with code 9. The text is the code, the type and then a plus
    // sign before any lag, so a lag of minus one day reads "9SF+-1".
    other.m_arrSuccessors.Add(new CPosRelat(&w, relationSS, COleDateTimeSpan(2.0)));
    other.m_arrSuccessors.Add(new CPosRelat(&w, relationSF, COleDateTimeSpan(-1.0)));
    // Three hours as a fraction of a day. In days this cuts to zero, and a zero lag is left out of
    // the text.
    other.m_arrPredecessors.Add(new CPreRelat(&w, relationFS, COleDateTimeSpan(3.0 / 24.0)));

    struct Case {
        const char* name;
        const CWork* work;
        int field;
        int unit;
        const char* expected;
    };
    const Case cases[] = {
        {"code", &w, FIELD_CODE, kDay, "9"},
        {"name", &w, FIELD_NAME, kDay, "基础开挖"},
        {"calendar", &w, FIELD_CALENDAR_CODE, kDay, "1"},
        {"milestone type", &w, FIELD_TYPE, kDay, "里程牌工作"},
        {"unknown type is empty", &other, FIELD_TYPE, kDay, ""},
        {"early finish one day before the stored one", &w, FIELD_EARLY_FINISH, kDay, "2024-03-10"},
        {"early start", &w, FIELD_EARLY_START, kDay, "2024-03-04"},
        {"late finish one hour earlier in hours", &w, FIELD_LATE_FINISH, kHour, "2024-03-10-13"},
        {"total float in whole days", &w, FIELD_TOTAL_FLOAT, kDay, "2"},
        {"total float in hours", &w, FIELD_TOTAL_FLOAT, kHour, "60"},
        {"negative float in days", &w, FIELD_FREE_FLOAT, kDay, "0"},
        {"negative float in hours", &w, FIELD_FREE_FLOAT, kHour, "-12"},
        {"planned duration", &w, FIELD_PLAN_DURATION, kDay, "10"},
        {"zero actual duration is empty", &w, FIELD_ACTUAL_DURATION, kDay, ""},
        {"unset planned start is empty", &w, FIELD_PLAN_START, kDay, ""},
        {"unset actual finish is empty", &w, FIELD_ACTUAL_FINISH, kDay, ""},
        {"constraint name", &w, FIELD_CONSTRAINT, kDay, "必须完成于"},
        {"finish constraint shows the entered date", &w, FIELD_CONSTRAINT_DATE, kDay, "2024-03-10"},
        {"constraint without a date", &other, FIELD_CONSTRAINT, kDay, "越晚越好"},
        {"no date for an as-late-as-possible constraint", &other, FIELD_CONSTRAINT_DATE, kDay, ""},
        {"an unknown field id", &w, 117, kDay, ""},
        {"percent complete", &w, FIELD_PERCENT_COMPLETE, kDay, "35%"},
        {"predecessors with and without lag", &w, FIELD_PREDECESSORS, kDay, "3FS,7FF+1"},
        {"successors with a negative lag", &other, FIELD_SUCCESSORS, kDay, "9SS+2,9SF+-1"},
        {"lag in hours", &other, FIELD_PREDECESSORS, kHour, "9FS+3"},
        {"three hours are no whole day", &other, FIELD_PREDECESSORS, kDay, "9FS"},
        {"quantity", &w, FIELD_QUANTITY, kDay, "12.500"},
        {"labour", &w, FIELD_LABOUR, kDay, "8"},
        {"the empty field", &w, FIELD_NONE, kDay, ""},
        {"contract amount is not shown", &w, FIELD_CONTRACT_AMOUNT, kDay, ""},
        {"code value beyond the entries", &w, FIELD_CODE_VALUE, kDay, ""},
        {"another unit word shows no dates", &w, FIELD_EARLY_START, 5, ""},
        {"nor spans", &w, FIELD_TOTAL_FLOAT, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index stays 0 throughout. The work has no code values, so even index 0 lies beyond
        // its entries.
        EXPECT_EQ(std::string(c.work->GetFieldText(c.field, 0, c.unit).GetString()), c.expected);
    }
}

TEST(WorkFieldText, CodeValuesAndResourcesFollowTheirLists)
{
    CWork work;
    work.AddWorkCode("班组", "木工班组");
    // An entry with an empty value still takes its place, so the next one is found at index 2.
    work.AddWorkCode("分部工程", "");
    work.AddWorkCode("区域", "东区");
    EXPECT_EQ(work.GetFieldText(FIELD_CODE_VALUE, 0, kDay), "木工班组");
    EXPECT_EQ(work.GetFieldText(FIELD_CODE_VALUE, 2, kDay), "东区");
    EXPECT_EQ(work.GetFieldText(FIELD_CODE_VALUE, 3, kDay), "");
    EXPECT_EQ(work.GetFieldText(FIELD_CODE_VALUE, -1, kDay), "");

    auto* steel = new CPlanRes;
    steel->m_strCode = "钢筋";
    steel->m_nValue1 = 3;
    auto* crew = new CPlanRes;
    crew->m_strCode = "木工";
    crew->m_nValue1 = 12;
    work.m_resource.m_arrPlanned.Add(steel);
    // An empty slot in the list has to be skipped without ending the text.
    work.m_resource.m_arrPlanned.Add(nullptr);
    work.m_resource.m_arrPlanned.Add(crew);
    // The entries follow each other with no separator, each value with three decimals.
    EXPECT_EQ(work.GetFieldText(FIELD_PLAN_RESOURCES, 0, kDay), "钢筋 : 3.000木工 : 12.000");
    // Planned and budget resources are separate lists, and only the planned one was filled.
    EXPECT_EQ(work.GetFieldText(FIELD_BUDGET_RESOURCES, 0, kDay), "");
}

TEST(WorkFieldText, NamesAndIdsTranslateBothWays)
{
    CScriptedClock clock(COleDateTime(2024, 3, 4, 9, 30, 0));
    CBaseProject project;
    project.InitNewProject();
    // Carries the same name as a fixed field, to show which of the two a lookup finds.
    auto* lookalike = new CCode("工作名称", "");
    ASSERT_TRUE(project.AddCode(lookalike));

    struct Case {
        const char* name;
        // When this is false, id and sub hold the starting value 77, since a failed lookup must
        // not touch them.
        bool found;
        int id;
        int sub;
    };
    // Code names give the code value field plus their index in the project's code list, while
    // fixed fields give -1 as index. A name must match as a whole: the first character of an
    // existing code finds nothing.
    const Case cases[] = {
        {"班组", true, FIELD_CODE_VALUE, 0},
        {"分部工程", true, FIELD_CODE_VALUE, 1},
        {"工作名称", true, FIELD_NAME, -1}, // the fixed name wins over the code
        {"<无>", true, FIELD_NONE, -1},
        {"实际金额", true, FIELD_ACTUAL_AMOUNT, -1},
        {"班", false, 77, 77},
        {"", false, 77, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int id = 77, sub = 77;
        EXPECT_EQ(project.GetFieldId(c.name, id, sub) != FALSE, c.found);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(sub, c.sub);
    }

    EXPECT_EQ(project.GetFieldName(FIELD_CODE_VALUE, 1), "分部工程");
    // The new project's codes and the added one fill the indexes below 3, so this is past the end.
    EXPECT_EQ(project.GetFieldName(FIELD_CODE_VALUE, 3), "");
    EXPECT_EQ(project.GetFieldName(FIELD_UNUSED_27, -1), "");
    EXPECT_EQ(project.GetFieldName(FIELD_NONE, -1), "<无>");
    EXPECT_EQ(project.GetFieldName(42, -1), "");
    EXPECT_EQ(project.GetFieldName(-1, -1), "");
}

TEST(WorkFieldText, ColumnCaptionsNameTheirFields)
{
    CBaseProject project;
    // Captions are stored in display order, which differs from the order of the ids: caption 0 has
    // id 39 and caption 1 has id 0. Reordering the captions means changing this table as well.
    const int expectedIds[WORK_FIELD_NAME_COUNT] = {39, 0,  1,  6,  5,  8,  9,  10, 7,  11, 20, 38, 21, 22, 28,
                                                    29, 31, 30, 19, 4,  3,  40, 41, 17, 18, 12, 15, 13, 16, 14};
    for (int i = 0; i < WORK_FIELD_NAME_COUNT; ++i) {
        int id = -1, sub = 0;
        ASSERT_TRUE(project.GetFieldId(g_strWorkFieldNames[i], id, sub)) << "caption " << i;
        EXPECT_EQ(id, expectedIds[i]) << "caption " << i;
        // The id and index from the lookup must lead back to the same caption.
        EXPECT_EQ(project.GetFieldName(id, sub), g_strWorkFieldNames[i]);
    }
}

TEST(WorkFieldText, LabelPositionsByNameAndIndex)
{
    EXPECT_EQ(CTextShow::GetPositionName(0), "顶部");
    EXPECT_EQ(CTextShow::GetPositionName(9), "最右边");
    EXPECT_EQ(CTextShow::GetPositionName(10), "");
    EXPECT_EQ(CTextShow::GetPositionName(-1), "");
    // A value no lookup returns, so the 3 below must come from the call.
    int index = -5;
    EXPECT_TRUE(CTextShow::GetPositionIndex("顶部-右边", index));
    EXPECT_EQ(index, 3);
    // Only part of a position name, so it is not found and index keeps the 3 of the previous call.
    EXPECT_FALSE(CTextShow::GetPositionIndex("右", index));
    EXPECT_EQ(index, 3);
    for (int i = 0; i < LABEL_POSITION_COUNT; ++i) {
        int found = -1;
        EXPECT_TRUE(CTextShow::GetPositionIndex(g_strLabelPositions[i], found));
        EXPECT_EQ(found, i);
    }
}

TEST(WorkFieldText, RelationAndConstraintNames)
{
    const char* const types[] = {"FS", "FF", "SF", "SS", "FS", "FS"};
    // The last two ids are outside the known types and fall back to FS.
    const int typeIds[] = {0, 1, 2, 3, 4, -1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(CWork::GetRelationTypeName(typeIds[i]), types[i]) << typeIds[i];
    EXPECT_EQ(CWork::GetConstraintName(0), "<没有限制>");
    EXPECT_EQ(CWork::GetConstraintName(4), "不得晚于...开始");
    EXPECT_EQ(CWork::GetConstraintName(8), "越早越好");
    // A number past the known constraints reads the same as no constraint.
    EXPECT_EQ(CWork::GetConstraintName(10), "<没有限制>");
}
