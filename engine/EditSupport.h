#pragma once
// What the editing operations share: the arrow ends a relation touches, the
// local network rebuild around changed relations, and the recalculation that
// ends a user's edit on the main project.

#include "model/BaseProject.h"

class CNode;
class CVelkoryject;

namespace EditSupport {

// The start and end node of the work's arrow; null when it has none.
CNode* StartNodeOf(const CBaseProject& project, const CWork* pWork);
CNode* EndNodeOf(const CBaseProject& project, const CWork* pWork);

// The node a relation of that type leaves at the predecessor (its end for FS
// and FF, its start for SF and SS) and reaches at the successor (its start
// for FS and SS, its end for FF and SF).
CNode* PredecessorNodeOf(const CBaseProject& project, const CWork* pPredecessor, int nType);
CNode* SuccessorNodeOf(const CBaseProject& project, const CWork* pSuccessor, int nType);

// Adds the works around one relation's two nodes to the lists.
void CollectRelation(CBaseProject& project, const CWork* pPredecessor, const CWork* pSuccessor, int nType,
                     CWorkPtrArray& finishSide, CWorkPtrArray& startSide);

// Regenerates and compacts when a list holds a work; a sub-project's own
// network then gets its single start and end node back.
void RebuildCollected(CBaseProject& project, CWorkPtrArray& finishSide, CWorkPtrArray& startSide);

// A project that is not the document's main project keeps one start and one
// end node of its own.
bool IsSubNetwork(const CBaseProject& project);

// The document's main project above the project (or the project itself).
CVelkoryject* RootOf(const CBaseProject& project);

// Schedule of the whole tree, display network, layout, one undo snapshot,
// then every view; the document is marked modified when asked.
void FinishEdit(CBaseProject& project, bool bSetModified);

} // namespace EditSupport
