// Auxiliary (hammock) works span the gap between their neighbours: from the
// latest finish of the ordinary works before them to the earliest start of
// the ordinary works after them. Relation types and lags play no part.

#include "engine/ScheduleMath.h"
#include "engine/WorkPrefetch.h"

using namespace ScheduleMath;

void CBaseProject::ScheduleAuxiliaryWorks()
{
    const COleDateTime planStart = m_planInfo.GetPlanStart();
    const COleDateTime planEnd = m_planInfo.GetPlanEnd();
    // Auxiliary works without ordinary successors end at the project's
    // stored end-level number.
    const int nEndLevelNumber = m_planInfo.GetEndLevel();

    for (INT_PTR i = 0; i < m_arrWorkOrder.GetSize(); ++i) {
        // Most works are only tested for their class and type here.
        if (i + WorkPrefetch::kAhead < m_arrWorkOrder.GetSize()) {
            const CWork* pAhead = m_arrWorkOrder.GetAt(i + WorkPrefetch::kAhead);
            WorkPrefetch::Line(pAhead);
            WorkPrefetch::Line(&pAhead->m_nType);
        }
        CWork& work = *m_arrWorkOrder.GetAt(i);
        if (CChildProject* pChild = AsSubProjectWork(&work))
            pChild->GetSubProject()->ScheduleAuxiliaryWorks();
        if (work.m_nType != CWork::typeAuxiliary)
            continue;
        CTimeInfo& time = work.m_time;

        bool hasPredecessor = false;
        COleDateTime start = planStart;
        int nStartLevel = 0;
        for (INT_PTR r = 0; r < work.m_arrPredecessors.GetSize(); ++r) {
            const CPreRelat* pRelation = work.m_arrPredecessors.GetAt(r);
            if (pRelation == nullptr || pRelation->m_pWork == nullptr)
                continue;
            hasPredecessor = true;
            const CWork& predecessor = *pRelation->m_pWork;
            if (predecessor.m_nType == CWork::typeAuxiliary)
                continue;
            TakeLater(start, predecessor.m_time.m_dtEarlyFinish);
            if (predecessor.m_time.m_nEndLevel > nStartLevel)
                nStartLevel = predecessor.m_time.m_nEndLevel;
        }
        if (!hasPredecessor)
            nStartLevel = 1;

        COleDateTime finish = planEnd;
        int nEndLevel = nEndLevelNumber;
        for (INT_PTR r = 0; r < work.m_arrSuccessors.GetSize(); ++r) {
            const CPosRelat* pRelation = work.m_arrSuccessors.GetAt(r);
            if (pRelation == nullptr || pRelation->m_pWork == nullptr)
                continue;
            const CWork& successor = *pRelation->m_pWork;
            if (successor.m_nType == CWork::typeAuxiliary)
                continue;
            TakeEarlier(finish, successor.m_time.m_dtEarlyStart);
            if (successor.m_time.m_nStartLevel < nEndLevel)
                nEndLevel = successor.m_time.m_nStartLevel;
        }

        StoreDate(work, time.m_dtEarlyStart, start);
        StoreDate(work, time.m_dtLateStart, start);
        StoreDate(work, time.m_dtEarlyFinish, finish);
        StoreDate(work, time.m_dtLateFinish, finish);
        const COleDateTimeSpan span = finish - start;
        time.m_spanPlanDuration = span;
        time.m_spanActualDuration = span;
        time.m_spanRemaining = span;
        time.m_nStartLevel = nStartLevel;
        time.m_nEndLevel = nEndLevel;
        // The neighbours' levels read here are the ones the forward pass
        // reset, so the difference is usually not positive; a span below one
        // level would place the work's successors at or before its
        // predecessors in the logic diagram.
        time.m_nLevelSpan = nEndLevel - nStartLevel >= 1 ? nEndLevel - nStartLevel : 1;
        work.MarkNeedsLayout();
    }
}
