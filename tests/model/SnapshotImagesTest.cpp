// The rows undo snapshots keep of nodes, arrows and works give back every
// member a copy carries, stored or not, and the packed rest of a work or an
// arrow gives back its texts and lists and changes with any of them.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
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

// A date whose number is usable but whose status says invalid. SetStatus leaves the number alone,
// so a row that kept only one of the two would be caught.
COleDateTime OddDate(double day)
{
    COleDateTime date(day);
    date.SetStatus(COleDateTime::invalid);
    return date;
}

// Writes a record into a row and reads it into a default-constructed one. The row starts full of
// 0xDEADBEEF, so a word that the writer skips but the reader uses comes back as junk and not as a
// plausible zero.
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
    // -0.0 equals 0.0 in a comparison, so only the sign bit checked below can tell whether the
    // number was kept bit for bit.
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
    // StoreRecord takes a record it may change, hence the cast. Equal bytes cover the stored
    // members in one comparison.
    EXPECT_EQ(recordbytes::StoreRecord(const_cast<CNode&>(back)), recordbytes::StoreRecord(node));
    // Compared directly as well, so that these checks do not depend on whether the stored record
    // carries the flags.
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
    // Only the third number of the rectangle is set, so a row that kept just the first ones would
    // lose the -77.
    work.m_nReservedRect[2] = -77;
    work.m_nReservedWord = 5;
    // One row size serves both kinds of arrow. The same buffer is used again for the dummy below,
    // over the words left by the work arrow.
    std::vector<Word> row(SnapshotImages::LineWords());
    SnapshotImages::WriteLine(work, row.data());
    CWorkLine workBack;
    // Texts travel in the packed body and not in the row, so the code is carried over by hand. The
    // comparison then tests only what the row keeps.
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
    // The reader gets an arrow of the kind that was written. The row restores members into an
    // existing object and does not create one.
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
    // A NaN is unequal even to itself, so it is checked with isnan below, while the comparison of
    // stored bytes does not suffer from that.
    work.m_fQuantity = std::nanf("");
    work.m_fContractAmount = -3.5f;
    work.m_fActualAmount = 8.0f;
    work.m_nLabour = 6;
    work.m_nLineIndex = 17;
    work.m_nReserved = 2;
    work.m_time.m_dtEarlyStart = COleDateTime(45001.0);
    work.m_time.m_dtLateFinish = OddDate(45010.0);
    work.m_time.m_spanTotalFloat = COleDateTimeSpan(-1.0);
    // Only the status is changed here. The span would look the same by its number alone.
    work.m_time.m_spanRemaining.SetStatus(COleDateTimeSpan::invalid);
    work.m_time.m_nConstraintType = CTimeInfo::constraintMustFinishOn;
    work.m_time.m_dtConstraint = COleDateTime(45020.0);
    work.m_time.m_nPercentComplete = 30;
    work.m_time.m_bStarted = 1;
    work.m_time.m_nLevelSpan = 4;
    // This work has no texts or lists, so the row alone is enough to rebuild it and no packed body
    // is needed.
    std::vector<Word> row(SnapshotImages::WorkWords());
    SnapshotImages::WriteWork(work, row.data());
    CWork back;
    SnapshotImages::ReadWork(row.data(), back);
    EXPECT_EQ(recordbytes::StoreRecord(back), recordbytes::StoreRecord(work));
    EXPECT_EQ(back.m_fCompletedQuantity, 1.25f);
    EXPECT_TRUE(std::isnan(back.m_fQuantity));
}

