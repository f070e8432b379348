// Following a successor relation's arrow index to its dummy arrow.

#include "model/BaseProject.h"
#include "model/PosRelat.h"
#include "model/RelatLine.h"

// Resolves a relation's stored arrow index to its dummy arrow, and returns null unless the arrow
// found there still matches the relation in type, lag and both work codes.
CRelatLine* CBaseProject::GetRelationLine(const CWork& predecessor, const CPosRelat& relation) const
{
    const int index = relation.m_nRelatLineIndex;
    // A newly copied successor relation holds -1 here, meaning no arrow yet.
    if (index < 0 || index >= m_arrLines.GetSize())
        return nullptr;
    CLine* line = m_arrLines.GetAt(index);
    if (line == nullptr || line->m_bDeleted || !line->IsDummy())
        return nullptr;
    auto* dummy = static_cast<CRelatLine*>(line);
    if (dummy->m_nType != relation.m_nType || dummy->m_spanLag != relation.m_spanLag)
        return nullptr;
    // A dummy can carry several records, so one must name exactly this pair.
    for (INT_PTR i = 0; i < dummy->m_arrRecords.GetSize(); ++i) {
        const CRelatRec* record = dummy->m_arrRecords.GetAt(i);
        if (record != nullptr && record->m_strPredecessorCode == predecessor.m_strCode &&
            record->m_strSuccessorCode == relation.m_strWorkCode)
            return dummy;
    }
    return nullptr;
}
