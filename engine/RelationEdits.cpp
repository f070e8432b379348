// Adding, changing and synchronising relations between works.
//
// A relation is held twice, as a successor entry in the predecessor and a
// predecessor entry in the successor; every edit here changes both and then
// rebuilds the part of the arrow network around the relations it touched.
//
// Whether an edit is allowed is decided before anything is changed: the loop
// test of a new relation looks only at what follows its successor, which no
// other relation into (out of) the same work can change in a network without
// loops. A refused edit therefore leaves the project exactly as it was,
// network included, instead of rebuilding it back from copies.

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/AffectedWorkCollection.h"
#include "engine/EditSupport.h"
#include "engine/RelationSearch.h"
#include "model/BaseProject.h"
#include "model/ChildProject.h"
#include "model/VelkoryProject.h"
#include "platform/core/DocumentEvents.h"
#include "platform/core/MessageBox.h"
#include "platform/core/WaitCursor.h"

namespace {

bool IsSubProjectWork(const CWork* work)
{
    return work != nullptr && work->IsKindOf(RUNTIME_CLASS(CChildProject));
}

void ShowIllegal(const CWork& predecessor, const CWork& successor)
{
    const CString text = "新加入的" + predecessor.m_strCode + "与" + successor.m_strCode + "之间的关系不合法！";
    AfxMessageBox(text, MB_OK);
}

template <class Array, class Relation>
bool HasEqual(const Array& list, const Relation& relation)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (*list.GetAt(i) == relation)
            return true;
    }
    return false;
}

// Removes the mirror of a relation from the other work's list: the last
// entry naming the work with the same type and lag, or, failing that, the
// last entry naming it at all. Matching the type keeps the right mirror when
// two works are related twice.
template <class Array>
void RemoveMirror(Array& list, const CString& code, int type, const COleDateTimeSpan& lag)
{
    INT_PTR byCode = -1;
    for (INT_PTR i = list.GetSize() - 1; i >= 0; --i) {
        const auto* relation = list.GetAt(i);
        if (relation->m_strWorkCode != code)
            continue;
        if (relation->m_nType == type && relation->m_spanLag.m_status == lag.m_status &&
            relation->m_spanLag.m_span == lag.m_span) {
            list.DeleteAt(i);
            return;
        }
        if (byCode < 0)
            byCode = i;
    }
    if (byCode >= 0)
        list.DeleteAt(byCode);
}

// The two directions of list synchronisation. For the predecessor side the
// work is the successor of every relation in its list; for the successor
// side it is the predecessor.
struct PredecessorSide {
    using Relation = CPreRelat;
    using Mirror = CPosRelat;
    static CPreRelatArray& Own(CWork& work) { return work.m_arrPredecessors; }
    static CPosRelatArray& Mirrors(CWork& other) { return other.m_arrSuccessors; }
    static CWork* Predecessor(CWork& work, CWork& other) { return (void)work, &other; }
    static CWork* Successor(CWork& work, CWork& other) { return (void)other, &work; }
};

struct SuccessorSide {
    using Relation = CPosRelat;
    using Mirror = CPreRelat;
    static CPosRelatArray& Own(CWork& work) { return work.m_arrSuccessors; }
    static CPreRelatArray& Mirrors(CWork& other) { return other.m_arrPredecessors; }
    static CWork* Predecessor(CWork& work, CWork& other) { return (void)other, &work; }
    static CWork* Successor(CWork& work, CWork& other) { return (void)work, &other; }
};

