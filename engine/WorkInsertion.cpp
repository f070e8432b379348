// Adding works to the network in each of the placements the diagrams and the
// work table offer, and editing a work through the work dialog. Every add
// creates the work with its defaults, gives it preliminary dates and
// relations, lets the user complete it in the dialog and then enters it with
// InsertWorkIntoNetwork, which refuses a work that would close a loop.

#include <unordered_set>
#include <vector>

#include "engine/AffectedWorkCollection.h"
#include "engine/EditSupport.h"
#include "engine/NetworkRows.h"
#include "engine/NetworkSupport.h"
#include "engine/ProjectTrace.h"
#include "engine/SaturatedInt.h"
#include "engine/UndoBatch.h"
#include "model/BaseProject.h"
#include "model/VelkoryProject.h"
#include "model/WorkDialogArgs.h"
#include "model/WorkLine.h"
#include "platform/core/DocumentEvents.h"
#include "platform/core/Geometry.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ModalDialogs.h"
#include "platform/core/WaitCursor.h"

namespace {

enum PlacementMode {
    placeUnconnected = 0,
    placeBeforeWork = 1,
    placeAfterWork = 2,
    placeBesideLine = 3,
    placeBeforeNode = 4,
    placeAfterNode = 5,
    placeBetweenNodes = 6,
    placeAtDate = 7,
};

CLine* ArrowOf(const CBaseProject& project, const CWork* pWork)
{
    if (pWork == nullptr || pWork->m_nLineIndex < 0 || pWork->m_nLineIndex >= project.m_arrLines.GetSize())
        return nullptr;
    return project.m_arrLines.GetAt(pWork->m_nLineIndex);
}

CNode* NodeAt(const CBaseProject& project, int nIndex)
{
    if (nIndex < 0 || nIndex >= project.m_arrNodes.GetSize())
        return nullptr;
    return project.m_arrNodes.GetAt(nIndex);
}

int IndexOfNode(const CBaseProject& project, const CNode* pNode)
{
    if (pNode == nullptr)
        return -1;
    if (NodeAt(project, pNode->m_nId) == pNode)
        return pNode->m_nId;
    for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i) {
        if (project.m_arrNodes.GetAt(i) == pNode)
            return static_cast<int>(i);
    }
    return -1;
}

// The network nodes a relation of that type joins: the predecessor's end for
// FS and FF, its start for SF and SS; the successor's start for FS and SS,
// its end for FF and SF.
CNode* PredecessorSideNode(const CBaseProject& project, const CWork* pWork, int nType)
{
    const CLine* arrow = ArrowOf(project, pWork);
    if (arrow == nullptr)
        return nullptr;
    return nType == relationFS || nType == relationFF ? arrow->m_pToNode : arrow->m_pFromNode;
}

CNode* SuccessorSideNode(const CBaseProject& project, const CWork* pWork, int nType)
{
    const CLine* arrow = ArrowOf(project, pWork);
    if (arrow == nullptr)
        return nullptr;
    return nType == relationFS || nType == relationSS ? arrow->m_pFromNode : arrow->m_pToNode;
}

IDocumentEvents* DocumentOf(const CBaseProject& project)
{
    if (project.GetDocument() != nullptr)
        return project.GetDocument();
    const CVelkoryject* root = NetworkSupport::RootOf(project);
    return root != nullptr ? root->GetDocument() : nullptr;
}

void SetModified(IDocumentEvents* pDocument)
{
    TraceProjectStep("SetModifiedFlag");
    if (pDocument != nullptr)
        pDocument->SetModifiedFlag(TRUE);
}

void UpdateViews(IDocumentEvents* pDocument)
{
    TraceProjectStep("UpdateAllViews");
    if (pDocument != nullptr)
        pDocument->UpdateAllViews(nullptr);
}

// A sub-network keeps one start and one end node of its own; the main
// project merges its own only when its arrow settings ask for it.
bool IsSubNetwork(const CBaseProject& project)
{
    return project.GetOwnerWork() != nullptr;
}

