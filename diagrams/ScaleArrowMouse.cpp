// Mouse editing on the time-scaled arrow diagram: the press that starts a
// gesture, the release that hands it to the project owning the works, and
// the double click, by the document's edit mode. The view changes nothing
// itself: every change is an operation of the project, which checks it,
// recalculates, takes its undo step and updates the views; moving arrows
// and nodes between rows goes through the main project, after which the
// view takes the undo step.

#include <algorithm>

#include "diagrams/ArrowDoubleClick.h"
#include "diagrams/BandSelection.h"
#include "diagrams/LineKinds.h"
#include "diagrams/ScaleArrowView.h"
#include "dialogs/RelationSequences.h"
#include "model/Calendar.h"
#include "model/JoinNode.h"
#include "model/NetPlanDoc.h"
#include "model/Work.h"
#include "model/WorkLine.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/Messages.h"

using LineKinds::IsLive;
using LineKinds::IsWorkLine;

namespace {

// These are the stretches between a work arrow's bends; the edit handles, kinds 0 to 2, do not
// count.
bool IsWorkKind(int nKind) { return nKind == 3 || nKind == 4 || nKind == 5; }

bool IsJoinNode(const CNode* pNode)
{
    return pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CJoinNode)) != FALSE;
}

// A time unit of 1 means days; any other value is treated as hours.
COleDateTimeSpan OneUnit(const CBaseProject& project)
{
    return project.GetTimeUnit() == 1 ? COleDateTimeSpan(1.0) : COleDateTimeSpan(0, 1, 0, 0);
}

// At least one whole day (day projects) or hour (hour projects).
bool IsWholeUnit(const COleDateTimeSpan& span, const CBaseProject& project)
{
    // An hour is stored as a fraction of a day and may come back just under 1 when multiplied by
    // 24, hence the small allowance. Twelve hours pass in an hour project but not in a day
    // project.
    const double days = span.GetTotalDays();
    return project.GetTimeUnit() == 1 ? days >= 1.0 : days * 24.0 + 5.787037037037037e-6 >= 1.0;
}

} // namespace

// The clip comes in client coordinates, while ClipCursor wants screen coordinates. The capture
// makes the release arrive here, and the flag tells OnLButtonUp that there is a gesture to finish.
void CScaleArrowView::BeginGesture(const CRect& clip)
{
    m_bDragActive = TRUE;
    CRect screen = clip;
    ClientToScreen(&screen);
    ClipCursor(&screen);
    SetCapture();
}

// The cursor clip holds for the whole screen, not just this window, so every way out of a gesture
// has to come through here.
void CScaleArrowView::EndGesture()
{
    m_bDragActive = FALSE;
    ReleaseCapture();
    ClipCursor(nullptr);
}

