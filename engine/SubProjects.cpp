// Sub-projects: another project file brought into a work, either merged into
// the network in the work's place or embedded as a CChildProject that the
// diagrams show expanded or collapsed; and an embedded sub-project turned
// back into an ordinary work.

#include <climits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/NetworkRows.h"
#include "engine/NetworkSupport.h"
#include "engine/ProjectTree.h"
#include "model/CalendarData.h"
#include "model/ChildProject.h"
#include "model/NetPlanDoc.h"
#include "model/RelatLine.h"
#include "model/SubProjectDialogArgs.h"
#include "model/VelkoryProject.h"
#include "model/WorkLine.h"
#include "platform/core/CompoundFile.h"
#include "platform/core/DocumentEvents.h"
#include "platform/core/Exception.h"
#include "platform/core/FileDialogs.h"
#include "platform/core/Geometry.h"
#include "platform/core/MessageBox.h"

namespace {

const char* const kOpenTitle = "打开工程文件";
const char* const kOpenFilter = "网络计划文档(*.prj)|*.prj||";
const char* const kNoWorks = "工程中没有工作，不能作为子工程！！";
const char* const kEmbedRefused = "作为子工程的工作与其它工作之间不能有SF，FF类型的紧前关系和SS，SF的紧后关系！";
const char* const kFormatError = "意外的文件格式。";
const char* const kDefaultCalendar = "1";

CLine* LineOf(const CBaseProject& project, const CWork& work)
{
    if (work.m_nLineIndex < 0 || work.m_nLineIndex >= project.m_arrLines.GetSize())
        return nullptr;
    return project.m_arrLines.GetAt(work.m_nLineIndex);
}

// The band below a work's arrow that a sub-network of nRows more rows would
// cover once its first row stands on the arrow's row.
CRect BandBelow(const CLine& line, int nSpacing, int nRows)
{
    const int fromX = line.m_pFromNode != nullptr ? line.m_pFromNode->m_nX : 0;
    const int toX = line.m_pToNode != nullptr ? line.m_pToNode->m_nX : 0;
    const int top = line.m_nY + nSpacing / 2;
    return CRect(fromX, top, toX, top + nRows * nSpacing);
}

void UpdateViews(IDocumentEvents* document)
{
    if (document != nullptr)
        document->UpdateAllViews(nullptr);
}

void SetModified(IDocumentEvents* document)
{
    if (document != nullptr)
        document->SetModifiedFlag(TRUE);
}

// Every relation that names the old work in the neighbours of the old work
// names the new one instead: the neighbours keep their lists, only the
// object behind the code changes.
void RepointNeighbours(CBaseProject& project, const CWork& oldWork, CWork* pNewWork)
{
    for (INT_PTR i = 0; i < oldWork.m_arrPredecessors.GetSize(); ++i) {
        const CPreRelat* relation = oldWork.m_arrPredecessors.GetAt(i);
        CWork* predecessor = project.FindWork(relation->m_strWorkCode);
        if (predecessor == nullptr)
            continue;
        for (INT_PTR k = 0; k < predecessor->m_arrSuccessors.GetSize(); ++k) {
            CPosRelat* mirror = predecessor->m_arrSuccessors.GetAt(k);
            if (mirror->m_strWorkCode == oldWork.m_strCode)
                mirror->m_pWork = pNewWork;
        }
    }
    for (INT_PTR i = 0; i < oldWork.m_arrSuccessors.GetSize(); ++i) {
        const CPosRelat* relation = oldWork.m_arrSuccessors.GetAt(i);
        CWork* successor = project.FindWork(relation->m_strWorkCode);
        if (successor == nullptr)
            continue;
        for (INT_PTR k = 0; k < successor->m_arrPredecessors.GetSize(); ++k) {
            CPreRelat* mirror = successor->m_arrPredecessors.GetAt(k);
            if (mirror->m_strWorkCode == oldWork.m_strCode)
                mirror->m_pWork = pNewWork;
        }
    }
}

// Replaces the work's object in the works map without moving its place in
// the map's visiting order, which decides the work order.
void ReplaceInMap(CBaseProject& project, CWork& oldWork, CWork* pNewWork)
{
    project.m_mapWorks.SetAt(oldWork.m_strCode, pNewWork);
    pNewWork->SetOwnerProject(&project);
    RepointNeighbours(project, oldWork, pNewWork);
}

void ReplaceOutlineRow(CVelkoryject* root, CWork* pOld, CWork* pNew)
{
    if (root == nullptr)
        return;
    root->GetGantViewDoc().RemoveWork(pOld);
    root->GetGantViewDoc().AddWork(pNew);
}

// Reads a project file into a document of its own. It is opened as the
// document opens a file, except that it neither shows views nor takes the
// marks that sibling programs leave for the document the user opens.
std::unique_ptr<CNetPlanDoc> LoadTemporaryDocument(const CString& path)
{
    auto document = std::make_unique<CNetPlanDoc>();
    try {
        std::vector<BYTE> bytes = CCompoundFile::ReadContents(path);
        // A file without archive content holds an empty project.
        if (!bytes.empty())
            document->LoadFromBytes(std::move(bytes));
    } catch (CException* e) {
        char text[512] = {};
        if (dynamic_cast<CFileException*>(e) != nullptr && e->GetErrorMessage(text, sizeof text) && text[0])
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        else
            AfxMessageBox(kFormatError, MB_OK | MB_ICONEXCLAMATION);
        e->Delete();
        return nullptr;
    }
    return document;
}

bool CanBeEmbedded(const CWork& work)
{
    for (INT_PTR i = 0; i < work.m_arrPredecessors.GetSize(); ++i) {
        const int type = work.m_arrPredecessors.GetAt(i)->m_nType;
        if (type == relationFF || type == relationSF)
            return false;
    }
    for (INT_PTR i = 0; i < work.m_arrSuccessors.GetSize(); ++i) {
        const int type = work.m_arrSuccessors.GetAt(i)->m_nType;
        if (type == relationSS || type == relationSF)
            return false;
    }
    return true;
}

std::vector<CWork*> WorksInMapOrder(const CBaseProject& project)
{
    std::vector<CWork*> works;
    POSITION pos = project.m_mapWorks.GetStartPosition();
    while (pos != nullptr) {
        CString code;
        CWork* work = nullptr;
        project.m_mapWorks.GetNextAssoc(pos, code, work);
        if (work != nullptr)
            works.push_back(work);
    }
    return works;
}

struct RelationCopy {
    CString code;
    int type;
    COleDateTimeSpan lag;
};

} // namespace

