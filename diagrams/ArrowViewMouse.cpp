// Mouse editing on the logic arrow diagram, by the document's edit mode:
// the press that starts a gesture, the feedback while it runs, the release
// that hands it to the project owning the works, and the double click. The
// view changes nothing itself: every change is an operation of the
// project, which checks it, recalculates, takes its undo step and updates
// the views; after moving an arrow or node to another row the view takes
// the undo step itself.

#include <algorithm>

#include "diagrams/ArrowView.h"
#include "diagrams/ArrowDoubleClick.h"
#include "diagrams/BandSelection.h"
#include "dialogs/RelationSequences.h"
#include "model/JoinNode.h"
#include "model/NetPlanDoc.h"
#include "model/Work.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/Messages.h"

namespace {

// Kinds 3 to 5 are treated as parts of a work arrow: for them the add gesture reads m_pWork, where
// kind 6 makes it read m_pNode.
bool IsWorkKind(int nKind) { return nKind == 3 || nKind == 4 || nKind == 5; }

bool IsJoinNode(const CNode* pNode) { return pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CJoinNode)) != FALSE; }

// Planned duration and floats: whole days, or hours in an hour project.
CString UnitText(const char* pszCaption, const COleDateTimeSpan& span, int nTimeUnit)
{
    CString text;
    // Both casts cut off the fraction. The small addend in the hour branch lifts a product just
    // under a whole hour, such as 7.999999, past it, so 8 hours do not show as 7.
    if (nTimeUnit == 1)
        text.Format("%s%d天", pszCaption, static_cast<int>(span.GetTotalDays()));
    else
        text.Format("%s%d小时", pszCaption, static_cast<int>(span.GetTotalDays() * 24.0 + 5.787037037037037e-6));
    return text;
}

} // namespace

void CArrowView::XorLine(int x1, int y1, int x2, int y2) { XorDottedLine(x1, y1, x2, y2); }

void CArrowView::XorRect(int l, int t, int r, int b) { XorOutline(l, t, r, b, PS_DOT, RGB(255, 255, 0)); }

void CArrowView::XorNode(int x, int y) { XorDottedEllipse(x, y, m_nRadiusX, m_nRadiusY); }

// ClipCursor takes screen coordinates, hence the conversion of the client rectangle. The clip
// holds the pointer inside the view, and the capture makes the release arrive here.
void CArrowView::BeginGesture()
{
    m_bDragActive = TRUE;
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    ClipCursor(&client);
    SetCapture();
}

// Undoes BeginGesture. The clip confines the pointer for the whole desktop, so a path that ends a
// gesture without this call leaves the pointer locked to the view.
void CArrowView::EndGesture()
{
    m_bDragActive = FALSE;
    ReleaseCapture();
    ClipCursor(nullptr);
}

// Draws the running gesture's figure from the members alone. A second call with unchanged members
// takes the figure off again, so code that changes the anchor, the current point or the feedback
// flag must call this first; otherwise the old figure stays on the screen.
void CArrowView::XorGestureFigure()
{
    const CPoint& a = m_ptDragAnchor;
    const CPoint& c = m_ptDragCurrent;
    switch (GetEditMode()) {
    case CNetPlanDoc::modeAdd:
        if (IsWorkKind(m_hitState.m_nKindAtPress))
            XorLine(a.x, a.y, c.x, c.y);
        else if (m_hitState.m_nKindAtPress == 6)
            XorRect(a.x, a.y, c.x, c.y);
        break;
    case CNetPlanDoc::modeDelete:
    case CNetPlanDoc::modeFlow:
        XorRect(a.x, a.y, c.x, c.y);
        break;
    case CNetPlanDoc::modeAdjust: {
        // ShiftGesture clears the flag once it has taken the figure off. The erasing call in the
        // next OnMouseMove then draws nothing instead of leaving a stray figure at the shifted
        // anchor.
        if (!m_bFeedbackShown)
            break;
        // m_rectFeedback is relative to the anchor: (-20, -5, 20, 5) at anchor (100, 60) is drawn
        // from (80, 55) to (120, 65).
        const CPoint& s = m_hitState.m_ptAnchor;
        const CRect& r = m_hitState.m_rectFeedback;
        if (m_hitState.m_nKindAtPress == 6)
            XorNode(s.x, s.y);
        else
            XorRect(s.x + r.left, s.y + r.top, s.x + r.right, s.y + r.bottom);
        break;
    }
    default:
        break;
    }
}