// The press is judged by the hit state left by the last cursor test; nothing is tested again here.
// A press during a running gesture starts no second one.
void CScaleArrowView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_pProject != nullptr && m_pProject->GetTimeScale() != nullptr && !m_bDragActive) {
        CRect client;
        GetClientRect(&client);
        CHitState& hit = m_hitState;
        const int kind = hit.m_nKind;
        // Starts an empty band at the press point and clears both pressed objects, so that nothing
        // from an earlier gesture is taken for this one. Each mode then sets the object it needs.
        auto pressAt = [&] {
            m_rectRubberBand = CRect(point, point);
            hit.m_nKindAtPress = kind;
            hit.m_pPressWork = nullptr;
            hit.m_pPressNode = nullptr;
        };
        switch (GetEditMode()) {
        case CNetPlanDoc::modeAdd:
            // A press on a work arrow starts a relation and needs its work; a press on a node or
            // on empty ground starts a new work. On empty ground the hit state holds no node, so
            // the pressed node stays null.
            if (IsWorkKind(kind) && hit.m_pWork != nullptr) {
                pressAt();
                hit.m_pPressWork = hit.m_pWork;
                BeginGesture(client);
            } else if (kind == 6 || kind == CHitState::kNothing) {
                pressAt();
                hit.m_pPressNode = hit.m_pNode;
                BeginGesture(client);
            }
            break;
        case CNetPlanDoc::modeEdit: {
            if (kind < 0 || kind > 2 || hit.m_pWork == nullptr)
                break;
            // The start may not pass the bar's right end, the finish not its
            // left end, the progress neither.
            m_rectMoved = hit.m_rectFeedback;
            // The feedback rectangle is relative to the anchor and becomes a client rectangle
            // here.
            m_rectMoved.OffsetRect(hit.m_ptAnchor.x, hit.m_ptAnchor.y);
            CRect clip = client;
            // The right edge of a clip is exclusive, so one is added to let the cursor reach the
            // bar's end: an end at 300 gives 301. If the end lies left of the window, one pixel of
            // width is still kept.
            if (kind == 0 || kind == 2)
                clip.right = std::max<LONG>(client.left + 1, std::min<LONG>(client.right, m_rectMoved.right + 1));
            // This follows the right limit because it is held below it, which keeps the clip from
            // turning inside out. Progress on a bar from 100 to 300 is confined to 100 up to, but
            // not including, 301.
            if (kind == 1 || kind == 2)
                clip.left = std::min<LONG>(clip.right - 1, std::max<LONG>(client.left, m_rectMoved.left));
            hit.m_nKindAtPress = kind;
            BeginGesture(clip);
            // Drawing is by XOR: the same call with the same corners takes the figure away again,
            // so m_rectMoved must always hold what is on the screen.
            XorRect(m_rectMoved.left, m_rectMoved.top, m_rectMoved.right, m_rectMoved.bottom);
            ShowEditTipAtPress(point);
            break;
        }
        case CNetPlanDoc::modeAdjust: {
            const CPoint& a = hit.m_ptAnchor;
            const CRect& r = hit.m_rectFeedback;
            // A dummy hit may carry no line, as an upright one does, and then there is nothing to
            // move to another row.
            if ((IsWorkKind(kind) && hit.m_pLine != nullptr) || (kind == 7 && hit.m_pLine != nullptr)) {
                hit.m_nKindAtPress = kind;
                m_pDraggedWork = hit.m_pWork;
                BeginGesture(client);
                XorRect(a.x + r.left, a.y + r.top, a.x + r.right, a.y + r.bottom);
                // Records that the figure is on the screen, so that it is erased only when it is
                // there.
                m_bFeedbackDrawn = TRUE;
            } else if (kind == 6 && hit.m_pNode != nullptr) {
                hit.m_nKindAtPress = kind;
                BeginGesture(client);
                XorNode(a.x, a.y);
                m_bFeedbackDrawn = TRUE;
            }
            break;
        }
        case CNetPlanDoc::modeDelete:
        case CNetPlanDoc::modeFlow:
            pressAt();
            hit.m_pPressNode = hit.m_pNode;
            BeginGesture(client);
            break;
        default:
            break;
        }
    }
    CNetPlanView::OnLButtonDown(nFlags, point);
}

