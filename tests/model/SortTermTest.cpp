/*
 * Checks how a sort term orders two works and how the term itself is stored. Each test creates
 * works in a new project, sets the fields to be compared and calls Compare, which gives -1, 0 or
 * 1. A term holds a field number, a sub index used for classification values, and the direction; a
 * descending term gives the negated result.
 */
#include <vector>

#include <gtest/gtest.h>

#include "model/BaseProject.h"
#include "model/SortTerm.h"
#include "model/Work.h"
#include "tests/model/RecordBytes.h"
#include "tests/support/ProjectBuilder.h"

namespace {

class SortTermTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_project.InitNewProject();
    }

    // Adds a new work to the project on each call. It does not look up an existing one.
    CWork& Work(const char* code) { return ProjectBuilder(m_project).AddWork(code); }

    CBaseProject m_project;
};

TEST_F(SortTermTest, WorkCodesCompareAsIntegerLiterals)
{
    struct Case {
        const char* first;
        const char* second;
        int ascending;
    };
    // Codes are read like C integer literals, with the base taken from the prefix: "010" is 8, and
    // "0x10" is 16 and so comes after 15. Reading stops at the first character that does not fit,
    // which makes "08" and "A" both 0.
    const Case cases[] = {
        {"2", "10", -1},   // numbers, not texts
        {"10", "2", 1},
        {"08", "0", 0},    // an octal literal stops at 8
        {"08", "1", -1},
        {"010", "8", 0},
        {"0x10", "15", 1},
        {"A", "0", 0},     // no digits
        {"-3", "1", -1},
    };
    for (const Case& c : cases) {
        const CWork& a = Work(c.first);
        const CWork& b = Work(c.second);
        const CSortTerm ascending(0, -1, 1);
        const CSortTerm descending(0, -1, 0);
        EXPECT_EQ(ascending.Compare(&a, &b), c.ascending) << c.first << " vs " << c.second;
        EXPECT_EQ(descending.Compare(&a, &b), -c.ascending) << c.first << " vs " << c.second;
        // Later cases use codes such as "2", "10" and "08" again, so both works leave the map
        // first. Removing them there does not free them, hence the deletes.
        m_project.RemoveWorkFromMap(c.first);
        m_project.RemoveWorkFromMap(c.second);
        delete &a;
        delete &b;
    }
}

TEST_F(SortTermTest, DescendingEarlyStartPutsTheLatestFirst)
{
    CWork& early = Work("1");
    CWork& late = Work("2");
    early.m_time.m_dtEarlyStart = COleDateTime(2024, 3, 1, 0, 0, 0);
    late.m_time.m_dtEarlyStart = COleDateTime(2024, 3, 5, 0, 0, 0);
    const CSortTerm descending(6, -1, 0);
    EXPECT_EQ(descending.Compare(&early, &late), 1);   // the earlier goes after
    EXPECT_EQ(descending.Compare(&late, &early), -1);
    EXPECT_EQ(CSortTerm(6, -1, 1).Compare(&early, &late), -1);
    // Before 1899-12-30 the stored day number counts backwards while the
    // fraction is still the time of day; the order is that of the instants.
    early.m_time.m_dtEarlyStart = COleDateTime(1899, 12, 29, 6, 0, 0);
    late.m_time.m_dtEarlyStart = COleDateTime(1899, 12, 29, 18, 0, 0);
    // The stored numbers are -1.25 for 06:00 and -1.75 for 18:00. Comparing them directly would
    // put the evening first.
    EXPECT_EQ(CSortTerm(6, -1, 1).Compare(&early, &late), -1);
}

TEST_F(SortTermTest, KeysByField)
{
    CWork& a = Work("1");
    CWork& b = Work("2");
    // By Unicode code point 乙 (4E59) would come before 甲 (7532), the opposite of the GBK order
    // expected below.
    a.m_info.m_strName = "乙";
    b.m_info.m_strName = "甲";
    a.m_time.m_spanFreeFloat = COleDateTimeSpan(2.5);
    b.m_time.m_spanFreeFloat = COleDateTimeSpan(2.0);
    a.m_nType = CWork::typeMilestone;
    // Both quantities, and both free floats above, have the same whole part, so a comparison that
    // cut off the fraction would call them equal.
    a.m_fQuantity = 1.5f;
    b.m_fQuantity = 1.25f;
    a.m_info.m_strElevation = "a";
    b.m_info.m_strElevation = "ab";
    a.m_nLabour = 3;
    b.m_nLabour = 3;
    // Gives one work a successor and the other a predecessor, so the zeros for fields 21 and 22 do
    // not merely come from two empty lists.
    ProjectBuilder(m_project).Relate("1", "2");
    struct Case {
        const char* name;
        int field;
        int expected;
    };
    const Case cases[] = {
        {"name in GBK byte order (乙 D2D2 after 甲 BCD7)", 1, 1},
        {"free float in days", 10, 1},
        {"work type", 4, 1},
        {"quantity", 28, 1},
        {"elevation: a prefix first", 32, -1},
        {"labour equal", 38, 0},
        {"predecessors never decide", 21, 0},
        {"successors never decide", 22, 0},
        {"resources never decide", 23, 0},
        {"field 27", 27, 0},
        {"field 39", 39, 0},
        {"contract amount", 40, 0},
        {"unknown id", 99, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSortTerm(c.field, -1, 1).Compare(&a, &b), c.expected) << c.name;
}

TEST_F(SortTermTest, ClassificationValuesCompareAsNumbers)
{
    CWork& a = Work("1");
    CWork& b = Work("2");
    // The values are written at index 1, so the new project must bring at least two codes.
    ASSERT_GE(a.m_arrWorkCodes.GetSize(), 2);
    // As texts "12" would come before "9". As numbers 9 is the smaller, so the result is -1.
    a.SetWorkCodeValueAt(1, "9");
    b.SetWorkCodeValueAt(1, "12");
    EXPECT_EQ(CSortTerm(26, 1, 1).Compare(&a, &b), -1);
    EXPECT_EQ(CSortTerm(26, 0, 1).Compare(&a, &b), 0);    // both empty
    EXPECT_EQ(CSortTerm(26, 7, 1).Compare(&a, &b), 0);    // no such code
}

TEST_F(SortTermTest, RecordStoresAscendingSubIndexField)
{
    CSortTerm term(26, 2, 0);
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(term);
    // Four little-endian words: version 1, ascending 0, sub index 2, field 26. The stored order is
    // not that of the constructor, which takes the field first.
    EXPECT_EQ(bytes, (std::vector<BYTE>{1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 26, 0, 0, 0}));
    CSortTerm loaded;
    EXPECT_EQ(recordbytes::LoadRecord(bytes, loaded), 16u);
    EXPECT_EQ(loaded.m_nField, 26);
    EXPECT_EQ(loaded.m_nSubIndex, 2);
    EXPECT_EQ(loaded.m_bAscending, 0);
}

} // namespace
