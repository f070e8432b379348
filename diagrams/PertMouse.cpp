// Mouse editing on the precedence diagram by the document's edit mode: a
// drag from one box's side tab to another's adds the relation the two tabs
// name, a vertical drag moves a box to another row, rubber bands delete
// works or make flow work, and double-clicks add, edit or delete works and
// relations or insert and remove empty rows. The view changes nothing
// itself: every change is an operation of the project owning the works;
// row moves go through the main project, after which the view takes the
// undo step.

#include <algorithm>

#include "diagrams/PertView.h"
#include "dialogs/RelationSequences.h"
#include "dialogs/SpanInUnit.h"
#include "model/NetPlanDoc.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/Messages.h"

namespace {

bool IsTab(int nKind) { return nKind == CPertView::hitRightTab || nKind == CPertView::hitLeftTab; }
// A range test: it holds only while the box parts, tabs included, stand in one run from
// hitLeftThird to hitLeftTab.
bool IsBoxPart(int nKind) { return nKind >= CPertView::hitLeftThird && nKind <= CPertView::hitLeftTab; }

// The relation the two tabs name: the pressed one is the predecessor's.
int RelationOfTabs(int nPressed, int nReleased)
{
    // The right tab stands for finish and the left for start: right to left is FS, right to right
    // FF, left to left SS, left to right SF. Other kinds would count as left here, so callers
    // check IsTab first.
    if (nPressed == CPertView::hitRightTab)
        return nReleased == CPertView::hitLeftTab ? relationFS : relationFF;
    return nReleased == CPertView::hitRightTab ? relationSF : relationSS;
}

// The records are copied: the dialog sequences run while the project
// changes and the view's update empties its own list.
void CopyRecords(const CHitRecordArray& from, CHitRecordArray& to)
{
    for (INT_PTR i = 0; i < from.GetSize(); ++i)
        to.Add(new CHitRecord(*from.GetAt(i)));
}

// A work without an owner belongs to the main project. The work itself must not be null.
CBaseProject* OwnerOf(CWork* pWork, CBaseProject* pMain)
{
    return pWork->GetOwnerProject() != nullptr ? pWork->GetOwnerProject() : pMain;
}

} // namespace

// Drawing the same line a second time removes it, so each call that shows a line needs a matching
// one with the same ends. XorRect follows the same rule.
void CPertView::XorLine(int x1, int y1, int x2, int y2) { XorDottedLine(x1, y1, x2, y2, RGB(255, 255, 0)); }

void CPertView::XorRect(int l, int t, int r, int b) { XorOutline(l, t, r, b, PS_SOLID, RGB(255, 255, 0)); }

int CPertView::RowAtClientY(int y) const
{
    // Rows of no height would never end the count.
    const long long pitch = std::max(1, GetRowPitch());
    // Row n reaches down to n pitches and a half: with a pitch of 100 and no scrolling, y = 250 is
    // still row 2 and y = 251 is row 3. Heights above that range give row 1, and the result is
    // capped at INT_MAX.
    const long long t = static_cast<long long>(m_ptOrigin.y) + y - pitch;
    const long long over = t - pitch / 2;
    const long long rows = over > 0 ? (over + pitch - 1) / pitch : 0;
    return static_cast<int>(std::min<long long>(1 + rows, INT_MAX));
}

// Capture brings the button release to this view, and the clipped cursor cannot leave the client
// area. ClipCursor wants screen coordinates, hence the conversion. Each drag must finish in
// EndDrag, or the pointer stays confined.
void CPertView::BeginDrag()
{
    m_bDragActive = TRUE;
    CRect screen;
    GetClientRect(&screen);
    ClientToScreen(&screen);
    ClipCursor(&screen);
    SetCapture();
}

void CPertView::EndDrag()
{
    m_bDragActive = FALSE;
    ReleaseCapture();
    ClipCursor(nullptr);
}

