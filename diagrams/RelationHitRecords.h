#pragma once
// The hit records of a dummy arrow under the cursor: one for each relation
// it stands for, so that a double-click can offer the choice between them.

#include "platform/core/Geometry.h"
#include "viewkit/HitRecord.h"

class CBaseProject;
class CLine;
class CRelatLine;

// Appends one record of kind 5 per relation the dummy carries, with the
// dummy's lag and type, the anchor, feedback rectangle and line given, and
// the predecessor and successor found by their codes in the project.
void AppendRelationHitRecords(CHitRecordArray& records, const CRelatLine& dummy, const CBaseProject& project,
                              CPoint anchor, const CRect& rect, CLine* pLine);
