/*
 * Lets the user pick one of several relations and shows the works at both ends of the highlighted
 * one. The list is filled from the caller's candidate array, and a row number serves directly as
 * an index into it, so rows and candidates must keep the same order. OK hands back that index, not
 * a record.
 */
#include "dialogs/SelectRelationDlg.h"

#include "dialogs/RelationItem.h"
#include "model/Work.h"

namespace {

constexpr UINT IDC_LIST = 1340;
constexpr UINT IDC_PREDECESSOR_CODE = 1344;
constexpr UINT IDC_PREDECESSOR_NAME = 1345;
constexpr UINT IDC_SUCCESSOR_CODE = 1346;
constexpr UINT IDC_SUCCESSOR_NAME = 1347;

CString CodeOf(const CWork* work) { return work ? work->m_strCode : CString(); }

} // namespace

BEGIN_MESSAGE_MAP(CSelectRelationDlg, CDialog)
ON_LBN_SELCHANGE(IDC_LIST, OnSelChange)
END_MESSAGE_MAP()

void CSelectRelationDlg::RegisterTemplate()
{
    using namespace dlg;
    AfxRegisterDialogTemplate(IDD, Dialog("关系线选择窗口", {
        Label("选择关系线编辑").At(0, 0).Span(1, 3),
        List(IDC_LIST).At(1, 0).Span(1, 3).Size(220, 100),
        Label("紧前：").At(2, 0), Label(IDC_PREDECESSOR_CODE, "").Size(60, 0).At(2, 1), Label(IDC_PREDECESSOR_NAME, "").Size(160, 0).At(2, 2),
        Label("紧后：").At(3, 0), Label(IDC_SUCCESSOR_CODE, "").Size(60, 0).At(3, 1), Label(IDC_SUCCESSOR_NAME, "").Size(160, 0).At(3, 2),
        ButtonRow(),
    }));
}

// The array is held by reference, so it must outlive the dialog.
CSelectRelationDlg::CSelectRelationDlg(CWnd* pParent, const CHitRecordArray& candidates)
    : CDialog(IDD, pParent), m_candidates(candidates)
{
    if (!AfxFindDialogTemplate(IDD))
        RegisterTemplate();
}

void CSelectRelationDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    m_kit.Exchange(pDX);
}

BOOL CSelectRelationDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST))) {
        for (INT_PTR i = 0; i < m_candidates.GetSize(); ++i) {
            const CHitRecord* c = m_candidates.GetAt(i);
            list->AddString(CodeOf(c->m_pPredecessor) + "  ->  " + CodeOf(c->m_pSuccessor) + "  [" +
                            CWork::GetRelationTypeName(c->m_nRelationType) + "]");
        }
        list->SetCurSel(0);
    }
    // SetCurSel sends no LBN_SELCHANGE, so the first candidate's works are filled in here.
    ShowCandidate(0);
    m_kit.Dress();
    return TRUE;
}

void CSelectRelationDlg::ShowCandidate(int nIndex)
{
    // GetCurSel gives -1 with nothing selected, and an empty array has no index 0; both leave the
    // labels as they are.
    if (nIndex < 0 || nIndex >= static_cast<int>(m_candidates.GetSize()))
        return;
    ShowRelationWorks(*this, *m_candidates.GetAt(nIndex), IDC_PREDECESSOR_CODE, IDC_PREDECESSOR_NAME,
                      IDC_SUCCESSOR_CODE, IDC_SUCCESSOR_NAME);
}

void CSelectRelationDlg::OnSelChange()
{
    if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST)))
        ShowCandidate(list->GetCurSel());
}

void CSelectRelationDlg::OnOK()
{
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST));
    // The selection is read while the list window still exists; with no row selected the result
    // stays -1.
    m_nChosen = list ? list->GetCurSel() : -1;
    EndDialog(IDOK);
}
