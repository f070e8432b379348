/*
 * Asks for the type and lag of a relation about to be created and returns them through the
 * caller's hit record. The constructor converts the record into a list index and a count of time
 * units, and data exchange carries both to and from the controls. OnOK converts them back and
 * writes them to the record, so the caller reads the answer there after DoModal returns IDOK.
 */
#include "dialogs/NewRelationDlg.h"

#include "dialogs/RelationItem.h"
#include "dialogs/RelationTypeList.h"
#include "dialogs/SpanInUnit.h"
#include "platform/ui/DataExchange.h"

namespace {

constexpr UINT IDC_PREDECESSOR_CODE = 1350;
constexpr UINT IDC_PREDECESSOR_NAME = 1351;
constexpr UINT IDC_SUCCESSOR_CODE = 1352;
constexpr UINT IDC_SUCCESSOR_NAME = 1353;
constexpr UINT IDC_TYPE = 1252;
constexpr UINT IDC_LAG = 1181;
constexpr UINT IDC_LAG_SPIN = 1034;

} // namespace

void CNewRelationDlg::RegisterTemplate()
{
    using namespace dlg;
    AfxRegisterDialogTemplate(IDD, Dialog("建立关系", {
        Label("紧前：").At(0, 0), Label(IDC_PREDECESSOR_CODE, "").Size(60, 0).At(0, 1), Label(IDC_PREDECESSOR_NAME, "").Size(160, 0).At(0, 2),
        Label("紧后：").At(1, 0), Label(IDC_SUCCESSOR_CODE, "").Size(60, 0).At(1, 1), Label(IDC_SUCCESSOR_NAME, "").Size(160, 0).At(1, 2),
        Label("关系类型：").At(2, 0), Combo(IDC_TYPE).At(2, 1).Span(1, 2),
        Label("时间差值：").At(3, 0), Row({Edit(IDC_LAG), Spin(IDC_LAG_SPIN)}).At(3, 1).Span(1, 2),
        ButtonRow(),
    }));
}

// The record is held by reference and must outlive the dialog. The lag conversion reads
// m_nTimeUnit, which therefore has to be declared before m_nLag.
CNewRelationDlg::CNewRelationDlg(CWnd* pParent, CHitRecord& item)
    : CDialog(IDD, pParent), m_item(item), m_nTimeUnit(TimeUnitOf(item)),
      m_nTypeIndex(IndexOfRelationType(item.m_nRelationType)), m_nLag(LagToUnits(item.m_spanLag, m_nTimeUnit))
{
    if (!AfxFindDialogTemplate(IDD))
        RegisterTemplate();
}

void CNewRelationDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    m_kit.Exchange(pDX);
    DDX_CBIndex(pDX, IDC_TYPE, m_nTypeIndex);
    DDX_Text(pDX, IDC_LAG, m_nLag);
    DDV_MinMaxInt(pDX, m_nLag, -20000, 20000);
}

BOOL CNewRelationDlg::OnInitDialog()
{
    // Filled ahead of the base call, because the initial exchange made there can select an index
    // only in a filled list.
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

void CNewRelationDlg::OnOK()
{
    // A lag outside -20000 to 20000 fails here, so the record keeps its old values and the dialog
    // stays open.
    if (!UpdateData(TRUE))
        return;
    m_item.m_nRelationType = RelationTypeOfIndex(m_nTypeIndex);
    m_item.m_spanLag = UnitsToSpan(m_nLag, m_nTimeUnit);
    EndDialog(IDOK);
}
