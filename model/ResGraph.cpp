#include "model/ResGraph.h"

#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CResGraph, CObject, VERSIONABLE_SCHEMA | 1)

void CResGraph::Serialize(CArchive& ar)
{
    // The version word is the whole record; its value is not looked at.
    if (ar.IsStoring()) {
        ar << DWORD(1);
    } else {
        DWORD ignored = 0;
        ar >> ignored;
    }
}