void CPertView::ShowPointerStatus(CPoint point)
{
    IMainFrameServices* frame = GetMainFrameServices();
    if (frame == nullptr || m_pProject == nullptr)
        return;
    CString text;
    text.Format("位置X:%d,Y:%d", point.x + m_ptOrigin.x, point.y + m_ptOrigin.y);
    frame->SetPaneText(0, text);
    const int kind = m_hitState.m_nKind;
    const CWork* work = m_hitState.m_pWork;
    // Without a box under the pointer the four work panes are emptied, so they do not go on
    // showing the previous work.
    if (kind == hitLinks || kind == hitNothing || work == nullptr) {
        for (int pane = 1; pane <= 4; ++pane)
            frame->SetPaneText(pane, CString());
        return;
    }
    frame->SetPaneText(1, "[" + work->m_strCode + "]" + work->m_info.m_strName);
    const int unit = m_pProject->GetTimeUnit();
    // Unit 1 is shown in days and unit 0 in hours; for other units the three span panes are left
    // as they are.
    if (unit != 0 && unit != 1)
        return;
    const char* format = unit == 1 ? "%s%d天" : "%s%d小时";
    const struct {
        const char* caption;
        const COleDateTimeSpan& span;
    } spans[3] = {{"持续时间:", work->m_time.m_spanPlanDuration},
                  {"总时差:", work->m_time.m_spanTotalFloat},
                  {"自由时差:", work->m_time.m_spanFreeFloat}};
    for (int i = 0; i < 3; ++i) {
        text.Format(format, spans[i].caption, SpanToUnits(spans[i].span, unit));
        frame->SetPaneText(2 + i, text);
    }
}

void CPertView::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The press relies on the m_hitState of the last hit test and makes none itself. A press
    // during a running drag starts nothing new.
    if (m_pProject != nullptr && !m_bDragActive) {
        CHitState& hit = m_hitState;
        switch (GetEditMode()) {
        case CNetPlanDoc::modeAdd:
            // A relation can start on a side tab only. Its work is kept in m_pPressWork, because
            // the moves that follow overwrite m_hitState.
            if (IsTab(hit.m_nKind) && hit.m_pWork != nullptr) {
                hit.m_nKindAtPress = hit.m_nKind;
                m_ptDragAnchor = point;
                m_ptDragCurrent = point;
                m_pPressWork = hit.m_pWork;
                BeginDrag();
            }
            break;
        case CNetPlanDoc::modeAdjust:
            if (IsBoxPart(hit.m_nKind) && hit.m_pWork != nullptr) {
                m_pPressWork = hit.m_pWork;
                hit.m_nKindAtPress = hit.m_nKind;
                BeginDrag();
                const CRect& r = hit.m_rectFeedback;
                const CPoint& a = hit.m_ptAnchor;
                // The feedback rectangle is relative to the anchor, so moving the anchor alone
                // moves the whole outline.
                XorRect(a.x + r.left, a.y + r.top, a.x + r.right, a.y + r.bottom);
                m_bFeedbackShown = TRUE;
            }
            break;
        case CNetPlanDoc::modeDelete:
        case CNetPlanDoc::modeFlow:
            // A band may start anywhere, over a box or on empty ground, so the kind under the
            // pointer is not checked.
            m_ptDragAnchor = point;
            m_ptDragCurrent = point;
            hit.m_nKindAtPress = hit.m_nKind;
            BeginDrag();
            break;
        default:
            break;
        }
    }
    CDiagramScrollView::OnLButtonDown(nFlags, point);
}

