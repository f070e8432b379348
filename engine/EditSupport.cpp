#include "engine/EditSupport.h"

#include <unordered_set>
#include <vector>

#include "engine/NetworkSupport.h"
#include "engine/RelationSearch.h"
#include "model/VelkoryProject.h"
#include "model/WorkLine.h"
#include "platform/core/DocumentEvents.h"

namespace RelationSearch {

bool ReachesCode(const CWork* pFrom, const CString& strCode, long* pVisits)
{
    if (pFrom == nullptr)
        return false;
    std::vector<const CWork*> stack{pFrom};
    std::unordered_set<const CWork*> entered{pFrom};
    long visits = 0;
    bool found = false;
    while (!stack.empty() && !found) {
        const CWork* work = stack.back();
        stack.pop_back();
        ++visits;
        const CPosRelatArray& successors = work->m_arrSuccessors;
        for (INT_PTR i = 0; i < successors.GetSize() && !found; ++i) {
            const CPosRelat* relation = successors.GetAt(i);
            if (relation->m_strWorkCode == strCode)
                found = true;
            else if (relation->m_pWork != nullptr && entered.insert(relation->m_pWork).second)
                stack.push_back(relation->m_pWork);
        }
    }
    if (pVisits != nullptr)
        *pVisits += visits;
    return found;
}

} // namespace RelationSearch

namespace EditSupport {

namespace {

const CLine* ArrowOf(const CBaseProject& project, const CWork* pWork)
{
    if (pWork == nullptr || pWork->m_nLineIndex < 0 || pWork->m_nLineIndex >= project.m_arrLines.GetSize())
        return nullptr;
    const CLine* line = project.m_arrLines.GetAt(pWork->m_nLineIndex);
    return line != nullptr && line->IsKindOf(RUNTIME_CLASS(CWorkLine)) ? line : nullptr;
}

} // namespace

CNode* StartNodeOf(const CBaseProject& project, const CWork* pWork)
{
    const CLine* arrow = ArrowOf(project, pWork);
    return arrow != nullptr ? arrow->m_pFromNode : nullptr;
}

CNode* EndNodeOf(const CBaseProject& project, const CWork* pWork)
{
    const CLine* arrow = ArrowOf(project, pWork);
    return arrow != nullptr ? arrow->m_pToNode : nullptr;
}

CNode* PredecessorNodeOf(const CBaseProject& project, const CWork* pPredecessor, int nType)
{
    return nType == relationFS || nType == relationFF ? EndNodeOf(project, pPredecessor)
                                                      : StartNodeOf(project, pPredecessor);
}

CNode* SuccessorNodeOf(const CBaseProject& project, const CWork* pSuccessor, int nType)
{
    return nType == relationFS || nType == relationSS ? StartNodeOf(project, pSuccessor)
                                                      : EndNodeOf(project, pSuccessor);
}

void CollectRelation(CBaseProject& project, const CWork* pPredecessor, const CWork* pSuccessor, int nType,
                     CWorkPtrArray& finishSide, CWorkPtrArray& startSide)
{
    CNode* predecessorNode = PredecessorNodeOf(project, pPredecessor, nType);
    CNode* successorNode = SuccessorNodeOf(project, pSuccessor, nType);
    if (predecessorNode == nullptr && successorNode == nullptr)
        return;
    project.CollectAffectedWorks(successorNode, predecessorNode, finishSide, startSide);
}

void RebuildCollected(CBaseProject& project, CWorkPtrArray& finishSide, CWorkPtrArray& startSide)
{
    if (finishSide.GetSize() == 0 && startSide.GetSize() == 0)
        return;
    project.RegenerateNetwork(finishSide, startSide);
    project.CompactNetwork(project.m_arrLines, project.m_arrNodes);
    if (IsSubNetwork(project))
        project.MergeStartEndNodes();
}

bool IsSubNetwork(const CBaseProject& project)
{
    return !project.IsKindOf(RUNTIME_CLASS(CVelkoryject));
}

CVelkoryject* RootOf(const CBaseProject& project)
{
    return NetworkSupport::RootOf(project);
}

void FinishEdit(CBaseProject& project, bool bSetModified)
{
    if (CVelkoryject* root = RootOf(project)) {
        root->CalculateSchedule();
        root->Recalculate(TRUE);
    }
    IDocumentEvents* document = project.GetDocument();
    if (document == nullptr) {
        if (CVelkoryject* root = RootOf(project))
            document = root->GetDocument();
    }
    if (document == nullptr)
        return;
    if (bSetModified)
        document->SetModifiedFlag(TRUE);
    document->UpdateAllViews(nullptr);
}

} // namespace EditSupport
