/*
 * Shows one work's data for editing and writes it back on OK. The constructor copies the work into
 * members in the project's unit, DoDataExchange moves them to and from the controls, and
 * OnInitDialog adapts labels and enabled fields to the work's progress. While the user types,
 * leaving the planned or remaining field updates the dependent field on screen without touching
 * the members. OnOK reads everything, runs its checks against the members and the network, and
 * then changes the work, so a refused OK leaves it as it was.
 */
#include "dialogs/WorkInfoDlg.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "dialogs/SpanInUnit.h"
#include "model/BaseProject.h"
#include "model/Line.h"
#include "model/Node.h"
#include "model/RelatLine.h"
#include "model/Work.h"
#include "model/WorkLine.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/DataExchange.h"

namespace {

constexpr UINT IDC_CODE = 1179;
constexpr UINT IDC_NAME = 1012;
constexpr UINT IDC_TYPE = 1178;
constexpr UINT IDC_CALENDAR = 1175;
constexpr UINT IDC_PLANNED = 1031;
constexpr UINT IDC_PLANNED_SPIN = 1034;
constexpr UINT IDC_REMAINING = 1033;
constexpr UINT IDC_REMAINING_SPIN = 1037;
constexpr UINT IDC_PERCENT = 1176;
constexpr UINT IDC_PERCENT_SPIN = 1177;
constexpr UINT IDC_PLANNED_UNIT = 1359;
constexpr UINT IDC_REMAINING_UNIT = 1360;
constexpr UINT IDC_ES = 1022;
constexpr UINT IDC_EF = 1025;
constexpr UINT IDC_LS = 1024;
constexpr UINT IDC_LF = 1023;
constexpr UINT IDC_ES_LABEL = 1263;
constexpr UINT IDC_EF_LABEL = 1264;
constexpr UINT IDC_LS_LABEL = 1265;
constexpr UINT IDC_LF_LABEL = 1266;
constexpr UINT IDC_STARTED = 1261;
constexpr UINT IDC_FINISHED = 1262;
constexpr UINT IDC_FREE_FLOAT = 1026;
constexpr UINT IDC_TOTAL_FLOAT = 1027;
constexpr UINT IDC_QUANTITY = 1324;
constexpr UINT IDC_QUANTITY_UNIT = 1325;
constexpr UINT IDC_QUANTITY_DONE = 1323;
constexpr UINT IDC_CONTRACT = 1408;
constexpr UINT IDC_ACTUAL = 1409;
constexpr UINT IDC_LABOUR = 1418;
constexpr UINT IDC_WBS = 1014;
constexpr UINT IDC_PREDECESSORS = 1017;
constexpr UINT IDC_SUCCESSORS = 1018;
constexpr UINT IDC_CODES = 1015;
constexpr UINT IDC_CONSTRAINT = 1028;
constexpr UINT IDC_REMARKS = 1020;

// TypeFromText returns the position in this table as the work's type number, so the order must go
// on matching the CWork type constants.
const char* const kTypeNames[] = {"普通工作", "辅助工作", "里程碑工作"};
const char* const kQuantityUnits[] = {"米", "平方米", "立方米", "公里", "吨", "公斤"};

// The 32-bit float closest to 1e12, the amounts' upper limit.
constexpr float kMaxAmount = 1e12f;

// The reverse of the constructor's choice of a type name. A text that matches no entry gives the
// ordinary type.
int TypeFromText(const CString& text)
{
    for (int i = 0; i < 3; ++i)
        if (text == kTypeNames[i])
            return i;
    return CWork::typeOrdinary;
}

// A span in the unit as hours, the common measure of the percentages.
long long Hours(int nUnits, int nTimeUnit) { return IsDayUnit(nTimeUnit) ? nUnits * 24LL : nUnits; }

// Percent complete from planned and remaining time; with nothing planned
// the work counts as done when nothing remains.
int PercentDone(int nPlanned, int nRemaining, int nTimeUnit)
{
    // The fields may hold values no range check has seen yet, so the arithmetic runs in long long:
    // days times 24 times 100 could overflow an int.
    const long long planned = Hours(nPlanned, nTimeUnit);
    const long long remaining = Hours(nRemaining, nTimeUnit);
    if (planned == 0)
        return remaining <= 0 ? 100 : 0;
    // The integer division truncates the remaining share, so the percentage done rounds up. With 3
    // days planned and 1 remaining, 24 * 100 / 72 is 33 and the result is 67.
    return static_cast<int>(100 - remaining * 100 / planned);
}

// The quantity-done percentage, truncated; with no quantity nothing is left
// to do. Held within an int whatever was typed.
int QuantityRate(float fQuantity, float fDone)
{
    if (fQuantity == 0.f)
        return 100;
    // Worked in double and cut toward zero: 2 done of 3 gives 66.67 and so 66, and 50 of 200 gives
    // 25. More done than the quantity gives over 100.
    const double rate = std::trunc(static_cast<double>(fDone) / fQuantity * 100.0);
    // NaN fails the comparison with 0 and so ends as INT_MAX, like positive infinity. Neither may
    // reach the cast below, where the conversion would be undefined.
    if (!std::isfinite(rate))
        return rate < 0 ? INT_MIN : INT_MAX;
    return static_cast<int>(std::clamp(rate, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

void Enable(CWnd* pWnd, BOOL bEnable)
{
    if (pWnd)
        pWnd->EnableWindow(bEnable);
}

void Show(CWnd* pWnd, BOOL bShow)
{
    if (pWnd)
        pWnd->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// Reads a number without any message, unlike DDX_Text, so it suits fields still being edited. An
// empty or unreadable field counts as 0.
int FieldInt(const CDialog& dialog, UINT nID)
{
    BOOL ok = FALSE;
    const auto value = static_cast<int>(dialog.GetDlgItemInt(static_cast<int>(nID), &ok, TRUE));
    return ok ? value : 0;
}

} // namespace

// Kill-focus handlers keep remaining time and percentage in step as the user moves between fields.
// The percentage has no handler because its field is disabled and only follows from the other two.
BEGIN_MESSAGE_MAP(CWorkInfoDlg, CDialog)
ON_EN_KILLFOCUS(IDC_PLANNED, OnPlannedKillFocus)
ON_EN_KILLFOCUS(IDC_REMAINING, OnRemainingKillFocus)
END_MESSAGE_MAP()

void CWorkInfoDlg::RegisterTemplate()
{
    using namespace dlg;
    // Controls marked Disabled here show results or fixed data. The remaining time is created
    // enabled and OnInitDialog decides whether it stays so; the unit labels are also replaced
    // there when the project counts in hours.
    AfxRegisterDialogTemplate(
        IDD,
        Dialog("工作信息",
               {
                   Label("代码").At(1, 0),
                   Edit(IDC_CODE).Disabled().At(1, 1).Span(1, 2),
                   Label("名称").At(1, 3),
                   Edit(IDC_NAME).At(1, 4).Span(1, 2),
                   Label("类型").At(2, 0),
                   Combo(IDC_TYPE).At(2, 1).Span(1, 2),
                   Label("日历").At(2, 3),
                   Combo(IDC_CALENDAR, CBS_DROPDOWNLIST | CBS_SORT).At(2, 4).Span(1, 2),
                   Label("计划时间").At(3, 0),
                   SpinEdit(IDC_PLANNED, IDC_PLANNED_SPIN).At(3, 1),
                   Label(IDC_PLANNED_UNIT, "天").At(3, 2),
                   Label("剩余时间").At(3, 3),
                   SpinEdit(IDC_REMAINING, IDC_REMAINING_SPIN).At(3, 4),
                   Label(IDC_REMAINING_UNIT, "天").At(3, 5),
                   Label("完成率(%)").At(4, 0),
                   Row({Edit(IDC_PERCENT).Style(ES_NUMBER).Disabled(), Spin(IDC_PERCENT_SPIN).Hidden()}).At(4, 1),
                   Label("WBS编码").Hidden().At(4, 3),
                   Edit(IDC_WBS).Hidden().Disabled().At(4, 4).Span(1, 2),
                   Group("时间信息",
                         {
                             Label(IDC_ES_LABEL, "ES").At(0, 0),
                             Date(IDC_ES).Disabled().At(0, 1),
                             Check(IDC_STARTED, "").Disabled().At(0, 2),
                             Label(IDC_LS_LABEL, "LS").At(0, 3),
                             Date(IDC_LS).Disabled().At(0, 4),
                             Label(IDC_EF_LABEL, "EF").At(1, 0),
                             Date(IDC_EF).Disabled().At(1, 1),
                             Check(IDC_FINISHED, "").Disabled().At(1, 2),
                             Label(IDC_LF_LABEL, "LF").At(1, 3),
                             Date(IDC_LF).Disabled().At(1, 4),
                             Label("FF").At(2, 0),
                             Edit(IDC_FREE_FLOAT).Disabled().At(2, 1),
                             Label("TF").At(2, 3),
                             Edit(IDC_TOTAL_FLOAT).Disabled().At(2, 4),
                         })
                       .At(5, 0)
                       .Span(1, 6),
                   Group("工程信息",
                         {
                             Label("工程量").At(0, 0),
                             Edit(IDC_QUANTITY).At(0, 1),
                             Label("单位").At(0, 2),
                             Combo(IDC_QUANTITY_UNIT, CBS_DROPDOWN).At(0, 3),
                             Label("完成量").At(1, 0),
                             Edit(IDC_QUANTITY_DONE).At(1, 1),
                             Label("劳动力").At(1, 2),
                             Edit(IDC_LABOUR).At(1, 3),
                             Label("合同金额").At(2, 0),
                             Edit(IDC_CONTRACT).At(2, 1),
                             Label("实际金额").At(2, 2),
                             Edit(IDC_ACTUAL).At(2, 3),
                         })
                       .At(6, 0)
                       .Span(1, 6),
                   // Shown at the top, reached by Tab after the fields.
                   Row({Button(IDC_PREDECESSORS, "紧前关系"), Button(IDC_SUCCESSORS, "紧后关系"),
                        Button(IDC_CODES, "工作分类"), Button(IDC_CONSTRAINT, "限制条件"),
                        Button(IDC_REMARKS, "备注")})
                       .At(0, 0)
                       .Span(1, 6),
                   ButtonRow(),
               }));
}

// Without a project the unit falls back to 1, days; without a work the members keep their defaults
// and OnOK later has nothing to write to. The type at opening is kept apart because m_strType
// follows the list, while the rules for auxiliary works go by the opening type.
CWorkInfoDlg::CWorkInfoDlg(CBaseProject* pProject, CWork* pWork, CWnd* pParent)
    : CDialog(IDD, pParent), m_pProject(pProject), m_pWork(pWork),
      m_nTimeUnit(pProject ? pProject->GetTimeUnit() : 1), m_nOpeningType(pWork ? pWork->m_nType : 0)
{
    if (!AfxFindDialogTemplate(IDD))
        RegisterTemplate();
    if (!m_pWork)
        return;
    const CTimeInfo& t = m_pWork->m_time;
    // SpanToUnits floors at 0, so a negative float is shown as 0 here. The floats are for display
    // and OnOK does not write them back.
    m_nPlanned = SpanToUnits(t.m_spanPlanDuration, m_nTimeUnit);
    m_nRemaining = SpanToUnits(t.m_spanRemaining, m_nTimeUnit);
    m_nFreeFloat = SpanToUnits(t.m_spanFreeFloat, m_nTimeUnit);
    m_nTotalFloat = SpanToUnits(t.m_spanTotalFloat, m_nTimeUnit);
    m_nPercent = t.GetPercentComplete();
    // A type number other than auxiliary or milestone is shown as ordinary.
    m_strType = kTypeNames[m_pWork->m_nType == CWork::typeAuxiliary   ? 1
                           : m_pWork->m_nType == CWork::typeMilestone ? 2
                                                                       : 0];
    m_strName = m_pWork->m_info.m_strName;
    m_strCode = m_pWork->m_strCode;
    m_strCalendar = m_pWork->m_strCalendarCode;
    m_bStarted = t.m_bStarted;
    m_bFinished = t.m_bFinished;
    m_fQuantity = m_pWork->m_fQuantity;
    m_fQuantityDone = m_pWork->m_fCompletedQuantity;
    m_strQuantityUnit = m_pWork->m_strQuantityUnit;
    m_fContractAmount = m_pWork->m_fContractAmount;
    m_fActualAmount = m_pWork->m_fActualAmount;
    m_nLabour = m_pWork->m_nLabour;
    // The early-date members serve two purposes: for a started work m_dtEarlyStart holds the
    // actual start, and for a finished one m_dtEarlyFinish holds the actual finish. OnInitDialog
    // relabels the pickers to match, and OnOK writes the values back according to the new
    // progress.
    m_dtEarlyStart = t.m_bStarted ? t.m_dtActualStart : t.m_dtEarlyStart;
    m_dtEarlyFinish = t.m_bFinished ? t.GetActualFinish(m_nTimeUnit) : t.GetEarlyFinish(m_nTimeUnit);
    if (!t.m_bFinished)
        m_dtLateFinish = t.GetLateFinish(m_nTimeUnit);
    m_dtLateStart = t.m_dtLateStart;
}

void CWorkInfoDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    m_kit.Exchange(pDX);
    // Attaching the button members here is what lets OnInitDialog dress them once the base class
    // has run the first exchange.
    DDX_Control(pDX, IDC_PREDECESSORS, m_btnPredecessors);
    DDX_Control(pDX, IDC_SUCCESSORS, m_btnSuccessors);
    DDX_Control(pDX, IDC_CODES, m_btnCodes);
    DDX_Control(pDX, IDC_CONSTRAINT, m_btnConstraint);
    DDX_Control(pDX, IDC_REMARKS, m_btnRemarks);
    DDX_Text(pDX, IDC_CODE, m_strCode);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_CBStringExact(pDX, IDC_TYPE, m_strType);
    DDX_CBStringExact(pDX, IDC_CALENDAR, m_strCalendar);
    DDX_Text(pDX, IDC_PLANNED, m_nPlanned);
    // Each range check must directly follow the DDX call of its field, because a failed check
    // returns the focus to the control exchanged last.
    DDV_MinMaxInt(pDX, m_nPlanned, 0, 1000);
    DDX_Text(pDX, IDC_REMAINING, m_nRemaining);
    DDV_MinMaxInt(pDX, m_nRemaining, 0, 1000);
    DDX_Text(pDX, IDC_PERCENT, m_nPercent);
    DDV_MinMaxInt(pDX, m_nPercent, 0, 100);
    DDX_Text(pDX, IDC_FREE_FLOAT, m_nFreeFloat);
    DDX_Text(pDX, IDC_TOTAL_FLOAT, m_nTotalFloat);
    DDX_Check(pDX, IDC_STARTED, m_bStarted);
    DDX_Check(pDX, IDC_FINISHED, m_bFinished);
    DDX_DateTimeCtrl(pDX, IDC_ES, m_dtEarlyStart);
    DDX_DateTimeCtrl(pDX, IDC_EF, m_dtEarlyFinish);
    DDX_DateTimeCtrl(pDX, IDC_LS, m_dtLateStart);
    DDX_DateTimeCtrl(pDX, IDC_LF, m_dtLateFinish);
    DDX_Text(pDX, IDC_QUANTITY, m_fQuantity);
    // Exactly: an empty or free unit must not pick the first item that starts with it.
    DDX_CBStringExact(pDX, IDC_QUANTITY_UNIT, m_strQuantityUnit);
    DDX_Text(pDX, IDC_QUANTITY_DONE, m_fQuantityDone);
    DDX_Text(pDX, IDC_CONTRACT, m_fContractAmount);
    DDV_MinMaxFloat(pDX, m_fContractAmount, 0.f, kMaxAmount);
    DDX_Text(pDX, IDC_ACTUAL, m_fActualAmount);
    DDV_MinMaxFloat(pDX, m_fActualAmount, 0.f, kMaxAmount);
    DDX_Text(pDX, IDC_LABOUR, m_nLabour);
    DDV_MinMaxInt(pDX, m_nLabour, 0, 10000);
    // The WBS code is shown empty and never read.
    if (!pDX->m_bSaveAndValidate)
        DDX_Text(pDX, IDC_WBS, m_strWbs);
}

BOOL CWorkInfoDlg::OnInitDialog()
{
    // The lists come first, so that loading the members selects in them.
    if (auto* type = dynamic_cast<CComboBox*>(GetDlgItem(IDC_TYPE)))
        for (const char* name : kTypeNames)
            type->AddString(name);
    // These are suggestions; the combo is editable, so the work may carry some other unit.
    if (auto* units = dynamic_cast<CComboBox*>(GetDlgItem(IDC_QUANTITY_UNIT)))
        for (const char* unit : kQuantityUnits)
            units->AddString(unit);
    // The codes come out of the map in no useful order; the combo's CBS_SORT style sorts them.
    // Without a project the list stays empty.
    if (auto* calendars = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CALENDAR)); calendars && m_pProject) {
        POSITION pos = m_pProject->m_mapCalendars.GetStartPosition();
        while (pos != nullptr) {
            CString code;
            CCalendarData* calendar = nullptr;
            m_pProject->m_mapCalendars.GetNextAssoc(pos, code, calendar);
            calendars->AddString(code);
        }
    }
    CDialog::OnInitDialog();

    const struct {
        UINT id;
        int lower;
        int upper;
    } spins[] = {{IDC_PLANNED_SPIN, 1, 5000}, {IDC_REMAINING_SPIN, 0, 5000}, {IDC_PERCENT_SPIN, 0, 100}};
    for (const auto& s : spins)
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(s.id))))
            spin->SetRange32(s.lower, s.upper);

    // The labels follow the dates the constructor loaded: AS and AF for actual dates, ES and EF
    // for calculated ones. Late start means nothing more once the work has started, nor late
    // finish once it has finished, so those fields are hidden.
    SetDlgItemText(IDC_ES_LABEL, m_bStarted ? "AS" : "ES");
    Show(GetDlgItem(IDC_LS_LABEL), !m_bStarted);
    Show(GetDlgItem(IDC_LS), !m_bStarted);
    SetDlgItemText(IDC_EF_LABEL, m_bFinished ? "AF" : "EF");
    Show(GetDlgItem(IDC_LF_LABEL), !m_bFinished);
    Show(GetDlgItem(IDC_LF), !m_bFinished);

    SetDlgItemText(IDC_PLANNED_UNIT, UnitLabel(m_nTimeUnit));
    SetDlgItemText(IDC_REMAINING_UNIT, UnitLabel(m_nTimeUnit));
    for (UINT id : {IDC_ES, IDC_EF, IDC_LS, IDC_LF})
        if (auto* picker = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(static_cast<int>(id))))
            picker->SetFormat(DatePickerFormat(m_nTimeUnit));

    // Decided once, from the state at opening; choosing another type in the list does not enable
    // or disable the field again. The edit and its spin button must change together, or the spin
    // could still alter a disabled field.
    const BOOL remaining = ProgressAllowsRemaining() && m_nOpeningType != CWork::typeAuxiliary;
    Enable(GetDlgItem(IDC_REMAINING), remaining);
    Enable(GetDlgItem(IDC_REMAINING_SPIN), remaining);

    // Dressing comes after CDialog::OnInitDialog, whose data exchange attaches the button members
    // to their windows.
    m_kit.Dress();
    for (CXTButton* button : {&m_btnPredecessors, &m_btnSuccessors, &m_btnCodes, &m_btnConstraint, &m_btnRemarks})
        DressKitPushButton(*button);
    return TRUE;
}

void CWorkInfoDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (!bShow)
        return;
    // The relation lists of a work not yet in the network are given by
    // the operation that adds it.
    Enable(GetDlgItem(IDC_PREDECESSORS), m_bCheckPredecessors);
    Enable(GetDlgItem(IDC_SUCCESSORS), m_bCheckPredecessors);
}

BOOL CWorkInfoDlg::ProgressAllowsRemaining() const
{
    // Without the flag, a project and a work there is no network position to judge, so the
    // remaining time stays locked.
    if (!m_bCheckPredecessors || !m_pProject || !m_pWork)
        return FALSE;
    const CLineArray& lines = m_pProject->m_arrLines;
    // The work finds its arrow by index into the project's lines. The index is tested before use,
    // and a deleted line can still sit in the array, so it is refused too.
    const int index = m_pWork->m_nLineIndex;
    if (index < 0 || index >= static_cast<int>(lines.GetSize()))
        return FALSE;
    const CLine* line = lines.GetAt(index);
    if (!line || line->m_bDeleted)
        return FALSE;
    const auto work = [this](const CString& code) { return m_pProject->FindWork(code); };
    // Work already done, as planned less remaining: 5 days planned with 3 remaining is 2 days, to
    // be compared with an SS lag.
    const auto doneSpan = [this](const CWork& w) {
        return w.m_time.m_spanPlanDuration - w.m_time.m_spanRemaining;
    };
    // First the start node: what leads into it must have progressed far enough for this work to
    // have begun. Deleted lines, codes that find no work and lines of other kinds are passed over.
    if (const CNode* from = line->GetFromNode()) {
        for (INT_PTR i = 0; i < from->m_arrInLines.GetSize(); ++i) {
            const CLine* in = from->m_arrInLines.GetAt(i);
            if (!in || in->m_bDeleted)
                continue;
            if (const auto* arrow = dynamic_cast<const CWorkLine*>(in)) {
                // A work arrow ending in the start node is a direct predecessor and must be
                // finished.
                if (const CWork* w = work(arrow->m_strWorkCode); w && !w->m_time.m_bFinished)
                    return FALSE;
                continue;
            }
            const auto* relation = dynamic_cast<const CRelatLine*>(in);
            if (!relation)
                continue;
            // One relation line can carry several records, each naming its own predecessor, so all
            // of them are tested.
            for (INT_PTR k = 0; k < relation->m_arrRecords.GetSize(); ++k) {
                const CWork* w = work(relation->m_arrRecords.GetAt(k)->m_strPredecessorCode);
                if (!w)
                    continue;
                // For SS the predecessor must have started and done at least the lag. With a lag
                // of 2 days, a predecessor of 5 days with 4 remaining has done 1 and blocks; with
                // 3 remaining it has done 2 and passes.
                if (relation->m_nType == relationSS &&
                    (!w->m_time.m_bStarted || doneSpan(*w) < relation->m_spanLag))
                    return FALSE;
                // FS needs the predecessor finished. FF and SF records set no condition on this
                // side.
                if (relation->m_nType == relationFS && !w->m_time.m_bFinished)
                    return FALSE;
            }
        }
    }
    // The successors matter just for a finished work: raising its remaining time would reopen it,
    // which must not contradict progress already recorded after it.
    if (!m_pWork->m_time.m_bFinished)
        return TRUE;
    if (const CNode* to = line->GetToNode()) {
        for (INT_PTR i = 0; i < to->m_arrOutLines.GetSize(); ++i) {
            const CLine* out = to->m_arrOutLines.GetAt(i);
            if (!out || out->m_bDeleted)
                continue;
            if (const auto* arrow = dynamic_cast<const CWorkLine*>(out)) {
                // A work arrow leaving the end node follows directly, so once it has started this
                // work can no longer be reopened.
                if (const CWork* w = work(arrow->m_strWorkCode); w && w->m_time.m_bStarted)
                    return FALSE;
                continue;
            }
            const auto* relation = dynamic_cast<const CRelatLine*>(out);
            if (!relation)
                continue;
            for (INT_PTR k = 0; k < relation->m_arrRecords.GetSize(); ++k) {
                const CWork* w = work(relation->m_arrRecords.GetAt(k)->m_strSuccessorCode);
                if (!w)
                    continue;
                // An FS successor that has started relied on this work's finish, so it blocks
                // reopening.
                if (relation->m_nType == relationFS && w->m_time.m_bStarted)
                    return FALSE;
                // FF ties finish to finish, so a successor that has merely started is no obstacle;
                // a finished one is.
                if (relation->m_nType == relationFF && w->m_time.m_bFinished)
                    return FALSE;
            }
        }
    }
    return TRUE;
}

