/*
 * Edits a copy of a labour range and writes it back only when OK passes the checks, so cancelling
 * leaves the caller's object as it was. The project is used only for its time unit, which selects
 * the date format.
 */
#include "dialogs/LabourRangeDlg.h"

#include "dialogs/SpanInUnit.h"
#include "model/BaseProject.h"
#include "model/LabourResLine.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/DataExchange.h"

namespace {

constexpr UINT IDC_START = 1419;
constexpr UINT IDC_END = 1420;
constexpr UINT IDC_AMOUNT = 1421;

} // namespace

void CLabourRangeDlg::RegisterTemplate()
{
    using namespace dlg;
    AfxRegisterDialogTemplate(IDD, Dialog("输入指定范围内的劳动力资源", {
        Group("劳动力资源信息", {
            Label("从").At(0, 0), Date(IDC_START).Size(130, 0).At(0, 1),
            Label("到").At(1, 0), Date(IDC_END).Size(130, 0).At(1, 1),
            Label("每日用量:").At(2, 0), Row({Edit(IDC_AMOUNT).Style(ES_NUMBER), Label("人/天")}).At(2, 1),
        }).At(0, 0),
        ButtonRow(),
    }));
}

// Without a project the unit is 1. The range is kept as a plain pointer and must outlive the
// dialog; when it is null, OK closes without storing anything in a range.
CLabourRangeDlg::CLabourRangeDlg(CBaseProject* pProject, CLabourResLine* pRange, CWnd* pParent)
    : CDialog(IDD, pParent), m_nTimeUnit(pProject ? pProject->GetTimeUnit() : 1), m_pRange(pRange)
{
    CopyFromRange();
    if (!AfxFindDialogTemplate(IDD))
        RegisterTemplate();
}

void CLabourRangeDlg::CopyFromRange()
{
    if (!m_pRange)
        return;
    m_dtStart = m_pRange->m_dtStart;
    m_dtEnd = m_pRange->m_dtEnd;
    m_nAmount = m_pRange->m_nAmount;
}

void CLabourRangeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    m_kit.Exchange(pDX);
    DDX_DateTimeCtrl(pDX, IDC_START, m_dtStart);
    DDX_DateTimeCtrl(pDX, IDC_END, m_dtEnd);
    DDX_Text(pDX, IDC_AMOUNT, m_nAmount);
    DDV_MinMaxInt(pDX, m_nAmount, 0, 10000);
}

BOOL CLabourRangeDlg::OnInitDialog()
{
    // Read again before the base call fills the controls, so changes made to the range since
    // construction show up.
    CopyFromRange();
    CDialog::OnInitDialog();
    for (UINT id : {IDC_START, IDC_END})
        if (auto* picker = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(static_cast<int>(id))))
            picker->SetFormat(DatePickerFormat(m_nTimeUnit));
    m_kit.Dress();
    return TRUE;
}

void CLabourRangeDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Equal times are refused too. The range is still untouched here, and the focus goes to the
    // end date for correction.
    if (!(m_dtEnd > m_dtStart)) {
        AfxMessageBox("结束时间必须晚于开始时间！", MB_OK);
        if (CWnd* end = GetDlgItem(IDC_END))
            end->SetFocus();
        return;
    }
    if (m_pRange) {
        m_pRange->m_dtStart = m_dtStart;
        m_pRange->m_dtEnd = m_dtEnd;
        m_pRange->m_nAmount = m_nAmount;
    }
    EndDialog(IDOK);
}
