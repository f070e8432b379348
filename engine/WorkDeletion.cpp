// Deleting works: the work, its relations and its arrow go; when it was the
// only work arrow leaving its start node or entering its end node, its
// predecessors are linked to its successors directly so the logic between
// them survives. Deleting a relation is with the other relation edits
// (engine/RelationEdits.cpp).

#include "engine/EditSupport.h"
#include "engine/RelationSearch.h"
#include "model/BaseProject.h"

BOOL CBaseProject::IsSuccessorReachable(const CString& strCode, const CWork* pWork) const
{
    return RelationSearch::ReachesCode(pWork, strCode) ? TRUE : FALSE;
}
