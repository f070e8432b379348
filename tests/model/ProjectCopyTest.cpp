// Deep copies of a project (undo snapshots, restores, imports): where each
// copied relation points, and that a copy holds everything its source holds.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/BaseProject.h"
#include "model/ChildProject.h"
#include "model/PlanRes.h"
#include "model/PosRelat.h"
#include "model/PreRelat.h"
#include "model/RelatLine.h"
#include "model/WorkLine.h"
#include "tests/model/RecordBytes.h"
#include "tests/support/Printers.h"
#include "tests/support/ProjectBuilder.h"

namespace {

std::vector<CWork*> Works(const CBaseProject& project)
{
    std::vector<CWork*> works;
    POSITION pos = project.m_mapWorks.GetStartPosition();
    while (pos != nullptr) {
        CString key;
        CWork* work = nullptr;
        project.m_mapWorks.GetNextAssoc(pos, key, work);
        works.push_back(work);
    }
    return works;
}

// The plain rule a copy follows: every relation of every copied work points
// at what a look-up of its code in the copy finds (null when nothing), and
// never at a work of the source.
void ExpectRelationsResolvedByCode(const CBaseProject& copy, const CBaseProject& source)
{
    std::set<const CWork*> sourceWorks;
    for (const CWork* work : Works(source))
        sourceWorks.insert(work);
    for (const CWork* work : Works(copy)) {
        if (work == nullptr)
            continue;
        SCOPED_TRACE(work->m_strCode.GetString());
        EXPECT_EQ(sourceWorks.count(work), 0u);
        for (INT_PTR i = 0; i < work->m_arrPredecessors.GetSize(); ++i) {
            const CPreRelat* relat = work->m_arrPredecessors.GetAt(i);
            EXPECT_EQ(relat->m_pWork, copy.FindWork(relat->m_strWorkCode)) << "predecessor " << i;
        }
        for (INT_PTR i = 0; i < work->m_arrSuccessors.GetSize(); ++i) {
            const CPosRelat* relat = work->m_arrSuccessors.GetAt(i);
            EXPECT_EQ(relat->m_pWork, copy.FindWork(relat->m_strWorkCode)) << "successor " << i;
        }
    }
}

// Each work's record by key: a copy inserts the source's entries in the
// source's order, so within a bucket its order runs the other way.
std::map<std::string, std::vector<BYTE>> WorkRecords(const CBaseProject& project)
{
    std::map<std::string, std::vector<BYTE>> records;
    POSITION pos = project.m_mapWorks.GetStartPosition();
    while (pos != nullptr) {
        CString key;
        CWork* work = nullptr;
        project.m_mapWorks.GetNextAssoc(pos, key, work);
        records[key.GetString()] = work != nullptr ? recordbytes::StoreRecord(*work) : std::vector<BYTE>();
    }
    return records;
}

CPreRelat* PreTo(CWork* pointer, const char* code)
{
    auto* relat = new CPreRelat;
    relat->m_pWork = pointer;
    relat->m_strWorkCode = code;
    return relat;
}

} // namespace

