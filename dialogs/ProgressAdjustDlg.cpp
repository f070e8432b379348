/*
 * Asks for a front-line date and has the project bring its progress to it. The picker exchanges
 * its value with m_dtFrontLine, and OnOK closes the dialog once the project accepts that date.
 */
#include "dialogs/ProgressAdjustDlg.h"

#include "model/BaseProject.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/DataExchange.h"

namespace {

constexpr UINT IDC_DATE = 1379;

} // namespace

void CProgressAdjustDlg::RegisterTemplate()
{
    using namespace dlg;
    AfxRegisterDialogTemplate(IDD, Dialog("进度调整", {
        Label("调整日期：").At(0, 0),
        Date(IDC_DATE).Size(160, 0).At(0, 1),
        ButtonRow(),
    }));
}

// Without a project the unit falls back to 1, which selects the format without hours.
CProgressAdjustDlg::CProgressAdjustDlg(CBaseProject* pProject, CWnd* pParent)
    : CDialog(IDD, pParent), m_dtFrontLine(COleDateTime::GetCurrentTime()),
      m_nTimeUnit(pProject ? pProject->GetTimeUnit() : 1), m_pProject(pProject)
{
    if (!AfxFindDialogTemplate(IDD))
        RegisterTemplate();
}

void CProgressAdjustDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    m_kit.Exchange(pDX);
    DDX_DateTimeCtrl(pDX, IDC_DATE, m_dtFrontLine);
}

BOOL CProgressAdjustDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* picker = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(IDC_DATE)))
        picker->SetFormat(m_nTimeUnit == 1 ? "yyyy年MM月dd日" : "yyyy年MM月dd日HH小时");
    m_kit.Dress();
    return TRUE;
}

void CProgressAdjustDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A refusal returns before EndDialog, so the user can pick another date. With no project there
    // is nothing to update and the dialog just closes.
    if (m_pProject && !m_pProject->UpdateProgressToFrontLine(m_dtFrontLine)) {
        AfxMessageBox("前锋线时间设置错误！", MB_OK);
        return;
    }
    EndDialog(IDOK);
}
