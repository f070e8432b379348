// Project records in the project file: byte layouts, round trips, record
// versions and damaged input.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "model/ActualRes.h"
#include "model/BaseProject.h"
#include "model/BudgetRes.h"
#include "model/ChildProject.h"
#include "model/CodeValue.h"
#include "model/JoinNode.h"
#include "model/LabourResLine.h"
#include "model/PlanRes.h"
#include "model/ProjectRecordClasses.h"
#include "model/ResUnit.h"
#include "model/WorkFieldCatalogue.h"
#include "model/RelatLine.h"
#include "model/RelatRec.h"
#include "model/TextShow.h"
#include "model/WorkLine.h"
#include "platform/core/Archive.h"
#include "platform/core/MemFile.h"
#include "tests/support/Printers.h"
#include "tests/support/ProjectBuilder.h"

namespace {

using Bytes = std::vector<BYTE>;

// The hour defaults to 0, the midnight at which the day begins, so a finish of Day(2024, 3, 9)
// means the work ends with 8 March.
COleDateTime Day(int y, int m, int d, int h = 0)
{
    return COleDateTime(y, m, d, h, 0, 0);
}

// Runs the callback against a storing archive over a memory file and returns the file's contents.
// An exception from the callback passes on to the caller.
Bytes Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    // The archive buffers its output, so it has to be closed before GetBytes; otherwise the tail
    // of the record could still be in the buffer.
    ar.Close();
    return file.GetBytes();
}

