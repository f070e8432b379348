#pragma once
// Walks over a project and the projects embedded below it that the main
// project's recalculation needs: back pointers after a copy, the display
// network, the flat work list and whole-network row shifts.

#include "model/BaseProject.h"
#include "platform/core/TypedPtrArray.h"

class CJoinNode;
class CLine;
class CNode;
template <class T>
class COwnedArray;

namespace ProjectTree {

// Every line attached again to the nodes its ids name, every line, node and
// work given the project as owner, every relation's work found again by
// code; the same for the embedded project of every sub-project work.
void RelinkRelations(CBaseProject& project);

// Appends the project's part of the display network: its own nodes and
// lines, join nodes in place of the nodes where an expanded sub-project's
// network meets it, and then the sub-project's own part.
void CollectDisplayNetwork(CBaseProject& project, CTypedPtrArray<CObArray, CNode*>& nodes,
                           CTypedPtrArray<CObArray, CLine*>& lines, COwnedArray<CJoinNode>& joinNodes);

// Appends the works in work order, an expanded sub-project contributing its
// own flat works in its place.
void CollectFlatWorks(const CBaseProject& project, CWorkPtrArray& works);

// Adds delta to the row of every line and node (placed or not) and puts
// each at row x row height; expanded sub-projects too.
void ShiftRows(CBaseProject& project, int nDelta, int nRowHeight);

// Highest and lowest row over the project's own lines and nodes that stand
// on a row (row 0 or more); 0 and INT_MAX when none does.
void GetRowRange(const CBaseProject& project, int& nHighest, int& nLowest);

} // namespace ProjectTree