// With bClose unset the work order and the display network are left for
// the caller to rebuild (see EditSupport::SynchronisePredecessors).
template <class Side>
BOOL SynchroniseRelations(CBaseProject& project, CWork* work, CWork* edited, bool bClose)
{
    using Relation = typename Side::Relation;
    using Mirror = typename Side::Mirror;
    if (work == nullptr || edited == nullptr)
        return FALSE;
    auto& own = Side::Own(*work);
    auto& wanted = Side::Own(*edited);

    // Relations to take out (last to first) and to add (last to first of the
    // edited list); every addition is judged before anything changes.
    std::vector<INT_PTR> removals;
    for (INT_PTR i = own.GetSize() - 1; i >= 0; --i) {
        if (!HasEqual(wanted, *own.GetAt(i)))
            removals.push_back(i);
    }
    struct Addition {
        const Relation* relation;
        CWork* other;
    };
    std::vector<Addition> additions;
    for (INT_PTR i = wanted.GetSize() - 1; i >= 0; --i) {
        const Relation* relation = wanted.GetAt(i);
        if (HasEqual(own, *relation))
            continue;
        CWork* other = project.FindWork(relation->m_strWorkCode);
        // A relation to a work the project does not hold cannot be mirrored.
        if (other == nullptr)
            return FALSE;
        CWork* predecessor = Side::Predecessor(*work, *other);
        CWork* successor = Side::Successor(*work, *other);
        if (!project.IsRelationLegal(predecessor, successor, relation->m_nType)) {
            ShowIllegal(*predecessor, *successor);
            return FALSE;
        }
        additions.push_back({relation, other});
    }

    std::vector<std::unique_ptr<Relation>> removed;
    for (INT_PTR index : removals) {
        Relation* relation = own.GetAt(index);
        own.RemoveAt(index);
        if (CWork* other = project.FindWork(relation->m_strWorkCode))
            RemoveMirror(Side::Mirrors(*other), work->m_strCode, relation->m_nType, relation->m_spanLag);
        removed.emplace_back(relation);
    }
    CWorkPtrArray finishSide;
    CWorkPtrArray startSide;
    {
        AffectedWorkCollection collection(project, finishSide, startSide);
        for (const auto& relation : removed) {
            if (CWork* other = project.FindWork(relation->m_strWorkCode))
                EditSupport::CollectRelation(collection, project, Side::Predecessor(*work, *other),
                                             Side::Successor(*work, *other), relation->m_nType);
        }
    }
    EditSupport::RebuildCollected(project, finishSide, startSide);

    for (const Addition& addition : additions) {
        auto* copy = new Relation(*addition.relation);
        copy->m_pWork = addition.other;
        if constexpr (std::is_same_v<Relation, CPosRelat>)
            copy->m_nRelatLineIndex = -1;
        own.Add(copy);
        Side::Mirrors(*addition.other).Add(new Mirror(work, copy->m_nType, copy->m_spanLag));
    }
    removed.clear();
    if (bClose)
        project.BuildWorkOrder();

    finishSide.RemoveAll();
    startSide.RemoveAll();
    {
        AffectedWorkCollection collection(project, finishSide, startSide);
        for (const Addition& addition : additions)
            EditSupport::CollectRelation(collection, project, Side::Predecessor(*work, *addition.other),
                                         Side::Successor(*work, *addition.other), addition.relation->m_nType);
    }
    EditSupport::RebuildCollected(project, finishSide, startSide);
    if (!bClose)
        return TRUE;
    if (CVelkoryject* root = EditSupport::RootOf(project))
        root->RebuildDisplayNetwork();
    return TRUE;
}

// Takes the relation out of both works and rebuilds the network around it;
// false when the predecessor has no relation to the successor.
bool RemoveRelation(CBaseProject& project, CWork& predecessor, CWork& successor)
{
    CPosRelat* relation = nullptr;
    for (INT_PTR i = 0; i < predecessor.m_arrSuccessors.GetSize(); ++i) {
        if (predecessor.m_arrSuccessors.GetAt(i)->m_strWorkCode == successor.m_strCode) {
            relation = predecessor.m_arrSuccessors.GetAt(i);
            predecessor.m_arrSuccessors.RemoveAt(i);
            break;
        }
    }
    if (relation == nullptr)
        return false;
    const std::unique_ptr<CPosRelat> owned(relation);
    for (INT_PTR i = 0; i < successor.m_arrPredecessors.GetSize(); ++i) {
        if (successor.m_arrPredecessors.GetAt(i)->m_strWorkCode == predecessor.m_strCode) {
            successor.m_arrPredecessors.DeleteAt(i);
            break;
        }
    }
    CWorkPtrArray finishSide;
    CWorkPtrArray startSide;
    {
        AffectedWorkCollection collection(project, finishSide, startSide);
        EditSupport::CollectRelation(collection, project, &predecessor, &successor, relation->m_nType);
    }
    EditSupport::RebuildCollected(project, finishSide, startSide);
    return true;
}

