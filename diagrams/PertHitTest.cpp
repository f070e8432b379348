// What lies under the cursor in the precedence diagram, and the cursor the
// edit mode shows for it. The boxes of the flat work list are tested in its
// order and the first box part hit wins; the links of the works before it
// are all listed, since several may run over the point.

#include "diagrams/PertView.h"
#include "model/NetPlanDoc.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"
#include "platform/ui/Messages.h"

namespace {

constexpr UINT kKeep = 0;

// The cursor resource (IDC_ARROW for the standard arrow) or kKeep.
UINT CursorFor(int nEditMode, int nKind)
{
    constexpr UINT A = IDC_ARROW;
    static constexpr UINT kAdd[7] = {243, 244, 242, 246, 246, A, A};
    static constexpr UINT kEdit[7] = {250, 250, 250, 250, 250, 250, A};
    static constexpr UINT kAdjust[7] = {242, 242, 242, 242, 242, kKeep, A};
    static constexpr UINT kDelete[7] = {255, 255, 255, 255, 255, 255, A};
    if (nKind < 0 || nKind > 6)
        return kKeep;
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
        return kKeep;
    }
}

// The part of a box centred on (X, Y) under the point, tested tabs first;
// -1 for none. Right and bottom edges are outside.
int BoxPartAt(const CPertGrid& grid, CPoint centre, int x, int y)
{
    const int cx = grid.cx;
    const int cy = grid.cy;
    const int X = centre.x;
    const int Y = centre.y;
    if (y < Y - cy / 2 || y >= Y + cy / 2)
        return -1;
    const auto within = [x](int from, int to) { return x >= from && x < to; };
    if (within(X - cx / 2 - 11, X - cx / 2 + 1))
        return CPertView::hitLeftTab;
    if (within(X + cx / 2 - 1, X + cx / 2 + 11))
        return CPertView::hitRightTab;
    if (within(X - cx / 6, X + cx / 6))
        return CPertView::hitMiddleThird;
    if (within(X - cx / 2, X - cx / 6))
        return CPertView::hitLeftThird;
    if (within(X + cx / 6, X + cx / 2))
        return CPertView::hitRightThird;
    return -1;
}

} // namespace

void CPertView::SetCursorForHit(int nKind)
{
    const UINT id = CursorFor(GetEditMode(), nKind);
    if (id != kKeep)
        ::SetCursor(AfxLoadCursor(id));
}

void CPertView::HitTest(int x, int y, CHitState& state)
{
    m_arrHitRecords.DeleteAll();
    state.m_nKind = hitNothing;
    state.m_pWork = nullptr;
    if (m_pProject == nullptr || m_pProject->m_arrFlatWorks.GetSize() == 0 || m_hitBoxes.empty()) {
        SetCursorForHit(state.m_nKind);
        return;
    }
    const CPertGrid& grid = m_grid;
    const auto anchorOn = [&](const HitBox& box) {
        state.m_ptAnchor = CPoint(box.centre.x - m_ptOrigin.x, box.centre.y - m_ptOrigin.y);
        state.m_rectFeedback =
            CRect(-grid.cx / 2 - 20, -grid.cy / 2 - 10, grid.cx / 2 + 20, grid.cy / 2 + 10);
    };
    const int px = x + m_ptOrigin.x;
    const int py = y + m_ptOrigin.y;
    const CRect at(px, py, px, py);

    // The first box whose part lies under the point.
    std::vector<int> items;
    if (m_hitBoxCells.GetItemCount() == m_hitBoxes.size()) {
        m_hitBoxCells.Query(at, items);
    } else {
        for (std::size_t i = 0; i < m_hitBoxes.size(); ++i)
            items.push_back(static_cast<int>(i));
    }
    const HitBox* hit = nullptr;
    int part = -1;
    for (int i : items) {
        part = BoxPartAt(grid, m_hitBoxes[static_cast<std::size_t>(i)].centre, px, py);
        if (part >= 0) {
            hit = &m_hitBoxes[static_cast<std::size_t>(i)];
            break;
        }
    }

    // The links of the works before it.
    if (m_hitLinkCells.GetItemCount() == m_hitLinks.size()) {
        m_hitLinkCells.Query(at, items);
    } else {
        items.clear();
        for (std::size_t i = 0; i < m_hitLinks.size(); ++i)
            items.push_back(static_cast<int>(i));
    }
    for (int i : items) {
        const HitLink& link = m_hitLinks[static_cast<std::size_t>(i)];
        if (hit != nullptr && link.box >= hit->index)
            break; // links are listed in the order of their works
        if (!link.route.HitTest(px, py))
            continue;
        auto* record = new CHitRecord;
        record->m_nKind = hitLinks;
        record->m_pPredecessor = link.predecessor;
        record->m_pSuccessor = link.successor;
        record->m_spanLag = link.lag;
        record->m_nRelationType = link.type;
        m_arrHitRecords.Add(record);
    }

    if (hit != nullptr) {
        anchorOn(*hit);
        state.m_nKind = part;
        state.m_pWork = hit->work;
    } else {
        anchorOn(m_hitBoxes.back());
        if (m_arrHitRecords.GetSize() > 0) {
            state.m_nKind = hitLinks;
            state.m_pWork = m_arrHitRecords.GetAt(m_arrHitRecords.GetSize() - 1)->m_pPredecessor;
        }
    }
    SetCursorForHit(state.m_nKind);
}

BOOL CPertView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        HitTest(point.x, point.y, m_hitState);
        if (m_hitState.m_nKind != hitNothing)
            return TRUE;
    }
    return CDiagramScrollView::OnSetCursor(pWnd, nHitTest, message);
}