// Reads from a copy of the bytes held in a memory file. Nothing here checks that the callback used
// up all the input, so a test that cares about this stores the result again and compares the
// bytes.
void Load(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// Whether reading ends in the archive's format error.
bool Refused(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    // Only CArchiveException counts as a refusal. Any other exception leaves this function and
    // fails the calling test, so a reader may not report damaged input in another way.
    try {
        Load(bytes, read);
    } catch (CArchiveException* e) {
        // The exception is thrown by pointer, so whoever catches it has to release it with Delete.
        e->Delete();
        return true;
    }
    return false;
}

// Calls Serialize directly instead of writing the record as an object, so no class information
// comes first and a record's leading word sits at offset 0. Tests that patch a version word with
// PutWord count on this.
template <class T>
Bytes StoreRecord(T& record)
{
    return Store([&](CArchive& ar) { record.Serialize(ar); });
}

// Overwrites four bytes in place and shifts nothing, so offsets worked out for the original bytes
// still hold afterwards. There is no bounds check: offset + 4 must not exceed the size.
void PutWord(Bytes& bytes, std::size_t offset, DWORD value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

// Builds expected bytes in the file's encodings.
class Expect {
public:
    Expect& U32(DWORD v) { return Raw(&v, 4); }
    Expect& U16(WORD v) { return Raw(&v, 2); }
    Expect& F64(double v) { return Raw(&v, 8); }
    // Writes one length byte and then the characters without a terminator: "m3" becomes 02 6D 33
    // and an empty text a single 00. This form is only right for texts shorter than 255 bytes, and
    // the length counts bytes, not Chinese characters.
    Expect& Text(const CString& s)
    {
        const BYTE length = static_cast<BYTE>(s.GetLength());
        Raw(&length, 1);
        return Raw(s.GetString(), static_cast<std::size_t>(s.GetLength()));
    }
    // Status word first, then the eight-byte value, 12 bytes in all. Work lines and labour lines
    // hold their dates the other way round, value before status, so their tests spell the parts
    // out instead of calling this.
    Expect& Date(const COleDateTime& d) { return U32(static_cast<DWORD>(d.m_status)).F64(d.m_dt); }
    Expect& Span(const COleDateTimeSpan& s) { return U32(static_cast<DWORD>(s.m_status)).F64(s.m_span); }
    // Appends n bytes as they lie in memory and returns the object, so calls can be chained in the
    // order of the file.
    Expect& Raw(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const BYTE*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
    Bytes bytes;
};

// A small project: two works, one finish-to-start relation, one calendar.
void BuildSmallProject(CBaseProject& project)
{
    project.m_planInfo.SetPlanStart(Day(2024, 3, 4));
    project.m_planInfo.m_dtPlanEnd = Day(2024, 3, 13);
    ProjectBuilder build(project);
    CCalendarData& calendar = build.AddCalendar("1", "默认工程日历");
    ProjectBuilder::SetWeekendsOff(calendar);
    CWork& a = build.AddWork("A", 5, "基础");
    CWork& b = build.AddWork("B", 2, "主体");
    build.Relate("A", "B");
    // The dates are written by hand; no schedule calculation runs here. They agree with the
    // weekends being off: five days from Monday 4 March end at the start of Saturday 9 March, and
    // B's two days fall on Monday and Tuesday, ending at the start of 13 March.
    a.m_time.m_dtEarlyStart = Day(2024, 3, 4);
    a.m_time.m_dtEarlyFinish = Day(2024, 3, 9);
    b.m_time.m_dtEarlyStart = Day(2024, 3, 9);
    b.m_time.m_dtEarlyFinish = Day(2024, 3, 13);
    b.m_listRemarks.AddTail("不存盘");
}

class ProjectArchive : public ::testing::Test {
protected:
    // The archive creates the objects it reads from their stored class, so the record classes have
    // to be known before a project is loaded. This runs before each test, so registering them
    // repeatedly in one process has to work.
    void SetUp() override { RegisterProjectRecordClasses(); }
};

} // namespace

TEST_F(ProjectArchive, SmallProjectReadsBackAndWritesTheSameBytes)
{
    CBaseProject project;
    BuildSmallProject(project);
    const Bytes first = StoreRecord(project);

    CBaseProject loaded;
    loaded.m_mapWorks.InitHashTable(CBaseProject::kNewProjectHashSize);
    Load(first, [&](CArchive& ar) { loaded.Serialize(ar); });
    // Comparing the bytes of a second save covers every field the writer puts out, including those
    // not checked one by one below. It depends on the works map being walked in the same order
    // both times.
    EXPECT_EQ(StoreRecord(loaded), first);

    CWork* a = loaded.FindWork("A");
    CWork* b = loaded.FindWork("B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // A relation record holds the code of the other work but no pointer, so the owner project and
    // both m_pWork links have to be set up again by the load.
    EXPECT_EQ(a->GetOwnerProject(), &loaded);
    ASSERT_EQ(b->m_arrPredecessors.GetSize(), 1);
    EXPECT_EQ(b->m_arrPredecessors[0]->m_pWork, a);
    EXPECT_EQ(a->m_arrSuccessors[0]->m_pWork, b);
    // There are no lines in this project, and -1 stands for a relation without one.
    EXPECT_EQ(a->m_arrSuccessors[0]->m_nRelatLineIndex, -1);
    EXPECT_EQ(b->m_info.m_strName, "主体");
    EXPECT_EQ(b->m_time.m_dtEarlyFinish, Day(2024, 3, 13));
    EXPECT_EQ(b->m_listRemarks.GetCount(), 0); // remarks are not in the file
    EXPECT_EQ(loaded.m_planInfo.GetPlanEnd(), Day(2024, 3, 13));
    ASSERT_NE(loaded.FindCalendar("1"), nullptr);
    // 9 March 2024 is a Saturday, so this shows that the weekend pattern came back with the
    // calendar.
    EXPECT_FALSE(loaded.FindCalendar("1")->IsWorkingDay(Day(2024, 3, 9)));
    // The table was set to kNewProjectHashSize before reading, and 17 buckets are required
    // afterwards. The bucket count decides the order in which the map is walked, and so the order
    // of works in the next save.
    EXPECT_EQ(loaded.m_mapWorks.GetHashTableSize(), 17u);
}

TEST_F(ProjectArchive, NetworkAndSubProjectsAreRelinkedAfterReading)
{
    CBaseProject project;
    BuildSmallProject(project);
    // The three nodes form a chain with two lines: A runs from node 0 to 1 and B from 1 to 2. Node
    // 1 is therefore the one with both an incoming and an outgoing line, which the checks on the
    // middle node use.
    for (int i = 0; i < 3; ++i) {
        auto* node = new CNode;
        node->m_nId = i;
        node->m_nX = 100 * i;
        project.m_arrNodes.Add(node);
    }
    auto* lineA = new CWorkLine;
    lineA->m_nId = 0;
    lineA->m_nFromId = 0;
    lineA->m_nToId = 1;
    lineA->m_strWorkCode = "A";
    auto* lineB = new CWorkLine;
    lineB->m_nId = 1;
    lineB->m_nFromId = 1;
    lineB->m_nToId = 2;
    lineB->m_strWorkCode = "B";
    project.m_arrLines.Add(lineA);
    project.m_arrLines.Add(lineB);
    project.FindWork("A")->m_nLineIndex = 0;
    project.FindWork("B")->m_nLineIndex = 1;
    project.FindWork("A")->m_arrSuccessors[0]->m_nRelatLineIndex = 1;
    // "C" lies in a bucket of its own: entries sharing a bucket come back
    // from a file in the opposite order, as the map reads in file order.
    auto* child = new CChildProject;
    child->m_strCode = "C";
    child->m_strFilePath = "子网.prj";
    child->m_bExpanded = TRUE;
    ProjectBuilder(child->m_subProject).AddWork("X", 3, "子工作");
    // The map finds a work by its code, so m_strCode has to be set before the child is added.
    project.AddWorkToMap(child);
    project.m_arrLabourCurve.Add(new CLabourResLine(Day(2024, 3, 4), Day(2024, 3, 9), 7));

    const Bytes bytes = StoreRecord(project);
    CBaseProject loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(StoreRecord(loaded), bytes);

    const CNode* middle = loaded.m_arrNodes[1];
    ASSERT_EQ(middle->GetInLineCount(), 1);
    ASSERT_EQ(middle->GetOutLineCount(), 1);
    // The node record carries no list of its lines. Both arrays are rebuilt from the from and to
    // ids of the lines, and have to point at the very objects in the loaded project's line array.
    EXPECT_EQ(middle->m_arrInLines[0], loaded.m_arrLines[0]);
    EXPECT_EQ(middle->m_arrOutLines[0], loaded.m_arrLines[1]);
    EXPECT_EQ(loaded.m_arrLines[1]->m_pFromNode, middle);
    EXPECT_EQ(loaded.m_arrLines[1]->m_pProject, &loaded);
    EXPECT_EQ(middle->m_pProject, &loaded);
    EXPECT_EQ(loaded.FindWork("A")->m_arrSuccessors[0]->m_nRelatLineIndex, 1);

    // The works map is declared for CWork, so the cast succeeds only if the entry was created
    // again as the derived class.
    auto* loadedChild = dynamic_cast<CChildProject*>(loaded.FindWork("C"));
    ASSERT_NE(loadedChild, nullptr);
    EXPECT_TRUE(loadedChild->IsExpanded());
    EXPECT_EQ(loadedChild->GetFilePath(), "子网.prj");
    EXPECT_EQ(loadedChild->m_subProject.GetOwnerWork(), loadedChild);
    ASSERT_NE(loadedChild->m_subProject.FindWork("X"), nullptr);
    // Work X belongs to the nested project, not to the outer one, so each level has to link its
    // own works.
    EXPECT_EQ(loadedChild->m_subProject.FindWork("X")->GetOwnerProject(), &loadedChild->m_subProject);
    ASSERT_EQ(loaded.m_arrLabourCurve.GetSize(), 1);
    EXPECT_EQ(loaded.m_arrLabourCurve[0]->m_nAmount, 7);
}

TEST_F(ProjectArchive, VersionOneProjectHasNoLabourLines)
{
    CBaseProject project;
    BuildSmallProject(project);
    Bytes bytes = StoreRecord(project);
    // A version 1 record ends after the works map: drop the two empty
    // labour arrays (a two-byte count each).
    PutWord(bytes, 0, 1);
    bytes.resize(bytes.size() - 4);

    CBaseProject loaded;
    // A leftover entry in the target: the version 1 record says nothing about labour, so the load
    // itself has to empty the array.
    loaded.m_arrLabourRanges.Add(new CLabourResLine);
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.m_arrLabourCurve.GetSize(), 0);
    EXPECT_EQ(loaded.m_arrLabourRanges.GetSize(), 0);
    EXPECT_EQ(loaded.m_mapWorks.GetCount(), 2);
}

TEST_F(ProjectArchive, OlderWorkAndTextRecordsKeepTheirDefaults)
{
    // A version 1 work: no contract amount, actual amount or labour; its
    // texts in a version 1 record: three texts only.
    CTimeInfo time;
    time.m_spanPlanDuration = COleDateTimeSpan(6.0);
    Expect v1;
    // The four words after the two codes differ on purpose of the checks below: 1 is read back as
    // the critical flag, -1 as the line index and 40 as the quantity rate. A reader that shifts by
    // one field would mix them up.
    v1.U32(1).Text("2").Text("W1").U32(0).U32(1).U32(static_cast<DWORD>(-1)).U32(40).Text("m3");
    const float quantity = 2.5f;
    v1.Raw(&quantity, 4).U32(2).U32(0).U16(0).U16(0).U16(0);
    // Dates have a single layout, so the current writer can supply this part of the old record.
    const Bytes timeBytes = StoreRecord(time);
    v1.Raw(timeBytes.data(), timeBytes.size());
    // The version 1 texts run unnamed, foreign name, name. The order matters because all three are
    // plain texts and a swap would load without an error.
    v1.U16(0).U32(1).Text("未命名").Text("Foreign").Text("砌墙").U32(1).U16(0).U16(0).U16(0);

    CWork work;
    work.m_fContractAmount = 9.f; // overwritten only by fields the record has
    work.m_info.m_strElevation = "old";
    Load(v1.bytes, [&](CArchive& ar) { work.Serialize(ar); });
    EXPECT_EQ(work.m_nVersion, 1u);
    EXPECT_EQ(work.m_strCalendarCode, "2");
    EXPECT_EQ(work.m_strCode, "W1");
    EXPECT_EQ(work.m_nCritical, 1);
    EXPECT_EQ(work.m_nLineIndex, -1);
    EXPECT_EQ(work.m_nQuantityRate, 40);
    EXPECT_EQ(work.m_fQuantity, 2.5f);
    EXPECT_EQ(work.m_nType, 2);
    EXPECT_EQ(work.m_nLabour, 0);
    EXPECT_EQ(work.m_time.m_spanPlanDuration.m_span, 6.0);
    EXPECT_EQ(work.m_info.m_strName, "砌墙");
    EXPECT_EQ(work.m_info.m_strForeignName, "Foreign");
    EXPECT_EQ(work.m_info.m_strUnnamed, "未命名");

    // A new object shows what the missing fields fall back to: the amounts stay 0 and the
    // elevation stays empty, as nothing in the record touches them.
    CWork loadedFresh;
    Load(v1.bytes, [&](CArchive& ar) { loadedFresh.Serialize(ar); });
    EXPECT_EQ(loadedFresh.m_fContractAmount, 0.f);
    EXPECT_EQ(loadedFresh.m_fActualAmount, 0.f);
    EXPECT_EQ(loadedFresh.m_info.m_strElevation, "");

    // Saved again, it is a version 4 record with those fields zero.
    const Bytes saved = StoreRecord(loadedFresh);
    DWORD version = 0;
    std::memcpy(&version, saved.data(), 4);
    EXPECT_EQ(version, 4u);
    CWork reread;
    // The 5 has to be replaced by the zero from the file, which proves that a version 4 record
    // really carries the labour word.
    reread.m_nLabour = 5;
    Load(saved, [&](CArchive& ar) { reread.Serialize(ar); });
    EXPECT_EQ(reread.m_nLabour, 0);
    EXPECT_EQ(reread.m_fContractAmount, 0.f);
    // The embedded texts have a version of their own, and it moves from 1 to 2 with the same save.
    EXPECT_EQ(reread.m_info.m_nVersion, 2u);
    EXPECT_EQ(reread.m_info.m_strName, "砌墙");
}

TEST_F(ProjectArchive, VersionTwoWorkHasAmountsButNoLabour)
{
    CWork work;
    work.m_fContractAmount = 1.5f;
    work.m_fActualAmount = 2.5f;
    work.m_nLabour = 6;
    Bytes bytes = StoreRecord(work);
    // The labour word sits after code texts, four words, the unit text and three floats.
    const std::size_t labourOffset = 4 + 2 + 1 + 16 + 1 + 12;
    PutWord(bytes, 0, 2);
    // Dropping these four bytes along with the changed version gives the version 2 layout; doing
    // just one of the two would make the reader take every later field from the wrong place.
    bytes.erase(bytes.begin() + labourOffset, bytes.begin() + labourOffset + 4);
    CWork loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.m_fContractAmount, 1.5f);
    EXPECT_EQ(loaded.m_fActualAmount, 2.5f);
    EXPECT_EQ(loaded.m_nLabour, 0);
}

TEST_F(ProjectArchive, UnlistedRecordVersionsAreRefused)
{
    struct Case {
        const char* name;
        std::function<Bytes()> write;
        std::function<void(CArchive&)> read;
        std::size_t offset;
        DWORD version;
    };
    // Turns a factory into a writer that stores a new default record on each call. The factory is
    // captured by value because the returned function outlives this call.
    auto embedded = [](auto make) {
        return [make]() {
            auto record = make();
            return StoreRecord(*record);
        };
    };
    // The reading counterpart: each call fills a new record, so nothing is carried over from the
    // good bytes to the damaged ones.
    auto reader = [](auto make) {
        return [make](CArchive& ar) {
            auto record = make();
            record->Serialize(ar);
        };
    };
// Expands to two initialisers separated by a comma, the writer and the reader, so one RECORD(T)
// fills two members of Case.
#define RECORD(T) embedded([] { return std::make_unique<T>(); }), reader([] { return std::make_unique<T>(); })
    // Offset 0 is a record's leading version. A line's shared part takes 4 + 4 + 2 + 5 * 4 = 30
    // bytes, so the part of the derived class starts with its version at 30. A join node has one
    // word before its node part and a budget resource one before its base part, hence 4.
    const Case cases[] = {
        {"work version 3", RECORD(CWork), 0, 3},
        {"work version 5", RECORD(CWork), 0, 5},
        {"work texts version 3", RECORD(CWorkInfo), 0, 3},
        {"work code", RECORD(CWorkCode), 0, 2},
        {"interruption", RECORD(CSplitRec), 0, 2},
        {"work resources", RECORD(CWorkResource), 0, 0},
        {"dates", RECORD(CTimeInfo), 0, 2},
        {"predecessor", RECORD(CPreRelat), 0, 2},
        {"successor", RECORD(CPosRelat), 0, 0},
        {"classification code", RECORD(CCode), 0, 2},
        {"project information", RECORD(CPlanInfo), 0, 2},
        {"calendar", RECORD(CCalendarData), 0, 2},
        {"special day", RECORD(CSpacialDay), 0, 2},
        {"work line, line part", RECORD(CWorkLine), 0, 2},
        {"work line, own part", RECORD(CWorkLine), 30, 2},
        {"dummy line, own part", RECORD(CRelatLine), 30, 7},
        {"relation record", RECORD(CRelatRec), 0, 2},
        {"node", RECORD(CNode), 0, 2},
        {"join node, node part", RECORD(CJoinNode), 4, 2},
        {"labour line", RECORD(CLabourResLine), 0, 3},
        {"text label", RECORD(CTextShow), 0, 2},
        {"sub-project work", RECORD(CChildProject), 0, 2},
        {"project version 2", RECORD(CBaseProject), 0, 2},
        {"project version 3", RECORD(CBaseProject), 0, 3},
        {"resource", RECORD(CRes), 0, 2},
        {"actual resource", RECORD(CActualRes), 0, 2},
        {"budget resource, base part", RECORD(CBudgetRes), 4, 2},
    };
#undef RECORD
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes good = c.write();
        // The unpatched bytes must load first; only then does the refusal below come from the
        // version word alone.
        EXPECT_FALSE(Refused(good, c.read));
        Bytes bad = good;
        PutWord(bad, c.offset, c.version);
        EXPECT_TRUE(Refused(bad, c.read));
    }
}

