// What lies under a point of the bar chart: a part of a work's bar, its
// front-line point, or relation links.

#include <algorithm>
#include <climits>

#include "charts/BarHitZones.h"
#include "charts/GantRowWalk.h"
#include "charts/GantView.h"
#include "model/Calendar.h"
#include "model/VelkoryProject.h"
#include "model/GantSeting.h"
#include "model/PosRelat.h"

namespace {

// Client x or y of a drawing coordinate; dates far off the scale give
// values near the ends of int.
int ToClient(long long drawing, int origin)
{
    return static_cast<int>(std::clamp<long long>(drawing - origin, INT_MIN, INT_MAX));
}

} // namespace

CGantHitInfo CGantView::HitTest(int x, int y)
{
    // The link end of a link drag belongs to its press and stays.
    CGantHitInfo hit = m_hit;
    hit.nKind = BAR_NOTHING;
    hit.pWork = nullptr;
    bool bBarHit = false;
    if (HasWorks()) {
        const CGantRowLayouter layouter(*m_pGantSetting);
        const CCalendar& scale = *m_pProject->GetTimeScale();
        const CPoint pt(x, y);
        // A row is looked at closely only where its zones reach the point's
        // height: the bar's own, or its front point's when any point's does.
        const bool bFrontReaches = m_frontPointIndex.AnyReaches(static_cast<long long>(y) + m_ptOrigin.y, kBarHitReach);
        const CSuperNodeArray& rows = m_pGantDoc->GetRoot().GetRows();
        int yTop = 0;
        for (INT_PTR i = 0; i < rows.GetSize() && !bBarHit; ++i) {
            const CSuperNode* row = rows.GetAt(i);
            const int nHeight = row->GetRowHeight();
            const int nBarY = layouter.GetBarY(yTop, nHeight);
            yTop = AddRowHeight(yTop, nHeight);
            // Group, sub-project and summary rows are never hit.
            if (row->GetKind() != CSuperNode::kindWork || row->GetWork() == nullptr)
                continue;
            CWork* work = row->GetWork();
            work->m_extra[1].m_nBarY = nBarY;
            const int yc = ToClient(nBarY, m_ptOrigin.y);
            const bool bBarReaches =
                y >= static_cast<long long>(yc) - kBarHitReach && y < static_cast<long long>(yc) + kBarHitReach;
            if (!bBarReaches && !bFrontReaches)
                continue;
            const int xs = ToClient(scale.DateToX(work->m_time.m_dtEarlyStart, FALSE), m_ptOrigin.x);
            const int xf = ToClient(scale.DateToX(work->m_time.m_dtEarlyFinish, FALSE), m_ptOrigin.x);
            CPoint front;
            const bool bFront = FindFrontPoint(work, front);
            const int kind = FindBarHitKind(xs, xf, yc, bFront ? &front : nullptr, pt, hit.rcBar);
            if (kind != BAR_NOTHING) {
                hit.nKind = kind;
                hit.pWork = work;
                bBarHit = true;
            }
        }
    }
    if (!bBarHit && m_pGantSetting != nullptr && m_pGantSetting->m_bRelationLines)
        HitTestLinks(hit, x, y);
    m_hit = hit;
    SetHitCursor(hit);
    return hit;
}

void CGantView::HitTestLinks(CGantHitInfo& hit, int x, int y)
{
    m_linkHits.DeleteAll();
    const CPoint pt(x, y);
    for (INT_PTR i = 0; i < m_links.GetSize(); ++i) {
        const CGantLinkRec* link = m_links.GetAt(i);
        const CPoint from(ToClient(link->ptFrom.x, m_ptOrigin.x), ToClient(link->ptFrom.y, m_ptOrigin.y));
        const CPoint to(ToClient(link->ptTo.x, m_ptOrigin.x), ToClient(link->ptTo.y, m_ptOrigin.y));
        if (!IsPointNearGantLink(from, to, pt))
            continue;
        auto* candidate = new CHitRecord;
        candidate->m_nKind = BAR_LINK;
        candidate->m_ptAnchor = pt;
        candidate->m_pPredecessor = link->pPredWork;
        if (link->pRelation != nullptr) {
            candidate->m_pSuccessor = link->pRelation->m_pWork;
            candidate->m_nRelationType = link->pRelation->m_nType;
            candidate->m_spanLag = link->pRelation->m_spanLag;
        } else {
            candidate->m_nRelationType = link->nType;
        }
        m_linkHits.Add(candidate);
    }
    if (m_linkHits.GetSize() == 0) {
        hit.nKind = BAR_NOTHING;
        hit.pWork = nullptr;
    } else {
        hit.nKind = BAR_LINK;
        hit.pWork = m_linkHits.GetAt(m_linkHits.GetSize() - 1)->m_pPredecessor;
    }
}

bool CGantView::FindFrontPoint(const CWork* pWork, CPoint& point) const
{
    const CFrontPoint* front = m_frontPointIndex.Find(pWork);
    if (front == nullptr)
        return false;
    point = CPoint(ToClient(front->x, m_ptOrigin.x), ToClient(front->y, m_ptOrigin.y));
    return true;
}

CString CGantView::GetRelationTypeText(int nType) { return CWork::GetRelationTypeName(nType); }
