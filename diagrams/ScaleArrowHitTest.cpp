// What lies under the cursor in the time-scaled arrow diagram, and the
// cursor the edit mode shows for it. Work arrows are looked at first and
// the first one hit wins; dummy arrows are all listed, since several may
// lie over each other; nodes count only where no arrow was hit.

#include <algorithm>
#include <vector>

#include "diagrams/LineKinds.h"
#include "diagrams/ScaleArrowCursor.h"
#include "diagrams/ScaleArrowView.h"
#include "diagrams/RelationHitRecords.h"
#include "diagrams/SegmentHit.h"
#include "model/NetPlanDoc.h"
#include "model/RelatRec.h"
#include "model/Work.h"
#include "model/WorkExtraList.h"
#include "platform/ui/Messages.h"

using LineKinds::AsRelationLine;
using LineKinds::IsLive;
using LineKinds::IsWorkLine;

namespace {

// A handle of the drawn bar is this many pixels long.
constexpr int kHandleLength = 5;
// Half the height of every feedback rectangle.
constexpr int kFeedbackHalfHeight = 4;

// The rectangle is centred on zero, so a user must add the hit's anchor before drawing it. Integer
// halves round towards zero: a length of 41 gives -20 to 20.
CRect FeedbackAround(int nLength)
{
    return CRect(-nLength / 2, -kFeedbackHalfHeight, nLength / 2, kFeedbackHalfHeight);
}

// The items whose boxes may hold the point, in list order; every item when
// the index does not describe the list (it is rebuilt by every update).
void Candidates(const CDiagramCellIndex& index, INT_PTR nCount, const CRect& near, std::vector<int>& out)
{
    out.clear();
    // Positions from the index fit only the list it was built from. Offering every item instead is
    // slower but loses nothing, because the callers test each candidate exactly.
    if (index.GetItemCount() == static_cast<std::size_t>(nCount)) {
        index.Query(near, out);
        return;
    }
    for (INT_PTR i = 0; i < nCount; ++i)
        out.push_back(static_cast<int>(i));
}

} // namespace

// The column is the hit kind: 0 start handle, 1 finish handle, 2 progress, 3 to 5 stretches of a
// work arrow, 6 node, 7 dummy. Add mode over kind 4, for example, gives 244. A mode without a
// table leaves the cursor alone.
UINT GetScaleArrowCursorId(int nEditMode, int nKind)
{
    constexpr UINT A = IDC_ARROW;
    constexpr UINT K = kKeepCursor;
    static constexpr UINT kAdd[9] = {A, A, A, 243, 244, 242, 245, A, A};
    static constexpr UINT kEdit[9] = {240, 241, 314, 250, 250, 250, K, 250, A};
    static constexpr UINT kAdjust[9] = {A, A, A, 242, 242, 242, 242, 242, A};
    static constexpr UINT kDelete[9] = {A, A, A, 255, 255, 255, K, 255, A};
    // The tables hold nine entries, so any other kind has to be turned away before it is used as
    // an index.
    if (nKind < 0 || nKind > 8)
        return K;
    switch (nEditMode) {
    case CNetPlanDoc::modeAdd:
        return kAdd[nKind];
    case CNetPlanDoc::modeEdit:
        return kEdit[nKind];
    case CNetPlanDoc::modeAdjust:
        return kAdjust[nKind];
    case CNetPlanDoc::modeDelete:
        return kDelete[nKind];
    default:
        return K;
    }
}

int CScaleArrowView::GetEditMode() const
{
    // A missing document, or one of another class, fails the cast and counts as view mode, in
    // which a press starts no gesture.
    const auto* doc = dynamic_cast<const CNetPlanDoc*>(GetDocument());
    return doc != nullptr ? doc->GetEditMode() : CNetPlanDoc::modeView;
}

void CScaleArrowView::SetCursorForHit(int nKind)
{
    const UINT id = GetScaleArrowCursorId(GetEditMode(), nKind);
    if (id != kKeepCursor)
        ::SetCursor(AfxLoadCursor(id));
}

