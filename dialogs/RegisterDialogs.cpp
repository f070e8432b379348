/*
 * Connects dialog ids to the code that builds and runs the dialogs. RegisterDialogs first
 * registers the templates and then stores one handler per id in the registry. A handler receives
 * its arguments through the base type CDialogArgs, casts them to the type its dialog needs, builds
 * the dialog on the stack with the main window as parent and returns the DoModal result.
 */
#include "dialogs/RegisterDialogs.h"

#include "dialogs/DeleteWorkDlg.h"
#include "dialogs/FindWorkDlg.h"
#include "dialogs/FlowDurationDlg.h"
#include "dialogs/FlowLayoutPictures.h"
#include "dialogs/FlowParamDlg.h"
#include "dialogs/LabourRangeDlg.h"
#include "dialogs/ModifyRelationDlg.h"
#include "dialogs/NewRelationDlg.h"
#include "dialogs/ProgressAdjustDlg.h"
#include "dialogs/SelectRelationDlg.h"
#include "dialogs/WorkInfoDlg.h"
#include "engine/LabourRangeDialog.h"
#include "model/DeleteWorksDialogArgs.h"
#include "model/WorkDialogArgs.h"
#include "platform/core/ModalDialogs.h"
#include "platform/ui/WinApp.h"

void RegisterDialogTemplates()
{
    CWorkInfoDlg::RegisterTemplate();
    CNewRelationDlg::RegisterTemplate();
    // The relation and progress dialogs also register their template on construction if none is
    // found, so after this call their constructors skip that step.
    CModifyRelationDlg::RegisterTemplate();
    CSelectRelationDlg::RegisterTemplate();
    CFindWorkDlg::RegisterTemplate();
    CFlowParamDlg::RegisterTemplate();
    CFlowDurationDlg::RegisterTemplate();
    CDeleteWorkDlg::RegisterTemplate();
    CProgressAdjustDlg::RegisterTemplate();
    CLabourRangeDlg::RegisterTemplate();
    RegisterFlowLayoutPictures();
}

void RegisterDialogs(CModalDialogRegistry& registry)
{
    RegisterDialogTemplates();
    registry.Register(IDD_WORK_INFO, [](CDialogArgs& args) -> INT_PTR {
        auto* work = dynamic_cast<CWorkDialogArgs*>(&args);
        // Arguments of another type make the cast null, and the caller sees the same result as a
        // cancelled dialog.
        if (!work)
            return IDCANCEL;
        CWorkInfoDlg dialog(work->m_pProject, work->m_pWork, AfxGetMainWnd());
        dialog.SetCheckPredecessors(work->m_bCheckPredecessors);
        return dialog.DoModal();
    });
    registry.Register(IDD_DELETE_WORKS, [](CDialogArgs& args) -> INT_PTR {
        auto* works = dynamic_cast<CDeleteWorksDlgArgs*>(&args);
        if (!works)
            return IDCANCEL;
        CDeleteWorkDlg dialog(works->m_arrWorks, AfxGetMainWnd());
        // The question has to be set before DoModal, which does not return until the dialog has
        // closed.
        dialog.m_strQuestion = works->m_strQuestion;
        return dialog.DoModal();
    });
    registry.Register(IDD_LABOUR_RANGE, [](CDialogArgs& args) -> INT_PTR {
        auto* range = dynamic_cast<CLabourRangeDlgArgs*>(&args);
        if (!range)
            return IDCANCEL;
        CLabourRangeDlg dialog(range->m_pProject, range->m_pRange, AfxGetMainWnd());
        // Replaces whatever unit the constructor left with the caller's, before the dialog is
        // shown.
        dialog.m_nTimeUnit = range->m_nTimeUnit;
        return dialog.DoModal();
    });
}