// The root's recalculation with the undo snapshot of the change, unless the
// change is part of a batch that takes one snapshot at its end.
void RecalculateWithSnapshot(CVelkoryject* pRoot)
{
    if (pRoot != nullptr)
        pRoot->Recalculate(CUndoBatch::IsOpen(pRoot) ? FALSE : TRUE);
}

void ShowRelationRefusal(const CString& strPredecessor, const CString& strSuccessor)
{
    AfxMessageBox("新加入的" + strPredecessor + "与" + strSuccessor + "之间的关系不合法！");
}

// A relation of a new work must name a work of the project: refused here,
// with the message of an illegal relation, before anything changes.
bool RelationsNameKnownWorks(const CBaseProject& project, const CWork& work)
{
    for (INT_PTR i = 0; i < work.m_arrPredecessors.GetSize(); ++i) {
        const CString& code = work.m_arrPredecessors.GetAt(i)->m_strWorkCode;
        if (project.FindWork(code) == nullptr) {
            ShowRelationRefusal(code, work.m_strCode);
            return false;
        }
    }
    for (INT_PTR i = 0; i < work.m_arrSuccessors.GetSize(); ++i) {
        const CString& code = work.m_arrSuccessors.GetAt(i)->m_strWorkCode;
        if (project.FindWork(code) == nullptr) {
            ShowRelationRefusal(work.m_strCode, code);
            return false;
        }
    }
    return true;
}

// Whether the new work, entered after the existing work has given up its
// successors (bDetachSuccessors) or its predecessors, would close a loop:
// one of its successors leads to one of its predecessors. One visit per work.
bool WouldCloseLoop(const CBaseProject& project, const CWork& newWork, const CWork* pDetached,
                    bool bDetachSuccessors)
{
    std::unordered_set<std::string> predecessors{NetworkSupport::Key(newWork.m_strCode)};
    for (INT_PTR i = 0; i < newWork.m_arrPredecessors.GetSize(); ++i)
        predecessors.insert(NetworkSupport::Key(newWork.m_arrPredecessors.GetAt(i)->m_strWorkCode));

    std::vector<const CWork*> stack;
    std::unordered_set<const CWork*> seen;
    for (INT_PTR i = 0; i < newWork.m_arrSuccessors.GetSize(); ++i) {
        const CString& code = newWork.m_arrSuccessors.GetAt(i)->m_strWorkCode;
        if (predecessors.count(NetworkSupport::Key(code)) != 0)
            return true;
        const CWork* work = project.FindWork(code);
        if (work != nullptr && seen.insert(work).second)
            stack.push_back(work);
    }
    while (!stack.empty()) {
        const CWork* work = stack.back();
        stack.pop_back();
        if (bDetachSuccessors && work == pDetached)
            continue;
        for (INT_PTR i = 0; i < work->m_arrSuccessors.GetSize(); ++i) {
            const CWork* next = work->m_arrSuccessors.GetAt(i)->m_pWork;
            if (next == nullptr || (!bDetachSuccessors && next == pDetached))
                continue;
            if (predecessors.count(NetworkSupport::Key(next->m_strCode)) != 0)
                return true;
            if (seen.insert(next).second)
                stack.push_back(next);
        }
    }
    return false;
}

// Deletes, searching from the end, every relation of the list that names the
// code with that type and lag.
template <class Array>
void DeleteMirrors(Array& relations, const CString& strCode, int nType, const COleDateTimeSpan& lag)
{
    for (INT_PTR i = relations.GetSize() - 1; i >= 0; --i) {
        const auto* relation = relations.GetAt(i);
        if (relation->m_strWorkCode == strCode && relation->m_nType == nType && relation->m_spanLag == lag)
            relations.DeleteAt(i);
    }
}

