/*
 * Lets the user change an existing relation's type and lag and passes the result to the owning
 * project. The constructor turns the hit record into an index, a count of whole units and copies
 * of the original values. Data exchange moves the index and count between members and controls,
 * and OnOK converts them back, compares them with the originals and calls the project if either
 * differs.
 */
#include "dialogs/ModifyRelationDlg.h"

#include "dialogs/RelationItem.h"
#include "dialogs/RelationTypeList.h"
#include "dialogs/SpanInUnit.h"
#include "model/BaseProject.h"
#include "model/Work.h"
#include "platform/ui/DataExchange.h"

namespace {

constexpr UINT IDC_PREDECESSOR_CODE = 1334;
constexpr UINT IDC_PREDECESSOR_NAME = 1337;
constexpr UINT IDC_SUCCESSOR_CODE = 1336;
constexpr UINT IDC_SUCCESSOR_NAME = 1335;
constexpr UINT IDC_TYPE = 1333;
constexpr UINT IDC_LAG = 1338;
constexpr UINT IDC_LAG_SPIN = 1339;

} // namespace

void CModifyRelationDlg::RegisterTemplate()
{
    using namespace dlg;
    AfxRegisterDialogTemplate(IDD, Dialog("修改关系", {
        Label("紧前：").At(0, 0), Label(IDC_PREDECESSOR_CODE, "").Size(60, 0).At(0, 1), Label(IDC_PREDECESSOR_NAME, "").Size(160, 0).At(0, 2),
        Label("紧后：").At(1, 0), Label(IDC_SUCCESSOR_CODE, "").Size(60, 0).At(1, 1), Label(IDC_SUCCESSOR_NAME, "").Size(160, 0).At(1, 2),
        Label("关系类型：").At(2, 0), Combo(IDC_TYPE).At(2, 1).Span(1, 2),
        // Digits only: a negative lag is set with the arrows.
        Label("时间差值：").At(3, 0), SpinEdit(IDC_LAG, IDC_LAG_SPIN).At(3, 1).Span(1, 2),
        ButtonRow(),
    }));
}

// Members initialise in declaration order, so m_nTimeUnit must stay declared ahead of m_nLag, and
// m_nLag ahead of m_nShownLag.
CModifyRelationDlg::CModifyRelationDlg(CWnd* pParent, const CHitRecord& item)
    : CDialog(IDD, pParent), m_nTimeUnit(TimeUnitOf(item)), m_nTypeIndex(IndexOfRelationType(item.m_nRelationType)),
      m_nLag(LagToUnits(item.m_spanLag, m_nTimeUnit)), m_item(item), m_pProject(ProjectOf(item)),
      m_nType(item.m_nRelationType), m_spanLag(item.m_spanLag), m_nShownLag(m_nLag)
{
    if (item.m_pPredecessor)
        m_strPredecessor = item.m_pPredecessor->m_strCode;
    if (item.m_pSuccessor)
        m_strSuccessor = item.m_pSuccessor->m_strCode;
    if (!AfxFindDialogTemplate(IDD))
        RegisterTemplate();
}

void CModifyRelationDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    m_kit.Exchange(pDX);
    DDX_CBIndex(pDX, IDC_TYPE, m_nTypeIndex);
    DDX_Text(pDX, IDC_LAG, m_nLag);
    DDV_MinMaxInt(pDX, m_nLag, -20000, 20000);
}

BOOL CModifyRelationDlg::OnInitDialog()
{
    // The list needs its entries before the base call, whose first data exchange selects
    // m_nTypeIndex in it.
    if (auto* type = dynamic_cast<CComboBox*>(GetDlgItem(IDC_TYPE)))
        FillRelationTypeList(*type);
    CDialog::OnInitDialog();
    ShowRelationWorks(*this, m_item, IDC_PREDECESSOR_CODE, IDC_PREDECESSOR_NAME, IDC_SUCCESSOR_CODE,
                      IDC_SUCCESSOR_NAME);
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_LAG_SPIN)))
        spin->SetRange32(-20000, 20000);
    m_kit.Dress();
    return TRUE;
}

void CModifyRelationDlg::OnOK()
{
    // A failed exchange, such as a lag of 25000, leaves the dialog open and the project untouched.
    if (!UpdateData(TRUE))
        return;
    const int type = RelationTypeOfIndex(m_nTypeIndex);
    // Converting an unedited field back would lose the hidden part: a stored lag of 2 days 5
    // hours, shown in whole days, would lose its 5 hours and count as a change.
    const COleDateTimeSpan lag = m_nLag == m_nShownLag ? m_spanLag : UnitsToSpan(m_nLag, m_nTimeUnit);
    // Both changes at once, one step of the project: a delete and a new add
    // would lose the relation when the add is refused.
    if ((type != m_nType || lag != m_spanLag) && m_pProject)
        m_pProject->ChangeRelation(m_strPredecessor, m_strSuccessor, type, lag);
    EndDialog(IDOK);
}