// Moves the gesture's client coordinates along with the scrolled drawing: a change of 15 takes an
// anchor at y 200 to 185. The figure has to come off before the shift, while the members still say
// where it was drawn.
void CArrowView::ShiftGesture(int nBar, int nChange)
{
    if (!m_bDragActive)
        return;
    const int mode = GetEditMode();
    if (mode == CNetPlanDoc::modeAdjust) {
        // Arrows and nodes move only up and down.
        if (nBar != SB_VERT)
            return;
        XorGestureFigure();
        m_bFeedbackShown = FALSE;
        m_hitState.m_ptAnchor.y -= nChange;
        return;
    }
    if (mode != CNetPlanDoc::modeAdd && mode != CNetPlanDoc::modeDelete && mode != CNetPlanDoc::modeFlow)
        return;
    XorGestureFigure();
    if (nBar == SB_HORZ)
        m_ptDragAnchor.x -= nChange;
    else
        m_ptDragAnchor.y -= nChange;
    // Collapses the figure onto the anchor, so the erasing call in the next OnMouseMove has no
    // extent to draw.
    m_ptDragCurrent = m_ptDragAnchor;
}

int CArrowView::RowAtClientY(int y) const
{
    // Rows stand one layer spacing apart from row 1 at one spacing down; a
    // drop belongs to the row whose line is within half a spacing above it.
    const long long spacing = std::max(1, m_pProject->m_planSetting.m_arrowSetting.GetLayerSpacing());
    // With spacing 60 and the origin at 0, row 2 has its line at y 120 and takes drops from 91 to
    // 150: y 90 gives t = 30 and row 1, y 91 gives t = 31, one step and row 2, y 151 gives two
    // steps and row 3.
    const long long t = static_cast<long long>(m_ptOrigin.y) + y - spacing;
    const long long half = spacing / 2;
    if (t <= half)
        return 1;
    // Division rounded up, so the first pixel past the half already counts as a full step.
    const long long steps = (t - half + spacing - 1) / spacing;
    return static_cast<int>(std::min<long long>(1 + steps, INT_MAX));
}

void CArrowView::ShowPointerStatus(CPoint point)
{
    IMainFrameServices* frame = GetMainFrameServices();
    if (frame == nullptr || m_pProject == nullptr)
        return;
    CString text;
    text.Format("位置X:%d,Y:%d", point.x + m_ptOrigin.x, point.y + m_ptOrigin.y);
    frame->SetPaneText(0, text);
    const int kind = m_hitState.m_nKind;
    const CWork* work = m_hitState.m_pWork;
    // Panes 1 to 4 describe a work; without one they are blanked, so the texts of the last work do
    // not linger.
    if (kind == 6 || kind == 7 || kind == CHitState::kNothing || work == nullptr) {
        for (int i = 1; i <= 4; ++i)
            frame->SetPaneText(i, CString());
        return;
    }
    frame->SetPaneText(1, "[" + work->m_strCode + "]" + work->m_info.m_strName);
    const int unit = m_pProject->GetTimeUnit();
    // UnitText knows only days (1) and hours (0).
    if (unit != 0 && unit != 1)
        return;
    frame->SetPaneText(2, UnitText("持续时间:", work->m_time.m_spanPlanDuration, unit));
    frame->SetPaneText(3, UnitText("总时差:", work->m_time.m_spanTotalFloat, unit));
    frame->SetPaneText(4, UnitText("自由时差:", work->m_time.m_spanFreeFloat, unit));
}

