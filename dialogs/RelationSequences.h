#pragma once
// The dialog sequences the diagrams and the bar chart run on relations and
// flow work, written once for all of them. Each ends in one operation of
// the project, which checks, recalculates, takes its undo step and updates
// the views itself; a view then rebuilds the hit records it handed over, so
// none of these touches a record after the project changed.

#include "model/BaseProject.h"
#include "viewkit/HitRecord.h"

class CWnd;

// A relation drawn from one work to another (add mode): works of two
// different projects are refused with "对不起!分属于两个子工程的工作之间
// 不能增加关系!"; otherwise the create dialog (261) asks type and lag, the
// type given as it starts, and on OK the relation is added to the
// predecessor's project. TRUE when it was added.
BOOL AddRelationByDialog(CWnd* pParent, CWork* pPredecessor, CWork* pSuccessor, int nType);

// A double-click on relations (edit mode): one candidate opens the modify
// dialog (264) on it; several open the choice (266) and, on OK, the modify
// dialog on the chosen one. The modify dialog applies its change itself.
void EditRelationByDialog(CWnd* pParent, const CHitRecordArray& candidates);

// The relation a delete-mode double-click acts on: the only candidate, or
// the one chosen in the choice dialog (266); null for none or Cancel.
const CHitRecord* PickRelation(CWnd* pParent, const CHitRecordArray& candidates);

// A delete-mode double-click on relations: the pick above, then "确实要删除
// 关系" + predecessor code + " -> " + successor code + " [" + type + "] " +
// "吗？" (Yes/No), and on Yes the deletion in the predecessor's project.
// TRUE when it was deleted.
BOOL DeleteRelationByDialog(CWnd* pParent, const CHitRecordArray& candidates);

// Flow work from the works a flow-mode selection gathered, in the project's
// work order (the view refuses works of two projects before): fewer than
// two do nothing; a selection that is no simple chain is refused with
// "对不起，该选择不能做为流水基段！"; then the flow parameters (290) and,
// when there are two or more sections or layers, the durations (294), after
// which the project creates the segment works. TRUE when it did.
BOOL CreateFlowWorkByDialog(CWnd* pParent, CBaseProject& project, CWorkPtrArray& works);
