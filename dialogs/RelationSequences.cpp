/*
 * Runs the dialog sequences for adding, editing and deleting relations and for creating flow work.
 * Each sequence checks its input, asks the user and stops without a change on a cancel. Editing
 * and deleting share PickRelation to settle on one candidate. Adding, deleting and flow creation
 * call the project here, while the modify dialog applies its own change.
 */
#include "dialogs/RelationSequences.h"

#include "dialogs/FlowDurationDlg.h"
#include "dialogs/FlowParamDlg.h"
#include "dialogs/ModifyRelationDlg.h"
#include "dialogs/NewRelationDlg.h"
#include "dialogs/RelationItem.h"
#include "dialogs/SelectRelationDlg.h"
#include "model/Work.h"
#include "platform/core/MessageBox.h"

BOOL AddRelationByDialog(CWnd* pParent, CWork* pPredecessor, CWork* pSuccessor, int nType)
{
    if (!pPredecessor || !pSuccessor)
        return FALSE;
    CBaseProject* project = pPredecessor->GetOwnerProject();
    // Relations are added by work code within one project, so works of different owners are turned
    // away before the dialog opens.
    if (project != pSuccessor->GetOwnerProject()) {
        AfxMessageBox("对不起!分属于两个子工程的工作之间不能增加关系!", MB_OK);
        return FALSE;
    }
    CHitRecord item;
    item.m_pPredecessor = pPredecessor;
    item.m_pSuccessor = pSuccessor;
    item.m_nRelationType = nType;
    item.m_spanLag = COleDateTimeSpan(0.0);
    CNewRelationDlg dialog(pParent, item);
    // Two works without an owner pass the comparison above, as both projects are null, so the
    // pointer is tested again before use.
    if (dialog.DoModal() != IDOK || !project)
        return FALSE;
    // The type and lag come from item, which the dialog overwrote on OK; nType was just the
    // starting choice.
    return project->AddRelation(pPredecessor->m_strCode, pSuccessor->m_strCode, item.m_nRelationType, item.m_spanLag);
}

// Returns the array's own record, not a copy, so the candidates must stay alive while the result
// is in use. Null means an empty array or a cancelled choice.
const CHitRecord* PickRelation(CWnd* pParent, const CHitRecordArray& candidates)
{
    const INT_PTR count = candidates.GetSize();
    if (count == 0)
        return nullptr;
    if (count == 1)
        return candidates.GetAt(0);
    CSelectRelationDlg choice(pParent, candidates);
    // The chosen index is checked against the array: with 3 candidates, 0 to 2 are accepted, and
    // -1 or 3 counts as no choice.
    if (choice.DoModal() != IDOK || choice.m_nChosen < 0 || choice.m_nChosen >= count)
        return nullptr;
    return candidates.GetAt(choice.m_nChosen);
}

void EditRelationByDialog(CWnd* pParent, const CHitRecordArray& candidates)
{
    const CHitRecord* chosen = PickRelation(pParent, candidates);
    if (!chosen)
        return;
    CModifyRelationDlg dialog(pParent, *chosen);
    dialog.DoModal();
}

BOOL DeleteRelationByDialog(CWnd* pParent, const CHitRecordArray& candidates)
{
    const CHitRecord* chosen = PickRelation(pParent, candidates);
    if (!chosen || !chosen->m_pPredecessor || !chosen->m_pSuccessor)
        return FALSE;
    CBaseProject* project = ProjectOf(*chosen);
    // The codes are copied because the question and the deletion both need them, and the deletion
    // may invalidate the record they came from.
    const CString predecessor = chosen->m_pPredecessor->m_strCode;
    const CString successor = chosen->m_pSuccessor->m_strCode;
    const CString question = "确实要删除关系" + predecessor + " -> " + successor + " [" +
                             CWork::GetRelationTypeName(chosen->m_nRelationType) + "] " + "吗？";
    if (!project || AfxMessageBox(question, MB_YESNO) != IDYES)
        return FALSE;
    project->DeleteRelation(predecessor, successor, TRUE);
    return TRUE;
}

BOOL CreateFlowWorkByDialog(CWnd* pParent, CBaseProject& project, CWorkPtrArray& works)
{
    if (works.GetSize() < 2)
        return FALSE;
    // The chain is checked before any dialog opens, so the user does not enter parameters for a
    // selection that cannot be used.
    if (!project.IsFlowChain(works)) {
        AfxMessageBox("对不起，该选择不能做为流水基段！", MB_OK);
        return FALSE;
    }
    CFlowParamDlg parameters;
    if (parameters.DoModal() != IDOK)
        return FALSE;
    // One section of one layer is the chain itself.
    if (parameters.m_nSections < 2 && parameters.m_nLayers < 2)
        return FALSE;
    // This dialog needs the section count from the first one, which fixes their order. Cancelling
    // here leaves the project unchanged, as segments are created after both are confirmed.
    CFlowDurationDlg durations(&project, works, parameters.m_nSections, pParent);
    if (durations.DoModal() != IDOK)
        return FALSE;
    project.CreateFlowSegments(works, durations.m_arrDurations, parameters.m_nSections, parameters.m_nLayers,
                               parameters.m_nUndulation, parameters.m_nDirection, parameters.m_nLayout,
                               parameters.m_bNumberedNames);
    return TRUE;
}