void SetPreliminaryDates(CWork& work, const COleDateTime& start, const COleDateTimeSpan& duration)
{
    work.m_time.m_dtEarlyStart = start;
    work.m_time.m_dtEarlyFinish = start + duration;
    work.m_time.m_dtLateStart = work.m_time.m_dtEarlyStart;
    work.m_time.m_dtLateFinish = work.m_time.m_dtEarlyFinish;
}

void SetDuration(CWork& work, const COleDateTimeSpan& duration)
{
    work.m_time.m_spanPlanDuration = duration;
    work.m_time.m_spanRemaining = duration;
}

// The display network on the time scale, as the diagrams' relayout puts it,
// for choosing the new arrow's row; the recalculation that ends the
// insertion lays it out again.
void PositionDisplayNodes(CVelkoryject& root)
{
    root.RebuildDisplayNetwork();
    CWaitCursor wait;
    root.PlaceNodesOnTimeScale();
}

// The band a new arrow would take on a row: between its end nodes, two
// pixels in from each, two pixels above and below the row's y.
bool IsRowBandOccupied(const CVelkoryject* pRoot, const CLine& arrow, int nRow, int s)
{
    if (pRoot == nullptr)
        return false;
    const CNode* from = arrow.GetFromNode();
    const CNode* to = arrow.GetToNode();
    if (from == nullptr || to == nullptr)
        return false;
    const CRect band(SaturatedInt(from->m_nX + 2LL), nRow * s - 2, SaturatedInt(to->m_nX - 2LL), nRow * s + 2);
    return pRoot->IsAreaOccupied(band, &arrow, nullptr) != FALSE;
}

// Makes the row free for the arrow: one empty row is inserted there when its
// band is taken.
void ClearRow(CVelkoryject* pRoot, const CLine& arrow, int nRow, int s)
{
    if (IsRowBandOccupied(pRoot, arrow, nRow, s))
        pRoot->InsertRows(nRow, 1);
}

} // namespace

CWork* CBaseProject::CreateNewWork()
{
    auto* work = new CWork;
    work->SetOwnerProject(this);
    CString code = GetNextWorkCode(TRUE);
    while (FindWork(code) != nullptr)
        code = GetNextWorkCode(TRUE);
    work->m_strCode = code;
    COleDateTime start;
    const COleDateTime& planStart = m_planInfo.m_dtPlanStart;
    start.SetDate(planStart.GetYear(), planStart.GetMonth(), planStart.GetDay());
    SetPreliminaryDates(*work, start, work->m_time.m_spanPlanDuration);
    for (INT_PTR i = 0; i < m_arrCodes.GetSize(); ++i)
        work->AddWorkCode(m_arrCodes.GetAt(i)->m_strName, CString());
    work->SetCalendarCode("1");
    return work;
}

BOOL CBaseProject::RunWorkDialog(CWork* pWork, BOOL bFlag)
{
    CWorkDialogArgs args;
    args.m_pProject = this;
    args.m_pWork = pWork;
    args.m_bCheckPredecessors = bFlag;
    return RunModalDialog(IDD_WORK_INFO, args) == IDOK ? TRUE : FALSE;
}

