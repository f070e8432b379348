#pragma once
// The double click of the arrow diagrams, by the document's edit mode, on
// what the last hit test found (kinds 3, 4 and 5 a work arrow's start,
// end and middle, 7 relations of dummy arrows, 8 nothing): add mode adds a
// work before, after or beside the work, or a new one on empty ground;
// edit mode edits the work or the relations; delete mode asks, then
// deletes the work or a relation; the row modes insert or remove the empty
// row at the drawing's y. Every change is an operation of the project.

#include "viewkit/HitRecord.h"

class CVelkoryject;
class CView;

void RunArrowDoubleClick(CView* pView, CVelkoryject& project, int nEditMode, CHitState& hit,
                         const CHitRecordArray& records, int nDrawingY);