void CChildProject::Expand(BOOL bExpand, BOOL bRecalculate)
{
    if ((m_bExpanded != FALSE) == (bExpand != FALSE))
        return;
    m_bExpanded = bExpand ? TRUE : FALSE;

    CVelkoryject* root = NetworkSupport::RootOf(m_subProject);
    CBaseProject* owner = GetOwnerProject();
    if (root == nullptr)
        return;
    const int spacing = root->m_planSetting.m_arrowSetting.GetLayerSpacing();
    int highest = 0;
    int lowest = INT_MAX;
    ProjectTree::GetRowRange(m_subProject, highest, lowest);
    const bool hasRows = lowest != INT_MAX;

    if (m_bExpanded) {
        CLine* line = owner != nullptr ? LineOf(*owner, *this) : nullptr;
        if (line != nullptr && hasRows) {
            ProjectTree::ShiftRows(m_subProject, line->m_nRow - lowest, spacing);
            const int extra = highest - lowest;
            // The rows from the arrow's own downwards make room, so what
            // stood beside the arrow meets the sub-network on its last row;
            // collapsing removes exactly the rows this freed.
            if (root->IsAreaOccupied(BandBelow(*line, spacing, extra), nullptr, nullptr))
                root->ShiftDisplayRows(line->m_nRow, extra);
        }
    } else {
        root->RebuildDisplayNetwork();
        if (hasRows) {
            for (int row = highest; row >= lowest; --row)
                root->RemoveEmptyRow(row);
        }
    }

    if (bRecalculate) {
        root->ComputeLogicLevels(0);
        root->Recalculate(TRUE);
        UpdateViews(root->GetDocument());
    }
}