TEST(SnapshotImages, APackedWorkBodyChangesWithAnyTextOrList)
{
    // Builds an equal work on each call, so a case changes its own copy and the cases cannot
    // affect one another. The predecessor gives the relation cases something to change.
    auto base = [] {
        CWork work;
        work.m_strCode = "A1";
        work.m_info.m_strName = "基础";
        work.m_arrPredecessors.Add(new CPreRelat(nullptr, relationFS, COleDateTimeSpan(1.0)));
        work.m_arrPredecessors.GetAt(0)->m_strWorkCode = "P";
        return work;
    };
    // With same, the packed bytes stay equal. With differs, the work still packs but to other
    // bytes. With whole, EncodeWorkBody returns false and the work cannot be kept in packed form.
    enum Expect { same, differs, whole };
    struct Case {
        const char* name;
        std::function<void(CWork&)> change;
        Expect expect;
    };
    const std::vector<Case> cases = {
        {"nothing", [](CWork&) {}, same},
        {"a date (kept in the row)", [](CWork& w) { w.m_time.m_dtEarlyStart = COleDateTime(1.0); }, same},
        {"the name", [](CWork& w) { w.m_info.m_strName = "基础 "; }, differs},
        {"a text moved to the next one",
         [](CWork& w) {
             // The two texts joined still read 基础, as in the base work. The bytes differ only if
             // the packing also marks where one text ends and the next begins.
             w.m_info.m_strName = "基";
             w.m_info.m_strForeignName = "础";
         },
         differs},
        {"the calendar", [](CWork& w) { w.SetCalendarCode("2"); }, differs},
        {"a relation's lag", [](CWork& w) { w.m_arrPredecessors.GetAt(0)->m_spanLag = COleDateTimeSpan(2.0); }, differs},
        {"a relation's lag status",
         [](CWork& w) { w.m_arrPredecessors.GetAt(0)->m_spanLag.SetStatus(COleDateTimeSpan::invalid); }, differs},
        {"a relation's code", [](CWork& w) { w.m_arrPredecessors.GetAt(0)->m_strWorkCode = "Q"; }, differs},
        {"a successor",
         [](CWork& w) { w.m_arrSuccessors.Add(new CPosRelat(nullptr, relationSS, COleDateTimeSpan())); }, differs},
        {"a work code value", [](CWork& w) { w.AddWorkCode("班组", "木工班组"); }, differs},
        {"an interruption", [](CWork& w) { w.m_arrSplits.Add(new CSplitRec); }, differs},
        {"a remark", [](CWork& w) { w.m_listRemarks.AddTail("备注"); }, differs},
        {"a resource record", [](CWork& w) { w.m_resource.m_arrBudget.Add(new CBudgetRes); }, whole},
    };
    // The reference bytes. Equal bytes are taken to mean equal texts and lists, so each change
    // outside the row has to show up against them.
    std::string original;
    ASSERT_TRUE(SnapshotImages::EncodeWorkBody(base(), original));
    for (const Case& c : cases) {
        CWork changed = base();
        c.change(changed);
        std::string bytes;
        const bool packed = SnapshotImages::EncodeWorkBody(changed, bytes);
        EXPECT_EQ(packed, c.expect != whole) << c.name;
        // When packing is refused there is no finished body to compare, so only the returned value
        // counts.
        if (packed) {
            EXPECT_EQ(bytes == original, c.expect == same) << c.name;
        }
    }
}

