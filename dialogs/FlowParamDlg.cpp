/*
 * Runs the flow parameter dialog from template to checked result. The constructor registers the
 * template if needed, initialisation loads starting values and prepares the controls, and OK reads
 * the controls back and closes only when they pass. One exchange routine serves both directions
 * through the same members.
 */
#include "dialogs/FlowParamDlg.h"

#include "dialogs/FlowLayoutPictures.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/DataExchange.h"

namespace {

constexpr UINT IDC_SECTIONS = 1368;
constexpr UINT IDC_SECTIONS_SPIN = 1370;
constexpr UINT IDC_LAYERS = 1369;
constexpr UINT IDC_LAYERS_SPIN = 1372;
constexpr UINT IDC_UNDULATION = 1366;
constexpr UINT IDC_UNDULATION_SPIN = 1371;
constexpr UINT IDC_UP = 1373;
constexpr UINT IDC_DOWN = 1374;
constexpr UINT IDC_BY_SECTION = 1375;
constexpr UINT IDC_BY_PROCESS = 1376;
constexpr UINT IDC_NUMBERED = 1377;

} // namespace

void CFlowParamDlg::RegisterTemplate()
{
    using namespace dlg;
    AfxRegisterDialogTemplate(IDD, Dialog("流水参数设置", {
        Label("流水段数：").At(0, 0), SpinEdit(IDC_SECTIONS, IDC_SECTIONS_SPIN).At(0, 1),
        Label("流水层数：").At(1, 0), SpinEdit(IDC_LAYERS, IDC_LAYERS_SPIN).At(1, 1),
        Label("流水起伏：").At(2, 0), SpinEdit(IDC_UNDULATION, IDC_UNDULATION_SPIN).At(2, 1),
        Group("流水方向", {Radio(IDC_UP, "向上").At(0, 0), Radio(IDC_DOWN, "向下").At(0, 1)}).At(3, 0).Span(1, 2),
        Group("排网方式", {Radio(IDC_BY_SECTION, "").Size(96, 48).At(0, 0),
                           Radio(IDC_BY_PROCESS, "").Size(96, 48).At(0, 1)})
            .At(4, 0)
            .Span(1, 2),
        Check(IDC_NUMBERED, "工作名自动带层段号").At(5, 0).Span(1, 2),
        ButtonRow(),
    }));
}

CFlowParamDlg::CFlowParamDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
    if (!AfxFindDialogTemplate(IDD))
        RegisterTemplate();
}

void CFlowParamDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    m_kit.Exchange(pDX);
    DDX_Text(pDX, IDC_SECTIONS, m_nSections);
    // A range check must directly follow its own edit's transfer, because a failed check returns
    // the focus to the control exchanged last.
    DDV_MinMaxInt(pDX, m_nSections, 1, 1000);
    DDX_Text(pDX, IDC_LAYERS, m_nLayers);
    DDV_MinMaxInt(pDX, m_nLayers, 1, 1000);
    DDX_Text(pDX, IDC_UNDULATION, m_nUndulation);
    DDV_MinMaxInt(pDX, m_nUndulation, 0, 1000);
    DDX_Radio(pDX, IDC_UP, m_nDirection);
    DDX_Radio(pDX, IDC_BY_SECTION, m_nLayout);
    DDX_Check(pDX, IDC_NUMBERED, m_bNumberedNames);
}

BOOL CFlowParamDlg::OnInitDialog()
{
    // These come before the base call, which copies the members into the controls. Values the
    // opener set before showing the dialog are overwritten here.
    m_nSections = 1;
    m_nLayers = 1;
    m_nUndulation = 0;
    m_nDirection = 1;
    m_nLayout = 0;
    m_bNumberedNames = TRUE;
    CDialog::OnInitDialog();
    // The arrows' limits match those in DoDataExchange and must change with them; typed numbers
    // are held only by the checks there.
    const struct {
        UINT id;
        int lower;
        int upper;
    } spins[] = {{IDC_SECTIONS_SPIN, 1, 1000}, {IDC_LAYERS_SPIN, 1, 1000}, {IDC_UNDULATION_SPIN, 0, 1000}};
    for (const auto& s : spins)
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(s.id))))
            spin->SetRange32(s.lower, s.upper);
    RegisterFlowLayoutPictures();
    if (auto* button = dynamic_cast<CButton*>(GetDlgItem(IDC_BY_SECTION)))
        button->SetBitmapId(IDB_FLOW_BY_SECTION);
    if (auto* button = dynamic_cast<CButton*>(GetDlgItem(IDC_BY_PROCESS)))
        button->SetBitmapId(IDB_FLOW_BY_PROCESS);
    m_kit.Dress();
    return TRUE;
}

void CFlowParamDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The single ranges cannot express this rule: with 3 layers an undulation of 3 passes and 4 is
    // refused. The dialog then stays open, though the members already hold the new input.
    if (m_nUndulation > m_nLayers) {
        AfxMessageBox("起伏不能大于层数！", MB_OK);
        return;
    }
    EndDialog(IDOK);
}
