#include "model/RecordIo.h"

#include <cstring>

#include "platform/core/ObArray.h"

namespace RecordIo {

void ThrowUnknownVersion()
{
    AfxThrowArchiveException(CArchiveException::badSchema);
}

void ThrowBadObject()
{
    AfxThrowArchiveException(CArchiveException::badClass);
}

DWORD ReadVersion(CArchive& ar)
{
    DWORD nVersion = 0;
    ar >> nVersion;
    return nVersion;
}

void WriteI32(CArchive& ar, int n)
{
    ar << static_cast<LONG>(n);
}

int ReadI32(CArchive& ar)
{
    LONG n = 0;
    ar >> n;
    return n;
}

LOGFONT MakeFont(LONG height, const char* face, BYTE charSet)
{
    LOGFONT lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = height;
    lf.lfCharSet = charSet;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

void DeleteAll(CObArray& array)
{
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        delete array.GetAt(i);
    array.RemoveAll();
}

void SerializeOwnedArray(CArchive& ar, CObArray& array, CRuntimeClass* pRequired)
{
    if (ar.IsLoading())
        DeleteAll(array);
    array.SerializeElements(ar, pRequired);
    if (ar.IsLoading()) {
        for (INT_PTR i = 0; i < array.GetSize(); ++i) {
            if (array.GetAt(i) == nullptr)
                ThrowBadObject();
        }
    }
}

} // namespace RecordIo
