// Commands of the main frame that the main project carries out: time-scale
// zoom, the settings dialogs, the relation-line switch, the layer height,
// and the project commands of the base part followed by the recalculation.

#include "engine/ProjectTrace.h"
#include "engine/SettingsDialogs.h"
#include "engine/TimeScaleViews.h"
#include "model/Calendar.h"
#include "model/SuperNode.h"
#include "model/VelkoryProject.h"
#include "platform/core/DocumentEvents.h"
#include "platform/core/MessageBox.h"

namespace {

// Each command ends its successful path here or in its own view update, after the settings and
// layout are final. The trace step is written before the null check, so a project without a
// document leaves the same trace and skips the call.
void UpdateViews(IDocumentEvents* document)
{
    TraceProjectStep("UpdateAllViews");
    if (document != nullptr)
        document->UpdateAllViews(nullptr);
}

// Handlers reach this only once a change is accepted; a refused or cancelled command returns FALSE
// earlier and leaves the document's flag alone.
void SetModified(IDocumentEvents* document)
{
    TraceProjectStep("SetModifiedFlag");
    if (document != nullptr)
        document->SetModifiedFlag(TRUE);
}

} // namespace

BOOL CVelkoryject::ZoomTimeScale(int nUnitWidth)
{
    // The null test must come first, since Zoom is called through the pointer. If Zoom returns
    // FALSE, nothing is laid out again and no refresh flag is raised.
    if (m_pTimeScale == nullptr || !m_pTimeScale->Zoom(nUnitWidth))
        return FALSE;
    RelayoutDiagrams();
    m_bScaleArrowRefresh = 1;
    m_bGantRefresh = 1;
    TraceProjectStep("UpdateTimeScaleViews");
    // The cast gives null both for a null document and for one that does not implement
    // ITimeScaleViews, so the fallback has to test the pointer again before updating every view.
    if (auto* views = dynamic_cast<ITimeScaleViews*>(m_pDocument))
        views->UpdateTimeScaleViews();
    else if (m_pDocument != nullptr)
        m_pDocument->UpdateAllViews(nullptr);
    SetModified(m_pDocument);
    return TRUE;
}

BOOL CVelkoryject::EditArrowSettings()
{
    CPlanSettingDlgArgs args;
    args.m_pPlanSetting = &m_planSetting;
    // Read before the dialog runs: args points at the live m_planSetting, so after IDOK the old
    // value could no longer be compared.
    const BOOL bRestDays = m_planSetting.m_arrowSetting.GetShowRestDays();
    if (RunModalDialog(IDD_ARROW_SET, args) != IDOK)
        return FALSE;
    TraceProjectStep("RecomputeRowY");
    // Order matters: rows get their Y first, Recalculate then runs on those positions, and
    // overlaps are resolved last, on the recalculated result.
    RecomputeRowY();
    Recalculate(TRUE);
    TraceProjectStep("ResolveRowOverlaps");
    ResolveRowOverlaps();
    if (m_planSetting.m_arrowSetting.GetShowRestDays() != bRestDays)
        m_bScaleArrowRefresh = 1;
    UpdateViews(m_pDocument);
    // The flag stays up only for the view update above. It is lowered whether or not this command
    // raised it, so a request left by ZoomTimeScale ends here too.
    m_bScaleArrowRefresh = 0;
    // The changed settings are stored with the file.
    SetModified(m_pDocument);
    return TRUE;
}

BOOL CVelkoryject::EditGantSettings()
{
    CGantSetDlgArgs args;
    args.m_pTableSetting = &m_gantViewDoc.GetTableSetting();
    args.m_pPlanSetting = &m_planSetting;
    // Saved before the dialog for the comparison below. For example, TRUE before and FALSE after
    // raises m_bGantRefresh, while TRUE on both sides leaves it as it was.
    const BOOL bRestDays = m_planSetting.m_gantSetting.m_bRestDays;
    if (RunModalDialog(IDD_GANT_SET, args) != IDOK)
        return FALSE;
    if (m_planSetting.m_gantSetting.m_bRestDays != bRestDays)
        m_bGantRefresh = 1;
    UpdateViews(m_pDocument);
    SetModified(m_pDocument);
    m_bGantRefresh = 0;
    return TRUE;
}

BOOL CVelkoryject::EditPertSettings()
{
    CPertSetDlgArgs args;
    args.m_pPlanSetting = &m_planSetting;
    args.m_pProject = this;
    if (RunModalDialog(IDD_PERT_SET, args) != IDOK)
        return FALSE;
    UpdateViews(m_pDocument);
    SetModified(m_pDocument);
    return TRUE;
}

