#pragma once
// The relation types as the create and modify relation dialogs list them:
// index 0 "结束 - 开始[FS]", 1 "开始 - 开始[SS]", 2 "结束 - 结束[FF]",
// 3 "开始 - 结束[SF]", standing for the type numbers 0 FS, 3 SS, 1 FF, 2 SF.

class CComboBox;

void FillRelationTypeList(CComboBox& combo);
// The type number of a list index (FS for an index outside the list).
int RelationTypeOfIndex(int nIndex);
// The list index of a type number (FS for a number that is no type).
int IndexOfRelationType(int nType);
