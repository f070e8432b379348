// Work ordering: every work after its predecessors, in the works map's order
// among independent works, and loop detection.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/BaseProject.h"
#include "model/ChildProject.h"
#include "model/PreRelat.h"
#include "model/ProjectRecordClasses.h"
#include "model/Work.h"
#include "platform/core/Archive.h"
#include "platform/core/MemFile.h"
#include "tests/support/Printers.h"
#include "tests/support/ProjectBuilder.h"

namespace {

std::string OrderText(const CBaseProject& project)
{
    std::string text;
    for (INT_PTR i = 0; i < project.m_arrWorkOrder.GetSize(); ++i) {
        if (!text.empty())
            text += ' ';
        text += project.m_arrWorkOrder.GetAt(i)->m_strCode.GetString();
    }
    return text;
}

std::string MapOrderText(const CBaseProject& project)
{
    std::string text;
    POSITION pos = project.m_mapWorks.GetStartPosition();
    while (pos != nullptr) {
        CString code;
        CWork* work = nullptr;
        project.m_mapWorks.GetNextAssoc(pos, code, work);
        if (!text.empty())
            text += ' ';
        text += code.GetString();
    }
    return text;
}

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

} // namespace

// A project that is not new has 17 buckets, so single letters A..P visit as
// D E F ... P A B C (bucket = letter code mod 17): the map order differs
// from both the insertion order and the alphabet.
TEST(WorkOrder, OrdersWorksAfterTheirPredecessorsAndDetectsLoops)
{
    struct Case {
        const char* name;
        const char* works;
        // (predecessor, successor), each appended to the successor's list in
        // this order.
        std::vector<std::pair<const char*, const char*>> relations;
        BOOL expectedResult;
        const char* expectedOrder;
    };
    const Case cases[] = {
        {"without relations the map's order holds", "A B C D E", {}, TRUE, "D E A B C"},
        {"a chain comes out in chain order whatever the map's order", "A B D", {{"A", "B"}, {"B", "D"}}, TRUE,
         "A B D"},
        {"predecessors are placed depth first in their array order",
         "A B C D E",
         {{"C", "E"}, {"A", "E"}, {"B", "C"}},
         TRUE,
         "D B C A E"},
        {"a relation listed twice places its work once", "A D", {{"A", "D"}, {"A", "D"}}, TRUE, "A D"},
        {"a two-work loop", "A B", {{"B", "A"}, {"A", "B"}}, FALSE, ""},
        // D A D closes on the path's first work: the walk goes on with E,
        // then meets A still on the path at position 1 and stops.
        {"a loop on the first path position lets the walk go on until a later one",
         "A B C D E",
         {{"A", "D"}, {"D", "A"}},
         FALSE,
         "E"},
        // D E A E closes on position 1: the walk stops at once, C never placed.
        {"a loop further down the path stops the walk at once",
         "A B C D E",
         {{"B", "D"}, {"E", "D"}, {"A", "E"}, {"E", "A"}},
         FALSE,
         "B"},
        {"a self-relation is a loop", "A B", {{"B", "B"}}, FALSE, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBaseProject project;
        ProjectBuilder build(project);
        for (const std::string& code : Words(c.works))
            build.AddWork(code.c_str());
        for (const auto& [predecessor, successor] : c.relations)
            build.Relate(predecessor, successor);
        EXPECT_EQ(c.expectedResult, project.BuildWorkOrder());
        EXPECT_EQ(c.expectedOrder, OrderText(project));
    }
}

TEST(WorkOrder, MapOrderAssumedByTheCasesHolds)
{
    CBaseProject project;
    ProjectBuilder build(project);
    for (const char* code : {"A", "B", "C", "D", "E"})
        build.AddWork(code);
    EXPECT_EQ("D E A B C", MapOrderText(project));
}

TEST(WorkOrder, RebuildingReplacesThePreviousOrder)
{
    CBaseProject project;
    ProjectBuilder build(project);
    build.AddWork("A");
    build.AddWork("B");
    ASSERT_TRUE(project.BuildWorkOrder());
    build.Relate("B", "A");
    EXPECT_TRUE(project.BuildWorkOrder());
    EXPECT_EQ("B A", OrderText(project));
}

TEST(WorkOrder, SkipsRelationsThatNameNoWork)
{
    CBaseProject project;
    ProjectBuilder build(project);
    build.AddWork("A");
    CWork& b = build.AddWork("B");
    auto* dangling = new CPreRelat;
    dangling->m_strWorkCode = "Z";
    b.m_arrPredecessors.Add(dangling);
    build.Relate("A", "B");
    project.ResolveLinksAfterLoad();
    ASSERT_EQ(nullptr, dangling->m_pWork);

    EXPECT_TRUE(project.BuildWorkOrder());
    EXPECT_EQ("A B", OrderText(project));
    EXPECT_EQ(2, b.m_arrPredecessors.GetSize()) << "the relation is kept as read";
}

TEST(WorkOrder, OrdersEmbeddedProjectsInTheirOwnLists)
{
    CBaseProject project;
    ProjectBuilder build(project);
    build.AddWork("A");
    auto* child = new CChildProject;
    child->m_strCode = "B";
    project.AddWorkToMap(child);
    build.Relate("B", "A");
    ProjectBuilder inner(child->m_subProject);
    inner.AddWork("X");
    inner.AddWork("Y");
    inner.Relate("Y", "X");

    EXPECT_TRUE(project.BuildWorkOrder());
    EXPECT_EQ("B A", OrderText(project));
    EXPECT_EQ("Y X", OrderText(child->m_subProject));
}

TEST(WorkOrder, LoopInsideAnEmbeddedProjectLeavesTheOwnerOrdered)
{
    CBaseProject project;
    ProjectBuilder build(project);
    auto* child = new CChildProject;
    child->m_strCode = "B";
    project.AddWorkToMap(child);
    ProjectBuilder inner(child->m_subProject);
    inner.AddWork("X");
    inner.AddWork("Y");
    inner.Relate("Y", "X").Relate("X", "Y");

    EXPECT_TRUE(project.BuildWorkOrder());
    EXPECT_EQ("B", OrderText(project));
    EXPECT_FALSE(child->m_subProject.BuildWorkOrder());
}

// A chain far longer than any call stack could recurse through.
TEST(WorkOrder, OrdersALongChainWithoutRecursion)
{
    constexpr int kWorks = 100000;
    CBaseProject project;
    ProjectBuilder build(project);
    std::vector<CWork*> works;
    for (int i = 0; i < kWorks; ++i)
        works.push_back(&build.AddWork(std::to_string(i).c_str(), 1.0));
    // Each work is the predecessor of the one before it, so the map's first
    // work waits for the whole chain.
    for (int i = kWorks - 1; i > 0; --i) {
        works[i - 1]->m_arrPredecessors.Add(new CPreRelat(works[i], relationFS, COleDateTimeSpan()));
        works[i]->m_arrSuccessors.Add(new CPosRelat(works[i - 1], relationFS, COleDateTimeSpan()));
    }
    ASSERT_TRUE(project.BuildWorkOrder());
    ASSERT_EQ(kWorks, project.m_arrWorkOrder.GetSize());
    for (int i = 0; i < kWorks; ++i)
        ASSERT_EQ(works[kWorks - 1 - i], project.m_arrWorkOrder.GetAt(i)) << "position " << i;
}

TEST(WorkOrder, AProjectReadFromAFileIsOrdered)
{
    RegisterProjectRecordClasses();
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> relations;
        const char* expectedOrder;
    };
    const Case cases[] = {
        {"without a loop every work", {{"C", "A"}, {"A", "B"}}, "C A B"},
        // The loop keeps the order incomplete; the file still loads.
        {"with a loop the order stays incomplete", {{"B", "A"}, {"A", "B"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBaseProject saved;
        ProjectBuilder build(saved);
        for (const char* code : {"A", "B", "C"})
            build.AddWork(code);
        for (const auto& [predecessor, successor] : c.relations)
            build.Relate(predecessor, successor);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            saved.Serialize(ar);
            ar.Close();
        }
        CMemFile reading(file.GetBytes());
        CArchive ar(&reading, CArchive::load);
        CBaseProject loaded;
        loaded.Serialize(ar);
        EXPECT_EQ(c.expectedOrder, OrderText(loaded));
    }
}

namespace {

// The ordering walk written recursively, step by step as the program's
// original design reads, with linear searches; the project's walk must give
// the same order and result on any network.
struct RecursiveOrder {
    std::vector<CWork*> order;
    std::vector<CWork*> path;

    static int IndexOf(const std::vector<CWork*>& list, CWork* work)
    {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == work)
                return static_cast<int>(i);
        return -1;
    }

    void Step(CWork* work, int& loop)
    {
        loop = -1;
        const int onPath = IndexOf(path, work);
        if (onPath >= 0) {
            loop = onPath;
            return;
        }
        if (IndexOf(order, work) >= 0)
            return;
        path.push_back(work);
        for (INT_PTR i = 0; i < work->m_arrPredecessors.GetSize(); ++i) {
            CWork* predecessor = work->m_arrPredecessors.GetAt(i)->m_pWork;
            if (predecessor != nullptr && IndexOf(order, predecessor) < 0) {
                Step(predecessor, loop);
                if (loop >= 0)
                    return;
            }
        }
        order.push_back(work);
        path.pop_back();
    }

    bool Run(const CBaseProject& project)
    {
        int loop = -1;
        POSITION pos = project.m_mapWorks.GetStartPosition();
        while (pos != nullptr) {
            CString code;
            CWork* work = nullptr;
            project.m_mapWorks.GetNextAssoc(pos, code, work);
            Step(work, loop);
            if (loop > 0)
                break;
        }
        return path.empty();
    }
};

} // namespace

TEST(WorkOrder, MatchesTheRecursiveWalkOnRandomNetworks)
{
    std::mt19937 random(20240101);
    int loops = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        CBaseProject project;
        ProjectBuilder build(project);
        const int works = 2 + static_cast<int>(random() % 40);
        for (int i = 0; i < works; ++i)
            build.AddWork(std::to_string(i).c_str());
        // Mostly forward relations; a backward one now and then may close a loop.
        const int relations = static_cast<int>(random() % (2 * works));
        for (int r = 0; r < relations; ++r) {
            int from = static_cast<int>(random() % works);
            int to = static_cast<int>(random() % works);
            if (from > to && random() % 8 != 0)
                std::swap(from, to);
            build.Relate(std::to_string(from).c_str(), std::to_string(to).c_str());
        }
        RecursiveOrder reference;
        const bool expected = reference.Run(project);
        loops += expected ? 0 : 1;

        EXPECT_EQ(expected ? TRUE : FALSE, project.BuildWorkOrder());
        ASSERT_EQ(static_cast<INT_PTR>(reference.order.size()), project.m_arrWorkOrder.GetSize());
        for (size_t i = 0; i < reference.order.size(); ++i)
            ASSERT_EQ(reference.order[i], project.m_arrWorkOrder.GetAt(static_cast<INT_PTR>(i))) << "position " << i;
    }
    // Both outcomes must have been exercised.
    EXPECT_GT(loops, 20);
    EXPECT_LT(loops, 280);
}

