// Deleting works: the work, its relations and its arrow go; when it was the
// only work arrow leaving its start node or entering its end node, its
// predecessors are linked to its successors directly so the logic between
// them survives. Deleting a relation is with the other relation edits
// (engine/RelationEdits.cpp).

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/EditSupport.h"
#include "engine/NetworkSupport.h"
#include "engine/ProjectTree.h"
#include "engine/RelationSearch.h"
#include "model/BaseProject.h"
#include "model/ChildProject.h"
#include "model/DeleteWorksDialogArgs.h"
#include "model/VelkoryProject.h"
#include "model/WorkLine.h"
#include "platform/core/DocumentEvents.h"
#include "platform/core/MessageBox.h"
#include "platform/core/WaitCursor.h"

namespace {

// Work arrows at one side of a node, counted up to two.
int CountWorkArrows(const CLinePtrArray& lines)
{
    int count = 0;
    for (INT_PTR i = 0; i < lines.GetSize() && count < 2; ++i) {
        const CLine* line = lines.GetAt(i);
        if (!line->m_bDeleted && line->IsWorkArrow())
            ++count;
    }
    return count;
}

CLine* ArrowOf(CBaseProject& project, const CWork& work)
{
    if (work.m_nLineIndex < 0 || work.m_nLineIndex >= project.m_arrLines.GetSize())
        return nullptr;
    CLine* line = project.m_arrLines.GetAt(work.m_nLineIndex);
    return line->IsWorkArrow() ? line : nullptr;
}

// Every project of the tree below the root, sub-projects included.
void CollectProjects(CBaseProject& root, std::unordered_set<const CBaseProject*>& projects)
{
    std::vector<CBaseProject*> stack{&root};
    while (!stack.empty()) {
        CBaseProject* project = stack.back();
        stack.pop_back();
        projects.insert(project);
        POSITION pos = project->m_mapWorks.GetStartPosition();
        while (pos != nullptr) {
            CString code;
            CWork* work = nullptr;
            project->m_mapWorks.GetNextAssoc(pos, code, work);
            if (work != nullptr && work->IsKindOf(RUNTIME_CLASS(CChildProject)))
                stack.push_back(static_cast<CChildProject*>(work)->GetSubProject());
        }
    }
}

} // namespace

