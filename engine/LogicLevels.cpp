// Logic levels place the works of the untimed arrow diagram in columns: a
// work starts at the level its predecessors reach, one level further when a
// lag separates them.

#include "engine/ScheduleMath.h"
#include "engine/WorkPrefetch.h"

using namespace ScheduleMath;

int CBaseProject::ComputeLogicLevels(int nBaseLevel)
{
    int nHighest = 0;
    for (INT_PTR i = 0; i < m_arrWorkOrder.GetSize(); ++i) {
        WorkPrefetch::Ahead(m_arrWorkOrder, i, 1, true);
        CWork& work = *m_arrWorkOrder.GetAt(i);
        CTimeInfo& time = work.m_time;
        CChildProject* pChild = AsSubProjectWork(&work);

        int nLevel = nBaseLevel;
        for (INT_PTR r = 0; r < work.m_arrPredecessors.GetSize(); ++r) {
            const CPreRelat* pRelation = work.m_arrPredecessors.GetAt(r);
            if (pRelation == nullptr || pRelation->m_pWork == nullptr)
                continue;
            const CTimeInfo& predecessor = pRelation->m_pWork->m_time;
            const int nLagStep = pRelation->m_spanLag.m_span != 0.0 ? 1 : 0;
            int nCandidate = 0;
            switch (RelationKind(pRelation->m_nType)) {
            case relationFS:
                nCandidate = predecessor.m_nEndLevel + nLagStep;
                break;
            case relationSS:
                nCandidate = predecessor.m_nStartLevel + nLagStep;
                break;
            case relationFF:
                if (pChild != nullptr)
                    continue;
                nCandidate = predecessor.m_nStartLevel + nLagStep;
                break;
            default: // relationSF: the lag does not count
                if (pChild != nullptr)
                    continue;
                nCandidate = predecessor.m_nStartLevel;
                break;
            }
            if (nCandidate > nLevel)
                nLevel = nCandidate;
        }

        time.m_nStartLevel = nLevel;
        if (pChild == nullptr) {
            time.m_nEndLevel = nLevel + time.m_nLevelSpan;
        } else {
            // An expanded sub-project spreads its own network over the levels
            // between its start and its end.
            time.m_nEndLevel = pChild->IsExpanded() ? pChild->GetSubProject()->ComputeLogicLevels(nLevel + 1) + 1
                                                    : nLevel + 1;
            time.m_nLevelSpan = time.m_nEndLevel - time.m_nStartLevel;
        }
        if (time.m_nEndLevel > nHighest)
            nHighest = time.m_nEndLevel;
    }
    return nHighest;
}
