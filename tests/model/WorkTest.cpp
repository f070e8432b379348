// The work record: defaults, copies, equality and relation lists.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/BaseProject.h"
#include "model/PosRelat.h"
#include "model/PreRelat.h"
#include "model/Work.h"
#include "tests/support/Printers.h"

namespace {

// COleDateTimeSpan counts a plain number as days, so 1 is one day and a negative value is a lead.
COleDateTimeSpan Days(double d)
{
    return COleDateTimeSpan(d);
}

// Builds a relation known by its code alone; m_pWork is not set here. The record is allocated
// because the callers put it into a relation array and do not delete it themselves.
CPreRelat* Pre(const char* code, int type, double lag)
{
    auto* relat = new CPreRelat;
    relat->m_strWorkCode = code;
    relat->m_nType = type;
    relat->m_spanLag = Days(lag);
    return relat;
}

} // namespace

TEST(Work, NewWorkDefaults)
{
    CWork work;
    EXPECT_EQ(work.m_strCode, "");
    EXPECT_EQ(work.GetCalendarCode(), "1");
    EXPECT_EQ(work.m_nType, CWork::typeOrdinary);
    EXPECT_EQ(work.GetLineIndex(), -1);
    // The span is held in days, and the remaining duration starts equal to the planned one.
    EXPECT_EQ(work.m_time.m_spanPlanDuration.m_span, 10.0);
    EXPECT_EQ(work.m_time.m_spanRemaining.m_span, 10.0);
    EXPECT_EQ(work.m_arrPredecessors.GetSize(), 0);
    EXPECT_EQ(work.m_arrSuccessors.GetSize(), 0);
    EXPECT_EQ(work.m_extra[0].m_bNeedsLayout, 1);
    EXPECT_EQ(work.m_extra[1].m_bNeedsLayout, 1);
    EXPECT_EQ(work.m_info.m_nVersion, 2u);
}