// Starts a gesture from the hit already held in m_hitState; no hit test is made here. What was
// pressed is copied to the press fields, because the hit tests during and after the drag refill
// m_nKind, m_pWork and m_pNode.
void CArrowView::OnLButtonDown(UINT nFlags, CPoint point)
{
    CHitState& hit = m_hitState;
    const int kind = hit.m_nKind;
    // A press while a gesture runs must not overwrite its anchor and press fields.
    if (m_pProject != nullptr && !m_bDragActive) {
        switch (GetEditMode()) {
        case CNetPlanDoc::modeAdd:
            if (IsWorkKind(kind) || kind == 6) {
                hit.m_nKindAtPress = kind;
                m_ptDragAnchor = m_ptDragCurrent = point;
                // One of the two pointers is always null, and ReleaseAdd picks its branch by
                // m_nKindAtPress.
                hit.m_pPressWork = IsWorkKind(kind) ? hit.m_pWork : nullptr;
                hit.m_pPressNode = kind == 6 ? hit.m_pNode : nullptr;
                BeginGesture();
            }
            break;
        case CNetPlanDoc::modeAdjust:
            if (IsWorkKind(kind) || kind == 7 || kind == 6) {
                hit.m_nKindAtPress = kind;
                m_pAdjustedWork = hit.m_pWork;
                BeginGesture();
                // The flag must be set before the call, which draws nothing in adjust mode without
                // it. The first move then has a figure to take off.
                m_bFeedbackShown = TRUE;
                XorGestureFigure();
            }
            break;
        case CNetPlanDoc::modeDelete:
        case CNetPlanDoc::modeFlow:
            // A band may start anywhere, on empty ground too, so the kind is not checked. It
            // begins with no extent.
            m_ptDragAnchor = m_ptDragCurrent = point;
            hit.m_pPressNode = hit.m_pNode;
            hit.m_nKindAtPress = kind;
            BeginGesture();
            break;
        default:
            break;
        }
    }
    CDiagramScrollView::OnLButtonDown(nFlags, point);
}

void CArrowView::OnMouseMove(UINT nFlags, CPoint point)
{
    ShowPointerStatus(point);
    // The test is for equality, so moves with Shift, Ctrl or another button held do not drag the
    // figure along.
    if (m_bDragActive && m_pProject != nullptr && nFlags == MK_LBUTTON) {
        switch (GetEditMode()) {
        case CNetPlanDoc::modeAdd:
        case CNetPlanDoc::modeDelete:
        case CNetPlanDoc::modeFlow:
            HitTest(point.x, point.y, m_hitState);
            XorGestureFigure();
            m_ptDragCurrent = point;
            XorGestureFigure();
            ScrollAtEdge(point, TRUE, TRUE);
            break;
        case CNetPlanDoc::modeAdjust:
            XorGestureFigure();
            // Only y follows the pointer; x stays where the arrow or node stands.
            m_hitState.m_ptAnchor.y = point.y;
            m_bFeedbackShown = TRUE;
            XorGestureFigure();
            ScrollAtEdge(point, FALSE, TRUE);
            break;
        default:
            break;
        }
    }
    CDiagramScrollView::OnMouseMove(nFlags, point);
}

// Joins what was pressed to what lies under the release point: work to work opens the relation
// dialog, node to node adds a work between them, and a node dragged to anywhere else gets a work
// after or before it.
void CArrowView::ReleaseAdd(CPoint point)
{
    HitTest(point.x, point.y, m_hitState);
    // Comes before the dialog and message boxes below, which need the pointer free.
    EndGesture();
    const CHitState& target = m_hitState;
    // Takes the figure off at m_ptDragCurrent, where it was last drawn, not at point.
    XorGestureFigure();
    if (IsWorkKind(target.m_nKindAtPress)) {
        CWork* from = target.m_pPressWork;
        CWork* to = IsWorkKind(target.m_nKind) ? target.m_pWork : nullptr;
        if (from == nullptr || to == nullptr || from == to)
            return;
        m_hitState.m_spanLag = COleDateTimeSpan(0.0);
        m_hitState.m_nRelationType = 0;
        AddRelationByDialog(this, from, to, 0);
        return;
    }
    CNode* node = target.m_nKindAtPress == 6 ? target.m_pPressNode : nullptr;
    if (node == nullptr)
        return;
    // A node without a project of its own belongs to the main project. The owner receives node
    // ids, so both ends have to be its own.
    CBaseProject* owner = node->m_pProject != nullptr ? node->m_pProject : m_pProject;
    if (target.m_nKind == 6) {
        CNode* other = target.m_pNode;
        // A plain click, or a release on the starting node, adds nothing.
        if (point == m_ptDragAnchor || other == nullptr || other == node)
            return;
        const CBaseProject* otherOwner = other->m_pProject != nullptr ? other->m_pProject : m_pProject;
        if (otherOwner != owner)
            AfxMessageBox("对不起!分属于两个子工程的节点之间不能增加工作!", MB_ICONSTOP);
        else if (IsJoinNode(node) || IsJoinNode(other))
            AfxMessageBox("对不起!在两个工程的连接点之间不能增加工作!", MB_ICONSTOP);
        else
            owner->AddWorkBetweenNodes(node->m_nId, other->m_nId);
        return;
    }
    if (IsJoinNode(node)) {
        AfxMessageBox("对不起!在两个工程的连接点前后不能增加工作!", MB_ICONSTOP);
        return;
    }
    // The side decides: pressed at x 200, a release at 260 adds a work after the node, one at 140
    // a work before it, and one straight above or below adds nothing. The span counts in days, so
    // the new work gets 10.
    if (point.x > m_ptDragAnchor.x)
        owner->AddWorkAfterNode(node->m_nId, COleDateTimeSpan(10.0));
    else if (point.x < m_ptDragAnchor.x)
        owner->AddWorkBeforeNode(node->m_nId, COleDateTimeSpan(10.0));
}

