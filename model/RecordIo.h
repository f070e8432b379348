#pragma once
// Small helpers shared by the settings, list and print records: version words,
// 32-bit fields, raw member bytes and default fonts.

#include <type_traits>

#include "platform/core/Archive.h"
#include "platform/core/LogFont.h"
#include "platform/core/WinTypes.h"

namespace RecordIo {

// A record version that its class does not list stops the load: the document
// is not opened.
[[noreturn]] void ThrowUnknownVersion();

DWORD ReadVersion(CArchive& ar);

void WriteI32(CArchive& ar, int n);
int ReadI32(CArchive& ar);

// Raw members: the bytes as they lie in memory (little-endian on every
// platform we build for).
template <class T>
void WriteRaw(CArchive& ar, const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    ar.Write(&value, sizeof(T));
}
template <class T>
void ReadRaw(CArchive& ar, T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    ar.Read(&value, sizeof(T));
}

// Face, height and character set given, every other field 0.
LOGFONT MakeFont(LONG height, const char* face, BYTE charSet);

} // namespace RecordIo