BOOL CVelkoryject::EditColorsAndWidths()
{
    CPlanSettingDlgArgs args;
    args.m_pPlanSetting = &m_planSetting;
    if (RunModalDialog(IDD_COLOR_WIDTH, args) != IDOK)
        return FALSE;
    // The rows are given the colour through SetColour, so changing the setting alone would not
    // reach them; this must happen before the views update. Rows of other kinds are passed over.
    const COLORREF colour = m_planSetting.GetSubProjectColor();
    for (CSuperNode* row = m_gantViewDoc.GetRoot().GetFirstChild(); row != nullptr; row = row->GetNextNode()) {
        if (row->GetKind() == CSuperNode::kindChildProject)
            row->SetColour(colour);
    }
    UpdateViews(m_pDocument);
    SetModified(m_pDocument);
    return TRUE;
}

BOOL CVelkoryject::EditRowFlagSettings(BOOL bFromScaleArrowFrame)
{
    CRowFlagSetDlgArgs args;
    args.m_pSetting = &m_planSetting.m_rowFlagSetting;
    args.m_bFromScaleArrowFrame = bFromScaleArrowFrame;
    if (RunModalDialog(IDD_ROW_FLAG_SET, args) != IDOK)
        return FALSE;
    UpdateViews(m_pDocument);
    SetModified(m_pDocument);
    return TRUE;
}

BOOL CVelkoryject::EditTimeScaleSettings()
{
    CTimeScaleSetDlgArgs args;
    args.m_pTimeScale = m_pTimeScale;
    if (RunModalDialog(IDD_TIME_SCALE_SET, args) != IDOK)
        return FALSE;
    m_bScaleArrowRefresh = 1;
    UpdateViews(m_pDocument);
    SetModified(m_pDocument);
    return TRUE;
}

BOOL CVelkoryject::EditLabourCurveSettings()
{
    CLabourCurveSetDlgArgs args;
    args.m_pSetting = &m_planSetting.m_labourCurveSetting;
    if (RunModalDialog(IDD_LABOUR_CURVE_SET, args) != IDOK)
        return FALSE;
    UpdateViews(m_pDocument);
    SetModified(m_pDocument);
    return TRUE;
}

BOOL CVelkoryject::ToggleRelationLines()
{
    // A reference, so the assignment below changes the stored setting itself. Any nonzero value
    // becomes FALSE and zero becomes TRUE.
    BOOL& bLines = m_planSetting.m_gantSetting.m_bRelationLines;
    bLines = bLines ? FALSE : TRUE;
    UpdateViews(m_pDocument);
    SetModified(m_pDocument);
    return TRUE;
}

// Runs the same layout sequence as EditArrowSettings but with no dialog, so there is no cancel
// path and the result is always TRUE.
BOOL CVelkoryject::ApplyRowHeight()
{
    TraceProjectStep("RecomputeRowY");
    RecomputeRowY();
    Recalculate(TRUE);
    TraceProjectStep("ResolveRowOverlaps");
    ResolveRowOverlaps();
    UpdateViews(m_pDocument);
    m_bScaleArrowRefresh = 0;
    // The layer spacing is stored with the file.
    SetModified(m_pDocument);
    return TRUE;
}

BOOL CVelkoryject::EditCalendars()
{
    // The class qualifier is needed: an unqualified call would enter this same method again
    // without end. FALSE from the base skips the recalculation.
    if (!CBaseProject::EditCalendars())
        return FALSE;
    // The schedule is calculated before Recalculate, so the latter works from dates that follow
    // the edited calendars.
    CalculateSchedule();
    Recalculate(TRUE);
    UpdateViews(m_pDocument);
    return TRUE;
}

BOOL CVelkoryject::EditProjectInfo()
{
    if (!CBaseProject::EditProjectInfo())
        return FALSE;
    // Bound after the base command has succeeded, so the four print titles below receive the
    // edited text and not the earlier one.
    const CString& brief = m_planInfo.m_strBrief;
    m_gantPrintSetting.m_title.m_strBrief1 = brief;
    m_pertPrintSetting.m_title.m_strBrief1 = brief;
    m_arrowPrintSetting.m_title.m_strBrief1 = brief;
    m_scaleArrowPrintSetting.m_title.m_strBrief1 = brief;
    CalculateSchedule();
    Recalculate(TRUE);
    // Comes after both calculations, so that the network receives the new dates, and before the
    // views are updated.
    TransferDatesToNetwork();
    UpdateViews(m_pDocument);
    return TRUE;
}