void CBaseProject::DeleteWork(const CString& strCode, BOOL bRecalculate)
{
    CWork* work = FindWork(strCode);
    if (work == nullptr)
        return;

    // The last work of a sub-project takes the sub-project work with it.
    // This project is part of that work and is gone afterwards.
    if (m_mapWorks.GetCount() == 1 && m_pOwnerWork != nullptr && m_pOwnerWork->GetOwnerProject() != nullptr) {
        CChildProject* owner = m_pOwnerWork;
        CBaseProject* ownerProject = owner->GetOwnerProject();
        const CString ownerCode = owner->m_strCode;
        owner->Expand(FALSE, FALSE);
        ownerProject->DeleteWork(ownerCode, bRecalculate);
        return;
    }

    CWaitCursor wait;
    const CWork original(*work);
    CWork edited(*work);

    bool bridge = false;
    if (const CLine* arrow = ArrowOf(*this, *work)) {
        bridge = (arrow->m_pFromNode != nullptr && CountWorkArrows(arrow->m_pFromNode->m_arrOutLines) == 1) ||
                 (arrow->m_pToNode != nullptr && CountWorkArrows(arrow->m_pToNode->m_arrInLines) == 1);
    }

    // The work order and the display network are rebuilt once, at the end:
    // nothing in between reads them but the sub-project networks the order
    // names, which change only with the work itself (see below).
    if (work->m_arrSuccessors.GetSize() > 0) {
        edited.m_arrSuccessors.DeleteAll();
        EditSupport::SynchroniseSuccessors(*this, work, &edited);
    }
    edited = *work;
    if (work->m_arrPredecessors.GetSize() > 0) {
        edited.m_arrPredecessors.DeleteAll();
        EditSupport::SynchronisePredecessors(*this, work, &edited);
    }

    if (CLine* arrow = ArrowOf(*this, *work)) {
        CNode* start = arrow->m_pFromNode;
        CNode* end = arrow->m_pToNode;
        const int id = arrow->m_nId;
        if (start != nullptr) {
            start->RemoveOutLine(id);
            if (start->GetInLineCount() == 0 && start->GetOutLineCount() == 0)
                NetworkSupport::MarkDeleted(start);
        }
        if (end != nullptr) {
            end->RemoveInLine(id);
            if (end->GetInLineCount() == 0 && end->GetOutLineCount() == 0)
                NetworkSupport::MarkDeleted(end);
        }
        NetworkSupport::MarkDeleted(arrow);
    }
    CompactNetwork(m_arrLines, m_arrNodes);
    RemoveWorkFromMap(work->m_strCode);

    // Only the successors' types and lags carry over; a successor already
    // reachable from the predecessor needs no second path.
    if (bridge && original.m_arrPredecessors.GetSize() > 0 && original.m_arrSuccessors.GetSize() > 0) {
        // A sub-project work leaves the works map above; the order must not
        // name its network to the rebuilds of the bridging relations.
        if (work->IsKindOf(RUNTIME_CLASS(CChildProject)))
            BuildWorkOrder();
        // The successors that still have a work, and which of them a
        // predecessor reaches: one search per predecessor answers for all.
        std::vector<const CPosRelat*> successors;
        std::vector<CWork*> successorWorks;
        std::vector<CString> codes;
        for (INT_PTR s = 0; s < original.m_arrSuccessors.GetSize(); ++s) {
            const CPosRelat* relation = original.m_arrSuccessors.GetAt(s);
            if (CWork* successor = FindWork(relation->m_strWorkCode)) {
                successors.push_back(relation);
                successorWorks.push_back(successor);
                codes.push_back(relation->m_strWorkCode);
            }
        }
        for (INT_PTR p = 0; p < original.m_arrPredecessors.GetSize() && !codes.empty(); ++p) {
            CWork* predecessor = FindWork(original.m_arrPredecessors.GetAt(p)->m_strWorkCode);
            if (predecessor == nullptr)
                continue;
            const std::vector<bool> reached = RelationSearch::ReachesCodes(predecessor, codes);
            if (std::find(reached.begin(), reached.end(), false) == reached.end())
                continue;
            CWork linked(*predecessor);
            for (size_t s = 0; s < successors.size(); ++s) {
                if (!reached[s])
                    linked.m_arrSuccessors.Add(
                        new CPosRelat(successorWorks[s], successors[s]->m_nType, successors[s]->m_spanLag));
            }
            EditSupport::SynchroniseSuccessors(*this, predecessor, &linked);
        }
    }

    CVelkoryject* root = EditSupport::RootOf(*this);
    if (root != nullptr) {
        root->GetGantViewDoc().RemoveWork(work);
        // The selection may be this work or, for a sub-project, one inside it.
        root->m_pCurrentWork = nullptr;
    }
    m_pCurrentWork = nullptr;
    delete work;
    BuildWorkOrder();
    // The flat list and the display network are otherwise rebuilt only by
    // the recalculation; until then they must not hold the deleted work (or,
    // for a sub-project work, the works inside it).
    if (root != nullptr) {
        root->m_arrFlatWorks.RemoveAll();
        ProjectTree::CollectFlatWorks(*root, root->m_arrFlatWorks);
    }
    // A sub-network keeps its single start and end node after every
    // deletion, not only after the one that recalculates.
    if (EditSupport::IsSubNetwork(*this))
        MergeStartEndNodes();
    if (bRecalculate)
        EditSupport::FinishEdit(*this, true);
    else if (root != nullptr)
        root->RebuildDisplayNetwork();
}

void CBaseProject::DeleteWorksConfirmed(const CWorkPtrArray& works)
{
    if (works.GetSize() == 0)
        return;
    CDeleteWorksDlgArgs args;
    args.m_strQuestion = "你真的要删除以下的工作吗？";
    // Works of several projects may be listed, and deleting one (the last
    // work of a sub-project) can take others with it: each is remembered by
    // its project and code and looked up again when its turn comes.
    std::vector<std::pair<CBaseProject*, CString>> targets;
    for (INT_PTR i = 0; i < works.GetSize(); ++i) {
        const CWork* work = works.GetAt(i);
        if (work == nullptr)
            continue;
        args.m_arrWorks.Add("[" + work->m_strCode + "]:" + work->m_info.m_strName);
        CBaseProject* owner = work->GetOwnerProject() != nullptr ? work->GetOwnerProject() : this;
        targets.emplace_back(owner, work->m_strCode);
    }
    if (RunModalDialog(IDD_DELETE_WORKS, args) != IDOK)
        return;

    // This project itself may go with its last work; the root stays.
    CVelkoryject* root = EditSupport::RootOf(*this);
    CBaseProject* top = root != nullptr ? static_cast<CBaseProject*>(root) : this;
    CWaitCursor wait;
    for (const auto& [project, code] : targets) {
        std::unordered_set<const CBaseProject*> alive;
        if (project != top)
            CollectProjects(*top, alive);
        if (project != top && alive.count(project) == 0)
            continue;
        project->DeleteWork(code, FALSE);
    }
    // One recalculation and one undo step for the whole list, whichever of
    // its works were still there to delete.
    EditSupport::FinishEdit(*top, true);
}

BOOL CBaseProject::IsSuccessorReachable(const CString& strCode, const CWork* pWork) const
{
    return RelationSearch::ReachesCode(pWork, strCode) ? TRUE : FALSE;
}