// The release is tested into a separate state, because m_hitState still holds the pressed work or
// node that it must be paired with.
void CScaleArrowView::ReleaseAdd(CPoint point)
{
    CHitState released;
    released.Reset();
    HitTest(point.x, point.y, released);
    // The capture and the cursor clip are given up before any message box or dialog can open, so
    // the user can reach it.
    EndGesture();
    const CRect band = m_rectRubberBand;
    const int pressKind = m_hitState.m_nKindAtPress;
    if (IsWorkKind(pressKind)) {
        XorLine(band.left, band.top, band.right, band.bottom);
        CWork* from = m_hitState.m_pPressWork;
        // Releasing anywhere but on a work arrow gives null, and releasing on the pressed work
        // gives the same pointer; neither adds a relation.
        CWork* to = IsWorkKind(released.m_nKind) ? released.m_pWork : nullptr;
        if (from != nullptr && to != nullptr && from != to) {
            if (from->GetOwnerProject() != to->GetOwnerProject()) {
                AfxMessageBox("对不起!分属于两个子工程的工作之间不能增加关系!", MB_ICONSTOP);
                return;
            }
            m_hitState.m_nRelationType = 0;
            m_hitState.m_spanLag = COleDateTimeSpan(0.0);
            AddRelationByDialog(this, from, to, relationFS);
        }
        return;
    }
    XorRect(band.left, band.top, band.right, band.bottom);
    const CCalendar* scale = m_pProject->GetTimeScale();
    if (pressKind == 6) {
        CNode* node = m_hitState.m_pPressNode;
        if (node == nullptr)
            return;
        // A node without a project of its own belongs to the view's project. The other node is
        // resolved the same way, so the two owners can be compared.
        CBaseProject* owner = node->m_pProject != nullptr ? node->m_pProject : m_pProject;
        if (released.m_nKind == 6 && released.m_pNode != nullptr) {
            CNode* other = released.m_pNode;
            if (other == node)
                return;
            const CBaseProject* otherOwner = other->m_pProject != nullptr ? other->m_pProject : m_pProject;
            if (otherOwner != owner) {
                AfxMessageBox("对不起!分属于两个子工程的节点之间不能增加工作!", MB_ICONSTOP);
                return;
            }
            if (IsJoinNode(node) || IsJoinNode(other)) {
                AfxMessageBox("对不起!在两个工程的连接点之间不能增加工作!", MB_ICONSTOP);
                return;
            }
            owner->AddWorkBetweenNodes(node->m_nId, other->m_nId);
            return;
        }
        if (IsJoinNode(node)) {
            AfxMessageBox("对不起!在两个工程的连接点前后不能增加工作!", MB_ICONSTOP);
            return;
        }
        // Node positions are in drawing coordinates, so the scroll origin is added first. A
        // release at 150 with the origin at 400 is 550, which lies after a node at 500.
        const int releaseX = point.x + m_ptOrigin.x;
        if (releaseX == node->m_nX)
            return;
        const COleDateTime d1 = scale->XToDate(node->m_nX, m_bStagger);
        const COleDateTime d2 = DateAtClientX(point.x);
        // The dates are put in order for counting, which loses the direction of the drag; the
        // comparison of positions below decides between after and before.
        const COleDateTimeSpan span = owner->CountWorkingTime("1", std::min(d1, d2), std::max(d1, d2));
        if (releaseX > node->m_nX)
            owner->AddWorkAfterNode(node->m_nId, span);
        else
            owner->AddWorkBeforeNode(node->m_nId, span);
        return;
    }
    // Empty ground: a work at the earlier date, on the row of the release.
    const COleDateTime d1 = DateAtClientX(band.left);
    // The band's left is the press position, shifted along by any horizontal scrolling, so it
    // still names the date that was pressed.
    const COleDateTime d2 = DateAtClientX(point.x);
    const COleDateTimeSpan span = m_pProject->CountWorkingTime("1", std::min(d1, d2), std::max(d1, d2));
    // A plain click, or a drag shorter than one unit of working time, adds nothing.
    if (!IsWholeUnit(span, *m_pProject))
        return;
    // This must be read before the work is added, since the map is no longer empty afterwards. A
    // first work begins at the plan's start whatever date was drawn.
    const bool first = m_pProject->m_mapWorks.GetCount() == 0;
    const COleDateTime start = first ? m_pProject->m_planInfo.GetPlanStart() : std::min(d1, d2);
    const int row = RowAtClientY(point.y);
    if (!m_pProject->AddWorkAtDate(span, CTimeInfo::constraintPlanStartOn, start, row) || !first)
        return;
    // The first work starts the plan and needs no date of its own.
    if (m_pProject->m_arrWorkOrder.GetSize() == 1)
        m_pProject->m_arrWorkOrder.GetAt(0)->m_time.m_nConstraintType = CTimeInfo::constraintNone;
}

void CScaleArrowView::ReleaseEdit(CPoint point)
{
    CWork* work = m_hitState.m_pWork;
    CBaseProject* owner = work != nullptr ? work->GetOwnerProject() : nullptr;
    BOOL done = FALSE;
    if (owner != nullptr) {
        // Codes are copied: the operations may replace the work's records.
        const CString code = work->m_strCode;
        const COleDateTime date = DateAtClientX(point.x);
        // One unit is added so that the unit under the cursor counts as well. From the start of
        // the 3rd to a release at the start of the 5th, the count runs to the 6th: three days if
        // all are working days. A start drag uses the date alone.
        const COleDateTimeSpan worked = owner->CountWorkingTime(work->GetCalendarCode(), work->m_time.m_dtEarlyStart,
                                                                date + OneUnit(*owner));
        switch (m_hitState.m_nKind) {
        case 0:
            done = owner->SetWorkStartByDrag(code, date);
            break;
        case 1:
            done = owner->SetWorkDurationByDrag(code, worked);
            break;
        case 2:
            done = owner->SetWorkProgressByDrag(code, worked);
            break;
        default:
            break;
        }
    }
    // On success the update repaints everything.
    if (!done)
        XorRect(m_rectMoved.left, m_rectMoved.top, m_rectMoved.right, m_rectMoved.bottom);
    m_toolTip.Hide();
}

