/*
 * Walks the chart's rows and, for each bar row, turns the work's successor relations into link
 * records. The predecessor's end is computed from the row being walked, while the successor's
 * height is read from its work, since its row may come later in the walk.
 */
#include "charts/GantLinks.h"

#include "charts/GantRowWalk.h"
#include "charts/ShownWorks.h"
#include "model/Calendar.h"
#include "model/PosRelat.h"
#include "model/Work.h"

namespace {

// A type outside the four (a damaged file) is drawn as finish to start.
bool LeavesAtFinish(int nType) { return nType != relationSF && nType != relationSS; }
// Type 1 (FF) leaves at the finish and does not reach the start, so it runs finish to finish.
bool ReachesStart(int nType) { return nType != relationFF && nType != relationSF; }

} // namespace

void BuildGantLinks(const CGantViewDoc& doc, const CGantRowLayouter& layouter, const CCalendar& scale,
                    const CShownWorks& shown, CGantLinkRecArray& links)
{
    links.DeleteAll();
    WalkGantRows(doc, [&](int, const CSuperNode& row, int yTop, int nHeight) {
        if (!IsBarRow(row))
            return;
        CWork* pred = row.GetWork();
        const int yFrom = layouter.GetBarY(yTop, nHeight);
        // Both ends are taken once per row, as all links leaving this bar share them.
        const int xStart = scale.DateToX(pred->m_time.m_dtEarlyStart, FALSE);
        const int xFinish = scale.DateToX(pred->m_time.m_dtEarlyFinish, FALSE);
        for (INT_PTR i = 0; i < pred->m_arrSuccessors.GetSize(); ++i) {
            CPosRelat* relation = pred->m_arrSuccessors.GetAt(i);
            const CWork* succ = relation->m_pWork;
            // Must stay ahead of the reads through succ below, because a relation may name no
            // work.
            if (!shown.Contains(succ))
                continue;
            const int nType = relation->m_nType;
            const CPoint from(LeavesAtFinish(nType) ? xFinish : xStart, yFrom);
            const COleDateTime& end = ReachesStart(nType) ? succ->m_time.m_dtEarlyStart : succ->m_time.m_dtEarlyFinish;
            const CPoint to(scale.DateToX(end, FALSE), succ->m_extra[1].m_nBarY);
            // The record keeps plain pointers to the work and the relation, so the links have to
            // be rebuilt before either is deleted. The type is stored unchanged, even one outside
            // the four.
            links.Add(new CGantLinkRec(from, to, nType, pred, relation));
        }
    });
}