BOOL CBaseProject::DissolveSubProject(CChildProject* pChild)
{
    if (pChild == nullptr || FindWork(pChild->m_strCode) != pChild)
        return FALSE;
    auto* work = new CWork;
    *work = static_cast<const CWork&>(*pChild);
    ReplaceInMap(*this, *pChild, work);

    CVelkoryject* root = NetworkSupport::RootOf(*this);
    if (root != nullptr) {
        root->BuildWorkOrder();
        root->CalculateSchedule();
        root->Recalculate(TRUE);
    } else {
        BuildWorkOrder();
    }
    SetModified(m_pDocument);
    ReplaceOutlineRow(root, pChild, work);
    // The sub-network goes with the sub-project work.
    delete pChild;
    UpdateViews(m_pDocument);
    return TRUE;
}

BOOL CBaseProject::ImportSubProject(CWork* pWork)
{
    if (pWork == nullptr || FindWork(pWork->m_strCode) != pWork)
        return FALSE;
    CString path;
    if (!PromptForOpenFile(kOpenTitle, kOpenFilter, path))
        return FALSE;
    const std::unique_ptr<CNetPlanDoc> temporary = LoadTemporaryDocument(path);
    if (temporary == nullptr)
        return FALSE;
    CVelkoryject& loaded = temporary->GetProject();
    if (loaded.m_mapWorks.GetCount() == 0) {
        AfxMessageBox(kNoWorks);
        return FALSE;
    }
    CImportModeDlgArgs mode;
    mode.m_nMode = CImportModeDlgArgs::modeMerge;
    if (RunModalDialog(IDD_IMPORT_MODE, mode) != IDOK)
        return FALSE;

    CVelkoryject* root = NetworkSupport::RootOf(*this);

    if (mode.m_nMode == CImportModeDlgArgs::modeEmbed) {
        if (!CanBeEmbedded(*pWork)) {
            AfxMessageBox(kEmbedRefused);
            return FALSE;
        }
        loaded.MergeStartEndNodes();
        auto* child = new CChildProject;
        *static_cast<CWork*>(child) = *pWork;
        child->m_subProject.CopyFrom(loaded);
        child->m_subProject.SetOwnerWork(child);
        child->SetDocument(m_pDocument);
        child->SetRootProject(m_pRootProject);
        child->SetFilePath(path);
        ReplaceInMap(*this, *pWork, child);
        ProjectTree::RelinkRelations(child->m_subProject);

        if (root != nullptr) {
            root->BuildWorkOrder();
            root->CalculateSchedule();
        } else {
            BuildWorkOrder();
        }
        child->m_time.m_spanRemaining = child->m_time.m_spanPlanDuration;
        child->SetExpandedFlag(FALSE);
        child->Expand(TRUE, FALSE);
        if (root != nullptr)
            root->Recalculate(TRUE);
        SetModified(m_pDocument);
        ReplaceOutlineRow(root, pWork, child);
        if (root != nullptr && root->m_pCurrentWork == pWork)
            root->m_pCurrentWork = nullptr;
        if (m_pCurrentWork == pWork)
            m_pCurrentWork = nullptr;
        delete pWork;
        UpdateViews(m_pDocument);
        return TRUE;
    }

    // Merging: the loaded network, scheduled from the work's start in the
    // work's calendar, takes the work's place.
    loaded.MergeStartEndNodes();
    const CCalendarData* calendar = FindCalendar(pWork->GetCalendarCode());
    if (calendar == nullptr)
        calendar = FindCalendar(kDefaultCalendar);
    // Without a calendar to copy the loaded project keeps its own.
    // The loaded time scale stays bound to the calendar object it knows.
    if (calendar != nullptr) {
        if (CCalendarData* own = loaded.FindCalendar(kDefaultCalendar)) {
            *own = *calendar;
            own->m_strCode = kDefaultCalendar;
        } else {
            auto* copy = new CCalendarData(*calendar);
            copy->m_strCode = kDefaultCalendar;
            loaded.m_mapCalendars.SetAt(copy->m_strCode, copy);
        }
    }
    const std::vector<CWork*> loadedWorks = WorksInMapOrder(loaded);
    for (CWork* work : loadedWorks)
        work->SetCalendarCode(kDefaultCalendar);
    loaded.m_planInfo.SetPlanStart(pWork->m_time.m_dtEarlyStart);
    loaded.CalculateSchedule();
    pWork->m_time.m_spanPlanDuration = loaded.m_planInfo.GetDuration();
    if (root != nullptr) {
        root->CalculateSchedule();
        root->RelayoutDiagrams();
    }

    // Room for the loaded rows from the work's arrow's row downwards, as for
    // expanding.
    const int spacing = NetworkSupport::LayerSpacingOf(*this);
    int highest = 0;
    int lowest = INT_MAX;
    ProjectTree::GetRowRange(loaded, highest, lowest);
    if (CLine* line = LineOf(*this, *pWork); line != nullptr && lowest != INT_MAX) {
        ProjectTree::ShiftRows(loaded, line->m_nRow - lowest, spacing);
        const int extra = highest - lowest;
        if (root != nullptr && root->IsAreaOccupied(BandBelow(*line, spacing, extra), nullptr, nullptr))
            root->InsertRows(line->m_nRow, extra);
    }

    // The loaded works, lines and nodes move over with fresh codes and ids.
    const int lineOffset = static_cast<int>(m_arrLines.GetSize());
    const int nodeOffset = static_cast<int>(m_arrNodes.GetSize());
    std::map<CString, CString> newCodes;
    for (CWork* work : loadedWorks) {
        CString code;
        do
            code = GetNextWorkCode(TRUE);
        while (FindWork(code) != nullptr);
        newCodes[work->m_strCode] = code;
        work->CopyWorkCodes(*pWork);
        if (work->m_nLineIndex >= 0)
            work->m_nLineIndex += lineOffset;
        work->m_strCode = code;
        AddWorkToMap(work);
        if (work->IsKindOf(RUNTIME_CLASS(CChildProject))) {
            auto* child = static_cast<CChildProject*>(work);
            child->SetDocument(m_pDocument);
            child->SetRootProject(m_pRootProject);
        }
    }
    loaded.m_mapWorks.RemoveAll();
    auto renamed = [&](const CString& old) {
        const auto it = newCodes.find(old);
        return it != newCodes.end() ? it->second : old;
    };
    // Join ends point into the loaded project's display network, which goes.
    loaded.ResetJoinEnds();
    for (INT_PTR i = 0; i < loaded.m_arrLines.GetSize(); ++i) {
        CLine* line = loaded.m_arrLines.GetAt(i);
        line->m_nId += lineOffset;
        line->m_pProject = this;
        if (line->IsWorkArrow()) {
            auto* arrow = static_cast<CWorkLine*>(line);
            arrow->m_strWorkCode = renamed(arrow->m_strWorkCode);
        } else if (line->IsDummy()) {
            CRelatRecArray& records = static_cast<CRelatLine*>(line)->m_arrRecords;
            for (INT_PTR k = 0; k < records.GetSize(); ++k) {
                CRelatRec* record = records.GetAt(k);
                record->m_strPredecessorCode = renamed(record->m_strPredecessorCode);
                record->m_strSuccessorCode = renamed(record->m_strSuccessorCode);
            }
        }
        m_arrLines.Add(line);
    }
    for (INT_PTR i = 0; i < loaded.m_arrNodes.GetSize(); ++i) {
        CNode* node = loaded.m_arrNodes.GetAt(i);
        node->m_nId += nodeOffset;
        node->m_pProject = this;
    }
    for (INT_PTR i = 0; i < loaded.m_arrLines.GetSize(); ++i) {
        CLine* line = loaded.m_arrLines.GetAt(i);
        if (line->m_pFromNode != nullptr)
            line->m_nFromId = line->m_pFromNode->m_nId;
        if (line->m_pToNode != nullptr)
            line->m_nToId = line->m_pToNode->m_nId;
    }
    for (INT_PTR i = 0; i < loaded.m_arrNodes.GetSize(); ++i)
        m_arrNodes.Add(loaded.m_arrNodes.GetAt(i));
    loaded.m_arrLines.RemoveAll();
    loaded.m_arrNodes.RemoveAll();
    // The loaded network joined this one as it stands.
    NetworkRows::Forget(*this);
    // The loaded project's own lists no longer own what moved over.
    loaded.m_arrDisplayNodes.RemoveAll();
    loaded.m_arrDisplayLines.RemoveAll();
    loaded.m_arrFlatWorks.RemoveAll();
    loaded.m_arrWorkOrder.RemoveAll();

    std::vector<CWork*> startWorks;
    std::vector<CWork*> endWorks;
    for (CWork* work : loadedWorks) {
        // A relation naming no work of the loaded file cannot come along:
        // its code would name one of this project's works.
        for (INT_PTR k = work->m_arrPredecessors.GetSize() - 1; k >= 0; --k) {
            CPreRelat* relation = work->m_arrPredecessors.GetAt(k);
            if (relation->m_pWork == nullptr)
                work->m_arrPredecessors.DeleteAt(k);
            else
                relation->m_strWorkCode = relation->m_pWork->m_strCode;
        }
        for (INT_PTR k = work->m_arrSuccessors.GetSize() - 1; k >= 0; --k) {
            CPosRelat* relation = work->m_arrSuccessors.GetAt(k);
            if (relation->m_pWork == nullptr) {
                work->m_arrSuccessors.DeleteAt(k);
                continue;
            }
            relation->m_strWorkCode = relation->m_pWork->m_strCode;
            if (relation->m_nRelatLineIndex >= 0)
                relation->m_nRelatLineIndex += lineOffset;
        }
        if (work->m_arrPredecessors.GetSize() == 0)
            startWorks.push_back(work);
        if (work->m_arrSuccessors.GetSize() == 0)
            endWorks.push_back(work);
    }

    // The work's neighbours are linked to the merged network's ends, with
    // the types and lags they had with the work.
    std::vector<RelationCopy> predecessors;
    for (INT_PTR i = 0; i < pWork->m_arrPredecessors.GetSize(); ++i) {
        const CPreRelat* relation = pWork->m_arrPredecessors.GetAt(i);
        predecessors.push_back({relation->m_strWorkCode, relation->m_nType, relation->m_spanLag});
    }
    std::vector<RelationCopy> successors;
    for (INT_PTR i = 0; i < pWork->m_arrSuccessors.GetSize(); ++i) {
        const CPosRelat* relation = pWork->m_arrSuccessors.GetAt(i);
        successors.push_back({relation->m_strWorkCode, relation->m_nType, relation->m_spanLag});
    }
    const CString workCode = pWork->m_strCode;
    for (auto it = predecessors.rbegin(); it != predecessors.rend(); ++it) {
        CWork* predecessor = FindWork(it->code);
        if (predecessor == nullptr)
            continue;
        CWork edited(*predecessor);
        for (INT_PTR k = edited.m_arrSuccessors.GetSize() - 1; k >= 0; --k) {
            if (edited.m_arrSuccessors.GetAt(k)->m_strWorkCode == workCode)
                edited.m_arrSuccessors.DeleteAt(k);
        }
        const bool toStarts = it->type == relationFS || it->type == relationSS;
        for (CWork* target : toStarts ? startWorks : endWorks)
            edited.m_arrSuccessors.Add(new CPosRelat(target, it->type, it->lag));
        InsertSuccessorRelations(predecessor, &edited);
    }
    for (auto it = successors.rbegin(); it != successors.rend(); ++it) {
        CWork* successor = FindWork(it->code);
        if (successor == nullptr)
            continue;
        CWork edited(*successor);
        for (INT_PTR k = edited.m_arrPredecessors.GetSize() - 1; k >= 0; --k) {
            if (edited.m_arrPredecessors.GetAt(k)->m_strWorkCode == workCode)
                edited.m_arrPredecessors.DeleteAt(k);
        }
        const bool fromEnds = it->type == relationFS || it->type == relationFF;
        for (CWork* source : fromEnds ? endWorks : startWorks)
            edited.m_arrPredecessors.Add(new CPreRelat(source, it->type, it->lag));
        InsertPredecessorRelations(successor, &edited);
    }

    DeleteWork(workCode, TRUE);
    if (root != nullptr) {
        root->GetGantViewDoc().Rebuild();
        root->CalculateSchedule();
    }
    SetModified(m_pDocument);
    return TRUE;
}
