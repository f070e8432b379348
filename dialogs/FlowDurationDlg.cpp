/*
 * Lets the user set a duration for each process in each section, in a grid with one row per
 * section and one column per process. Initialisation fills the cells from the works' planned
 * durations and ties one shared edit to the grid through m_strip. Confirming checks every cell,
 * asks once more, and only then rewrites m_arrDurations and closes with IDOK; cancelling leaves
 * that array alone.
 */
#include "dialogs/FlowDurationDlg.h"

#include <cerrno>
#include <cstdlib>

#include "dialogs/SpanInUnit.h"
#include "model/Work.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/DataExchange.h"

namespace {

constexpr UINT IDC_GRID = 1378;
constexpr UINT IDC_DURATION = 1381;
constexpr UINT IDC_DURATION_SPIN = 1382;
constexpr UINT IDC_CONFIRM = 1387;
constexpr UINT IDC_CANCEL_BUTTON = 1384;

constexpr long kLongestDuration = 65535; // the result words are 16-bit

// A cell's whole number; FALSE for anything else.
BOOL ReadWholeNumber(const CString& text, long& value)
{
    CString s = text;
    s.Trim();
    if (s.IsEmpty())
        return FALSE;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    char* end = nullptr;
    value = std::strtol(s, &end, 10);
    // The whole text must be used up: "12" passes, "12a" and "3.5" stop early and fail.
    return errno == 0 && end && *end == '\0';
}

} // namespace

BEGIN_MESSAGE_MAP(CFlowDurationDlg, CDialog)
ON_BN_CLICKED(IDC_CONFIRM, OnConfirm)
ON_BN_CLICKED(IDC_CANCEL_BUTTON, OnCancelButton)
END_MESSAGE_MAP()

void CFlowDurationDlg::RegisterTemplate()
{
    using namespace dlg;
    AfxRegisterDialogTemplate(IDD, Dialog("流水时长设置", {
        Row({Edit(IDC_DURATION).Style(ES_NUMBER), Spin(IDC_DURATION_SPIN)}).At(0, 0),
        Grid(IDC_GRID).Size(360, 160).At(1, 0).Span(1, 2),
        ButtonRow({Button(IDC_CONFIRM, "确定").Style(BS_DEFPUSHBUTTON), Button(IDC_CANCEL_BUTTON, "取消")}),
    }));
}

CFlowDurationDlg::CFlowDurationDlg(CBaseProject* pProject, const CWorkPtrArray& processes, int nSections,
                                   CWnd* pParent)
    : CDialog(IDD, pParent), m_pProject(pProject), m_processes(processes), m_nSections(nSections),
      m_nTimeUnit(pProject ? pProject->GetTimeUnit() : 1), m_kit(IDC_CONFIRM, IDC_CANCEL_BUTTON)
{
    if (!AfxFindDialogTemplate(IDD))
        RegisterTemplate();
}

void CFlowDurationDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    m_kit.Exchange(pDX);
    DDX_Control(pDX, IDC_GRID, m_grid);
}