void CPertView::OnMouseMove(UINT nFlags, CPoint point)
{
    ShowPointerStatus(point);
    // An exact comparison: while Shift, Ctrl or another button is held too, the drag does not
    // follow the pointer.
    if (m_bDragActive && nFlags == MK_LBUTTON) {
        const CPoint& a = m_ptDragAnchor;
        switch (GetEditMode()) {
        case CNetPlanDoc::modeAdd:
            // Tested on each move, so the cursor shows which part of a box the line would end on.
            HitTest(point.x, point.y, m_hitState);
            // The first call removes the old line and the second shows the new one.
            XorLine(a.x, a.y, m_ptDragCurrent.x, m_ptDragCurrent.y);
            XorLine(a.x, a.y, point.x, point.y);
            // Stored before the scrolling, since ShiftGesture removes the line that ends at
            // m_ptDragCurrent.
            m_ptDragCurrent = point;
            ScrollAtEdge(point, TRUE, TRUE);
            break;
        case CNetPlanDoc::modeAdjust: {
            // Boxes move only up and down.
            CPoint& anchor = m_hitState.m_ptAnchor;
            const CRect& r = m_hitState.m_rectFeedback;
            // After a vertical ShiftGesture no outline is on screen, and drawing the old one again
            // would leave a ghost.
            if (m_bFeedbackShown)
                XorRect(anchor.x + r.left, anchor.y + r.top, anchor.x + r.right, anchor.y + r.bottom);
            anchor.y = point.y;
            XorRect(anchor.x + r.left, anchor.y + r.top, anchor.x + r.right, anchor.y + r.bottom);
            m_bFeedbackShown = TRUE;
            ScrollAtEdge(point, FALSE, TRUE);
            break;
        }
        case CNetPlanDoc::modeDelete:
        case CNetPlanDoc::modeFlow:
            XorRect(a.x, a.y, m_ptDragCurrent.x, m_ptDragCurrent.y);
            XorRect(a.x, a.y, point.x, point.y);
            m_ptDragCurrent = point;
            ScrollAtEdge(point, TRUE, TRUE);
            break;
        default:
            break;
        }
    }
    CDiagramScrollView::OnMouseMove(nFlags, point);
}

// Keeps a running drag fixed to the drawing while the view scrolls. The old feedback is removed
// first, then the anchor moves against the scroll: a change of 40 takes an anchor at y = 200 to
// 160.
void CPertView::ShiftGesture(int nBar, int nChange)
{
    if (!m_bDragActive)
        return;
    const bool across = nBar == SB_HORZ;
    switch (GetEditMode()) {
    case CNetPlanDoc::modeAdd:
    case CNetPlanDoc::modeDelete:
    case CNetPlanDoc::modeFlow: {
        const CPoint& a = m_ptDragAnchor;
        if (GetEditMode() == CNetPlanDoc::modeAdd)
            XorLine(a.x, a.y, m_ptDragCurrent.x, m_ptDragCurrent.y);
        else
            XorRect(a.x, a.y, m_ptDragCurrent.x, m_ptDragCurrent.y);
        if (across)
            m_ptDragAnchor.x -= nChange;
        else
            m_ptDragAnchor.y -= nChange;
        // Line and band shrink to nothing here, so the removal step of the next move has nothing
        // of the old shape to draw again.
        m_ptDragCurrent = m_ptDragAnchor;
        break;
    }
    case CNetPlanDoc::modeAdjust:
        // A box being moved follows the pointer vertically only, so a horizontal shift leaves its
        // feedback alone.
        if (!across) {
            CPoint& anchor = m_hitState.m_ptAnchor;
            const CRect& r = m_hitState.m_rectFeedback;
            if (m_bFeedbackShown)
                XorRect(anchor.x + r.left, anchor.y + r.top, anchor.x + r.right, anchor.y + r.bottom);
            m_bFeedbackShown = FALSE;
            anchor.y -= nChange;
        }
        break;
    default:
        break;
    }
}

// Finishes a relation drag. The line is removed with its old ends, the target is tested at the
// release point, and EndDrag frees the pointer before a message box can open.
void CPertView::ReleaseAdd(CPoint point)
{
    const CPoint& a = m_ptDragAnchor;
    XorLine(a.x, a.y, m_ptDragCurrent.x, m_ptDragCurrent.y);
    m_hitState.m_spanLag = COleDateTimeSpan(0.0);
    HitTest(point.x, point.y, m_hitState);
    EndDrag();
    CWork* from = m_pPressWork;
    // Any part of a box counts as the target at first, so the message about different projects
    // also appears over the middle of a box. The tab is required only after that.
    CWork* to = IsBoxPart(m_hitState.m_nKind) ? m_hitState.m_pWork : nullptr;
    if (from == nullptr || to == nullptr || to == from)
        return;
    if (OwnerOf(from, m_pProject) != OwnerOf(to, m_pProject)) {
        AfxMessageBox("对不起!分属于两个子工程的工作之间不能增加关系!", MB_ICONSTOP);
        return;
    }
    if (!IsTab(m_hitState.m_nKind))
        return;
    const int type = RelationOfTabs(m_hitState.m_nKindAtPress, m_hitState.m_nKind);
    m_hitState.m_nRelationType = type;
    // Codes are copied: the operation may replace the works' records.
    const CString predecessor = from->m_strCode;
    const CString successor = to->m_strCode;
    // The owner of both works adds the relation, with a lag of zero.
    OwnerOf(to, m_pProject)->AddRelation(predecessor, successor, type, COleDateTimeSpan(0.0));
}