TEST(ProjectCopy, EveryRelationPointsWhereItsCodeLeadsInTheCopy)
{
    // Each row gives work "X" one predecessor whose pointer and code need not
    // agree, as a project in the middle of an edit or read from an odd file
    // may hold them.
    struct Case {
        const char* name;
        std::function<void(CBaseProject& source, CWork& x, CBaseProject& elsewhere)> setUp;
        const char* expected; // the key whose copy the relation must reach; null for none
    };
    const Case cases[] = {
        {"pointer and code agree", [](CBaseProject& s, CWork& x, CBaseProject&) { x.m_arrPredecessors.Add(PreTo(s.FindWork("A"), "A")); }, "A"},
        {"pointer at another work than the code names",
         [](CBaseProject& s, CWork& x, CBaseProject&) { x.m_arrPredecessors.Add(PreTo(s.FindWork("B"), "A")); }, "A"},
        {"code that names no work", [](CBaseProject& s, CWork& x, CBaseProject&) { x.m_arrPredecessors.Add(PreTo(s.FindWork("A"), "Z")); }, nullptr},
        {"null pointer with a known code", [](CBaseProject&, CWork& x, CBaseProject&) { x.m_arrPredecessors.Add(PreTo(nullptr, "B")); }, "B"},
        {"pointer into another project",
         [](CBaseProject&, CWork& x, CBaseProject& e) { x.m_arrPredecessors.Add(PreTo(e.FindWork("A"), "A")); }, "A"},
        {"pointer at itself", [](CBaseProject&, CWork& x, CBaseProject&) { x.m_arrPredecessors.Add(PreTo(&x, "X")); }, "X"},
        {"work kept under a key other than its code",
         [](CBaseProject& s, CWork& x, CBaseProject&) {
             CWork* odd = new CWork;
             odd->m_strCode = "R";
             s.m_mapWorks.SetAt("Q", odd);
             x.m_arrPredecessors.Add(PreTo(odd, "R"));
         },
         nullptr},
        {"one work under two keys, named by the second",
         [](CBaseProject& s, CWork& x, CBaseProject&) {
             s.m_mapWorks.SetAt("B2", s.FindWork("B"));
             x.m_arrPredecessors.Add(PreTo(s.FindWork("B"), "B2"));
         },
         "B2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBaseProject elsewhere;
        ProjectBuilder(elsewhere).AddWork("A");
        auto source = std::make_unique<CBaseProject>();
        ProjectBuilder build(*source);
        build.AddWork("A");
        build.AddWork("B");
        CWork& x = build.AddWork("X");
        c.setUp(*source, x, elsewhere);

        CBaseProject copy;
        copy.CopyFrom(*source);
        // The source owns a work held under two keys once.
        const bool twoKeys = source->FindWork("B2") != nullptr;
        source->m_mapWorks.RemoveKey("B2");
        CWork* copiedX = copy.FindWork("X");
        ASSERT_NE(copiedX, nullptr);
        ASSERT_EQ(copiedX->m_arrPredecessors.GetSize(), 1);
        CWork* expected = c.expected != nullptr ? copy.FindWork(c.expected) : nullptr;
        if (c.expected != nullptr) {
            ASSERT_NE(expected, nullptr);
        }
        EXPECT_EQ(copiedX->m_arrPredecessors.GetAt(0)->m_pWork, expected);
        ExpectRelationsResolvedByCode(copy, *source);

        // Each key of the copy holds a work of its own.
        if (twoKeys) {
            EXPECT_NE(copy.FindWork("B2"), copy.FindWork("B"));
        }
    }
}

TEST(ProjectCopy, AnEntryWithoutAWorkStaysOne)
{
    CBaseProject source;
    ProjectBuilder build(source);
    build.AddWork("A");
    build.AddWork("B");
    build.Relate("A", "B");
    source.m_mapWorks.SetAt("N", nullptr);

    CBaseProject copy;
    copy.CopyFrom(source);
    CWork* held = reinterpret_cast<CWork*>(1);
    ASSERT_TRUE(copy.m_mapWorks.Lookup("N", held));
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(copy.m_mapWorks.GetCount(), 3);
    EXPECT_EQ(copy.FindWork("B")->m_arrPredecessors.GetAt(0)->m_pWork, copy.FindWork("A"));
    EXPECT_EQ(WorkRecords(copy), WorkRecords(source));
}

// Random projects with every kind of record a copy carries: the copy holds
// the same records as its source, a copy of the copy (back in the source's
// order) writes the same bytes, relations follow their codes, and the copies
// stay whole once the source is gone.
TEST(ProjectCopy, RandomProjectsCopyWhole)
{
    std::mt19937 random(20261217);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        auto source = std::make_unique<CBaseProject>();
        ProjectBuilder build(*source);
        const int count = 20 + static_cast<int>(random() % 200);
        std::vector<std::string> codes;
        for (int i = 0; i < count; ++i) {
            // Codes of any length, so that some keys share buckets and the
            // copy's order is not the order of creation.
            codes.push_back(std::to_string(random() % 100000) + (random() % 3 == 0 ? "甲" : ""));
            if (source->FindWork(codes.back().c_str()) != nullptr) {
                codes.pop_back();
                continue;
            }
            CWork& work = build.AddWork(codes.back().c_str(), 1 + random() % 9, "工作");
            work.m_nLineIndex = static_cast<int>(random() % 50);
            work.m_listRemarks.AddTail("备注");
            if (random() % 5 == 0)
                work.m_arrSplits.Add(new CSplitRec);
            if (random() % 7 == 0)
                work.m_resource.m_arrPlanned.Add(new CPlanRes);
        }
        for (std::size_t i = 1; i < codes.size(); ++i) {
            for (int k = static_cast<int>(random() % 3); k > 0; --k) {
                const std::size_t pred = random() % i;
                build.Relate(codes[pred].c_str(), codes[i].c_str(), static_cast<int>(random() % 4), random() % 3);
            }
        }
        // Now and then a relation whose pointer and code disagree.
        for (std::size_t i = 0; i < codes.size(); i += 1 + random() % 15) {
            CWork* work = source->FindWork(codes[i].c_str());
            CWork* other = source->FindWork(codes[random() % codes.size()].c_str());
            work->m_arrPredecessors.Add(PreTo(random() % 2 ? other : nullptr, random() % 2 ? "无此工作" : codes[i].c_str()));
        }
        for (int n = 0; n < 30; ++n) {
            auto* node = new CNode;
            node->m_nId = n;
            node->m_nX = static_cast<int>(random() % 1000);
            source->m_arrNodes.Add(node);
        }
        for (int n = 0; n < 40; ++n) {
            CLine* line = nullptr;
            if (random() % 2 == 0) {
                auto* arrow = new CWorkLine;
                arrow->m_strWorkCode = codes[random() % codes.size()].c_str();
                line = arrow;
            } else {
                auto* dummy = new CRelatLine;
                dummy->m_arrRecords.Add(new CRelatRec(codes[0].c_str(), codes[1].c_str()));
                line = dummy;
            }
            line->m_nId = n;
            line->m_nFromId = static_cast<int>(random() % 30);
            line->m_nToId = static_cast<int>(random() % 30);
            source->m_arrLines.Add(line);
        }
        source->m_arrLabourRanges.Add(new CLabourResLine(COleDateTime(2024, 3, 4, 0, 0, 0), COleDateTime(2024, 3, 8, 0, 0, 0), 5));
        source->m_nNextWorkCode = count + 1;

        CBaseProject copy;
        copy.CopyFrom(*source);
        const std::vector<BYTE> bytes = recordbytes::StoreRecord(*source);
        const auto records = WorkRecords(*source);
        EXPECT_EQ(WorkRecords(copy), records);
        ExpectRelationsResolvedByCode(copy, *source);
        for (INT_PTR i = 0; i < copy.m_arrLines.GetSize(); ++i)
            EXPECT_EQ(copy.m_arrLines.GetAt(i)->m_pProject, &copy);
        for (const CWork* work : Works(copy))
            EXPECT_EQ(work->GetOwnerProject(), &copy);

        // Copied back over a project that held other works, as a restore does.
        CBaseProject restored;
        ProjectBuilder(restored).AddWork("旧");
        restored.CopyFrom(copy);
        source.reset();
        EXPECT_EQ(recordbytes::StoreRecord(restored), bytes);
        EXPECT_EQ(WorkRecords(copy), records);
        ExpectRelationsResolvedByCode(restored, copy);
    }
}