// Tests one work arrow in client coordinates and writes to the state only on a hit, so a miss
// leaves it as it was for the next candidate.
BOOL CScaleArrowView::HitWorkArrow(CLine* pLine, int x, int y, int sx, int sy, CHitState& state)
{
    CWork* work = WorkOf(pLine);
    CArrowPoints p;
    if (work == nullptr || !GetDrawnWorkArrowPoints(pLine, p, sx, sy))
        return FALSE;
    const int row = p.fromBend.y;
    auto setWork = [&](int nKind, CPoint anchor, int nLength) {
        state.m_nKind = nKind;
        state.m_ptAnchor = anchor;
        state.m_rectFeedback = FeedbackAround(nLength);
        state.m_pLine = pLine;
        state.m_pWork = work;
        state.m_pNode = nullptr;
    };

    // The handles exist only in edit mode and come before the stretches below, which cover the
    // same row and would otherwise take the hit.
    if (GetEditMode() == CNetPlanDoc::modeEdit) {
        // The drawn bar: from the first to the last working piece.
        int left = p.fromBend.x;
        int right = p.toBend.x;
        bool first = true;
        const CBarSegmentArray& pieces = work->m_extra[0].m_arrSegments;
        for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
            const CBarSegment* piece = pieces.GetAt(i);
            if (piece->m_nKind != CBarSegment::kindWorking)
                continue;
            // The first working piece fixes the left end, and every working piece moves the right
            // one. Working pieces at 10 to 20 and 30 to 50 with no scroll give a bar from 10 to
            // 50. Without any working piece the bends stay as the ends.
            if (first)
                left = piece->m_nXFrom - sx;
            right = piece->m_nXTo - sx;
            first = false;
        }
        const int length = right - left;
        const CPoint middle(left + length / 2, row);
        bool progress = false;
        for (INT_PTR i = 0; i < m_arrFrontLineCandidates.GetSize() && !progress; ++i)
            progress = m_arrFrontLineCandidates.GetAt(i) == pLine;
        if (progress) {
            const int percent = work->m_time.GetPercentComplete();
            int x1 = 0;
            int x2 = 0;
            // At the extremes the spot is kept within the arrow: with the right bend at 200, a
            // complete work is caught at 199 to 200. In between it reaches one pixel to either
            // side of the progress position.
            if (percent >= 100) {
                x1 = p.toBend.x - 1;
                x2 = p.toBend.x;
            } else if (percent <= 0) {
                x1 = p.fromBend.x;
                x2 = p.fromBend.x + 1;
            } else {
                const int progressX = GetProgressX(*work) - sx;
                x1 = progressX - 1;
                x2 = progressX + 1;
            }
            // Progress goes before the end handles. At 0 percent it lies at the left bend, where
            // the start handle may lie too and would hide it.
            if (SegmentHit(x1, row, x2, row, x, y)) {
                setWork(2, middle, length);
                return TRUE;
            }
        }
        if (SegmentHit(left, row, left + kHandleLength, row, x, y)) {
            setWork(0, middle, length);
            return TRUE;
        }
        // On a bar shorter than two handles they overlap, and the start handle, tested first,
        // wins.
        if (SegmentHit(right - kHandleLength, row, right, row, x, y)) {
            setWork(1, middle, length);
            return TRUE;
        }
    }

    // The outer quarters are kinds 3 and 4, the middle half is kind 5. Bends at 100 and 180 give q
    // = 20, so the stretches are 100 to 120, 120 to 160 and 160 to 180; the shared pixel 120 goes
    // to kind 3.
    const int q = (p.toBend.x - p.fromBend.x) / 4;
    const int a = p.fromBend.x + q;
    const int b = p.toBend.x - q;
    const int h = std::abs(p.fromBend.x - p.toBend.x);
    const CPoint middle((p.fromBend.x + p.toBend.x) / 2, row);
    int kind = -1;
    if (SegmentHit(p.fromBend.x, row, a, row, x, y))
        kind = 3;
    else if (SegmentHit(a, row, b, row, x, y))
        kind = 5;
    else if (SegmentHit(b, row, p.toBend.x, row, x, y))
        kind = 4;
    if (kind < 0)
        return FALSE;
    setWork(kind, middle, h);
    return TRUE;
}