// Moves the pressed work's line to the row under the pointer. It returns early in several places
// and never ends the drag itself; OnLButtonUp does that after it.
void CPertView::ReleaseAdjust(CPoint point)
{
    if (m_bFeedbackShown) {
        const CPoint& anchor = m_hitState.m_ptAnchor;
        const CRect& r = m_hitState.m_rectFeedback;
        XorRect(anchor.x + r.left, anchor.y + r.top, anchor.x + r.right, anchor.y + r.bottom);
    }
    m_bFeedbackShown = FALSE;
    if (m_hitState.m_nKind == hitLinks || m_hitState.m_nKind == hitNothing)
        return;
    HitTest(point.x, point.y, m_hitState);
    // Letting go over the pressed box itself is no move, which also keeps a plain click from
    // changing the plan.
    if (m_hitState.m_pWork == m_pPressWork || m_pPressWork == nullptr)
        return;
    const CBaseProject* owner = OwnerOf(m_pPressWork, m_pProject);
    // The index counts in the lines of the work's own project, so it is checked and looked up
    // there, although the main project makes the move.
    const int index = m_pPressWork->GetLineIndex();
    if (index < 0 || index >= owner->m_arrLines.GetSize())
        return;
    m_pProject->MoveLineToRow(owner->m_arrLines.GetAt(index), RowAtClientY(point.y));
    m_pProject->PushUndoSnapshot();
}

// Collects the works whose boxes meet the band; the side tabs do not count. The band is held in
// client coordinates and shifted by m_ptOrigin to match the stored centres.
void CPertView::WorksInBand(CWorkPtrArray& works) const
{
    CRect band(m_ptDragAnchor, m_ptDragCurrent);
    // A drag may run up or to the left; the intersection needs left before right and top before
    // bottom.
    band.NormalizeRect();
    band.OffsetRect(m_ptOrigin.x, m_ptOrigin.y);
    std::vector<int> items;
    if (m_hitBoxCells.GetItemCount() == m_hitBoxes.size()) {
        m_hitBoxCells.Query(band, items);
    } else {
        for (std::size_t i = 0; i < m_hitBoxes.size(); ++i)
            items.push_back(static_cast<int>(i));
    }
    for (int i : items) {
        const HitBox& box = m_hitBoxes[static_cast<std::size_t>(i)];
        const CRect rect = m_grid.Box(box.centre);
        CRect common;
        // The query only narrows the choice, and this test decides. A click without movement gives
        // an empty band, which meets no box, so nothing is collected.
        if (common.IntersectRect(&rect, &band))
            works.Add(box.work);
    }
}

void CPertView::ReleaseFlowBand()
{
    CWorkPtrArray works;
    WorksInBand(works);
    // Flow work needs at least two works, all of one owner. The first work's owner is the measure
    // for the rest and the project the dialog works on.
    if (works.GetSize() < 2)
        return;
    CBaseProject* project = OwnerOf(works.GetAt(0), m_pProject);
    for (INT_PTR i = 1; i < works.GetSize(); ++i) {
        if (OwnerOf(works.GetAt(i), m_pProject) != project) {
            AfxMessageBox("对不起，不属于同一个工程的工作不能成为流水基段！", MB_OK);
            return;
        }
    }
    CreateFlowWorkByDialog(this, *project, works);
}