BOOL CBaseProject::InsertWorkIntoNetwork(CWork* pWork, int nRowA, int nRowB, int nMode)
{
    if (pWork == nullptr)
        return FALSE;
    // The map would replace (and delete) a work already stored under the
    // code; such a work is never entered.
    if (pWork->m_strCode.IsEmpty() || FindWork(pWork->m_strCode) != nullptr)
        return FALSE;
    if (!RelationsNameKnownWorks(*this, *pWork))
        return FALSE;

    CVelkoryject* root = NetworkSupport::RootOf(*this);
    IDocumentEvents* document = DocumentOf(*this);
    const int s = NetworkSupport::LayerSpacingOf(*this);

    AddWorkToMap(pWork);
    // A relation of the work to itself was refused above (its code named no
    // work yet), so every mirror goes into another work.
    const INT_PTR nPredecessors = pWork->m_arrPredecessors.GetSize();
    const INT_PTR nSuccessors = pWork->m_arrSuccessors.GetSize();
    for (INT_PTR i = 0; i < nPredecessors; ++i) {
        CPreRelat* relation = pWork->m_arrPredecessors.GetAt(i);
        CWork* predecessor = FindWork(relation->m_strWorkCode);
        relation->m_pWork = predecessor;
        predecessor->m_arrSuccessors.Add(new CPosRelat(pWork, relation->m_nType, relation->m_spanLag));
    }
    for (INT_PTR i = 0; i < nSuccessors; ++i) {
        CPosRelat* relation = pWork->m_arrSuccessors.GetAt(i);
        CWork* successor = FindWork(relation->m_strWorkCode);
        relation->m_pWork = successor;
        successor->m_arrPredecessors.Add(new CPreRelat(pWork, relation->m_nType, relation->m_spanLag));
    }

    TraceProjectStep("BuildWorkOrder");
    if (!BuildWorkOrder()) {
        AfxMessageBox("形成了回路！");
        // The mirrors were appended last, so searching from the end takes
        // exactly them out again and leaves every list as it was.
        for (INT_PTR i = 0; i < nPredecessors; ++i) {
            const CPreRelat* relation = pWork->m_arrPredecessors.GetAt(i);
            if (relation->m_pWork != nullptr)
                DeleteMirrors(relation->m_pWork->m_arrSuccessors, pWork->m_strCode, relation->m_nType,
                              relation->m_spanLag);
        }
        for (INT_PTR i = 0; i < nSuccessors; ++i) {
            const CPosRelat* relation = pWork->m_arrSuccessors.GetAt(i);
            if (relation->m_pWork != nullptr)
                DeleteMirrors(relation->m_pWork->m_arrPredecessors, pWork->m_strCode, relation->m_nType,
                              relation->m_spanLag);
        }
        RemoveWorkFromMap(pWork->m_strCode);
        BuildWorkOrder();
        return FALSE;
    }

    CWorkLine* arrow = NetworkSupport::AddWorkArrow(*this, pWork);
    if (root != nullptr)
        root->GetGantViewDoc().AddWork(pWork);
    SetModified(document);

    if (nMode == placeBeforeWork || nMode == placeAfterWork) {
        arrow->m_nRow = nRowA;
        arrow->m_nY = nRowA * s;
        arrow->m_bPlaced = 1;
        NetworkRows::Placed(*this, arrow);
    }

    if (root != nullptr)
        root->CalculateSchedule();

    // The network around the new arrow: first its successor relations, then
    // its predecessor relations, each with a regeneration of its own. The
    // nodes are looked up afresh because the first regeneration replaces the
    // work's end node.
    {
        CWorkPtrArray finishSide;
        CWorkPtrArray startSide;
        {
            AffectedWorkCollection collection(*this, finishSide, startSide);
            for (INT_PTR i = 0; i < pWork->m_arrSuccessors.GetSize(); ++i) {
                const CPosRelat* relation = pWork->m_arrSuccessors.GetAt(i);
                CNode* own = PredecessorSideNode(*this, pWork, relation->m_nType);
                CNode* other = SuccessorSideNode(*this, relation->m_pWork, relation->m_nType);
                if (own != nullptr && other != nullptr)
                    collection.Collect(own, other);
            }
        }
        if (finishSide.GetSize() != 0 || startSide.GetSize() != 0) {
            RegenerateNetwork(finishSide, startSide);
            CompactNetwork(m_arrLines, m_arrNodes);
        }
    }
    {
        CWorkPtrArray finishSide;
        CWorkPtrArray startSide;
        {
            AffectedWorkCollection collection(*this, finishSide, startSide);
            for (INT_PTR i = 0; i < pWork->m_arrPredecessors.GetSize(); ++i) {
                const CPreRelat* relation = pWork->m_arrPredecessors.GetAt(i);
                CNode* other = PredecessorSideNode(*this, relation->m_pWork, relation->m_nType);
                CNode* own = SuccessorSideNode(*this, pWork, relation->m_nType);
                if (own != nullptr && other != nullptr)
                    collection.Collect(other, own);
            }
        }
        if (finishSide.GetSize() != 0 || startSide.GetSize() != 0) {
            RegenerateNetwork(finishSide, startSide);
            CompactNetwork(m_arrLines, m_arrNodes);
        }
    }
    if (IsSubNetwork(*this))
        MergeStartEndNodes();

    // Before or after a work the row is given, and no position is needed:
    // the recalculation below rebuilds the display network and lays every
    // node out anew from the dates alone. Otherwise the row is chosen from
    // the nodes' x. A node's x follows from the dates and the network alone,
    // never from a row, so the recalculation's own layout runs before the
    // choice and still holds after it; the numbering and the snapshot then
    // end the insertion. The layout is run again after the choice when it
    // could differ: start and end nodes are merged only by the
    // recalculation, after the row was chosen on the network before the
    // merge, and the join nodes of expanded sub-projects take their rows
    // from their lines.
    const bool rowGiven = nMode == placeBeforeWork || nMode == placeAfterWork;
    bool laidOut = false;
    if (root != nullptr && !rowGiven) {
        if (root->m_planSetting.m_arrowSetting.m_bSingleStartEnd) {
            PositionDisplayNodes(*root);
        } else {
            root->LayOutDisplayNetwork();
            laidOut = root->m_arrJoinNodes.GetSize() == 0;
        }
    }

    // Now that every node has its x, the arrow gets its row.
    CLine* line = ArrowOf(*this, pWork);
    if (line != nullptr) {
        int row = nRowA;
        switch (nMode) {
        case placeUnconnected: {
            const CNode* end = line->GetToNode();
            row = GetFreeYLeftOf(end != nullptr ? end->m_nX : 0) / s;
            ClearRow(root, *line, row, s);
            break;
        }
        case placeBesideLine:
        case placeBeforeNode:
            row = nRowA + 1;
            ClearRow(root, *line, row, s);
            break;
        case placeAfterNode:
        case placeAtDate:
            ClearRow(root, *line, row, s);
            break;
        case placeBetweenNodes: {
            const int low = nRowA < nRowB ? nRowA : nRowB;
            const int high = nRowA < nRowB ? nRowB : nRowA;
            row = -1;
            for (int r = low; r <= high && row < 0; ++r) {
                if (!IsRowBandOccupied(root, *line, r, s))
                    row = r;
            }
            if (row < 0) {
                row = low + 1;
                ClearRow(root, *line, row, s);
            }
            break;
        }
        default: // before or after a work: the row given
            break;
        }
        const bool wasPlaced = line->m_bPlaced != 0;
        line->m_nRow = row;
        line->m_nY = row * s;
        line->m_bPlaced = 1;
        if (wasPlaced)
            NetworkRows::Moved(*this, line);
        else
            NetworkRows::Placed(*this, line);
        for (CNode* node : {line->m_pFromNode, line->m_pToNode}) {
            if (node != nullptr && !node->m_bPlaced) {
                node->SetRow(row, s);
                node->m_bPlaced = 1;
                NetworkRows::Placed(*this, node);
            }
        }
    }

    if (laidOut)
        root->FinishRecalculation(CUndoBatch::IsOpen(root) ? FALSE : TRUE);
    else
        RecalculateWithSnapshot(root);
    UpdateViews(document);
    return TRUE;
}

