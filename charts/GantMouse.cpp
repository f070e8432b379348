// Mouse editing on the bar chart: the press that starts a drag, the release
// that hands the gesture to the project owning the works, and the double
// click. The view changes nothing itself; every change is one operation of
// the project, which checks it, recalculates, takes its undo step and
// updates the views.

#include <algorithm>
#include <climits>
#include <unordered_set>

#include "charts/GantBandSelection.h"
#include "charts/GantDragTip.h"
#include "charts/GantRowLayout.h"
#include "charts/GantUnitText.h"
#include "charts/GantView.h"
#include "dialogs/RelationSequences.h"
#include "model/Calendar.h"
#include "model/GantSeting.h"
#include "model/NetPlanDoc.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/Messages.h"

namespace {

// The tip of an edit drag stands this far above the press.
constexpr int kTipRise = 40;

// The relation a link drag makes from the end it started at to the end it
// was released on; -1 for a release on any other part of a bar.
int RelationTypeBetweenEnds(int nFromEnd, int nToKind)
{
    if (nFromEnd == BAR_START_EDGE)
        return nToKind == BAR_START_EDGE ? relationSS : nToKind == BAR_FINISH_EDGE ? relationSF : -1;
    if (nFromEnd == BAR_FINISH_EDGE)
        return nToKind == BAR_START_EDGE ? relationFS : nToKind == BAR_FINISH_EDGE ? relationFF : -1;
    return -1;
}

// The works in the order their project schedules them, each after its
// predecessors; a work the order does not hold is left out.
void OrderByWorkOrder(const CBaseProject& project, const CWorkPtrArray& works, CWorkPtrArray& ordered)
{
    std::unordered_set<const CWork*> chosen;
    for (INT_PTR i = 0; i < works.GetSize(); ++i)
        chosen.insert(works.GetAt(i));
    ordered.RemoveAll();
    for (INT_PTR i = 0; i < project.m_arrWorkOrder.GetSize(); ++i) {
        CWork* work = project.m_arrWorkOrder.GetAt(i);
        if (chosen.erase(work) != 0)
            ordered.Add(work);
    }
}

} // namespace

CPoint CGantView::ToDrawing(CPoint point) const
{
    const auto add = [](int a, int b) {
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, INT_MIN, INT_MAX));
    };
    return CPoint(add(point.x, m_ptOrigin.x), add(point.y, m_ptOrigin.y));
}

COleDateTime CGantView::DateAtClientX(int x) const
{
    return m_pProject->GetTimeScale()->XToDate(ToDrawing(CPoint(x, 0)).x, FALSE);
}

void CGantView::BeginDrag(CPoint origin, int nClipLeft, int nClipRight)
{
    m_bDragging = TRUE;
    m_ptDragOrigin = origin;
    m_ptDragLast = origin;
    CRect clip;
    GetClientRect(&clip);
    // Never wider than the client area, never emptier than one column.
    clip.left = std::clamp(nClipLeft, clip.left, clip.right);
    clip.right = std::max(clip.left + 1, std::min(nClipRight, static_cast<int>(clip.right)));
    ClientToScreen(&clip);
    ClipCursor(&clip);
    SetCapture();
}

void CGantView::EndDrag()
{
    m_bDragging = FALSE;
    ReleaseCapture();
    ClipCursor(nullptr);
}

void CGantView::ShowDragTipAtPress(CPoint point)
{
    CGantDragTip tip;
    if (m_hit.pWork == nullptr ||
        !MakeGantDragTip(*m_hit.pWork, m_hit.nKind, DateAtClientX(point.x), true, m_pProject->GetTimeUnit(), tip))
        return;
    m_tip.SetTexts(tip.texts[0], tip.texts[1], tip.texts[2], tip.texts[3], tip.texts[4], tip.texts[5]);
    CRect tipRect;
    m_tip.GetWindowRect(&tipRect);
    m_tip.Show(CPoint(point.x - tipRect.Width() / 2, point.y - kTipRise));
}