TEST(ProjectCopy, ConstructedWorkCopyEqualsAnAssignedOne)
{
    CBaseProject owner;
    CWork target;
    target.m_strCode = "T";
    CWork source;
    source.m_nVersion = 2;
    source.m_strCode = "S";
    source.SetOwnerProject(&owner);
    source.m_nType = CWork::typeMilestone;
    source.m_nCritical = 1;
    source.m_info.m_strName = "名称";
    source.m_info.m_strUnnamed = "u";
    source.m_info.m_nVersion = 1;
    source.AddWorkCode("班组", "木工班组");
    source.AddWorkCode("分部工程", "");
    source.m_time.m_dtEarlyStart = COleDateTime(2024, 3, 4, 0, 0, 0);
    source.m_time.m_spanPlanDuration = COleDateTimeSpan(3.0);
    source.m_time.m_nConstraintType = 4;
    source.m_arrSplits.Add(new CSplitRec);
    source.m_listRemarks.AddTail("一");
    source.m_listRemarks.AddTail("二");
    source.m_arrPredecessors.Add(new CPreRelat(&target, relationSS, COleDateTimeSpan(1.0)));
    source.m_arrSuccessors.Add(new CPosRelat(&target, relationFF, COleDateTimeSpan(2.0)));
    source.m_arrSuccessors.Add(new CPosRelat(&target, relationFS, COleDateTimeSpan(0.0)));
    source.m_arrSuccessors[1]->m_nRelatLineIndex = 9;
    source.m_resource.m_arrBudget.Add(new CPlanRes);
    source.m_nQuantityRate = 40;
    source.m_fCompletedQuantity = 2.5f;
    source.m_strQuantityUnit = "m3";
    source.m_fQuantity = 7.f;
    source.m_fContractAmount = 8.f;
    source.m_fActualAmount = 9.f;
    source.m_nLabour = 11;
    source.m_nLineIndex = 12;
    source.m_nReserved = 13;
    source.SetCalendarCode("2");
    source.m_extra[0].m_bNeedsLayout = 0;

    CWork constructed(source);
    CWork assigned;
    assigned = source;
    EXPECT_TRUE(constructed == assigned);
    EXPECT_TRUE(constructed == source);
    EXPECT_EQ(recordbytes::StoreRecord(constructed), recordbytes::StoreRecord(assigned));
    EXPECT_EQ(recordbytes::StoreRecord(constructed), recordbytes::StoreRecord(source));
    EXPECT_EQ(constructed.m_nVersion, 2u);
    EXPECT_EQ(constructed.m_info.m_nVersion, 1u);
    EXPECT_EQ(constructed.GetOwnerProject(), &owner);
    EXPECT_EQ(constructed.m_listRemarks.GetCount(), 2);
    EXPECT_EQ(constructed.m_extra[0].m_bNeedsLayout, 1);
    ASSERT_EQ(constructed.m_arrSuccessors.GetSize(), 2);
    EXPECT_EQ(constructed.m_arrSuccessors[1]->m_nRelatLineIndex, 9);
    EXPECT_EQ(constructed.m_arrSuccessors[0]->m_pWork, &target);
    ASSERT_EQ(constructed.m_resource.m_arrBudget.GetSize(), 1);
    // Records of its own, not the source's.
    EXPECT_NE(constructed.m_arrPredecessors[0], source.m_arrPredecessors[0]);
    EXPECT_NE(constructed.m_arrWorkCodes[0], source.m_arrWorkCodes[0]);
    EXPECT_NE(constructed.m_arrSplits[0], source.m_arrSplits[0]);
    EXPECT_NE(constructed.m_resource.m_arrBudget[0], source.m_resource.m_arrBudget[0]);
}