CWork* CBaseProject::AddNewWork(int /*nPosition*/)
{
    CWork* work = CreateNewWork();
    if (!RunWorkDialog(work, FALSE)) {
        delete work;
        return nullptr;
    }
    CWaitCursor wait;
    if (!InsertWorkIntoNetwork(work, 0, 0, placeUnconnected)) {
        delete work;
        return nullptr;
    }
    return work;
}

BOOL CBaseProject::AddWorkAfterNode(int nNodeIndex, const COleDateTimeSpan& duration)
{
    const CNode* node = NodeAt(*this, nNodeIndex);
    if (node == nullptr)
        return FALSE;
    CWork* work = CreateNewWork();
    SetDuration(*work, duration);
    SetPreliminaryDates(*work, node->m_dtEvent, duration);
    AddPredecessorsFromNode(nNodeIndex, work->m_arrPredecessors, relationFS, COleDateTimeSpan(0.0));
    if (!RunWorkDialog(work, FALSE)) {
        delete work;
        return FALSE;
    }
    CWaitCursor wait;
    if (!InsertWorkIntoNetwork(work, node->m_nRow, 0, placeAfterNode)) {
        delete work;
        return FALSE;
    }
    return TRUE;
}

BOOL CBaseProject::AddWorkBeforeNode(int nNodeIndex, const COleDateTimeSpan& duration)
{
    const CNode* node = NodeAt(*this, nNodeIndex);
    if (node == nullptr)
        return FALSE;
    CWork* work = CreateNewWork();
    SetDuration(*work, duration);
    SetPreliminaryDates(*work, node->m_dtEvent - duration, duration);
    AddSuccessorsFromNode(nNodeIndex, work->m_arrSuccessors, relationFS, COleDateTimeSpan(0.0));
    if (!RunWorkDialog(work, FALSE)) {
        delete work;
        return FALSE;
    }
    CWaitCursor wait;
    if (!InsertWorkIntoNetwork(work, node->m_nRow, 0, placeBeforeNode)) {
        delete work;
        return FALSE;
    }
    return TRUE;
}

