// What lies under the cursor in the logic arrow diagram, and the cursor the
// edit mode shows for it. A work arrow's horizontal part is cut in three:
// a quarter column from its start (kind 3), the middle (5) and a quarter
// column before its end (4); the first work arrow hit wins. Dummy arrows
// are all listed (kind 7), since several may lie over each other; nodes
// (kind 6) count only where no arrow was hit.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "diagrams/ArrowView.h"
#include "diagrams/LineKinds.h"
#include "diagrams/RelationHitRecords.h"
#include "diagrams/ScaleArrowCursor.h"
#include "diagrams/SegmentHit.h"
#include "model/RelatLine.h"
#include "model/Work.h"
#include "platform/ui/Messages.h"

using LineKinds::AsRelationLine;
using LineKinds::IsLive;
using LineKinds::IsWorkLine;

namespace {

// Half the height of every feedback rectangle.
constexpr int kFeedbackHalfHeight = 4;

// The items whose boxes may hold the point, in list order; every item when
// the index does not describe the list.
void Candidates(const CDiagramCellIndex& index, INT_PTR nCount, const CRect& near, std::vector<int>& out)
{
    out.clear();
    if (index.GetItemCount() == static_cast<std::size_t>(nCount)) {
        index.Query(near, out);
        return;
    }
    for (INT_PTR i = 0; i < nCount; ++i)
        out.push_back(static_cast<int>(i));
}

} // namespace

CString CArrowView::GetRelationTypeName(int nType)
{
    switch (nType) {
    case 1:
        return "FF";
    case 2:
        return "SF";
    case 3:
        return "SS";
    default:
        return "FS";
    }
}

void CArrowView::SetCursorForHit(int nKind)
{
    // This view's kinds 3 to 8 show the cursors the time-scaled diagram
    // shows for them.
    const UINT id = GetScaleArrowCursorId(GetEditMode(), nKind);
    if (id != kKeepCursor)
        ::SetCursor(AfxLoadCursor(id));
}

BOOL CArrowView::HitWorkArrow(CLine* pLine, int x, int y, CHitState& state)
{
    CArrowPoints p;
    CWork* work = WorkOf(pLine);
    if (work == nullptr || !m_geometry.GetWorkLinePoints(*pLine, p, m_ptOrigin.x, m_ptOrigin.y))
        return FALSE;
    const int q = m_nColumnWidth / 4;
    const int row = p.fromBend.y;
    int kind = -1;
    if (SegmentHit(p.fromBend.x, row, p.fromBend.x + q, row, x, y))
        kind = 3;
    else if (SegmentHit(p.fromBend.x + q, row, p.toBend.x - q, row, x, y))
        kind = 5;
    else if (SegmentHit(p.toBend.x - q, p.toBend.y, p.toBend.x, p.toBend.y, x, y))
        kind = 4;
    if (kind < 0)
        return FALSE;
    const int h = std::abs(p.toBend.x - p.fromBend.x) / 2;
    state.m_nKind = kind;
    state.m_pLine = pLine;
    state.m_pWork = work;
    state.m_pNode = nullptr;
    state.m_ptAnchor = CPoint((p.fromBend.x + p.toBend.x) / 2, (p.fromBend.y + p.toBend.y) / 2);
    state.m_rectFeedback = CRect(-h, -kFeedbackHalfHeight, h, kFeedbackHalfHeight);
    return TRUE;
}

void CArrowView::HitDummyArrow(CLine* pLine, int x, int y)
{
    CRelatLine* dummy = AsRelationLine(pLine);
    CArrowPoints p;
    if (dummy == nullptr || !m_geometry.GetRelationLinePoints(*pLine, p, m_ptOrigin.x, m_ptOrigin.y))
        return;
    CPoint anchor(0, 0);
    CRect rect(0, 0, 0, 0);
    CLine* line = nullptr;
    if (p.from.x == p.to.x) {
        // Ends that meet draw nothing and are never hit.
        if (p.from == p.to || !SegmentHit(p.from.x, p.from.y, p.to.x, p.to.y, x, y))
            return;
    } else {
        if (!SegmentHit(p.fromBend.x, p.fromBend.y, p.toBend.x, p.toBend.y, x, y))
            return;
        const int h = std::abs(p.toBend.x - p.fromBend.x) / 2;
        anchor = CPoint((p.fromBend.x + p.toBend.x) / 2, (p.fromBend.y + p.toBend.y) / 2);
        rect = CRect(-h, -kFeedbackHalfHeight, h, kFeedbackHalfHeight);
        line = pLine;
    }
    const CBaseProject* project = pLine->m_pProject != nullptr ? pLine->m_pProject : m_pProject;
    AppendRelationHitRecords(m_arrHitRecords, *dummy, *project, anchor, rect, line);
}

void CArrowView::HitTest(int x, int y, CHitState& state)
{
    m_arrHitRecords.DeleteAll();
    auto finish = [&](int nKind) {
        state.m_nKind = nKind;
        SetCursorForHit(nKind);
    };
    state.m_pWork = nullptr;
    if (m_pProject == nullptr || m_pLines == nullptr || m_pNodes == nullptr) {
        state.m_pNode = nullptr;
        state.m_pLine = nullptr;
        finish(CHitState::kNothing);
        return;
    }
    const int sx = m_ptOrigin.x;
    const int sy = m_ptOrigin.y;
    // Arrow and node boxes are kept in drawing coordinates and hold every
    // pixel a hit may be found at.
    const CRect near(x + sx - 4, y + sy - 4, x + sx + 4, y + sy + 4);
    std::vector<int> items;
    Candidates(m_lineCells, m_pLines->GetSize(), near, items);
    for (int i : items) {
        CLine* line = i < m_pLines->GetSize() ? m_pLines->GetAt(i) : nullptr;
        if (!IsLive(line))
            continue;
        if (IsWorkLine(line)) {
            if (HitWorkArrow(line, x, y, state)) {
                m_arrHitRecords.DeleteAll();
                finish(state.m_nKind);
                return;
            }
        } else {
            HitDummyArrow(line, x, y);
        }
    }
    if (m_arrHitRecords.GetSize() > 0) {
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
        CNode* node = i < m_pNodes->GetSize() ? m_pNodes->GetAt(i) : nullptr;
        if (node == nullptr || node->m_bDeleted)
            continue;
        const CRect rect = m_geometry.NodeRect(*node, sx, sy);
        if (rect.PtInRect(CPoint(x, y))) {
            state.m_ptAnchor = rect.CenterPoint();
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

BOOL CArrowView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        HitTest(point.x, point.y, m_hitState);
        if (m_hitState.m_nKind != CHitState::kNothing)
            return TRUE;
    }
    return CDiagramScrollView::OnSetCursor(pWnd, nHitTest, message);
}
