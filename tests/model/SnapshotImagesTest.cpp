// The rows undo snapshots keep of nodes, arrows and works give back every
// member a copy carries, stored or not, and the comparison of the rest of
// a work notices a change in any of its texts and lists.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/SnapshotImages.h"
#include "model/BudgetRes.h"
#include "model/Node.h"
#include "model/RelatLine.h"
#include "model/RelatRec.h"
#include "model/Work.h"
#include "model/WorkLine.h"
#include "tests/model/RecordBytes.h"

namespace {

using SnapshotImages::Word;

COleDateTime OddDate(double day)
{
    COleDateTime date(day);
    date.SetStatus(COleDateTime::invalid);
    return date;
}

template <class T>
T ThroughRow(const T& source, std::size_t words, void (*write)(const T&, Word*), void (*read)(const Word*, T&))
{
    std::vector<Word> row(words, 0xDEADBEEF);
    write(source, row.data());
    T back;
    read(row.data(), back);
    return back;
}

TEST(SnapshotImages, ANodeRowKeepsEveryMember)
{
    CNode node;
    node.m_bCritical = 1;
    node.m_bPlaced = 1;
    node.m_bDeleted = 1;
    node.m_nOrdinal = 12;
    node.m_nId = 700;
    node.m_dtEvent = COleDateTime(45300.25);
    node.m_dtSecond = OddDate(-0.0);
    node.m_nX = -5;
    node.m_nLevel = 3;
    node.m_nRow = 9;
    node.m_nY = 450;
    node.m_nStaggerSlot = 2;
    node.m_nSpare = 99;
    node.m_bMergeable = 0;
    const CNode back = ThroughRow<CNode>(node, SnapshotImages::NodeWords(), SnapshotImages::WriteNode,
                                         SnapshotImages::ReadNode);
    EXPECT_EQ(recordbytes::StoreRecord(const_cast<CNode&>(back)), recordbytes::StoreRecord(node));
    EXPECT_EQ(back.m_bDeleted, 1);
    EXPECT_EQ(back.m_bPlaced, 1);
    EXPECT_TRUE(std::signbit(static_cast<DATE>(back.m_dtSecond)));
    EXPECT_EQ(back.m_dtSecond.GetStatus(), COleDateTime::invalid);
}

TEST(SnapshotImages, ArrowRowsKeepEveryMemberOfTheirKind)
{
    CWorkLine work;
    work.m_nRow = 4;
    work.m_nY = 200;
    work.m_bDeleted = 1;
    work.m_bPlaced = 1;
    work.m_nId = 3;
    work.m_nFromId = 1;
    work.m_nToId = 2;
    work.m_nSpare = 8;
    work.m_bCritical = 1;
    work.m_dtEarlyStart = COleDateTime(45000.5);
    work.m_dtEarlyFinish = OddDate(45003.0);
    work.m_nReservedRect[2] = -77;
    work.m_nReservedWord = 5;
    std::vector<Word> row(SnapshotImages::LineWords());
    SnapshotImages::WriteLine(work, row.data());
    CWorkLine workBack;
    workBack.m_strWorkCode = work.m_strWorkCode;
    SnapshotImages::ReadLine(row.data(), workBack);
    EXPECT_EQ(recordbytes::StoreRecord(workBack), recordbytes::StoreRecord(work));
    EXPECT_EQ(workBack.m_bDeleted, 1);

    CRelatLine dummy;
    dummy.m_nRow = 6;
    dummy.m_nType = 3;
    dummy.m_spanLag = COleDateTimeSpan(2.5);
    SnapshotImages::WriteLine(dummy, row.data());
    CRelatLine dummyBack;
    SnapshotImages::ReadLine(row.data(), dummyBack);
    EXPECT_EQ(recordbytes::StoreRecord(dummyBack), recordbytes::StoreRecord(dummy));
}

TEST(SnapshotImages, AWorkRowKeepsItsNumbersAndDates)
{
    CWork work;
    work.m_nType = CWork::typeMilestone;
    work.m_nCritical = 1;
    work.m_nQuantityRate = 40;
    work.m_fCompletedQuantity = 1.25f;
    work.m_fQuantity = std::nanf("");
    work.m_fContractAmount = -3.5f;
    work.m_fActualAmount = 8.0f;
    work.m_nLabour = 6;
    work.m_nLineIndex = 17;
    work.m_nReserved = 2;
    work.m_time.m_dtEarlyStart = COleDateTime(45001.0);
    work.m_time.m_dtLateFinish = OddDate(45010.0);
    work.m_time.m_spanTotalFloat = COleDateTimeSpan(-1.0);
    work.m_time.m_spanRemaining.SetStatus(COleDateTimeSpan::invalid);
    work.m_time.m_nConstraintType = CTimeInfo::constraintMustFinishOn;
    work.m_time.m_dtConstraint = COleDateTime(45020.0);
    work.m_time.m_nPercentComplete = 30;
    work.m_time.m_bStarted = 1;
    work.m_time.m_nLevelSpan = 4;
    std::vector<Word> row(SnapshotImages::WorkWords());
    SnapshotImages::WriteWork(work, row.data());
    CWork back;
    SnapshotImages::ReadWork(row.data(), back);
    EXPECT_EQ(recordbytes::StoreRecord(back), recordbytes::StoreRecord(work));
    EXPECT_EQ(back.m_fCompletedQuantity, 1.25f);
    EXPECT_TRUE(std::isnan(back.m_fQuantity));
}

TEST(SnapshotImages, TheRestOfAWorkDiffersWithAnyTextOrList)
{
    auto base = [] {
        CWork work;
        work.m_strCode = "A1";
        work.m_info.m_strName = "基础";
        work.m_arrPredecessors.Add(new CPreRelat(nullptr, relationFS, COleDateTimeSpan(1.0)));
        work.m_arrPredecessors.GetAt(0)->m_strWorkCode = "P";
        return work;
    };
    struct Case {
        const char* name;
        std::function<void(CWork&)> change;
        bool same;
    };
    const std::vector<Case> cases = {
        {"nothing", [](CWork&) {}, true},
        {"a date (kept in the row)", [](CWork& w) { w.m_time.m_dtEarlyStart = COleDateTime(1.0); }, true},
        {"the name", [](CWork& w) { w.m_info.m_strName = "基础 "; }, false},
        {"the calendar", [](CWork& w) { w.SetCalendarCode("2"); }, false},
        {"a relation's lag", [](CWork& w) { w.m_arrPredecessors.GetAt(0)->m_spanLag = COleDateTimeSpan(2.0); }, false},
        {"a relation's code", [](CWork& w) { w.m_arrPredecessors.GetAt(0)->m_strWorkCode = "Q"; }, false},
        {"a successor", [](CWork& w) { w.m_arrSuccessors.Add(new CPosRelat(nullptr, relationSS, COleDateTimeSpan())); },
         false},
        {"a work code value", [](CWork& w) { w.AddWorkCode("班组", "木工班组"); }, false},
        {"a remark", [](CWork& w) { w.m_listRemarks.AddTail("备注"); }, false},
        {"a resource record", [](CWork& w) { w.m_resource.m_arrBudget.Add(new CBudgetRes); }, false},
    };
    const CWork original = base();
    for (const Case& c : cases) {
        CWork changed = base();
        c.change(changed);
        EXPECT_EQ(SnapshotImages::SameWorkBody(changed, original), c.same) << c.name;
    }
}

} // namespace