void CPertView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bDragActive && m_pProject != nullptr) {
        switch (GetEditMode()) {
        case CNetPlanDoc::modeAdd:
            // ReleaseAdd calls EndDrag itself; when the drag did not start on a tab, it has to be
            // done here.
            if (IsTab(m_hitState.m_nKindAtPress))
                ReleaseAdd(point);
            else
                EndDrag();
            break;
        case CNetPlanDoc::modeAdjust:
            ReleaseAdjust(point);
            EndDrag();
            break;
        case CNetPlanDoc::modeDelete: {
            // The band is removed and the pointer freed before the works are collected, because
            // the deletion may ask for confirmation. m_ptDragAnchor and m_ptDragCurrent keep the
            // band for WorksInBand.
            XorRect(m_ptDragAnchor.x, m_ptDragAnchor.y, m_ptDragCurrent.x, m_ptDragCurrent.y);
            EndDrag();
            CWorkPtrArray works;
            WorksInBand(works);
            if (works.GetSize() > 0)
                m_pProject->DeleteWorksConfirmed(works);
            break;
        }
        case CNetPlanDoc::modeFlow:
            XorRect(m_ptDragAnchor.x, m_ptDragAnchor.y, m_ptDragCurrent.x, m_ptDragCurrent.y);
            EndDrag();
            ReleaseFlowBand();
            break;
        default:
            EndDrag();
            break;
        }
    }
    CDiagramScrollView::OnLButtonUp(nFlags, point);
}

void CPertView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_pProject != nullptr) {
        const int kind = m_hitState.m_nKind;
        // Work and owner stay null unless the pointer is on a box part, so the tests of owner
        // below also tell boxes from links and empty ground.
        CWork* work = IsBoxPart(kind) ? m_hitState.m_pWork : nullptr;
        CBaseProject* owner = work != nullptr ? OwnerOf(work, m_pProject) : nullptr;
        // Codes are copied: the operations may replace the work.
        const CString code = work != nullptr ? work->m_strCode : CString();
        CHitRecordArray records;
        switch (GetEditMode()) {
        case CNetPlanDoc::modeAdd:
            // The third that was hit decides the place: left adds before the work, right after it,
            // middle beside its line. A double-click on a tab or a link adds nothing.
            if (kind == hitLeftThird && owner != nullptr)
                owner->AddWorkBeforeWork(code);
            else if (kind == hitMiddleThird && owner != nullptr)
                owner->AddWorkBesideLine(code);
            else if (kind == hitRightThird && owner != nullptr)
                owner->AddWorkAfterWork(code);
            else if (kind == hitNothing)
                m_pProject->AddNewWork(-1);
            break;
        case CNetPlanDoc::modeEdit:
            if (owner != nullptr) {
                owner->EditWork(work);
            } else if (kind == hitLinks) {
                // The local array receives its own copies, which stay valid when an update clears
                // m_arrHitRecords during the dialog.
                CopyRecords(m_arrHitRecords, records);
                EditRelationByDialog(this, records);
            }
            break;
        case CNetPlanDoc::modeDelete:
            if (owner != nullptr) {
                if (AfxMessageBox("确实要删除工作" + code + "吗？", MB_YESNO) == IDYES)
                    owner->DeleteWork(code, TRUE);
                // m_hitState still points to the work that may just have been deleted, so it is
                // reset, whatever the answer was.
                ResetHitState();
            } else if (kind == hitLinks) {
                CopyRecords(m_arrHitRecords, records);
                DeleteRelationByDialog(this, records);
            }
            break;
        case CNetPlanDoc::modeInsertRow:
        case CNetPlanDoc::modeRemoveRow:
            // The row is picked first, from the pointer's height in the drawing; the insert or
            // remove call below is given -1, not a row number.
            m_pProject->PickRowAt(m_ptOrigin.y + point.y, TRUE);
            if (GetEditMode() == CNetPlanDoc::modeInsertRow)
                m_pProject->InsertEmptyRow(-1);
            else
                m_pProject->RemoveEmptyRow(-1);
            // This branch updates all views of the document itself once the rows have changed.
            if (CDocument* doc = GetDocument())
                doc->UpdateAllViews(nullptr, 0, nullptr);
            break;
        default:
            break;
        }
    }
    CDiagramScrollView::OnLButtonDblClk(nFlags, point);
}
