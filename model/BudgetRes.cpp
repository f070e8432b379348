#include "model/BudgetRes.h"

#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CBudgetRes, CRes, VERSIONABLE_SCHEMA | 1)

void CBudgetRes::Serialize(CArchive& ar)
{
    // The record's own version word is written and, when read, ignored.
    if (ar.IsStoring()) {
        ar << DWORD(1);
    } else {
        DWORD ignored = 0;
        ar >> ignored;
    }
    SerializeResPart(ar);
}