void CScaleArrowView::HitDummyArrow(CLine* pLine, int x, int y, int sx, int sy)
{
    CRelatLine* dummy = AsRelationLine(pLine);
    CArrowPoints p;
    if (dummy == nullptr || !m_geometry.GetRelationLinePoints(*pLine, p, sx, sy))
        return;
    // An upright dummy is tested between its ends and passes on a null line with an empty
    // rectangle; any other is tested between its bends and passes on itself.
    const bool upright = p.from.x == p.to.x;
    CPoint anchor(0, 0);
    CRect rect(0, 0, 0, 0);
    CLine* line = nullptr;
    if (upright) {
        // Ends that meet draw nothing and are never hit.
        if (p.from == p.to || !SegmentHit(p.from.x, p.from.y, p.to.x, p.to.y, x, y))
            return;
    } else {
        if (!SegmentHit(p.fromBend.x, p.fromBend.y, p.toBend.x, p.toBend.y, x, y))
            return;
        anchor = CPoint((p.fromBend.x + p.toBend.x) / 2, p.fromBend.y);
        rect = FeedbackAround(std::abs(p.toBend.x - p.fromBend.x));
        line = pLine;
    }
    const CBaseProject* project = pLine->m_pProject != nullptr ? pLine->m_pProject : m_pProject;
    AppendRelationHitRecords(m_arrHitRecords, *dummy, *project, anchor, rect, line);
}

// Besides the given state this refills the view's shared hit records, even when the caller passes
// a state of its own as ReleaseAdd does.
void CScaleArrowView::HitTest(int x, int y, CHitState& state)
{
    m_arrHitRecords.DeleteAll();
    auto finish = [&](int nKind) {
        state.m_nKind = nKind;
        SetCursorForHit(nKind);
    };
    if (m_pProject == nullptr || m_pLines == nullptr || m_pNodes == nullptr) {
        state.m_pWork = nullptr;
        state.m_pNode = nullptr;
        state.m_pLine = nullptr;
        finish(CHitState::kNothing);
        return;
    }
    const int sx = m_ptOrigin.x;
    const int sy = m_ptOrigin.y;
    // Arrow boxes are kept in drawing coordinates and hold every pixel a
    // hit may be found at.
    const CRect near(x + sx - 4, y + sy - 4, x + sx + 4, y + sy + 4);
    std::vector<int> items;
    Candidates(m_lineCells, m_pLines->GetSize(), near, items);
    for (int i : items) {
        if (i >= m_pLines->GetSize())
            continue;
        CLine* line = m_pLines->GetAt(i);
        if (!IsLive(line))
            continue;
        if (IsWorkLine(line)) {
            if (HitWorkArrow(line, x, y, sx, sy, state)) {
                // Dummies earlier in the list may already have left records. They are dropped so
                // that a double click does not find them beside the work.
                m_arrHitRecords.DeleteAll();
                finish(state.m_nKind);
                return;
            }
        } else {
            HitDummyArrow(line, x, y, sx, sy);
        }
    }
    // The state outlives a single test, so the work of an earlier hit must not remain once no work
    // arrow is hit.
    state.m_pWork = nullptr;
    if (m_arrHitRecords.GetSize() > 0) {
        // The first record supplies the feedback and the line; the others stay in the list for the
        // double click.
        const CHitRecord* first = m_arrHitRecords.GetAt(0);
        state.m_rectFeedback = first->m_rectFeedback;
        state.m_ptAnchor = first->m_ptAnchor;
        state.m_pLine = first->m_pLine;
        state.m_pNode = nullptr;
        finish(7);
        return;
    }
    Candidates(m_nodeCells, m_pNodes->GetSize(), near, items);
    for (int i : items) {
        if (i >= m_pNodes->GetSize())
            continue;
        CNode* node = m_pNodes->GetAt(i);
        if (node == nullptr || node->m_bDeleted)
            continue;
        // Both edges count: a centre at 100 with a radius of 8 is hit from 92 to 108. The first
        // matching candidate wins.
        const CPoint centre(node->m_nX - sx, node->m_nY - sy);
        if (x >= centre.x - m_nRadiusX && x <= centre.x + m_nRadiusX && y >= centre.y - m_nRadiusY &&
            y <= centre.y + m_nRadiusY) {
            state.m_ptAnchor = centre;
            state.m_rectFeedback = CRect(0, 0, 0, 0);
            state.m_pNode = node;
            state.m_pLine = nullptr;
            finish(6);
            return;
        }
    }
    state.m_pNode = nullptr;
    state.m_pLine = nullptr;
    finish(CHitState::kNothing);
}

// Windows does not send this message while the mouse is captured, so during a gesture the hit
// state keeps describing what was pressed.
BOOL CScaleArrowView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        HitTest(point.x, point.y, m_hitState);
        // Returning TRUE keeps the base class from replacing the cursor just chosen.
        if (m_hitState.m_nKind != CHitState::kNothing)
            return TRUE;
    }
    return CNetPlanView::OnSetCursor(pWnd, nHitTest, message);
}
