// The forward and backward passes of the critical-path calculation.
//
// Durations move dates through working time of each work's own calendar;
// lags are added in plain calendar time. Finishes are exclusive: the first
// instant after the last working unit. Both passes walk the work order, so a
// project whose order is incomplete (a loop) schedules only the ordered works.
// The main project's recalculation runs the same rules over a table of the
// ordered works where it can (engine/ScheduleTable.cpp).

#include "engine/PassRules.h"
#include "engine/ScheduleMath.h"
#include "engine/WorkPrefetch.h"
#include "model/WorkLine.h"

using namespace ScheduleMath;
using namespace PassRules;

namespace {

void StoreFreeFloat(CWork& work, const COleDateTimeSpan& freeFloat)
{
    if (work.m_time.m_spanFreeFloat != freeFloat)
        work.MarkNeedsLayout();
    work.m_time.m_spanFreeFloat = freeFloat;
}

void ApplyStartConstraint(const CTimeInfo& time, COleDateTime& earlyStart)
{
    PassRules::ApplyStartConstraint(time.m_bStarted != 0, time.m_nConstraintType, time.m_dtConstraint,
                                    time.m_dtActualStart, earlyStart);
}

// The backward pass hands each work's critical flag to its arrow, another
// object far from the work: first the arrow's place in the lines array is
// asked for, then, once that has arrived, the arrow.
void PrefetchWorkArrows(const CWorkPtrArray& order, const CLineArray& lines, INT_PTR nPosition)
{
    auto lineIndex = [&](INT_PTR k) {
        if (k < 0 || k >= order.GetSize())
            return -1;
        const int nLine = static_cast<const CWork*>(order.GetData()[k])->m_nLineIndex;
        return nLine < lines.GetSize() ? nLine : -1;
    };
    const int nMiddle = lineIndex(nPosition - WorkPrefetch::kAhead * 2 / 3);
    if (nMiddle >= 0)
        WorkPrefetch::Line(&lines.GetData()[nMiddle]);
    const int nNear = lineIndex(nPosition - WorkPrefetch::kAhead / 3);
    if (nNear >= 0)
        WorkPrefetch::Line(lines.GetData()[nNear]);
}

} // namespace