BOOL CBaseProject::AddWorkBetweenNodes(int nFromNodeIndex, int nToNodeIndex)
{
    const CNode* from = NodeAt(*this, nFromNodeIndex);
    const CNode* to = NodeAt(*this, nToNodeIndex);
    if (from == nullptr || to == nullptr)
        return FALSE;
    CWork* work = CreateNewWork();
    SetPreliminaryDates(*work, from->m_dtEvent, work->m_time.m_spanPlanDuration);
    AddPredecessorsFromNode(nFromNodeIndex, work->m_arrPredecessors, relationFS, COleDateTimeSpan(0.0));
    AddSuccessorsFromNode(nToNodeIndex, work->m_arrSuccessors, relationFS, COleDateTimeSpan(0.0));
    if (!RunWorkDialog(work, FALSE)) {
        delete work;
        return FALSE;
    }
    CWaitCursor wait;
    if (!InsertWorkIntoNetwork(work, from->m_nRow, to->m_nRow, placeBetweenNodes)) {
        delete work;
        return FALSE;
    }
    return TRUE;
}

namespace {

// After a work, the new work takes over the existing work's successors and
// follows it; before a work, it takes over its predecessors and precedes it.
void AddWorkNextToWork(CBaseProject& project, const CString& strCode, bool bAfter)
{
    CWork* existing = project.FindWork(strCode);
    if (existing == nullptr)
        return;
    const CLine* arrow = ArrowOf(project, existing);
    const int row = arrow != nullptr ? arrow->m_nRow : 0;

    CWork* work = project.CreateNewWork();
    const COleDateTimeSpan duration = work->m_time.m_spanPlanDuration;
    if (bAfter) {
        SetPreliminaryDates(*work, existing->m_time.m_dtEarlyFinish, duration);
        // New relations: the relation arrow index is the network's to give.
        for (INT_PTR i = 0; i < existing->m_arrSuccessors.GetSize(); ++i) {
            auto* copy = new CPosRelat(*existing->m_arrSuccessors.GetAt(i));
            copy->m_nRelatLineIndex = -1;
            work->m_arrSuccessors.Add(copy);
        }
        work->m_arrPredecessors.Add(new CPreRelat(existing, relationFS, COleDateTimeSpan(0.0)));
    } else {
        // Shown in the dialog only: the insertion schedules the work anew.
        SetPreliminaryDates(*work, existing->m_time.m_dtEarlyStart - duration, duration);
        for (INT_PTR i = 0; i < existing->m_arrPredecessors.GetSize(); ++i)
            work->m_arrPredecessors.Add(new CPreRelat(*existing->m_arrPredecessors.GetAt(i)));
        work->m_arrSuccessors.Add(new CPosRelat(existing, relationFS, COleDateTimeSpan(0.0)));
    }
    if (!project.RunWorkDialog(work, FALSE)) {
        delete work;
        return;
    }

    // A loop the user's relations would close is refused before the
    // existing work gives anything up, so a refusal changes nothing.
    if (!RelationsNameKnownWorks(project, *work)) {
        delete work;
        return;
    }
    if (WouldCloseLoop(project, *work, existing, bAfter)) {
        AfxMessageBox("形成了回路！");
        delete work;
        return;
    }

    CWaitCursor wait;
    CWork before(*existing);
    CWork detached(*existing);
    // The insertion rebuilds the work order and the display network, and a
    // refused insertion gives the relations back through the full
    // synchronisation, which rebuilds them too.
    if (bAfter) {
        detached.m_arrSuccessors.DeleteAll();
        EditSupport::SynchroniseSuccessors(project, existing, &detached);
    } else {
        detached.m_arrPredecessors.DeleteAll();
        EditSupport::SynchronisePredecessors(project, existing, &detached);
    }
    if (!project.InsertWorkIntoNetwork(work, row, 0, bAfter ? placeAfterWork : placeBeforeWork)) {
        delete work;
        // Refused only when the project already held a loop: the existing
        // work gets its neighbours back.
        if (bAfter)
            project.InsertSuccessorRelations(existing, &before);
        else
            project.InsertPredecessorRelations(existing, &before);
    }
}

} // namespace

