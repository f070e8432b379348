/*
 * Holds the small archive and font helpers of the records. ReadVersion returns the word unchecked;
 * callers compare it and call ThrowUnknownVersion themselves.
 */
#include "model/RecordIo.h"

#include <cstring>


namespace RecordIo {

void ThrowUnknownVersion()
{
    AfxThrowArchiveException(CArchiveException::badSchema);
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
    // strncpy writes no terminator when the name fills the given length; the last byte is still 0
    // from the memset, so a long face name is cut but ends properly.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

} // namespace RecordIo
