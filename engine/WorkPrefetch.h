#pragma once
// Prefetching for the passes that walk every work of a project in order.
// A work is a large object and the works lie scattered on the heap, so a
// pass spends most of its time waiting for each work's lines, one work after
// another. Asking for the lines of the works a few places ahead lets those
// waits overlap. Prefetches change no result: they only warm the cache.

#include "engine/Prefetch.h"
#include "model/PosRelat.h"
#include "model/PreRelat.h"
#include "model/Work.h"
#include "platform/core/ObArray.h"

namespace WorkPrefetch {

// How far ahead a work's own lines are asked for. Its relation list's
// buffer follows a third of that distance later, once the list header has
// arrived, and the relations themselves another third later, once the
// buffer has: no prefetch waits for a line that is still on its way.
constexpr INT_PTR kAhead = 12;

inline void Line(const void* p)
{
    Prefetch::Read(p);
}

// The lines every pass reads: the class (for the sub-project test), the
// type, the time record, the relation list headers, the calendar code and
// the line index.
inline void WorkLines(const CWork* pWork)
{
    Line(pWork);
    Line(&pWork->m_nType);
    Line(&pWork->m_time.m_dtEarlyStart);
    Line(&pWork->m_time.m_spanPlanDuration);
    Line(&pWork->m_time.m_dtConstraint);
    Line(&pWork->m_time.m_dtActualStart);
    Line(&pWork->m_arrPredecessors);
    Line(&pWork->m_arrSuccessors);
    Line(&pWork->m_nLineIndex);
    Line(&pWork->m_strCalendarCode);
}

// The lines of a neighbouring work that its effective dates read: progress
// and constraint, the window and the planned start, the duration.
inline void NeighbourLines(const CWork* pWork)
{
    Line(&pWork->m_time.m_dtEarlyStart);
    Line(&pWork->m_time.m_dtPlanStart);
    Line(&pWork->m_time.m_spanPlanDuration);
    Line(&pWork->m_time.m_bStarted);
}

inline const CObArray& RelationList(const CWork* pWork, bool bPredecessors)
{
    if (bPredecessors)
        return pWork->m_arrPredecessors;
    return pWork->m_arrSuccessors;
}

// Prefetches for the pass at position nPosition of the order, walking
// forward (nStep 1) or backward (nStep -1) and reading the predecessor or
// the successor relations of each work.
inline void Ahead(const CObArray& order, INT_PTR nPosition, INT_PTR nStep, bool bPredecessors)
{
    const INT_PTR count = order.GetSize();
    const CObject* const* works = order.GetData();
    auto at = [&](INT_PTR distance) -> const CWork* {
        const INT_PTR k = nPosition + nStep * distance;
        return k >= 0 && k < count ? static_cast<const CWork*>(works[k]) : nullptr;
    };
    if (const CWork* pFar = at(kAhead))
        WorkLines(pFar);
    if (const CWork* pMiddle = at(kAhead * 2 / 3)) {
        const CObArray& relations = RelationList(pMiddle, bPredecessors);
        if (relations.GetSize() != 0)
            Line(relations.GetData());
    }
    if (const CWork* pNear = at(kAhead / 3)) {
        const CObArray& relations = RelationList(pNear, bPredecessors);
        const CObject* const* data = relations.GetData();
        for (INT_PTR r = 0; r < relations.GetSize(); ++r)
            Line(data[r]);
    }
    // The pass reads the dates of every work at the other end of a relation
    // (its effective dates): those works lie anywhere, so their time records
    // are asked for once the relations themselves have arrived.
    if (const CWork* pNext = at(kAhead / 6)) {
        const CObArray& relations = RelationList(pNext, bPredecessors);
        const CObject* const* data = relations.GetData();
        for (INT_PTR r = 0; r < relations.GetSize(); ++r) {
            if (data[r] == nullptr)
                continue;
            const CWork* pOther = bPredecessors ? static_cast<const CPreRelat*>(data[r])->m_pWork
                                                : static_cast<const CPosRelat*>(data[r])->m_pWork;
            if (pOther != nullptr)
                NeighbourLines(pOther);
        }
    }
}

} // namespace WorkPrefetch