void CBaseProject::AddWorkAfterWork(const CString& strCode)
{
    AddWorkNextToWork(*this, strCode, true);
}

void CBaseProject::AddWorkBeforeWork(const CString& strCode)
{
    AddWorkNextToWork(*this, strCode, false);
}

BOOL CBaseProject::AddWorkBesideLine(const CString& strCode)
{
    const CWork* existing = FindWork(strCode);
    const CLine* arrow = ArrowOf(*this, existing);
    if (arrow == nullptr || arrow->m_pFromNode == nullptr || arrow->m_pToNode == nullptr)
        return FALSE;
    const int nFrom = IndexOfNode(*this, arrow->m_pFromNode);
    const int nTo = IndexOfNode(*this, arrow->m_pToNode);
    const int row = arrow->m_nRow;

    CWork* work = CreateNewWork();
    SetPreliminaryDates(*work, arrow->m_pFromNode->m_dtEvent, work->m_time.m_spanPlanDuration);
    AddPredecessorsFromNode(nFrom, work->m_arrPredecessors, relationFS, COleDateTimeSpan(0.0));
    AddSuccessorsFromNode(nTo, work->m_arrSuccessors, relationFS, COleDateTimeSpan(0.0));
    if (!RunWorkDialog(work, FALSE)) {
        delete work;
        return FALSE;
    }
    CWaitCursor wait;
    if (!InsertWorkIntoNetwork(work, row, 0, placeBesideLine)) {
        delete work;
        return FALSE;
    }
    return TRUE;
}