// Both mirrors of a new relation, the work order and the network around it.
// The caller has judged it legal.
void InsertRelation(CBaseProject& project, CWork& predecessor, CWork& successor, int type,
                    const COleDateTimeSpan& lag)
{
    predecessor.m_arrSuccessors.Add(new CPosRelat(&successor, type, lag));
    successor.m_arrPredecessors.Add(new CPreRelat(&predecessor, type, lag));
    project.BuildWorkOrder();
    CWorkPtrArray finishSide;
    CWorkPtrArray startSide;
    {
        AffectedWorkCollection collection(project, finishSide, startSide);
        EditSupport::CollectRelation(collection, project, &predecessor, &successor, type);
    }
    if (CVelkoryject* root = EditSupport::RootOf(project))
        root->CalculateSchedule();
    EditSupport::RebuildCollected(project, finishSide, startSide);
}

bool HasRelationTo(const CWork& predecessor, const CWork& successor)
{
    for (INT_PTR i = 0; i < predecessor.m_arrSuccessors.GetSize(); ++i) {
        if (predecessor.m_arrSuccessors.GetAt(i)->m_strWorkCode == successor.m_strCode)
            return true;
    }
    return false;
}

// The main project's display, layout and snapshot after a relation edit
// (the schedule was calculated before the network was rebuilt), then views.
// The document is marked modified too: a relation edit is a change the user
// must be asked to save.
void FinishRelationEdit(CBaseProject& project)
{
    if (CVelkoryject* root = EditSupport::RootOf(project))
        root->Recalculate(TRUE);
    if (IDocumentEvents* document = project.GetDocument()) {
        document->SetModifiedFlag(TRUE);
        document->UpdateAllViews(nullptr);
    }
}

} // namespace

BOOL CBaseProject::IsRelationLegal(CWork* pPredecessor, CWork* pSuccessor, int nType)
{
    if (pPredecessor == nullptr || pSuccessor == nullptr)
        return FALSE;
    if (IsSubProjectWork(pPredecessor) && (nType == relationSS || nType == relationSF)) {
        AfxMessageBox("作为子工程的工作与其它工作之间不能有SS，SF类型的紧后关系！", MB_OK);
        return FALSE;
    }
    if (IsSubProjectWork(pSuccessor) && (nType == relationFF || nType == relationSF)) {
        AfxMessageBox("作为子工程的工作与其它工作之间不能有SF，FF类型的紧前关系！", MB_OK);
        return FALSE;
    }
    if (pPredecessor == pSuccessor || RelationSearch::ReachesCode(pSuccessor, pPredecessor->m_strCode))
        return FALSE;
    return TRUE;
}

BOOL CBaseProject::AddRelation(const CString& strPredecessor, const CString& strSuccessor, int nType,
                               const COleDateTimeSpan& lag)
{
    CWork* predecessor = FindWork(strPredecessor);
    CWork* successor = FindWork(strSuccessor);
    if (predecessor == nullptr || successor == nullptr)
        return FALSE;
    if (!IsRelationLegal(predecessor, successor, nType)) {
        ShowIllegal(*predecessor, *successor);
        return FALSE;
    }
    if (HasRelationTo(*predecessor, *successor)) {
        AfxMessageBox("两工作之间的关系已经存在！", MB_OK);
        return FALSE;
    }
    InsertRelation(*this, *predecessor, *successor, nType, lag);
    FinishRelationEdit(*this);
    return TRUE;
}