void CScaleArrowView::ReleaseAdjust(CPoint point)
{
    const CPoint& a = m_hitState.m_ptAnchor;
    const CRect& r = m_hitState.m_rectFeedback;
    const int row = RowAtClientY(point.y);
    if (m_hitState.m_nKindAtPress == 6) {
        // A vertical scroll may already have erased the figure; another XOR would then draw it
        // instead.
        if (m_bFeedbackDrawn)
            XorNode(a.x, a.y);
        m_bFeedbackDrawn = FALSE;
        if (m_hitState.m_pNode != nullptr) {
            // The undo step is taken after the move, so that it records the new row.
            m_pProject->MoveNodeToRow(m_hitState.m_pNode, row);
            m_pProject->PushUndoSnapshot();
        }
        return;
    }
    if (m_bFeedbackDrawn)
        XorRect(a.x + r.left, a.y + r.top, a.x + r.right, a.y + r.bottom);
    m_bFeedbackDrawn = FALSE;
    if (m_hitState.m_pLine != nullptr) {
        m_pProject->MoveLineToRow(m_hitState.m_pLine, row);
        m_pProject->PushUndoSnapshot();
    }
}

void CScaleArrowView::ReleaseDeleteBand()
{
    CRect band = m_rectRubberBand;
    // The band is erased with the corners it was drawn with and normalized only then, as a drag up
    // or to the left leaves them reversed.
    XorRect(band.left, band.top, band.right, band.bottom);
    band.NormalizeRect();
    CWorkPtrArray works;
    // The band is in client coordinates, so the arrow points are supplied with the scroll origin
    // taken off.
    WorksInDeleteBand(*m_pProject, band,
                      [this](CLine* pLine, CArrowPoints& p) {
                          return GetDrawnWorkArrowPoints(pLine, p, m_ptOrigin.x, m_ptOrigin.y);
                      },
                      works);
    if (works.GetSize() > 0)
        m_pProject->DeleteWorksConfirmed(works);
}

void CScaleArrowView::ReleaseFlowBand()
{
    CRect band = m_rectRubberBand;
    XorRect(band.left, band.top, band.right, band.bottom);
    band.NormalizeRect();
    // Node centres are likewise turned into client coordinates to match the band.
    CreateFlowWorkFromBand(this, *m_pProject, band,
                           [this](const CNode& node) { return CPoint(node.m_nX - m_ptOrigin.x, node.m_nY - m_ptOrigin.y); },
                           TRUE);
}

// ReleaseAdd ends the gesture itself, while the edit and adjust releases leave that to this
// method. The delete and flow bands end it first, which does not touch the stored band. A mode
// without a release of its own still ends it, or the cursor would stay confined.
void CScaleArrowView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bDragActive && m_pProject != nullptr && m_pProject->GetTimeScale() != nullptr) {
        switch (GetEditMode()) {
        case CNetPlanDoc::modeAdd:
            ReleaseAdd(point);
            m_toolTip.Hide();
            break;
        case CNetPlanDoc::modeEdit:
            ReleaseEdit(point);
            EndGesture();
            break;
        case CNetPlanDoc::modeAdjust:
            ReleaseAdjust(point);
            EndGesture();
            break;
        case CNetPlanDoc::modeDelete:
            EndGesture();
            ReleaseDeleteBand();
            break;
        case CNetPlanDoc::modeFlow:
            EndGesture();
            ReleaseFlowBand();
            break;
        default:
            EndGesture();
            break;
        }
    }
    CNetPlanView::OnLButtonUp(nFlags, point);
}

void CScaleArrowView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // The second press of a double click arrives here instead of at OnLButtonDown, so it starts no
    // gesture. The height is passed in drawing coordinates, the hit as the last tests left it.
    if (m_pProject != nullptr)
        RunArrowDoubleClick(this, *m_pProject, GetEditMode(), m_hitState, m_arrHitRecords, point.y + m_ptOrigin.y);
    CNetPlanView::OnLButtonDblClk(nFlags, point);
}
