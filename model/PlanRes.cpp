#include "model/PlanRes.h"

#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CPlanRes, CRes, VERSIONABLE_SCHEMA | 1)

void CPlanRes::Serialize(CArchive& ar)
{
    SerializeResPart(ar);
    // A trailing word: the base part's version again, ignored when read.
    if (ar.IsStoring()) {
        ar << DWORD(1);
    } else {
        DWORD ignored = 0;
        ar >> ignored;
    }
}
