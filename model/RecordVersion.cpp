#include "model/RecordVersion.h"

#include "model/OwnedArray.h"
#include "platform/core/Archive.h"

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