// Each case copies a prepared work, changes one thing in the copy and states whether the two still
// count as equal. A field added to the comparison needs a case here, and so does one left out on
// purpose.
TEST(Work, EqualityCoversEveryComparedField)
{
    struct Case {
        const char* name;
        std::function<void(CWork&)> change;
        bool equal;
    };
    // In the reordered predecessors case, 7 is inserted before 3 and 7, then the last entry is
    // deleted, leaving 7, 3 against the base's 3, 7. The lists still match, since the order of
    // relations does not count. The owner in its case is static because the copy keeps a pointer
    // to it after the lambda returns.
    const Case cases[] = {
        {"unchanged", [](CWork&) {}, true},
        {"line index", [](CWork& w) { w.m_nLineIndex = 4; }, false},
        {"code", [](CWork& w) { w.m_strCode = "X"; }, false},
        {"calendar", [](CWork& w) { w.SetCalendarCode("2"); }, false},
        {"reserved number", [](CWork& w) { w.m_nReserved = 1; }, false},
        {"critical flag", [](CWork& w) { w.m_nCritical = 1; }, false},
        {"completed quantity", [](CWork& w) { w.m_fCompletedQuantity = 1.f; }, false},
        {"contract amount", [](CWork& w) { w.m_fContractAmount = 1.f; }, false},
        {"labour", [](CWork& w) { w.m_nLabour = 2; }, false},
        {"an unnamed text", [](CWork& w) { w.m_info.m_strUnnamed = "x"; }, false},
        {"a date", [](CWork& w) { w.m_time.m_dtLateStart = COleDateTime(45000.0); }, false},
        {"a remark", [](CWork& w) { w.m_listRemarks.AddTail("z"); }, false},
        {"the owner", [](CWork& w) { static CBaseProject owner; w.SetOwnerProject(&owner); }, false},
        {"predecessors in another order", [](CWork& w) { w.m_arrPredecessors.InsertAt(0, Pre("7", 1, 3)); w.m_arrPredecessors.DeleteAt(2); }, true},
        {"a lag of 2 days against 3", [](CWork& w) { w.m_arrPredecessors[1]->m_spanLag = Days(2); }, false},
        {"work codes in another order",
         [](CWork& w) {
             // Names and values are both exchanged, so the copy holds the same two pairs in the
             // opposite order. Unlike relations, work codes are compared by position, and the
             // works differ.
             w.m_arrWorkCodes[0]->m_strCodeName = "分部工程";
             w.m_arrWorkCodes[1]->m_strCodeName = "班组";
             std::swap(w.m_arrWorkCodes[0]->m_strValue, w.m_arrWorkCodes[1]->m_strValue);
         },
         false},
        {"resources are not compared", [](CWork& w) { w.m_resource.m_arrBudget.Add(nullptr); }, true},
        {"drawing caches are not compared", [](CWork& w) { w.m_extra[0].m_bNeedsLayout = 0; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new base for every case keeps one change from reaching the next. Its two predecessors
        // and two work codes are what the lambdas index, so removing one here would put those
        // accesses out of range.
        CWork base;
        base.m_strCode = "5";
        base.m_arrPredecessors.Add(Pre("3", 0, 0));
        base.m_arrPredecessors.Add(Pre("7", 1, 3));
        base.AddWorkCode("班组", "木工班组");
        base.AddWorkCode("分部工程", "基础工程");
        CWork other(base);
        c.change(other);
        // Equality is checked from both sides because the relation list comparison underneath can
        // be one-sided.
        EXPECT_EQ(other == base, c.equal);
        EXPECT_EQ(base == other, c.equal);
        EXPECT_EQ(other != base, !c.equal);
        // Comparing changes neither side.
        EXPECT_EQ(base.m_arrPredecessors.GetSize(), 2);
    }
}

TEST(Work, CopyTakesNewRecordsAndKeepsRelationTargets)
{
    // Declared before the works that point at it, so it is destroyed after them.
    CWork target;
    CWork source;
    source.m_strCode = "S";
    source.m_arrSuccessors.Add(new CPosRelat(&target, relationSS, Days(1)));
    source.m_arrSuccessors[0]->m_nRelatLineIndex = 6;
    source.m_arrPredecessors.Add(new CPreRelat(&target, relationFF, Days(-2)));
    source.AddWorkCode("班组", "泥工班组");
    source.m_arrSplits.Add(new CSplitRec);
    source.m_listRemarks.AddTail("备注");
    source.m_fCompletedQuantity = 3.f;
    source.m_extra[0].m_bNeedsLayout = 0;

    CWork copy;
    // The assignment must replace what the copy already holds: with this entry kept, the successor
    // count below would be 2.
    copy.m_arrSuccessors.Add(new CPosRelat);
    copy = source;
    EXPECT_TRUE(copy == source);
    ASSERT_EQ(copy.m_arrSuccessors.GetSize(), 1);
    // The relation record itself is new, so editing the copy's relation leaves the source alone,
    // but it still points at the same target work.
    EXPECT_NE(copy.m_arrSuccessors[0], source.m_arrSuccessors[0]);
    EXPECT_EQ(copy.m_arrSuccessors[0]->m_pWork, &target);
    EXPECT_EQ(copy.m_arrSuccessors[0]->m_strWorkCode, target.m_strCode);
    EXPECT_EQ(copy.m_arrSuccessors[0]->m_nRelatLineIndex, 6);
    EXPECT_EQ(copy.m_arrPredecessors[0]->m_pWork, &target);
    EXPECT_NE(copy.m_arrWorkCodes[0], source.m_arrWorkCodes[0]);
    EXPECT_EQ(copy.m_listRemarks.GetHead(), "备注");
    EXPECT_EQ(copy.m_fCompletedQuantity, 3.f);
    // The layout flag is not taken over: the source has 0, yet the copy still asks for layout. The
    // equality above holds regardless, since drawing caches are not compared.
    EXPECT_EQ(copy.m_extra[0].m_bNeedsLayout, 1);
}

TEST(Work, WorkCodeEntries)
{
    CWork work;
    work.AddWorkCode("班组", "");
    work.AddWorkCode("分部工程", "屋面工程");
    // A name may occur twice. Lookup and renaming then act on the first entry only, which the
    // checks below rely on.
    work.AddWorkCode("班组", "second");
    work.SetWorkCodeValueAt(0, "木工班组");
    // Only indices 0 to 2 exist, so this call must change nothing.
    work.SetWorkCodeValueAt(9, "ignored");
    EXPECT_EQ(work.GetWorkCodeValue("班组"), "木工班组");
    EXPECT_EQ(work.GetWorkCodeValue("区域"), "");
    work.RenameWorkCode("班组", "工种");
    EXPECT_EQ(work.m_arrWorkCodes[0]->m_strCodeName, "工种");
    EXPECT_EQ(work.m_arrWorkCodes[2]->m_strCodeName, "班组");
    work.RemoveWorkCode("分部工程");
    // No entry has this name, so the count stays at 2. The removal before it closed the gap,
    // moving "second" from index 2 to index 1.
    work.RemoveWorkCode("区域");
    ASSERT_EQ(work.m_arrWorkCodes.GetSize(), 2);
    EXPECT_EQ(work.m_arrWorkCodes[1]->m_strValue, "second");

    CWork other;
    other.CopyWorkCodes(work);
    other.CopySplits(work);
    EXPECT_EQ(other.GetWorkCodeValue("工种"), "木工班组");
    // The copied entries are records of their own, not shared pointers.
    EXPECT_NE(other.m_arrWorkCodes[0], work.m_arrWorkCodes[0]);
}

TEST(Work, EarlyPeriodReplacesThePeriods)
{
    CWork work;
    work.m_time.m_dtEarlyStart = COleDateTime(2024, 3, 4, 0, 0, 0);
    work.m_time.m_dtEarlyFinish = COleDateTime(2024, 3, 9, 0, 0, 0);
    CTimePeriodArray periods;
    // Two entries are put in first to show that the call empties the array before adding the one
    // period from early start to early finish.
    periods.Add(new CTimePeriod);
    periods.Add(new CTimePeriod);
    work.GetEarlyPeriod(periods);
    ASSERT_EQ(periods.GetSize(), 1);
    EXPECT_EQ(periods[0]->m_dtStart, work.m_time.m_dtEarlyStart);
    EXPECT_EQ(periods[0]->m_dtEnd, work.m_time.m_dtEarlyFinish);
}

// Two lists are the same when their counts agree and each relation of the first is found somewhere
// in the second. A found entry is not used up: both X of (X, X) match the single X of (X, Y), but
// in reverse Y finds no partner. Callers that need a symmetric answer must ask both ways.
TEST(Relations, SameListIsOneSided)
{
    struct Item {
        const char* code;
        int type;
        double lag;
    };
    struct Case {
        const char* name;
        std::vector<Item> a;
        std::vector<Item> b;
        bool same;
    };
    const Case cases[] = {
        {"both empty", {}, {}, true},
        {"same relations in another order", {{"1", 0, 0}, {"2", 3, 1}}, {{"2", 3, 1}, {"1", 0, 0}}, true},
        {"lags of 2 and 3 days differ", {{"1", 0, 2}}, {{"1", 0, 3}}, false},
        {"types differ", {{"1", 0, 0}}, {{"1", 1, 0}}, false},
        {"codes compare byte for byte", {{"01", 0, 0}}, {{"1", 0, 0}}, false},
        {"counts differ", {{"1", 0, 0}}, {{"1", 0, 0}, {"2", 0, 0}}, false},
        {"(X, X) against (X, Y) counts as the same", {{"X", 0, 0}, {"X", 0, 0}}, {{"X", 0, 0}, {"Y", 0, 0}}, true},
        {"but not the other way round", {{"X", 0, 0}, {"Y", 0, 0}}, {{"X", 0, 0}, {"X", 0, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPreRelatArray preA, preB;
        CPosRelatArray posA, posB;
        // The same items fill a predecessor and a successor list, so both versions of IsSameList
        // must give the same answer for every case.
        for (const Item& i : c.a) {
            preA.Add(Pre(i.code, i.type, i.lag));
            auto* pos = new CPosRelat;
            pos->m_strWorkCode = i.code;
            pos->m_nType = i.type;
            pos->m_spanLag = Days(i.lag);
            // Set on this side only; the other list keeps its default, so the cases expected to be
            // the same would fail if the line index were compared.
            pos->m_nRelatLineIndex = 5; // never compared
            posA.Add(pos);
        }
        for (const Item& i : c.b) {
            preB.Add(Pre(i.code, i.type, i.lag));
            auto* pos = new CPosRelat;
            pos->m_strWorkCode = i.code;
            pos->m_nType = i.type;
            pos->m_spanLag = Days(i.lag);
            posB.Add(pos);
        }
        EXPECT_EQ(CPreRelat::IsSameList(preA, preB) != FALSE, c.same);
        EXPECT_EQ(CPosRelat::IsSameList(posA, posB) != FALSE, c.same);
    }
}

TEST(Relations, ConstructorTakesTheOtherWorksCode)
{
    CWork other;
    other.m_strCode = "12";
    // Given a work, the constructor fills both the pointer and the code, so the relation can be
    // compared and stored by code.
    CPreRelat pre(&other, relationSF, Days(-1));
    EXPECT_EQ(pre.m_strWorkCode, "12");
    EXPECT_EQ(pre.m_pWork, &other);
    EXPECT_EQ(pre.m_nType, relationSF);
    CPosRelat pos(&other, relationSS, Days(2));
    EXPECT_EQ(pos.m_strWorkCode, "12");
    // The line index is not among the constructor's arguments and starts at -1.
    EXPECT_EQ(pos.m_nRelatLineIndex, -1);
    CPreRelat lagged = pre;
    // Only the status changes while the number of days stays equal, so the inequality shows that a
    // null lag differs from a valid one of the same length.
    lagged.m_spanLag.m_status = COleDateTimeSpan::null;
    EXPECT_TRUE(lagged != pre);
}