COleDateTime CBaseProject::ForwardPass()
{
    const COleDateTime planStart = m_planInfo.GetPlanStart();
    COleDateTime latest = BeforeEveryFinish();
    PassCalendars calendars;
    for (INT_PTR i = 0; i < m_arrWorkOrder.GetSize(); ++i) {
        WorkPrefetch::Ahead(m_arrWorkOrder, i, 1, true);
        CWork& work = *m_arrWorkOrder.GetAt(i);
        CTimeInfo& time = work.m_time;

        if (CChildProject* pChild = AsSubProjectWork(&work)) {
            // A sub-project starts after its predecessors' finishes and starts
            // only; its own works decide when it ends.
            COleDateTime earlyStart = planStart;
            for (INT_PTR r = 0; r < work.m_arrPredecessors.GetSize(); ++r) {
                const CPreRelat* pRelation = work.m_arrPredecessors.GetAt(r);
                if (pRelation == nullptr || pRelation->m_pWork == nullptr)
                    continue;
                COleDateTime start, finish;
                pRelation->m_pWork->ApplyConstraint(start, finish);
                switch (RelationKind(pRelation->m_nType)) {
                case relationFS:
                    TakeLater(earlyStart, finish + pRelation->m_spanLag);
                    break;
                case relationSS:
                    TakeLater(earlyStart, start + pRelation->m_spanLag);
                    break;
                default:
                    break;
                }
            }
            ApplyStartConstraint(time, earlyStart);
            StoreDate(work, time.m_dtEarlyStart, earlyStart);
            CBaseProject& sub = *pChild->GetSubProject();
            sub.m_planInfo.SetPlanStart(earlyStart);
            StoreDate(work, time.m_dtEarlyFinish, sub.ForwardPass());
            time.m_spanPlanDuration = time.m_dtEarlyFinish - earlyStart;
            TakeLater(latest, time.m_dtEarlyFinish);
            continue;
        }

        if (work.m_nType == CWork::typeAuxiliary) {
            // Auxiliary works take no time of their own; they are stretched
            // between their neighbours afterwards.
            time.m_spanPlanDuration = COleDateTimeSpan(0.0);
            time.m_spanActualDuration = COleDateTimeSpan(0.0);
        }
        const COleDateTimeSpan duration = Duration(work);
        PassCalendars::Walk& calendar = calendars.Of(work);
        COleDateTime earlyStart = planStart;
        COleDateTime earlyFinish = calendar.Add(planStart, duration);
        for (INT_PTR r = 0; r < work.m_arrPredecessors.GetSize(); ++r) {
            const CPreRelat* pRelation = work.m_arrPredecessors.GetAt(r);
            if (pRelation == nullptr || pRelation->m_pWork == nullptr)
                continue;
            COleDateTime start, finish;
            pRelation->m_pWork->ApplyConstraint(start, finish);
            const COleDateTimeSpan& lag = pRelation->m_spanLag;
            COleDateTime startCandidate, finishCandidate;
            switch (RelationKind(pRelation->m_nType)) {
            case relationFS:
                startCandidate = finish + lag;
                finishCandidate = calendar.Add(startCandidate, duration);
                break;
            case relationSS:
                startCandidate = start + lag;
                finishCandidate = calendar.Add(startCandidate, duration);
                break;
            case relationFF:
                finishCandidate = finish + lag;
                startCandidate = calendar.Add(finishCandidate, -duration);
                break;
            default: // relationSF
                finishCandidate = start + lag;
                startCandidate = calendar.Add(finishCandidate, -duration);
                break;
            }
            TakeLater(earlyStart, startCandidate);
            TakeLater(earlyFinish, finishCandidate);
        }
        ApplyStartConstraint(time, earlyStart);
        time.m_nStartLevel = 0;
        time.m_nEndLevel = time.m_nLevelSpan;
        TakeLater(earlyFinish, calendar.Add(earlyStart, duration));
        // A finish constraint stretches the work: its start does not move.
        if (time.m_nConstraintType == CTimeInfo::constraintFinishNoEarlierThan ||
            time.m_nConstraintType == CTimeInfo::constraintMustFinishOn)
            TakeLater(earlyFinish, time.m_dtConstraint);
        StoreDate(work, time.m_dtEarlyStart, earlyStart);
        StoreDate(work, time.m_dtEarlyFinish, earlyFinish);
        TakeLater(latest, earlyFinish);
    }
    TakeLater(latest, planStart);
    return latest;
}