TEST_F(ProjectArchive, WordsThatAreReadAndIgnored)
{
    // A value record is read in its one layout whatever its version word.
    CCodeValue value("木工班组", 3, "木工");
    Bytes bytes = StoreRecord(value);
    PutWord(bytes, 0, 9);
    CCodeValue loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.m_strValueCode, "木工班组");
    EXPECT_EQ(loaded.m_nOrder, 3);
    EXPECT_EQ(loaded.m_strDescription, "木工");

    // A join node drops the word in front of its node part.
    CJoinNode join;
    join.m_nExtra = 42;
    join.m_nX = 321;
    bytes = StoreRecord(join);
    CJoinNode joinLoaded;
    Load(bytes, [&](CArchive& ar) { joinLoaded.Serialize(ar); });
    // A result of 42 would mean the leading word had been taken over. The X value then shows that
    // the word was still stepped over and the node part read from the right place.
    EXPECT_EQ(joinLoaded.m_nExtra, 1);
    EXPECT_EQ(joinLoaded.m_nX, 321);
}

TEST_F(ProjectArchive, WorkLineEndsWithRawDates)
{
    CWorkLine line;
    line.m_nId = 3;
    line.m_nFromId = 1;
    line.m_nToId = 2;
    line.m_nY = 75;
    line.m_nRow = 3;
    line.m_bPlaced = 1;
    line.m_strWorkCode = "A";
    line.m_nReservedRect[2] = 9;
    line.m_dtEarlyStart = COleDateTime(45362.5);
    line.m_dtEarlyFinish = COleDateTime(45365.0);
    // Only the status is changed and the value stays. An invalid date is written with its value
    // intact and status 1, so nothing is lost on the way back.
    line.m_dtEarlyFinish.m_status = COleDateTime::invalid;

    Expect expected;
    // The line's own id takes two bytes while the other numbers take four. The 2 right after it is
    // the to id, and the 75 and 3 at the end are Y and row.
    expected.U32(1).U32(1).U16(3).U32(2).U32(1).U32(1).U32(75).U32(3);
    expected.U32(1).U32(0).U32(0).U32(9).U32(0).U32(0).Text("A");
    // 45362.5 is noon on 11 March 2024. These dates come with the value before the status, unlike
    // those written by Expect::Date.
    expected.F64(45362.5).U32(0).F64(45365.0).U32(1);
    const Bytes bytes = StoreRecord(line);
    EXPECT_EQ(bytes, expected.bytes);

    CWorkLine loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.m_nToId, 2);
    EXPECT_EQ(loaded.m_nFromId, 1);
    EXPECT_EQ(loaded.m_dtEarlyStart.m_dt, 45362.5);
    EXPECT_EQ(loaded.m_dtEarlyFinish.m_status, COleDateTime::invalid);
    EXPECT_EQ(StoreRecord(loaded), bytes);
}