BOOL CBaseProject::AddWorkAtDate(const COleDateTimeSpan& duration, int nConstraintType,
                                 const COleDateTime& dtConstraint, int nRow)
{
    CWork* work = CreateNewWork();
    SetDuration(*work, duration);
    SetPreliminaryDates(*work, work->m_time.m_dtEarlyStart, duration);
    if (nConstraintType != CTimeInfo::constraintNone)
        work->m_time.SetConstraint(nConstraintType, dtConstraint, GetTimeUnit());
    else
        work->m_time.m_nConstraintType = CTimeInfo::constraintNone;
    if (!RunWorkDialog(work, TRUE)) {
        delete work;
        return FALSE;
    }
    CWaitCursor wait;
    if (!InsertWorkIntoNetwork(work, nRow, 0, placeAtDate)) {
        delete work;
        return FALSE;
    }
    return TRUE;
}

BOOL CBaseProject::EditWork(CWork* pWork)
{
    if (pWork == nullptr)
        return FALSE;
    CWork copy(*pWork);
    if (!RunWorkDialog(&copy, TRUE))
        return FALSE;

    CWaitCursor wait;
    CVelkoryject* root = NetworkSupport::RootOf(*this);
    IDocumentEvents* document = DocumentOf(*this);
    const CWork original(*pWork);
    const bool changed = copy != *pWork;
    bool scheduleChanged = false;
    if (changed) {
        SetModified(document);
        pWork->m_fCompletedQuantity = copy.m_fCompletedQuantity;
        pWork->m_strQuantityUnit = copy.m_strQuantityUnit;
        pWork->m_fQuantity = copy.m_fQuantity;
        pWork->m_nQuantityRate = copy.m_nQuantityRate;
        pWork->m_fActualAmount = copy.m_fActualAmount;
        pWork->m_fContractAmount = copy.m_fContractAmount;
        pWork->m_nLabour = copy.m_nLabour;
        if (copy.m_strCalendarCode != pWork->m_strCalendarCode) {
            pWork->m_strCalendarCode = copy.m_strCalendarCode;
            scheduleChanged = true;
        }
        if (copy.m_nType != pWork->m_nType) {
            pWork->m_nType = copy.m_nType;
            scheduleChanged = true;
        }
        pWork->m_listRemarks.RemoveAll();
        pWork->m_listRemarks.AddTail(&copy.m_listRemarks);
        pWork->CopyWorkCodes(copy);
        pWork->CopySplits(copy);
        // The drawing caches keep the type; the views rebuild them.
        pWork->MarkNeedsLayout();
    }
    pWork->m_info = copy.m_info;
    if (copy.m_time != pWork->m_time) {
        pWork->m_time = copy.m_time;
        scheduleChanged = true;
    }
    // Whether anything but the relations changed: a refused relation edit
    // restores the lists, and then only these changes are left to undo.
    const bool fieldsChanged = *pWork != original;
    // Both lists are applied before the work order is rebuilt, once; the
    // display network comes with the recalculation that every applied list
    // leads to.
    bool predecessorsApplied = false;
    if (!CPreRelat::IsSameList(pWork->m_arrPredecessors, copy.m_arrPredecessors) &&
        EditSupport::SynchronisePredecessors(*this, pWork, &copy)) {
        predecessorsApplied = true;
        scheduleChanged = true;
    }
    bool successorsApplied = false;
    if (!CPosRelat::IsSameList(pWork->m_arrSuccessors, copy.m_arrSuccessors))
        successorsApplied = EditSupport::SynchroniseSuccessors(*this, pWork, &copy) != FALSE;
    if (predecessorsApplied || successorsApplied)
        BuildWorkOrder();
    if (successorsApplied || scheduleChanged) {
        if (IsSubNetwork(*this))
            MergeStartEndNodes();
        if (root != nullptr) {
            root->CalculateSchedule();
            RecalculateWithSnapshot(root);
        }
    } else if (fieldsChanged && root != nullptr && !CUndoBatch::IsOpen(root)) {
        // Texts, codes, quantities and interruptions alone: no new schedule,
        // but the change is one undo step like any other.
        root->PushUndoSnapshot();
    }
    UpdateViews(document);
    SetModified(document);
    return TRUE;
}