BOOL CFlowDurationDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Stays null when the grid has no window; OnConfirm and OnCancel test for that.
    m_pGrid = m_grid.m_hWnd ? &m_grid : nullptr;
    CWnd* edit = GetDlgItem(IDC_DURATION);
    if (!m_pGrid || !edit)
        return TRUE;
    const auto processes = static_cast<long>(m_processes.GetSize());
    m_pGrid->SetCols(processes + 1);
    // A negative section count leaves just the heading row.
    m_pGrid->SetRows(std::max(m_nSections, 0) + 1);
    m_pGrid->SetFixedRows(1);
    m_pGrid->SetTextMatrix(0, 0, "段数\\过程");
    for (long j = 1; j <= processes; ++j) {
        const CWork* work = m_processes.GetAt(j - 1);
        m_pGrid->SetTextMatrix(0, j, CString("工作") + (work ? work->m_strCode : CString()));
        CString duration;
        // Pads to eight places, so 5 becomes seven blanks and "5"; the readers of a cell must
        // accept leading blanks. A missing work gives 0, which CheckCells refuses until it is
        // edited.
        duration.Format("%8.0f",
                        work ? static_cast<double>(SpanToUnits(work->m_time.m_spanPlanDuration, m_nTimeUnit)) : 0.0);
        for (long i = 1; i <= m_nSections; ++i)
            m_pGrid->SetTextMatrix(i, j, duration);
    }
    for (long i = 1; i <= m_nSections; ++i) {
        CString section;
        section.Format("第%ld段", i);
        m_pGrid->SetTextMatrix(i, 0, section);
    }
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_DURATION_SPIN)))
        spin->SetRange32(1, 10000);

    // The sections' own column is no duration: the edit serves the others.
    m_strip.Attach(*this, *m_pGrid);
    for (long j = 1; j <= processes; ++j)
        m_strip.SetEditor(j, *edit);
    // Gives the edit the bare number without the cell's padding; text that starts with no number
    // becomes "0".
    m_strip.LoadText = [](const CString& cell) {
        CString number;
        number.Format("%ld", std::strtol(cell, nullptr, 10));
        return number;
    };
    if (m_nSections >= 1 && processes >= 1)
        m_strip.MakeCurrent(1, 1);
    m_kit.Dress();
    // FALSE keeps the dialog manager from setting its default focus.
    return FALSE;
}

BOOL CFlowDurationDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    return m_strip.OnCommand(wParam, lParam) || CDialog::OnCommand(wParam, lParam);
}

void CFlowDurationDlg::OnOK() { OnConfirm(); }

void CFlowDurationDlg::OnConfirm()
{
    // The strip has first claim: when it takes the Enter, the dialog stays open and nothing is
    // checked.
    if (m_strip.OnEnter() || !m_pGrid)
        return;
    if (!CheckCells())
        return;
    if (AfxMessageBox("确认流水时长设置完成吗？", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_arrDurations.RemoveAll();
    // Stored section by section: with 3 processes, section 2 of process 1 lands at index 3.
    for (long i = 1; i < m_pGrid->GetRows(); ++i)
        for (long j = 1; j < m_pGrid->GetCols(); ++j) {
            long value = 0;
            // The result can be ignored because CheckCells has just passed every cell, which also
            // makes the cast to WORD lossless.
            ReadWholeNumber(m_pGrid->GetTextMatrix(i, j), value);
            m_arrDurations.Add(static_cast<WORD>(value));
        }
    EndDialog(IDOK);
}

BOOL CFlowDurationDlg::CheckCells()
{
    for (long i = 1; i < m_pGrid->GetRows(); ++i)
        for (long j = 1; j < m_pGrid->GetCols(); ++j) {
            long value = 0;
            // 65535 still passes; 65536 would wrap to 0 in a WORD.
            if (ReadWholeNumber(m_pGrid->GetTextMatrix(i, j), value) && value >= 1 && value <= kLongestDuration)
                continue;
            CString message;
            message.Format(DataExchangeText::kRangeInt, 1, static_cast<int>(kLongestDuration));
            AfxMessageBox(message, MB_ICONEXCLAMATION);
            // Stops at the first bad cell, row by row, and makes it current for correction.
            m_strip.MakeCurrent(i, j);
            m_pGrid->SetFocus();
            return FALSE;
        }
    return TRUE;
}

void CFlowDurationDlg::OnCancelButton() { EndDialog(IDCANCEL); }

void CFlowDurationDlg::OnCancel()
{
    // With the focus outside the grid, as in the shared edit, cancelling drops the edit and keeps
    // the dialog open; the cancel button and OnClose bypass this and always close.
    if (m_pGrid && CWnd::GetFocus() != m_pGrid) {
        m_strip.Abandon();
        return;
    }
    EndDialog(IDCANCEL);
}

void CFlowDurationDlg::OnClose() { EndDialog(IDCANCEL); }
