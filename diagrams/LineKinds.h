#pragma once
// Which kind of arrow a display line is. The views ask this of every line
// on every update, so the exact classes are checked first and the walk up
// the class chain is left for classes derived from them.

#include "model/Line.h"
#include "model/Node.h"
#include "model/RelatLine.h"
#include "model/WorkLine.h"

namespace LineKinds {

// Not null and not marked for removal.
inline bool IsLive(const CLine* pLine) { return pLine != nullptr && !pLine->m_bDeleted; }

inline bool IsWorkLine(const CLine* pLine)
{
    const CRuntimeClass* c = pLine->GetRuntimeClass();
    if (c == RUNTIME_CLASS(CWorkLine))
        return true;
    if (c == RUNTIME_CLASS(CRelatLine))
        return false;
    return pLine->IsKindOf(RUNTIME_CLASS(CWorkLine)) != FALSE;
}

// The line as a dummy arrow, or null.
inline const CRelatLine* AsRelationLine(const CLine* pLine)
{
    const CRuntimeClass* c = pLine->GetRuntimeClass();
    if (c == RUNTIME_CLASS(CRelatLine) || (c != RUNTIME_CLASS(CWorkLine) && pLine->IsKindOf(RUNTIME_CLASS(CRelatLine))))
        return static_cast<const CRelatLine*>(pLine);
    return nullptr;
}
inline CRelatLine* AsRelationLine(CLine* pLine)
{
    return const_cast<CRelatLine*>(AsRelationLine(static_cast<const CLine*>(pLine)));
}

// Dates compared as COleDateTime compares them (status, then the instant),
// without converting dates after 1899-12-30, whose numbers are their
// instants.
inline bool SameDate(const COleDateTime& a, const COleDateTime& b)
{
    if (a.m_status != b.m_status)
        return false;
    if (a.m_dt == b.m_dt)
        return true;
    if (a.m_dt >= 0.0 && b.m_dt >= 0.0)
        return false;
    return a == b;
}

} // namespace LineKinds
