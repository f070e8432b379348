// One collection gathering the works around several relations against
// CBaseProject::CollectAffectedWorks called afresh for each relation on the
// same lists. Random edit sessions on both shapes change the network between
// rounds; each round collects around a random run of relations (their node
// pairs as the edits name them, a missing node now and then, some lists
// handed in with works already listed), and both forms must list the same
// works in the same order.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/GeneratedProject.h"
#include "engine/AffectedWorkCollection.h"
#include "engine/EditSupport.h"
#include "model/VelkoryProject.h"
#include "tests/model/RandomEdits.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

using NodePair = std::pair<CNode*, CNode*>;

std::vector<CWork*> WorksWithArrows(CVelkoryject& project)
{
    std::vector<CWork*> works;
    POSITION pos = project.m_mapWorks.GetStartPosition();
    while (pos != nullptr) {
        CString code;
        CWork* work = nullptr;
        project.m_mapWorks.GetNextAssoc(pos, code, work);
        if (work != nullptr && EditSupport::StartNodeOf(project, work) != nullptr)
            works.push_back(work);
    }
    return works;
}

// The two nodes of relations as an edit names them: the successor's node
// first. Some are relations the project holds, some a pair of any two
// works, and now and then one end is missing.
std::vector<NodePair> RandomRelations(CVelkoryject& project, std::mt19937& random)
{
    const std::vector<CWork*> works = WorksWithArrows(project);
    std::vector<NodePair> pairs;
    const int count = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < count; ++i) {
        CWork* predecessor = works[random() % works.size()];
        CWork* successor = works[random() % works.size()];
        int type = static_cast<int>(random() % 4);
        if (random() % 2 == 0 && predecessor->m_arrSuccessors.GetSize() != 0) {
            const CPosRelat* relation =
                predecessor->m_arrSuccessors.GetAt(random() % predecessor->m_arrSuccessors.GetSize());
            if (relation->m_pWork != nullptr) {
                successor = relation->m_pWork;
                type = relation->m_nType;
            }
        }
        CNode* successorNode = EditSupport::SuccessorNodeOf(project, successor, type);
        CNode* predecessorNode = EditSupport::PredecessorNodeOf(project, predecessor, type);
        if (random() % 10 == 0)
            (random() % 2 == 0 ? successorNode : predecessorNode) = nullptr;
        pairs.emplace_back(successorNode, predecessorNode);
    }
    return pairs;
}

std::vector<std::string> Codes(const CWorkPtrArray& works)
{
    std::vector<std::string> codes;
    for (INT_PTR i = 0; i < works.GetSize(); ++i)
        codes.emplace_back(works.GetAt(i)->m_strCode.GetString());
    return codes;
}

struct CollectionCase {
    const char* name;
    int works;
    ProjectShape shape;
    unsigned seed;
};

class AffectedWorkCollectionSession : public ::testing::TestWithParam<CollectionCase> {};

TEST_P(AffectedWorkCollectionSession, ListsWhatACollectionPerRelationLists)
{
    const CollectionCase& param = GetParam();
    ScriptedMessageBox box;
    GeneratedProject generated(param.works, param.shape);
    CVelkoryject& project = generated.project;
    RandomEdits edits(project, param.seed);
    std::mt19937 random(param.seed + 1);
    int grew = 0; // rounds in which a later relation listed more works
    for (int round = 0; round < 60; ++round) {
        const std::string edit = round == 0 ? "none" : edits.Next();
        for (int run = 0; run < 3; ++run) {
            const std::vector<NodePair> pairs = RandomRelations(project, random);
            CWorkPtrArray finishOnce;
            CWorkPtrArray startOnce;
            CWorkPtrArray finishEach;
            CWorkPtrArray startEach;
            // A caller may hand in lists that already hold works; they are
            // searched from on the first collection.
            if (run == 2) {
                const std::vector<CWork*> works = WorksWithArrows(project);
                CWork* listed = works[random() % works.size()];
                for (CWorkPtrArray* list : {&finishOnce, &finishEach})
                    list->Add(listed);
                listed = works[random() % works.size()];
                for (CWorkPtrArray* list : {&startOnce, &startEach})
                    list->Add(listed);
            }
            INT_PTR firstCount = -1;
            {
                AffectedWorkCollection collection(project, finishOnce, startOnce);
                for (const NodePair& pair : pairs) {
                    collection.Collect(pair.first, pair.second);
                    if (firstCount < 0)
                        firstCount = finishOnce.GetSize() + startOnce.GetSize();
                }
            }
            for (const NodePair& pair : pairs)
                project.CollectAffectedWorks(pair.first, pair.second, finishEach, startEach);
            grew += finishOnce.GetSize() + startOnce.GetSize() > firstCount ? 1 : 0;
            ASSERT_EQ(Codes(finishOnce), Codes(finishEach)) << "round " << round << " after " << edit;
            ASSERT_EQ(Codes(startOnce), Codes(startEach)) << "round " << round << " after " << edit;
        }
    }
    // The later relations of a run must have found works of their own now and
    // then, or the sessions would not show that the closure goes on from them.
    EXPECT_GT(grew, 10);
}

std::string CaseName(const ::testing::TestParamInfo<CollectionCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Sessions, AffectedWorkCollectionSession,
                         ::testing::Values(CollectionCase{"Sparse400", 400, ProjectShape::sparse, 21},
                                           CollectionCase{"Dense400", 400, ProjectShape::dense, 22},
                                           CollectionCase{"Dense150", 150, ProjectShape::dense, 23}),
                         CaseName);

} // namespace