void CWorkInfoDlg::OnPlannedKillFocus()
{
    // Read quietly: a field being typed is checked when OK is pressed.
    const int planned = FieldInt(*this, IDC_PLANNED);
    const int percent = FieldInt(*this, IDC_PERCENT);
    // Once progress is recorded, a new planned duration leaves the remaining time alone. At 0
    // percent nothing is done and the remaining time follows the planned one.
    if (percent != 0)
        return;
    // Calculated in hours and turned back into the unit: 5 days become 120 hours, all of them
    // remaining, and 120 / 24 puts 5 in the field.
    const long long hours = Hours(planned, m_nTimeUnit) * (100 - percent) / 100;
    SetDlgItemInt(IDC_REMAINING, static_cast<UINT>(IsDayUnit(m_nTimeUnit) ? hours / 24 : hours));
}

void CWorkInfoDlg::OnRemainingKillFocus() { UpdatePercentFromRemaining(); }

// Works on the controls, not the members, so it can run before any UpdateData. With 10 planned and
// 4 remaining the field gets 60; when it returns FALSE the percentage shown is unchanged.
BOOL CWorkInfoDlg::UpdatePercentFromRemaining()
{
    const int planned = FieldInt(*this, IDC_PLANNED);
    const int remaining = FieldInt(*this, IDC_REMAINING);
    if (planned < remaining) {
        AfxMessageBox("工作的持续时间不能比剩余时间少！", MB_OK);
        return FALSE;
    }
    SetDlgItemInt(IDC_PERCENT, static_cast<UINT>(PercentDone(planned, remaining, m_nTimeUnit)));
    return TRUE;
}