// Takes the row from the release point; m_pNode and m_pLine are used as they stand, with no new
// hit test.
void CArrowView::ReleaseAdjust(CPoint point)
{
    XorGestureFigure();
    m_bFeedbackShown = FALSE;
    const int row = RowAtClientY(point.y);
    const int kind = m_hitState.m_nKindAtPress;
    if (kind == 6) {
        if (m_hitState.m_pNode != nullptr) {
            m_pProject->MoveNodeToRow(m_hitState.m_pNode, row);
            m_pProject->PushUndoSnapshot();
        }
        return;
    }
    // Kinds 3 to 5 need a work noted at the press, while kind 7 needs just the line.
    const bool arrow = IsWorkKind(kind) && m_pAdjustedWork != nullptr;
    if ((arrow || kind == 7) && m_hitState.m_pLine != nullptr) {
        m_pProject->MoveLineToRow(m_hitState.m_pLine, row);
        m_pProject->PushUndoSnapshot();
    }
}

void CArrowView::ReleaseDeleteBand()
{
    XorGestureFigure();
    CRect band(m_ptDragAnchor, m_ptDragCurrent);
    // A drag up or to the left gives swapped edges, which the intersection test would take for
    // empty: (300, 200) to (100, 50) becomes (100, 50, 300, 200).
    band.NormalizeRect();
    CWorkPtrArray works;
    // The origin is handed to the geometry so that the arrows' points come in client coordinates,
    // like the band.
    WorksInDeleteBand(*m_pProject, band,
                      [this](CLine* pLine, CArrowPoints& p) {
                          return m_geometry.GetWorkLinePoints(*pLine, p, m_ptOrigin.x, m_ptOrigin.y);
                      },
                      works);
    if (works.GetSize() > 0)
        m_pProject->DeleteWorksConfirmed(works);
}

void CArrowView::ReleaseFlowBand()
{
    XorGestureFigure();
    CRect band(m_ptDragAnchor, m_ptDragCurrent);
    band.NormalizeRect();
    // Node centres are in drawing coordinates; with the origin at x 700, a centre at 900 is tested
    // at 200. The last argument keeps join nodes in the selection.
    CreateFlowWorkFromBand(this, *m_pProject, band,
                           [this](const CNode& node) { return m_geometry.NodeCentre(node) - CSize(m_ptOrigin.x, m_ptOrigin.y); }, FALSE);
}

// ReleaseAdd ends the gesture itself, after its hit test; in the other modes it ends here first.
// The default branch frees the pointer even if the edit mode has changed during the drag.
void CArrowView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bDragActive && m_pProject != nullptr) {
        switch (GetEditMode()) {
        case CNetPlanDoc::modeAdd:
            ReleaseAdd(point);
            break;
        case CNetPlanDoc::modeAdjust:
            EndGesture();
            ReleaseAdjust(point);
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
    CDiagramScrollView::OnLButtonUp(nFlags, point);
}

void CArrowView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // y is passed in drawing coordinates, unlike the client point given to the base class.
    if (m_pProject != nullptr)
        RunArrowDoubleClick(this, *m_pProject, GetEditMode(), m_hitState, m_arrHitRecords, point.y + m_ptOrigin.y);
    CDiagramScrollView::OnLButtonDblClk(nFlags, point);
}
