/*
 * Checks which works a filter lets through and how filters and their terms are stored. A table of
 * rows tries single terms on plain text through MatchText, so the comparison rules are tested
 * without a project. Whole filters then run through Match on two works built in a real project,
 * which covers how the results of several terms are combined. The remaining tests write records to
 * byte vectors and read them back, covering the round trip, the byte layout of a term and the
 * refusal of elements that are not terms.
 */
#include <vector>

#include <gtest/gtest.h>

#include "model/BaseProject.h"
#include "model/Column.h"
#include "model/Filter.h"
#include "model/FilterTerm.h"
#include "model/Work.h"
#include "tests/model/RecordBytes.h"
#include "tests/support/ProjectBuilder.h"

namespace {

// One row of the table: field, op and the two values build a term, work is the text it is tried
// on, and passes is the expected answer. The name is printed when the row fails, so it should be
// unique enough to find the row.
struct TermCase {
    const char* name;
    int field;
    // As the rows use them: 0 equal, 1 not equal, 2 between, 3 outside, 4 less, 5 greater, 6
    // contains, 7 lacks. Other codes fail.
    int op;
    const char* value1;
    const char* value2;
    const char* work;   // the work's text of the field
    bool passes;
};

// Terms tried on the text a work shows for the field.
TEST(FilterTest, TermsCompareTheFieldTextByKind)
{
    // Outside the range operators, a text passes if it meets either value, and an empty value is
    // skipped rather than read as 0: 10 > 10 fails although 10 > 0 would hold. Hence "not equal to
    // either" passes for 3 against 3 and 4, since 3 differs from 4. In the saturation row
    // 99999999999 must clamp to at least 2147483647; cut to its low 32 bits it would be 1215752191
    // and fail.
    const TermCase cases[] = {
        // numbers: free float, work code, durations
        {"free float 12 > 10 (FL-1)", 10, 5, "10", "", "12", true},
        {"free float 10 > 10 (FL-1)", 10, 5, "10", "", "10", false},
        {"equal 5, work 5", 11, 0, "5", "", "5", true},
        {"equal 5, work 6", 11, 0, "5", "", "6", false},
        {"equal 0 matches 00", 0, 0, "0", "", "00", true},
        {"equal 0 matches a non-number", 0, 0, "0", "", "A1", true},
        {"code 010 is 8", 0, 0, "8", "", "010", true},
        {"code 010 is not 10", 0, 0, "10", "", "010", false},
        {"code 0x1A is 26", 0, 0, "26", "", "0x1A", true},
        {"code 08 is 0", 0, 0, "0", "", "08", true},
        {"empty second value never matches", 11, 0, "", "", "0", false},
        {"second value alone", 11, 0, "", "7", "7", true},
        {"not equal to an empty value fails", 11, 1, "", "", "3", false},
        {"not equal to either", 11, 1, "3", "4", "3", true},
        {"less than either", 7, 4, "2", "9", "5", true},
        {"outside 5..10 passes 4", 11, 3, "5", "10", "4", true},
        {"outside 5..10 passes 11", 11, 3, "5", "10", "11", true},
        {"outside 5..10 fails 5", 11, 3, "5", "10", "5", false},
        {"outside 5..10 fails 7", 11, 3, "5", "10", "7", false},
        {"outside 5..10 fails 10", 11, 3, "5", "10", "10", false},
        {"between 5..10 holds 10", 11, 2, "5", "10", "10", true},
        {"between with empty bounds is 0..0", 11, 2, "", "", "0", true},
        {"contains on numbers passes", 11, 6, "99", "", "1", true},
        {"lacks on numbers passes", 11, 7, "", "", "1", true},
        {"32-bit saturation", 11, 5, "2147483646", "", "99999999999", true},
        // texts: byte order, GBK bytes unsigned
        {"name equal", 1, 0, "挖土", "", "挖土", true},
        {"name contains", 1, 6, "土", "", "挖土方", true},
        {"name lacks", 1, 7, "砌", "", "挖土方", true},
        {"lacks with both values empty fails", 1, 7, "", "", "挖土方", false},
        {"text less: prefix first", 1, 4, "ab", "", "a", true},
        {"text greater: GBK after ASCII", 1, 5, "z", "", "挖", true},
        {"text between", 3, 2, "1", "3", "2", true},
        {"text 10 sorts before 9", 3, 4, "9", "", "10", true},
        // a value must not match across a GBK character boundary: B0 A1 B0 A2
        // holds the bytes A1 B0 inside it
        {"contains steps by character", 1, 6, "\xA1\xB0", "", "\xB0\xA1\xB0\xA2", false},
        // dates
        {"date greater", 6, 5, "2024-03-09", "", "2024-03-10", true},
        {"date equal ignores the hour", 6, 0, "2024-03-10", "", "2024-03-10-08", true},
        {"empty date value is 2001-01-01", 6, 4, "", "2001-01-02", "2001-01-01", true},
        {"between empty and a date", 6, 2, "", "2024-01-01", "2001-01-01", true},
        {"between empty and a date, earlier", 6, 2, "", "2024-01-01", "2000-12-31", false},
        {"date contains passes", 6, 6, "x", "", "2024-03-10", true},
        // fields that are neither
        {"percent complete never passes", 20, 0, "50%", "", "50%", false},
        {"successors never pass", 22, 6, "1", "", "1FS", false},
        {"field 27 never passes", 27, 0, "", "", "x", false},
        {"operator 8 fails", 11, 8, "1", "", "1", false},
        {"operator -1 fails", 11, -1, "1", "", "1", false},
        {"an empty work text fails", 11, 1, "1", "", "", false},
        {"an empty work text fails contains", 1, 7, "a", "", "", false},
    };
    for (const TermCase& c : cases) {
        const CFilterTerm term(c.field, -1, c.op, c.value1, c.value2);
        // MatchText's result is compared with FALSE first, so that any nonzero value counts as a
        // pass when set against the bool. EXPECT rather than ASSERT lets the remaining rows run
        // after a failure.
        EXPECT_EQ(term.MatchText(c.work) != FALSE, c.passes) << c.name;
    }
}

// Works of a day project through the filter: the free float as the work
// shows it decides FL-1; an all-terms filter needs every term.
TEST(FilterTest, FiltersAskTheWorksFieldTexts)
{
    CBaseProject project;
    project.InitNewProject();
    ProjectBuilder builder(project);
    CWork& twelve = builder.AddWork("1", 5, "挖土");
    CWork& ten = builder.AddWork("2", 15, "砌墙");
    // The free floats are set directly, on either side of the limit: 12 is greater than 10, while
    // 10 itself is not.
    twelve.m_time.m_spanFreeFloat = COleDateTimeSpan(12.0);
    ten.m_time.m_spanFreeFloat = COleDateTimeSpan(10.0);
    const int nDay = 1;

    CFilter fl1("FL-1", "时差条件");
    fl1.AddTerm(new CFilterTerm(10, -1, 5, "10", ""));
    EXPECT_TRUE(fl1.Match(&twelve, nDay));
    EXPECT_FALSE(fl1.Match(&ten, nDay));

    // With no terms there is nothing to fail, so every work asked about passes.
    CFilter empty("<空>", "没有过滤条件");
    EXPECT_TRUE(empty.Match(&twelve, nDay));
    EXPECT_TRUE(empty.Match(&ten, nDay));

    // Each work meets exactly one of the two terms: the first lasts 5 but has 挖 in its name, the
    // second lasts 15 but lacks it. So both pass here, where SetMatchAll is not called, and both
    // fail below, where all terms are required.
    CFilter any("any", "");
    any.AddTerm(new CFilterTerm(11, -1, 5, "10", ""));   // planned duration > 10
    any.AddTerm(new CFilterTerm(1, -1, 6, "挖", ""));     // name contains 挖
    EXPECT_TRUE(any.Match(&twelve, nDay));
    EXPECT_TRUE(any.Match(&ten, nDay));
    CFilter all("all", "");
    all.SetMatchAll(1);
    all.AddTerm(new CFilterTerm(11, -1, 5, "10", ""));
    all.AddTerm(new CFilterTerm(1, -1, 6, "挖", ""));
    EXPECT_FALSE(all.Match(&twelve, nDay));
    EXPECT_FALSE(all.Match(&ten, nDay));

    // Terms on percent complete never pass, in either mode.
    for (BOOL bAll : {0, 1}) {
        CFilter percent("p", "");
        percent.SetMatchAll(bAll);
        // Equal and not equal to the same value: if the field were compared at all, one of the two
        // would hold and the filter would pass in the any-term mode.
        percent.AddTerm(new CFilterTerm(20, -1, 0, "0%", ""));
        percent.AddTerm(new CFilterTerm(20, -1, 1, "0%", ""));
        EXPECT_FALSE(percent.Match(&twelve, nDay)) << bAll;
    }
}

TEST(FilterTest, RoundTripKeepsTermsAndMode)
{
    CFilter filter("FL-9", "说明");
    filter.SetMatchAll(1);
    filter.AddTerm(new CFilterTerm(26, 2, 6, "甲", "乙"));
    filter.AddTerm(new CFilterTerm(11, -1, 3, "5", "10"));
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(filter);

    CFilter loaded;
    // The count of bytes read must equal the record's size, so a load that stops short is noticed.
    EXPECT_EQ(recordbytes::LoadRecord(bytes, loaded), bytes.size());
    EXPECT_EQ(recordbytes::StoreRecord(loaded), bytes);
    // Equal bytes alone would not show a member that is never stored, so the members are also read
    // one by one.
    EXPECT_EQ(loaded.GetName(), CString("FL-9"));
    EXPECT_EQ(loaded.GetDescription(), CString("说明"));
    EXPECT_TRUE(loaded.GetMatchAll());
    // ASSERT, because GetAt(0) below needs the term to exist.
    ASSERT_EQ(loaded.GetTerms().GetSize(), 2);
    const CFilterTerm* pTerm = loaded.GetTerms().GetAt(0);
    EXPECT_EQ(pTerm->GetField(), 26);
    EXPECT_EQ(pTerm->GetSubIndex(), 2);
    EXPECT_EQ(pTerm->GetOperator(), 6);
    EXPECT_EQ(pTerm->GetValue1(), CString("甲"));
    EXPECT_EQ(pTerm->GetValue2(), CString("乙"));
}

// A term's record: version, second value, first value, sub-index, field,
// operator.
TEST(FilterTest, TermStoresSecondValueBeforeFirst)
{
    CFilterTerm term(10, -1, 5, "10", "");
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(term);
    // Integers take four bytes, low byte first, and a string is its length byte followed by its
    // characters. The empty second value is thus the single 0 ahead of 2, '1', '0', and the
    // sub-index -1 is four 0xFF bytes.
    EXPECT_EQ(bytes, (std::vector<BYTE>{1, 0, 0, 0, 0, 2, '1', '0', 0xFF, 0xFF, 0xFF, 0xFF, 10, 0, 0, 0, 5, 0, 0, 0}));
}

TEST(FilterTest, LoadRefusesAnElementThatIsNotATerm)
{
    CColumn column;
    // The record is written by hand up to an element of the wrong class. Its header must stay in
    // step with what CFilter::Serialize reads; otherwise the load could fail before it reaches the
    // element and the test would still pass.
    const std::vector<BYTE> bytes = recordbytes::Store([&](CArchive& ar) {
        ar << static_cast<DWORD>(1) << static_cast<DWORD>(0) << CString("x") << CString("");
        ar.WriteCount(1);
        ar.WriteObject(&column);
    });
    CFilter loaded;
    EXPECT_TRUE(recordbytes::LoadFails(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }));
    // A null pointer is a separate case: the archive reads it back without any class to compare,
    // so a class check alone would not catch it.
    const std::vector<BYTE> nullTerm = recordbytes::Store([&](CArchive& ar) {
        ar << static_cast<DWORD>(1) << static_cast<DWORD>(0) << CString("x") << CString("");
        ar.WriteCount(1);
        ar.WriteObject(nullptr);
    });
    // The same filter is loaded again after a failed load, so a failure must leave it fit for
    // another attempt.
    EXPECT_TRUE(recordbytes::LoadFails(nullTerm, [&](CArchive& ar) { loaded.Serialize(ar); }));
}

} // namespace