namespace {

// Works of the map rank by position, the outside works in the middle.
int Rank(const std::vector<CWork*>& all, const std::vector<std::unique_ptr<CWork>>& outside, const CWork* work)
{
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == work)
            return static_cast<int>(2 * i);
    for (size_t i = 0; i < outside.size(); ++i)
        if (outside[i].get() == work)
            return static_cast<int>(all.size() + i);
    return -1;
}

} // namespace

TEST(WorkOrder, MatchesTheRecursiveWalkWhereRelationsNameNoWorkOrAWorkOutsideTheMap)
{
    // Relations whose code names no work are skipped; a work that is not in
    // the map (a relation left pointing at it) is still followed and ordered.
    std::mt19937 random(20240302);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        CBaseProject project;
        ProjectBuilder build(project);
        const int works = 2 + static_cast<int>(random() % 30);
        std::vector<CWork*> all;
        for (int i = 0; i < works; ++i)
            all.push_back(&build.AddWork(std::to_string(i).c_str()));
        std::vector<std::unique_ptr<CWork>> outside;
        for (int i = 0; i < 3; ++i) {
            outside.push_back(std::make_unique<CWork>());
            outside.back()->m_strCode = ("x" + std::to_string(i)).c_str();
        }
        const int relations = static_cast<int>(random() % (2 * works));
        for (int r = 0; r < relations; ++r) {
            CWork* successor = all[random() % works];
            CWork* predecessor = all[random() % works];
            switch (random() % 6) {
            case 0:
                predecessor = nullptr;
                break;
            case 1:
                predecessor = outside[random() % outside.size()].get();
                break;
            case 2: // the outside works have predecessors of their own
                successor = outside[random() % outside.size()].get();
                break;
            default:
                break;
            }
            // Mostly forward by rank; a backward one now and then may close a loop.
            if (predecessor != nullptr && Rank(all, outside, predecessor) > Rank(all, outside, successor) &&
                random() % 8 != 0)
                std::swap(predecessor, successor);
            if (successor == nullptr)
                continue;
            successor->m_arrPredecessors.Add(new CPreRelat(predecessor, relationFS, COleDateTimeSpan(0.0)));
        }
        RecursiveOrder reference;
        const bool expected = reference.Run(project);

        EXPECT_EQ(expected ? TRUE : FALSE, project.BuildWorkOrder());
        ASSERT_EQ(static_cast<INT_PTR>(reference.order.size()), project.m_arrWorkOrder.GetSize());
        for (size_t i = 0; i < reference.order.size(); ++i)
            ASSERT_EQ(reference.order[i], project.m_arrWorkOrder.GetAt(static_cast<INT_PTR>(i))) << "position " << i;
    }
}