void CGantView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (HasWorks() && !m_bDragging) {
        CRect client;
        GetClientRect(&client);
        const CRect bar(m_hit.rcBar);
        const int nKind = m_hit.nKind;
        switch (GetEditMode()) {
        case CNetPlanDoc::modeAdd:
            if ((nKind == BAR_START_EDGE || nKind == BAR_FINISH_EDGE) && m_pGantSetting->m_bRelationLines &&
                m_hit.pWork != nullptr) {
                m_pLinkSourceWork = m_hit.pWork;
                m_hit.nLinkFromEnd = nKind;
                BeginDrag(point, client.left, client.right);
            }
            break;
        case CNetPlanDoc::modeEdit:
            if (m_hit.pWork == nullptr)
                break;
            // The start may not pass the body's far end, the finish not its
            // near end, the progress neither.
            if (nKind == BAR_START_EDGE)
                BeginDrag(CPoint(bar.right, bar.bottom), client.left, bar.right);
            else if (nKind == BAR_FINISH_EDGE)
                BeginDrag(CPoint(bar.left, bar.top), bar.left, client.right);
            else if (nKind == BAR_FRONT_POINT)
                BeginDrag(CPoint(bar.left, bar.top), bar.left, bar.right);
            else
                break;
            m_ptPressDrawing = ToDrawing(point);
            ShowDragTipAtPress(point);
            break;
        case CNetPlanDoc::modeDelete:
        case CNetPlanDoc::modeFlow:
            BeginDrag(point, client.left, client.right);
            break;
        default:
            break;
        }
    }
    CNetPlanView::OnLButtonDown(nFlags, point);
}

void CGantView::ReleaseLinkDrag(CPoint point)
{
    if (m_ptDragLast != m_ptDragOrigin)
        DrawXorLine(m_ptDragOrigin.x, m_ptDragOrigin.y, m_ptDragLast.x, m_ptDragLast.y);
    const CGantHitInfo hit = HitTest(point.x, point.y);
    CWork* source = m_pLinkSourceWork;
    if (hit.pWork == nullptr || source == nullptr || hit.pWork == source)
        return;
    CBaseProject* owner = source->GetOwnerProject();
    if (owner != hit.pWork->GetOwnerProject()) {
        AfxMessageBox("对不起!分属于两个子工程的工作之间不能增加关系!", MB_ICONSTOP);
        return;
    }
    const int nType = RelationTypeBetweenEnds(hit.nLinkFromEnd, hit.nKind);
    if (nType < 0 || owner == nullptr)
        return;
    owner->AddRelation(source->m_strCode, hit.pWork->m_strCode, nType, COleDateTimeSpan(0.0));
}

void CGantView::ReleaseEditDrag(CPoint point)
{
    CWork* work = m_hit.pWork;
    CBaseProject* owner = work != nullptr ? work->GetOwnerProject() : nullptr;
    // A click on an end would otherwise move it to the unit left of the
    // pointer's line and change a work the user only pointed at.
    if (owner != nullptr && ToDrawing(point) != m_ptPressDrawing) {
        const COleDateTime date = DateAtClientX(point.x);
        const CTimeInfo& time = work->m_time;
        // Codes are copied: the operations may replace the work's records.
        const CString code = work->m_strCode;
        switch (m_hit.nKind) {
        case BAR_START_EDGE:
            owner->SetWorkStartByDrag(code, date);
            break;
        case BAR_FINISH_EDGE:
            // Released before the start (the bar scrolled away and the cursor
            // went free): no duration, not a negative one.
            if (date >= time.m_dtEarlyStart)
                owner->SetWorkDurationByDrag(code,
                                             owner->CountWorkingTime(work->GetCalendarCode(), time.m_dtEarlyStart, date));
            break;
        case BAR_FRONT_POINT:
            owner->SetWorkProgressByDrag(code,
                                         owner->CountWorkingTime(work->GetCalendarCode(), time.m_dtEarlyStart, date));
            break;
        default:
            break;
        }
    }
    if (CDocument* doc = GetDocument())
        doc->UpdateAllViews(nullptr, 0, nullptr);
    m_tip.Hide();
}