void CWorkInfoDlg::OnOK()
{
    // Pressing Enter runs OK while the focus is still in the planned field, so its kill-focus
    // handler has not run. It is called here, before UpdateData reads the remaining time that
    // depends on it.
    if (CWnd::GetFocus() == GetDlgItem(IDC_PLANNED))
        OnPlannedKillFocus();
    // A field that fails its exchange or range check keeps the dialog open with nothing written to
    // the work.
    if (!UpdateData(TRUE))
        return;
    if (UpdatePercentFromRemaining())
        m_nPercent = FieldInt(*this, IDC_PERCENT);
    // A zero duration is accepted just for a work that was auxiliary when the dialog opened;
    // milestones are not exempt.
    if (m_nPlanned == 0 && m_nOpeningType != CWork::typeAuxiliary) {
        AfxMessageBox("工作的计划时间不能为零！", MB_OK);
        return;
    }
    if (m_nPlanned < m_nRemaining) {
        AfxMessageBox("工作的计划时间不能比剩于时间少！", MB_OK);
        return;
    }
    const COleDateTimeSpan planned = UnitsToSpan(m_nPlanned, m_nTimeUnit);
    const COleDateTimeSpan remaining = UnitsToSpan(m_nRemaining, m_nTimeUnit);
    // The counterpart of the SS test in ProgressAllowsRemaining, seen from the predecessor: the SS
    // relations leaving the start node are checked for successors that have already started.
    if (m_bCheckPredecessors && m_pProject && m_pWork) {
        const CLineArray& lines = m_pProject->m_arrLines;
        const int index = m_pWork->m_nLineIndex;
        const CLine* line = index >= 0 && index < static_cast<int>(lines.GetSize()) ? lines.GetAt(index) : nullptr;
        const CNode* from = line && !line->m_bDeleted ? line->GetFromNode() : nullptr;
        for (INT_PTR i = 0; from && i < from->m_arrOutLines.GetSize(); ++i) {
            const auto* relation = dynamic_cast<const CRelatLine*>(from->m_arrOutLines.GetAt(i));
            if (!relation || relation->m_bDeleted || relation->m_nType != relationSS)
                continue;
            for (INT_PTR k = 0; k < relation->m_arrRecords.GetSize(); ++k) {
                const CWork* successor = m_pProject->FindWork(relation->m_arrRecords.GetAt(k)->m_strSuccessorCode);
                // A started SS successor needs this work to have done at least the lag. With a lag
                // of 2 days, 5 planned and 4 remaining gives 1 day done and is refused; 3
                // remaining gives 2 and passes.
                if (successor && successor->m_time.m_bStarted && planned - remaining < relation->m_spanLag) {
                    AfxMessageBox("工作的剩余时间设置错误！", MB_OK);
                    return;
                }
            }
        }
    }
    // With no work to fill, the entered values stay in the public members.
    if (!m_pWork) {
        EndDialog(IDOK);
        return;
    }

    // All checks have passed by here; the work is changed from this point on, with no further way
    // to refuse.
    CWork& w = *m_pWork;
    CTimeInfo& t = w.m_time;
    w.m_nType = TypeFromText(m_strType);
    w.m_info.m_strName = m_strName;
    t.m_spanPlanDuration = planned;
    t.m_spanRemaining = remaining;
    // Progress flags are derived from the two durations, not from the disabled check boxes: 5
    // planned with 3 remaining is started, and 0 remaining is finished. The date branches below
    // depend on these new values, so the flags are set first.
    t.m_bStarted = m_nRemaining < m_nPlanned ? 1 : 0;
    t.m_bFinished = m_nRemaining == 0 ? 1 : 0;
    t.SetPercentComplete(m_nPercent);
    w.m_strQuantityUnit = m_strQuantityUnit;
    w.m_fQuantity = m_fQuantity;
    w.m_fCompletedQuantity = m_fQuantityDone;
    // With no quantity nothing is left to do.
    w.m_nQuantityRate = QuantityRate(m_fQuantity, m_fQuantityDone);
    w.m_fContractAmount = m_fContractAmount;
    w.m_fActualAmount = m_fActualAmount;
    w.m_nLabour = m_nLabour;
    // The branch goes by the new flag. A work that becomes started through this OK takes the early
    // start loaded at opening as its actual start, and its early start is kept equal to it.
    if (t.m_bStarted) {
        t.m_dtActualStart = m_dtEarlyStart;
        t.m_dtEarlyStart = m_dtEarlyStart;
    } else {
        t.m_dtEarlyStart = m_dtEarlyStart;
        t.m_dtLateStart = m_dtLateStart;
    }
    // Likewise the finish date counts as actual once nothing remains, and the actual duration is
    // then taken to be the planned one.
    if (t.m_bFinished) {
        t.SetActualFinish(m_dtEarlyFinish, m_nTimeUnit);
        t.m_spanActualDuration = planned;
    } else {
        t.SetEarlyFinish(m_dtEarlyFinish, m_nTimeUnit);
        t.SetLateFinish(m_dtLateFinish, m_nTimeUnit);
    }
    w.m_strCalendarCode = m_strCalendar;
    EndDialog(IDOK);
}