COleDateTime CBaseProject::BackwardPass()
{
    const COleDateTime planEnd = m_planInfo.GetPlanEnd();
    COleDateTime earliest = AfterEveryStart();
    PassCalendars calendars;
    for (INT_PTR i = m_arrWorkOrder.GetSize() - 1; i >= 0; --i) {
        WorkPrefetch::Ahead(m_arrWorkOrder, i, -1, false);
        PrefetchWorkArrows(m_arrWorkOrder, m_arrLines, i);
        CWork& work = *m_arrWorkOrder.GetAt(i);
        CTimeInfo& time = work.m_time;
        const COleDateTimeSpan duration = Duration(work);
        COleDateTime lateFinish = planEnd;
        COleDateTimeSpan freeFloat = planEnd - time.m_dtEarlyFinish;
        CChildProject* pChild = AsSubProjectWork(&work);
        // A sub-project's dates come from its own works, never from a walk.
        PassCalendars::Walk* calendar = pChild == nullptr ? &calendars.Of(work) : nullptr;

        for (INT_PTR r = 0; r < work.m_arrSuccessors.GetSize(); ++r) {
            const CPosRelat* pRelation = work.m_arrSuccessors.GetAt(r);
            if (pRelation == nullptr || pRelation->m_pWork == nullptr)
                continue;
            const CWork& successor = *pRelation->m_pWork;
            COleDateTime start, finish;
            successor.ApplyConstraint(start, finish);
            const COleDateTimeSpan& lag = pRelation->m_spanLag;
            COleDateTime finishCandidate = lateFinish;
            COleDateTimeSpan floatCandidate;
            switch (RelationKind(pRelation->m_nType)) {
            case relationFS:
                finishCandidate = successor.m_time.m_dtLateStart - lag;
                floatCandidate = (start - lag) - time.m_dtEarlyFinish;
                break;
            case relationFF:
                finishCandidate = successor.m_time.m_dtLateFinish - lag;
                floatCandidate = (finish - lag) - time.m_dtEarlyFinish;
                break;
            case relationSS:
                // A sub-project's finish is not bound by its successors'
                // starts, and it keeps no free float over them.
                if (pChild == nullptr) {
                    finishCandidate = calendar->Add(successor.m_time.m_dtLateStart - lag, duration);
                    floatCandidate = (start - lag) - time.m_dtEarlyStart;
                }
                break;
            default: // relationSF
                if (pChild == nullptr) {
                    finishCandidate = calendar->Add(successor.m_time.m_dtLateFinish - lag, duration);
                    floatCandidate = (finish - lag) - time.m_dtEarlyStart;
                }
                break;
            }
            TakeEarlier(lateFinish, finishCandidate);
            if (floatCandidate < freeFloat)
                freeFloat = floatCandidate;
        }
        TakeEarlier(lateFinish, planEnd);
        if (time.m_nConstraintType == CTimeInfo::constraintMustFinishOn)
            TakeLater(lateFinish, time.m_dtConstraint);

        if (pChild != nullptr) {
            StoreDate(work, time.m_dtLateFinish, lateFinish);
            StoreFreeFloat(work, BoundFreeFloat(freeFloat, time.m_dtEarlyFinish, lateFinish));
            time.m_spanTotalFloat = lateFinish - time.m_dtEarlyFinish;
            CBaseProject& sub = *pChild->GetSubProject();
            sub.m_planInfo.m_dtPlanEnd = lateFinish;
            COleDateTime lateStart = sub.BackwardPass();
            // An embedded project without works reports no late start at
            // all; its work then starts as late as it finishes.
            if (sub.m_arrWorkOrder.GetSize() == 0)
                lateStart = lateFinish;
            StoreDate(work, time.m_dtLateStart, lateStart);
            TakeEarlier(earliest, time.m_dtLateStart);
            continue;
        }

        StoreDate(work, time.m_dtLateFinish, lateFinish);
        COleDateTime lateStart = calendar->Add(lateFinish, -duration);
        TakeLater(lateStart, time.m_dtEarlyStart);
        if (time.m_nConstraintType == CTimeInfo::constraintStartNoLaterThan && lateStart > time.m_dtConstraint &&
            time.m_dtConstraint > time.m_dtEarlyStart)
            lateStart = time.m_dtConstraint;
        StoreFreeFloat(work, BoundFreeFloat(freeFloat, time.m_dtEarlyFinish, lateFinish));
        StoreDate(work, time.m_dtLateStart, lateStart);
        time.m_spanTotalFloat = lateFinish - time.m_dtEarlyFinish;
        work.m_nCritical = IsCriticalFloat(time.m_spanTotalFloat, GetTimeUnit()) ? 1 : 0;
        if (time.m_nConstraintType == CTimeInfo::constraintAsLateAsPossible) {
            StoreDate(work, time.m_dtEarlyStart, lateStart);
            StoreDate(work, time.m_dtEarlyFinish, lateFinish);
        }
        const int nLine = work.GetLineIndex();
        if (nLine >= 0 && nLine < m_arrLines.GetSize()) {
            CLine* pLine = m_arrLines.GetAt(nLine);
            if (pLine != nullptr && pLine->IsWorkArrow())
                static_cast<CWorkLine*>(pLine)->m_bCritical = work.m_nCritical;
        }
        TakeEarlier(earliest, lateStart);
    }
    return earliest;
}
