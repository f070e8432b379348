#include "dialogs/RegisterDialogs.h"

#include "dialogs/WorkInfoDlg.h"
#include "model/WorkDialogArgs.h"
#include "platform/core/ModalDialogs.h"
#include "platform/ui/WinApp.h"

void RegisterDialogTemplates()
{
    CWorkInfoDlg::RegisterTemplate();
}

void RegisterDialogs(CModalDialogRegistry& registry)
{
    RegisterDialogTemplates();
    registry.Register(IDD_WORK_INFO, [](CDialogArgs& args) -> INT_PTR {
        auto* work = dynamic_cast<CWorkDialogArgs*>(&args);
        if (!work)
            return IDCANCEL;
        CWorkInfoDlg dialog(work->m_pProject, work->m_pWork, AfxGetMainWnd());
        dialog.SetCheckPredecessors(work->m_bCheckPredecessors);
        return dialog.DoModal();
    });
}