TEST(SnapshotImages, APackedBodyAndARowGiveBackTheWholeWork)
{
    CWork work;
    work.m_strCode = "B7";
    work.SetCalendarCode("2");
    work.m_strQuantityUnit = "m³";
    work.m_info.m_strName = "主体结构";
    work.m_info.m_strCategory = "土建";
    // The explicit length 3 keeps the zero character inside the text. A packing that stopped at
    // the first zero would bring back only "A".
    work.m_info.m_strEndAxis = CString("A\0B", 3);
    work.m_arrPredecessors.Add(new CPreRelat(nullptr, relationSS, COleDateTimeSpan(-0.5)));
    work.m_arrPredecessors.GetAt(0)->m_strWorkCode = "A1";
    work.m_arrSuccessors.Add(new CPosRelat(nullptr, relationFF, COleDateTimeSpan(2.0)));
    work.m_arrSuccessors.GetAt(0)->m_strWorkCode = "C3";
    // An index on the relation itself, checked by value further down in addition to the stored
    // bytes.
    work.m_arrSuccessors.GetAt(0)->m_nRelatLineIndex = 41;
    work.AddWorkCode("区段", "二区");
    auto* split = new CSplitRec;
    split->m_dtStart = OddDate(45100.0);
    split->m_spanLength = COleDateTimeSpan(3.0);
    split->m_strReason = "雨天";
    work.m_arrSplits.Add(split);
    work.m_listRemarks.AddTail("第一条");
    // An empty remark is still an entry. The count of 2 below fails if the packing drops it.
    work.m_listRemarks.AddTail("");
    work.m_time.m_dtEarlyStart = COleDateTime(45090.0);

    std::string bytes;
    ASSERT_TRUE(SnapshotImages::EncodeWorkBody(work, bytes));
    std::vector<Word> row(SnapshotImages::WorkWords());
    SnapshotImages::WriteWork(work, row.data());
    CWork back;
    // The body gives back texts and lists, the row numbers and dates, both into the same object.
    // The size is passed along because the packed bytes may contain zeros.
    SnapshotImages::DecodeWorkBody(bytes.data(), bytes.size(), back);
    SnapshotImages::ReadWork(row.data(), back);
    EXPECT_EQ(recordbytes::StoreRecord(back), recordbytes::StoreRecord(work));
    std::string again;
    // Packing the rebuilt work must give the same bytes, so comparing packed bodies also works for
    // a work that has itself been restored.
    ASSERT_TRUE(SnapshotImages::EncodeWorkBody(back, again));
    EXPECT_EQ(again, bytes);
    EXPECT_EQ(back.m_arrSuccessors.GetAt(0)->m_nRelatLineIndex, 41);
    ASSERT_EQ(back.m_listRemarks.GetCount(), 2);
    EXPECT_EQ(back.m_listRemarks.GetHead(), CString("第一条"));
    EXPECT_EQ(back.m_arrSplits.GetAt(0)->m_dtStart.GetStatus(), COleDateTime::invalid);
}

TEST(SnapshotImages, APackedArrowBodyGivesBackItsKindAndTexts)
{
    CWorkLine work;
    work.m_strWorkCode = "A1";
    CRelatLine dummy;
    dummy.m_arrRecords.Add(new CRelatRec("A1", "B2"));
    dummy.m_arrRecords.Add(new CRelatRec("A3", "B2"));
    // Set on the second record only, so a packing that kept one version for the whole list would
    // be noticed.
    dummy.m_arrRecords.GetAt(1)->m_nVersion = 7;
    const CLine* lines[] = {&work, &dummy};
    for (const CLine* line : lines) {
        std::string bytes;
        ASSERT_TRUE(SnapshotImages::EncodeLineBody(*line, bytes));
        std::vector<Word> row(SnapshotImages::LineWords());
        SnapshotImages::WriteLine(*line, row.data());
        // DecodeLine creates the arrow itself, of the class named by the bytes, and hands over
        // ownership. The class is asserted before ReadLine fills in the members of that kind.
        std::unique_ptr<CLine> back(SnapshotImages::DecodeLine(bytes.data(), bytes.size()));
        ASSERT_EQ(back->GetRuntimeClass(), line->GetRuntimeClass());
        SnapshotImages::ReadLine(row.data(), *back);
        EXPECT_EQ(recordbytes::StoreRecord(*back), recordbytes::StoreRecord(const_cast<CLine&>(*line)));
    }
    std::string workBytes;
    std::string dummyBytes;
    SnapshotImages::EncodeLineBody(work, workBytes);
    // Changed after the loop above has packed the dummy, so the new code can only come from
    // packing it again.
    dummy.m_arrRecords.GetAt(0)->m_strSuccessorCode = "B3";
    SnapshotImages::EncodeLineBody(dummy, dummyBytes);
    std::unique_ptr<CLine> changed(SnapshotImages::DecodeLine(dummyBytes.data(), dummyBytes.size()));
    // The cast relies on the bytes having come from a CRelatLine. No row is read here, since the
    // code lives in the body.
    EXPECT_EQ(static_cast<CRelatLine&>(*changed).m_arrRecords.GetAt(0)->m_strSuccessorCode, CString("B3"));
}

} // namespace
