#pragma once
// The relation item the views hand to the relation dialogs: a hit record's
// predecessor work, successor work, relation type and lag. A relation
// belongs to the project that holds both works (the predecessor's owner);
// its lag is shown in that project's time unit.

#include "viewkit/HitRecord.h"

class CBaseProject;
class CDialog;

CBaseProject* ProjectOf(const CHitRecord& item);
// 1 day, 0 hour; days when the item names no project.
int TimeUnitOf(const CHitRecord& item);
// Puts the two works' codes and names into four statics.
void ShowRelationWorks(CDialog& dialog, const CHitRecord& item, UINT nPredecessorCode, UINT nPredecessorName,
                       UINT nSuccessorCode, UINT nSuccessorName);