TEST_F(ProjectArchive, RelationRecordsStoreTheSuccessorFirst)
{
    CRelatRec record("P", "S");
    const Bytes bytes = StoreRecord(record);
    // The constructor takes the predecessor first but the file has the successor first. Both are
    // plain texts, so only distinct values such as P and S reveal a swap.
    EXPECT_EQ(bytes, Expect().U32(1).Text("S").Text("P").bytes);
    CRelatRec loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.m_strPredecessorCode, "P");
    EXPECT_EQ(loaded.m_strSuccessorCode, "S");
}

TEST_F(ProjectArchive, SmallRecordLayouts)
{
    CPreRelat pre;
    pre.m_strWorkCode = "7";
    // The relation types go to the file as numbers: relationFF as 1 here and relationSS as 3 in
    // the successor below. Renumbering the enumeration would change the meaning of saved projects.
    pre.m_nType = relationFF;
    pre.m_spanLag = COleDateTimeSpan(1.0);
    CPosRelat pos;
    pos.m_strWorkCode = "8";
    pos.m_nType = relationSS;
    pos.m_nRelatLineIndex = 12;
    CLabourResLine labour(Day(2024, 3, 4), Day(2024, 3, 9), 15);
    CTextShow label;
    label.SetField(6);
    label.SetPosition(3);
    label.SetTextColour(0x0000FF);
    CSpacialDay special(Day(2024, 5, 1), TRUE);
    CNode node;
    node.m_nOrdinal = 5;
    node.m_dtEvent = Day(2024, 3, 4);
    node.m_nStaggerSlot = -1;
    node.m_nLevel = 2;
    node.m_nRow = 1;
    node.m_nId = 4;
    node.m_nX = 300;
    node.m_nY = 50;
    node.m_bPlaced = 1;
    node.m_nSpare = 8;
    node.m_bCritical = 1;

    CPlanInfo info;
    // Each text has its own value because the file order differs from any natural grouping, and
    // two equal texts would hide a swap.
    info.m_strExtra2 = "e2";
    info.m_strConstructionUnit = "cu";
    info.m_strDesignUnit = "du";
    info.m_strExtra3 = "e3";
    info.m_spanDuration = COleDateTimeSpan(9.0);
    info.m_dtPlanEnd = Day(2024, 3, 13);
    info.m_strExtra1 = "e1";
    info.m_strSupervisionUnit = "su";
    info.m_strProjectName = "pn";
    info.m_strOwnerUnit = "ou";
    info.m_strExtra4 = "e4";
    info.m_strBrief = "b";
    info.m_dtPlanStart = Day(2024, 3, 4);
    info.m_nEndLevel = 5;
    info.m_nUnnamed = 6;
    info.m_nLevelCount = 7;
    info.m_nTimeUnit = 0;
    CCode code("班组", "crew");
    CCodeValue value("木工", 2, "wood");
    CCalendarData calendar;
    calendar.m_strCode = "2";
    calendar.m_strName = "n";
    calendar.m_spanRange = COleDateTimeSpan(3.0);
    calendar.m_dtRangeStart = Day(2024, 3, 4);
    // The two weeks of seven flags are written as 14 words in a row, so [1][6] is word 1 * 7 + 6 =
    // 13, the last one. Clearing the last entry here and in the hour flags fixes both the length
    // and the order.
    calendar.m_nWeekPatterns[1][6] = 0;
    calendar.m_nHourFlags[23] = 0;
    Expect calendarBytes;
    calendarBytes.U32(1).Text("2").Span(COleDateTimeSpan(3.0)).Date(COleDateTime()).Text("n").Date(Day(2024, 3, 4));
    for (int i = 0; i < 14; ++i)
        calendarBytes.U32(i == 13 ? 0 : 1);
    for (int h = 0; h < 24; ++h)
        calendarBytes.U32(h == 23 ? 0 : 1);
    calendarBytes.U16(0);
    CWorkInfo texts;
    texts.m_strName = "n";
    texts.m_strForeignName = "f";
    texts.m_strUnnamed = "u";
    texts.m_strFlowSection = "1";
    texts.m_strElevation = "2";
    texts.m_strStartAxis = "3";
    texts.m_strEndAxis = "4";
    texts.m_strCategory = "5";
    texts.m_strImageProgress = "6";
    CSplitRec split;
    split.m_dtStart = Day(2024, 3, 6);
    split.m_spanLength = COleDateTimeSpan(2.0);
    split.m_strReason = "r";

    Expect textShow;
    // The -1 is the format, which the label was not given. Five words and the 60 font bytes make
    // the 80 bytes checked at the end. The font bytes come from the label itself, so this case
    // checks their place and not their content.
    textShow.U32(1).U32(static_cast<DWORD>(-1)).U32(0x0000FF).U32(6).U32(3).Raw(label.GetLogFont(), 60);

    struct Case {
        const char* name;
        Bytes actual;
        Bytes expected;
    };
    const Case cases[] = {
        {"predecessor: lag, code, type", StoreRecord(pre),
         Expect().U32(1).Span(COleDateTimeSpan(1.0)).Text("7").U32(1).bytes},
        {"successor: lag, code, arrow index, type", StoreRecord(pos),
         Expect().U32(1).Span(COleDateTimeSpan()).Text("8").U32(12).U32(3).bytes},
        {"labour line: amount then raw dates", StoreRecord(labour),
         Expect().U32(4).U32(15).F64(Day(2024, 3, 4).m_dt).U32(0).F64(Day(2024, 3, 9).m_dt).U32(0).bytes},
        {"text label, 80 bytes", StoreRecord(label), textShow.bytes},
        {"project information", StoreRecord(info),
         Expect()
             .U32(1).Text("e2").Text("cu").Text("du").Text("e3").Span(COleDateTimeSpan(9.0)).Date(Day(2024, 3, 13))
             .Text("e1").Text("su").Text("pn").Text("ou").Text("e4").Text("b").Date(Day(2024, 3, 4))
             .U32(5).U32(6).U32(7).U32(0).bytes},
        {"classification code: values first", StoreRecord(code), Expect().U32(1).U16(0).Text("班组").Text("crew").bytes},
        {"code value: order before the texts", StoreRecord(value), Expect().U32(1).U32(2).Text("木工").Text("wood").bytes},
        {"calendar", StoreRecord(calendar), calendarBytes.bytes},
        {"work texts", StoreRecord(texts),
         Expect().U32(2).Text("u").Text("f").Text("n").Text("1").Text("2").Text("3").Text("4").Text("5").Text("6").bytes},
        {"interruption", StoreRecord(split),
         Expect().U32(1).Date(Day(2024, 3, 6)).Span(COleDateTimeSpan(2.0)).Text("r").bytes},
        {"special day", StoreRecord(special), Expect().U32(1).Date(Day(2024, 5, 1)).U32(1).bytes},
        {"node", StoreRecord(node),
         Expect()
             .U32(1).U32(5).Date(Day(2024, 3, 4)).U32(static_cast<DWORD>(-1)).Date(COleDateTime())
             .U32(2).U32(1).U16(4).U32(1).U32(300).U32(50).U32(1).U32(8).U32(1).bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
    EXPECT_EQ(textShow.bytes.size(), 80u);
}

TEST_F(ProjectArchive, TextLabelKeepsEveryFontByte)
{
    CTextShow label;
    // Starting from the label's own font gives every byte a known value, including those behind
    // the end of the face name, which strcpy leaves alone and memcmp still compares.
    LOGFONT font = *label.GetLogFont();
    std::strcpy(font.lfFaceName, "黑体");
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfPitchAndFamily = 0x31;
    label.SetLogFont(font);
    label.SetFormat(2);
    const Bytes bytes = StoreRecord(label);
    CTextShow loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(std::memcmp(loaded.GetLogFont(), &font, sizeof(font)), 0);
    EXPECT_EQ(loaded.GetFormat(), 2);

    // The defaults of a label that was never loaded. A negative height asks for a character height
    // instead of a cell height.
    CTextShow fresh;
    EXPECT_EQ(fresh.GetField(), 39);
    EXPECT_EQ(fresh.GetFormat(), -1);
    EXPECT_EQ(fresh.GetTextColour(), 0u);
    EXPECT_STREQ(fresh.GetLogFont()->lfFaceName, "宋体");
    EXPECT_EQ(fresh.GetLogFont()->lfHeight, -12);
    EXPECT_EQ(fresh.GetLogFont()->lfCharSet, 134);
}

TEST_F(ProjectArchive, DamagedProjectsAreRefused)
{
    struct Case {
        const char* name;
        std::function<void(CBaseProject&)> damage;
    };
    // With two nodes and one line the valid node ids are 0 and 1 and the only line index is 0, so
    // 2, -1 and 1 lie just outside. The casts to CObArray get round the typed Add and put an
    // object of the wrong class into the array.
    const Case cases[] = {
        {"a line naming a node that does not exist", [](CBaseProject& p) { p.m_arrLines[0]->m_nToId = 2; }},
        {"a line naming a negative node", [](CBaseProject& p) { p.m_arrLines[0]->m_nFromId = -1; }},
        {"a work naming a line that does not exist", [](CBaseProject& p) { p.FindWork("A")->m_nLineIndex = 1; }},
        {"a null predecessor", [](CBaseProject& p) { p.FindWork("B")->m_arrPredecessors.Add(nullptr); }},
        {"a successor record among the predecessors",
         [](CBaseProject& p) { static_cast<CObArray&>(p.FindWork("B")->m_arrPredecessors).Add(new CPosRelat); }},
        {"a node where a line belongs", [](CBaseProject& p) { static_cast<CObArray&>(p.m_arrLines).Add(new CNode); }},
        {"a null work in the works map", [](CBaseProject& p) { p.m_mapWorks.SetAt("Z", nullptr); }},
        {"a null calendar", [](CBaseProject& p) { p.m_mapCalendars.SetAt("9", nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBaseProject project;
        BuildSmallProject(project);
        // Neither node is given an id, yet a line from 0 to 1 loads, so lines name nodes by their
        // position in the array.
        project.m_arrNodes.Add(new CNode);
        project.m_arrNodes.Add(new CNode);
        auto* line = new CWorkLine;
        line->m_nFromId = 0;
        line->m_nToId = 1;
        project.m_arrLines.Add(line);
        project.FindWork("A")->m_nLineIndex = 0;
        // The undamaged project has to load, or the refusal after the damage would prove nothing.
        EXPECT_FALSE(Refused(StoreRecord(project), [](CArchive& ar) { CBaseProject().Serialize(ar); }));

        c.damage(project);
        // Storing is not guarded here: the writer has to put out the damaged project without
        // complaint, since the checks belong to the reader.
        const Bytes bytes = StoreRecord(project);
        EXPECT_TRUE(Refused(bytes, [](CArchive& ar) {
            CBaseProject loaded;
            loaded.Serialize(ar);
        }));
    }
}

TEST_F(ProjectArchive, TruncatedProjectsAreRefusedAtEveryLength)
{
    CBaseProject project;
    BuildSmallProject(project);
    auto* child = new CChildProject;
    child->m_strCode = "S";
    ProjectBuilder(child->m_subProject).AddWork("X");
    project.AddWorkToMap(child);
    const Bytes bytes = StoreRecord(project);
    // Runs over every proper prefix, from no bytes to all but the last. Even a cut that only loses
    // the closing labour counts must fail, because the version word still promises them; the
    // version 1 test can drop the same four bytes only because it changes that word too.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        // ASSERT stops at the first length that loads, instead of reporting a failure for each
        // further one.
        ASSERT_TRUE(Refused(cut, [](CArchive& ar) {
            CBaseProject loaded;
            loaded.Serialize(ar);
        }));
    }
}

TEST_F(ProjectArchive, MutatedProjectsLoadOrAreRefusedButNeverBreak)
{
    CBaseProject project;
    BuildSmallProject(project);
    // The additions below bring in further record classes, such as special days, codes, relation
    // lines, resources and a nested project, so that the random edits reach their readers as well.
    project.FindCalendar("1")->m_arrSpecialDays.Add(new CSpacialDay(Day(2024, 3, 9), TRUE));
    auto* code = new CCode("班组", "班组");
    code->AddValue("木工班组", 1);
    project.AddCode(code);
    project.m_arrNodes.Add(new CNode);
    project.m_arrNodes.Add(new CNode);
    auto* line = new CRelatLine;
    line->m_nFromId = 0;
    line->m_nToId = 1;
    line->m_arrRecords.Add(new CRelatRec("A", "B"));
    project.m_arrLines.Add(line);
    auto* child = new CChildProject;
    child->m_strCode = "C";
    ProjectBuilder(child->m_subProject).AddWork("X");
    project.AddWorkToMap(child);
    auto* planned = new CPlanRes;
    planned->m_arrItems.Add(new CResUnit);
    project.FindWork("A")->m_resource.m_arrPlanned.Add(planned);
    project.m_arrLabourRanges.Add(new CLabourResLine(Day(2024, 3, 4), Day(2024, 3, 9), 3));
    const Bytes original = StoreRecord(project);

    // The fixed seed makes every run produce the same 3000 inputs, so a failing round can be
    // repeated.
    std::uint32_t seed = 20240304;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly: the lowest two have a period of at most
        // 4, which would make next() % 4 a fixed cycle. Shifting by 8 drops the worst of them.
        return seed >> 8;
    };
    int loadedCount = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = original;
        const int edits = 1 + static_cast<int>(next() % 4);
        for (int e = 0; e < edits; ++e) {
            // The position is drawn anew for each edit because erasing and inserting change the
            // size. At most four bytes can go, so the buffer never becomes empty and the remainder
            // stays defined.
            const std::size_t at = next() % bytes.size();
            switch (next() % 4) {
            case 0:
                bytes[at] = static_cast<BYTE>(next());
                break;
            case 1:
                bytes[at] ^= static_cast<BYTE>(1u << (next() % 8));
                break;
            case 2:
                // Erasing or inserting a byte shifts everything behind it, so later counts,
                // lengths and versions are read from misplaced bytes, which overwriting alone
                // would not do.
                bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            default:
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<BYTE>(next()));
                break;
            }
        }
        CBaseProject loaded;
        try {
            Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
        } catch (CArchiveException* e) {
            e->Delete();
            // Leaving the round destroys the half-read project, so its destructor has to cope with
            // whatever state the exception left.
            continue;
        }
        ++loadedCount;
        // Whatever loaded can be copied, shown, walked and written again.
        CBaseProject copy;
        copy.CopyFrom(loaded);
        // GetNextAssoc moves pos on before the body runs and sets it to null after the last entry.
        // The work is used without a null test, which relies on the reader refusing null works.
        POSITION pos = copy.m_mapWorks.GetStartPosition();
        while (pos != nullptr) {
            CString key;
            CWork* work = nullptr;
            copy.m_mapWorks.GetNextAssoc(pos, key, work);
            for (int field = 0; field < WORK_FIELD_COUNT; ++field) {
                work->GetFieldText(field, 0, 1);
                work->GetFieldText(field, 0, 0);
            }
            // The result is a reference, so a calendar code that matches nothing must still yield
            // a calendar.
            const CCalendarData& calendar = copy.ResolveCalendar(work->GetCalendarCode());
            // The edits may have changed the working days and hours, so both calls have to come to
            // an end even for a calendar with little or no working time, and for odd dates in the
            // work.
            calendar.AddWorkingTime(Day(2024, 3, 8), COleDateTimeSpan(3.0));
            calendar.CountWorkingTime(work->m_time.m_dtEarlyStart, work->m_time.m_dtEarlyFinish);
        }
        // A loaded project may still be turned down by the writer, but only with the archive's
        // exception. The bytes are not compared.
        try {
            StoreRecord(loaded);
        } catch (CArchiveException* e) {
            e->Delete();
        }
    }
    // If every round were refused, the walk above would never run and the test would pass without
    // checking anything.
    EXPECT_GT(loadedCount, 0);
}