BOOL CBaseProject::ChangeRelation(const CString& strPredecessor, const CString& strSuccessor, int nType,
                                  const COleDateTimeSpan& lag)
{
    CWork* predecessor = FindWork(strPredecessor);
    CWork* successor = FindWork(strSuccessor);
    if (predecessor == nullptr || successor == nullptr)
        return FALSE;
    // Judged first, so that a refused type does not lose the old relation;
    // the old relation itself cannot make the new one close a loop.
    if (!IsRelationLegal(predecessor, successor, nType)) {
        ShowIllegal(*predecessor, *successor);
        return FALSE;
    }
    // One user change, one recalculation and one undo snapshot.
    RemoveRelation(*this, *predecessor, *successor);
    InsertRelation(*this, *predecessor, *successor, nType, lag);
    FinishRelationEdit(*this);
    return TRUE;
}

BOOL CBaseProject::InsertPredecessorRelations(CWork* pWork, CWork* pEdited)
{
    return SynchroniseRelations<PredecessorSide>(*this, pWork, pEdited, true);
}

BOOL CBaseProject::InsertSuccessorRelations(CWork* pWork, CWork* pEdited)
{
    return SynchroniseRelations<SuccessorSide>(*this, pWork, pEdited, true);
}

namespace EditSupport {

BOOL SynchronisePredecessors(CBaseProject& project, CWork* pWork, CWork* pEdited)
{
    return SynchroniseRelations<PredecessorSide>(project, pWork, pEdited, false);
}

BOOL SynchroniseSuccessors(CBaseProject& project, CWork* pWork, CWork* pEdited)
{
    return SynchroniseRelations<SuccessorSide>(project, pWork, pEdited, false);
}

} // namespace EditSupport

void CBaseProject::LinkWorkToNodeSuccessors(const CString& strCode, int nNodeIndex, int nType,
                                            const COleDateTimeSpan& lag)
{
    CWork* work = FindWork(strCode);
    if (work == nullptr)
        return;
    CWaitCursor wait;
    CWork edited(*work);
    AddSuccessorsFromNode(nNodeIndex, edited.m_arrSuccessors, nType, lag);
    if (!CPosRelat::IsSameList(edited.m_arrSuccessors, work->m_arrSuccessors) &&
        InsertSuccessorRelations(work, &edited))
        EditSupport::FinishEdit(*this, true);
}

void CBaseProject::LinkWorkToNodePredecessors(const CString& strCode, int nNodeIndex, int nType,
                                              const COleDateTimeSpan& lag)
{
    CWork* work = FindWork(strCode);
    if (work == nullptr)
        return;
    CWaitCursor wait;
    CWork edited(*work);
    AddPredecessorsFromNode(nNodeIndex, edited.m_arrPredecessors, nType, lag);
    if (!CPreRelat::IsSameList(edited.m_arrPredecessors, work->m_arrPredecessors) &&
        InsertPredecessorRelations(work, &edited))
        EditSupport::FinishEdit(*this, true);
}

// Listed with the deletions, defined here beside the other relation edits
// it shares its steps with.
void CBaseProject::DeleteRelation(const CString& strPredecessor, const CString& strSuccessor, BOOL bUpdate)
{
    CWork* predecessor = FindWork(strPredecessor);
    CWork* successor = FindWork(strSuccessor);
    if (predecessor == nullptr || successor == nullptr)
        return;
    if (!RemoveRelation(*this, *predecessor, *successor))
        return;
    // The schedule comes before the layout and the snapshot, so that both
    // show the network without the relation.
    if (bUpdate) {
        if (CVelkoryject* root = EditSupport::RootOf(*this))
            root->CalculateSchedule();
    }
    if (CVelkoryject* root = EditSupport::RootOf(*this))
        root->Recalculate(TRUE);
    if (IDocumentEvents* document = GetDocument()) {
        document->SetModifiedFlag(TRUE);
        if (bUpdate)
            document->UpdateAllViews(nullptr);
    }
}