void CGantView::ReleaseBandDrag(bool bFlow)
{
    DrawXorRect(m_ptDragLast.x, m_ptDragLast.y, m_ptDragOrigin.x, m_ptDragOrigin.y);
    CRect band(m_ptDragOrigin, m_ptDragLast);
    band.NormalizeRect();
    CWorkPtrArray works;
    SelectWorksInBand(*m_pGantDoc, CGantRowLayouter(*m_pGantSetting), *m_pProject->GetTimeScale(), m_ptOrigin, band,
                      works);
    if (!bFlow) {
        if (works.GetSize() != 0)
            m_pProject->DeleteWorksConfirmed(works);
        return;
    }
    if (works.GetSize() < 2)
        return;
    CBaseProject* owner = works.GetAt(0)->GetOwnerProject();
    for (INT_PTR i = 1; i < works.GetSize(); ++i) {
        if (works.GetAt(i)->GetOwnerProject() != owner) {
            AfxMessageBox("对不起，不属于同一个工程的工作不能成为流水基段！", MB_OK);
            return;
        }
    }
    if (owner == nullptr)
        return;
    CWorkPtrArray ordered;
    OrderByWorkOrder(*owner, works, ordered);
    CreateFlowWorkByDialog(this, *owner, ordered);
}

void CGantView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bDragging) {
        // The drag ends before anything is asked or changed: a message box or
        // dialog must not open with the mouse held by the chart.
        EndDrag();
        if (HasWorks()) {
            switch (GetEditMode()) {
            case CNetPlanDoc::modeAdd:
                ReleaseLinkDrag(point);
                break;
            case CNetPlanDoc::modeEdit:
                ReleaseEditDrag(point);
                break;
            case CNetPlanDoc::modeDelete:
                ReleaseBandDrag(false);
                break;
            case CNetPlanDoc::modeFlow:
                ReleaseBandDrag(true);
                break;
            default:
                break;
            }
        }
    }
    CNetPlanView::OnLButtonUp(nFlags, point);
}

void CGantView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (HasWorks()) {
        CWork* work = m_hit.pWork;
        CBaseProject* owner = work != nullptr ? work->GetOwnerProject() : nullptr;
        const int nKind = m_hit.nKind;
        const bool bOnBar = nKind >= BAR_START_EDGE && nKind <= BAR_FRONT_POINT && owner != nullptr;
        switch (GetEditMode()) {
        case CNetPlanDoc::modeAdd:
            if (nKind == BAR_FIRST_SIXTH && bOnBar)
                owner->AddWorkBeforeWork(CString(work->m_strCode));
            else if (nKind == BAR_LAST_SIXTH && bOnBar)
                owner->AddWorkAfterWork(CString(work->m_strCode));
            else if (nKind == BAR_MIDDLE && bOnBar)
                owner->AddWorkBesideLine(CString(work->m_strCode));
            else if (nKind == BAR_FRONT_POINT || nKind == BAR_LINK || nKind == BAR_NOTHING)
                m_pProject->AddNewWork(-1);
            break;
        case CNetPlanDoc::modeEdit:
            if ((nKind == BAR_FIRST_SIXTH || nKind == BAR_LAST_SIXTH || nKind == BAR_MIDDLE) && bOnBar)
                owner->EditWork(work);
            else if (nKind == BAR_LINK)
                EditRelationByDialog(this, m_linkHits);
            break;
        case CNetPlanDoc::modeDelete:
            if (bOnBar) {
                const CString code = work->m_strCode;
                if (AfxMessageBox("您确实要删除工作" + code + "吗?", MB_YESNO) == IDYES)
                    owner->DeleteWork(code, TRUE);
                // The work may be gone: the record forgets it either way.
                m_hit.nKind = BAR_NOTHING;
                m_hit.nLinkFromEnd = 9;
                m_hit.pWork = nullptr;
            } else if (nKind == BAR_LINK) {
                DeleteRelationByDialog(this, m_linkHits);
            }
            break;
        default:
            break;
        }
    }
    CNetPlanView::OnLButtonDblClk(nFlags, point);
}
