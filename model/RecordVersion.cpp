/*
 * Checks loaded data and throws an archive exception when it does not fit, which ends the load:
 * badSchema for a version outside the list, badClass for a null record.
 */
#include "model/RecordVersion.h"

#include "platform/core/Archive.h"
#include "platform/core/MapStringToOb.h"
#include "platform/core/ObArray.h"

// Returns at the first match, so an empty list throws for every version.
void RequireVersion(DWORD nVersion, std::initializer_list<DWORD> known)
{
    for (DWORD v : known) {
        if (v == nVersion)
            return;
    }
    AfxThrowArchiveException(CArchiveException::badSchema);
}

void RequireNoNullElements(const CObArray& array)
{
    for (INT_PTR i = 0; i < array.GetSize(); ++i) {
        if (array.GetAt(i) == nullptr)
            AfxThrowArchiveException(CArchiveException::badClass);
    }
}

void RequireNoNullValues(const CMapStringToOb& map)
{
    // The exception leaves through ForEachInPlace, so the walk ends at the first null value.
    map.ForEachInPlace([](const CString&, const CObject* value) {
        if (value == nullptr)
            AfxThrowArchiveException(CArchiveException::badClass);
    });
}
