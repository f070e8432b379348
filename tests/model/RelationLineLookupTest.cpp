// A successor relation's arrow index names its dummy arrow only while the
// network compaction keeps it current: flow segments and reductions leave
// stale indices, and files carry them. Readers follow it only through the
// project's checked lookup.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "model/NetPlanDoc.h"
#include "model/PosRelat.h"
#include "model/RelatLine.h"
#include "model/VelkoryProject.h"
#include "tests/support/NetworkTestDriver.h"

namespace {

COleDateTime Day(int y, int m, int d)
{
    return COleDateTime(y, m, d, 0, 0, 0);
}

// The predecessor is kept beside the relation because the relation's own m_strWorkCode names just
// the successor. Both pointers are borrowed from the project and hold only while its works do.
struct RelationOf {
    CWork* predecessor;
    CPosRelat* relation;
};

std::vector<RelationOf> Relations(const CBaseProject& project)
{
    std::vector<RelationOf> relations;
    POSITION pos = project.m_mapWorks.GetStartPosition();
    while (pos != nullptr) {
        CString code;
        CWork* work = nullptr;
        project.m_mapWorks.GetNextAssoc(pos, code, work);
        for (INT_PTR i = 0; i < work->m_arrSuccessors.GetSize(); ++i)
            relations.push_back({work, work->m_arrSuccessors.GetAt(i)});
    }
    return relations;
}

bool Carries(const CRelatLine& line, const CWork& predecessor, const CPosRelat& relation)
{
    // A dummy can hold several records, and one whose two codes both match is enough. The relation
    // type is not looked at here and needs its own comparison.
    for (INT_PTR i = 0; i < line.m_arrRecords.GetSize(); ++i) {
        const CRelatRec* record = line.m_arrRecords.GetAt(i);
        if (record->m_strPredecessorCode == predecessor.m_strCode &&
            record->m_strSuccessorCode == relation.m_strWorkCode)
            return true;
    }
    return false;
}

using IndexEntry = std::tuple<std::string, std::string, int>;

// Every relation's codes with its arrow index, in a fixed order.
std::vector<IndexEntry> Indices(const CBaseProject& project)
{
    std::vector<IndexEntry> entries;
    for (const RelationOf& r : Relations(project))
        entries.emplace_back(r.predecessor->m_strCode.GetString(), r.relation->m_strWorkCode.GetString(),
                             r.relation->m_nRelatLineIndex);
    // A reopened project may walk its map of works in another order, so the entries are sorted by
    // predecessor, successor and index. Otherwise two equal sets could compare as different.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A chain of four processes over three sections and two layers, saved as a
// file; the indices as the project held them when it was saved.
std::vector<BYTE> FlowProjectFile(std::vector<IndexEntry>* pIndices = nullptr)
{
    CNetPlanDoc doc;
    // The document is a local object, so it must not delete itself when it is closed.
    doc.m_bAutoDelete = FALSE;
    CVelkoryject& project = doc.GetProject();
    project.InitNewProject();
    project.m_planInfo.SetPlanStart(Day(2024, 1, 1));
    project.FindCalendar("1")->SetRange(Day(2024, 1, 1), COleDateTimeSpan(400.0));
    NetworkTestDriver driver(project);
    CWorkPtrArray chain;
    for (int i = 0; i < 4; ++i) {
        const std::string code = "P" + std::to_string(i);
        const std::string previous = "P" + std::to_string(i - 1);
        chain.Add(i == 0 ? &driver.AddWork(code, 2.0) : &driver.AddWork(code, 2.0, {{previous.c_str()}}));
    }
    project.BuildWorkOrder();
    project.CalculateSchedule();
    project.Recalculate(TRUE);
    CWordArray durations;
    // Twelve durations, one for each of the three sections times four processes, run 1, 2, 3, 4
    // and start over; the two layers add none.
    for (int i = 0; i < 3 * 4; ++i)
        durations.Add(static_cast<WORD>(1 + i % 4));
    project.CreateFlowSegments(chain, durations, 3, 2, 0, 1, 0, TRUE);
    // The indices are taken after the segments are made and before the bytes are written, so they
    // are what the file should give back.
    if (pIndices != nullptr)
        *pIndices = Indices(project);
    return doc.StoreToBytes();
}

} // namespace

TEST(RelationLineLookupTest, StaleIndicesOfAReopenedFlowProjectAreKeptAndNeverFollowed)
{
    std::vector<IndexEntry> saved;
    const std::vector<BYTE> file = FlowProjectFile(&saved);
    CNetPlanDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.LoadFromBytes(file);
    const CVelkoryject& project = doc.GetProject();
    const INT_PTR lineCount = project.m_arrLines.GetSize();

    int pastTheLines = 0;
    int found = 0;
    for (const RelationOf& r : Relations(project)) {
        const int index = r.relation->m_nRelatLineIndex;
        pastTheLines += index >= lineCount ? 1 : 0;
        CRelatLine* line = project.GetRelationLine(*r.predecessor, *r.relation);
        if (line == nullptr) {
            // Nothing at the index stands for this relation.
            if (index >= 0 && index < lineCount) {
                // A null answer is right here only if the arrow at the index is no dummy, has no
                // record of these two works or is of another type. Lag and the removal mark are
                // not compared, so a null answer for either of those alone would fail.
                const CLine* there = project.m_arrLines.GetAt(index);
                const auto* dummy = dynamic_cast<const CRelatLine*>(there);
                EXPECT_TRUE(dummy == nullptr || !Carries(*dummy, *r.predecessor, *r.relation) ||
                            dummy->m_nType != r.relation->m_nType)
                    << r.predecessor->m_strCode.GetString() << " -> " << r.relation->m_strWorkCode.GetString();
            }
            continue;
        }
        ++found;
        // The lookup may only confirm the stored index; it must not search for some other arrow
        // with the same codes.
        EXPECT_EQ(line, project.m_arrLines.GetAt(index));
        EXPECT_TRUE(Carries(*line, *r.predecessor, *r.relation));
    }
    // The file holds indices past its lines, as the original's files may,
    // and still names live dummies.
    EXPECT_GT(pastTheLines, 0);
    // Without these two counts the loop could pass without ever meeting a stale index or a live
    // dummy.
    EXPECT_GT(found, 0);
    // Every index reads back as it was saved.
    EXPECT_EQ(Indices(project), saved);
}

TEST(RelationLineLookupTest, AnIndexNamesOnlyALiveDummyOfTheSameRelation)
{
    CNetPlanDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.LoadFromBytes(FlowProjectFile());
    CVelkoryject& project = doc.GetProject();
    RelationOf live{nullptr, nullptr};
    CRelatLine* dummy = nullptr;
    // The first relation whose lookup succeeds serves as the sample. If none does, dummy is null
    // after the last turn and the assertion below stops the test.
    for (const RelationOf& r : Relations(project)) {
        dummy = project.GetRelationLine(*r.predecessor, *r.relation);
        if (dummy != nullptr) {
            live = r;
            break;
        }
    }
    ASSERT_NE(dummy, nullptr);
    const int index = live.relation->m_nRelatLineIndex;
    const int workLine = live.predecessor->m_nLineIndex;

    struct Case {
        const char* name;
        int index;
        int type;
        double lag;
        const char* successor;
        int deleted;
        bool expected;
    };
    const CString successor = live.relation->m_strWorkCode;
    // The first row is the relation unchanged and each later row alters one value, so a failure
    // points to one check. The type is advanced modulo 4 to stay a type number from 0 to 3: type 3
    // becomes 0.
    const Case cases[] = {
        {"the dummy itself", index, live.relation->m_nType, 0.0, successor, 0, true},
        {"no index", -1, live.relation->m_nType, 0.0, successor, 0, false},
        {"past the lines", static_cast<int>(project.m_arrLines.GetSize()), live.relation->m_nType, 0.0, successor, 0,
         false},
        {"far past the lines", 0x7FFFFFFF, live.relation->m_nType, 0.0, successor, 0, false},
        {"a work arrow", workLine, live.relation->m_nType, 0.0, successor, 0, false},
        {"another type", index, (live.relation->m_nType + 1) % 4, 0.0, successor, 0, false},
        {"another lag", index, live.relation->m_nType, 1.0, successor, 0, false},
        {"another successor", index, live.relation->m_nType, 0.0, "no such work", 0, false},
        {"a dummy marked for removal", index, live.relation->m_nType, 0.0, successor, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The changes go to a copy, so the project's own relation stays as loaded. The dummy is
        // the real one, shared by the cases, and its mark is cleared again after each of them.
        CPosRelat probe(*live.relation);
        probe.m_nRelatLineIndex = c.index;
        probe.m_nType = c.type;
        probe.m_spanLag = live.relation->m_spanLag + COleDateTimeSpan(c.lag);
        probe.m_strWorkCode = c.successor;
        dummy->m_bDeleted = c.deleted;
        EXPECT_EQ(project.GetRelationLine(*live.predecessor, probe) != nullptr, c.expected);
        dummy->m_bDeleted = 0;
    }
}
