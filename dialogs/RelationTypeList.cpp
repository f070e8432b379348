/*
 * One table gives both dialogs the combo texts and the conversions between list index and relation
 * type number.
 */
#include "dialogs/RelationTypeList.h"

#include <iterator>

#include "platform/ui/Controls.h"

namespace {

struct Entry {
    const char* text;
    int type;
};

// An entry's position is its list index, so the combo must keep insertion order: index 1 gives
// type 3, and type 3 gives index 1.
constexpr Entry kEntries[] = {
    {"结束 - 开始[FS]", 0},
    {"开始 - 开始[SS]", 3},
    {"结束 - 结束[FF]", 1},
    {"开始 - 结束[SF]", 2},
};

} // namespace

void FillRelationTypeList(CComboBox& combo)
{
    combo.ResetContent();
    for (const Entry& e : kEntries)
        combo.AddString(e.text);
}

int RelationTypeOfIndex(int nIndex)
{
    return nIndex >= 0 && nIndex < static_cast<int>(std::size(kEntries)) ? kEntries[nIndex].type : 0;
}

int IndexOfRelationType(int nType)
{
    for (int i = 0; i < static_cast<int>(std::size(kEntries)); ++i)
        if (kEntries[i].type == nType)
            return i;
    return 0;
}
