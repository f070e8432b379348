/*
 * Shows the caller's lines in a list box under a question the caller may replace before the dialog
 * opens; the lines are held by reference, so their array must outlive the dialog.
 */
#include "dialogs/DeleteWorkDlg.h"

namespace {

constexpr UINT IDC_QUESTION = 1391;
constexpr UINT IDC_LIST = 1392;

} // namespace

void CDeleteWorkDlg::RegisterTemplate()
{
    using namespace dlg;
    AfxRegisterDialogTemplate(IDD, Dialog("删除作业", {
        Label(IDC_QUESTION, "你真的要删除以下的工作吗？").At(0, 0),
        List(IDC_LIST).Size(260, 120).At(1, 0),
        ButtonRow(),
    }));
}

CDeleteWorkDlg::CDeleteWorkDlg(const CStringArray& lines, CWnd* pParent) : CDialog(IDD, pParent), m_lines(lines)
{
    if (!AfxFindDialogTemplate(IDD))
        RegisterTemplate();
}

void CDeleteWorkDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    m_kit.Exchange(pDX);
}

BOOL CDeleteWorkDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, so m_kit.Exchange has been through before m_kit.Dress at
    // the end.
    CDialog::OnInitDialog();
    if (!m_strQuestion.IsEmpty())
        SetDlgItemText(IDC_QUESTION, m_strQuestion);
    if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST)))
        for (INT_PTR i = 0; i < m_lines.GetSize(); ++i)
            list->AddString(m_lines.GetAt(i));
    m_kit.Dress();
    return TRUE;
}
