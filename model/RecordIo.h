#pragma once
// Small helpers shared by the settings, list and print records: version words,
// 32-bit fields, raw member bytes, default fonts and owned object arrays.

#include <type_traits>

#include "platform/core/Archive.h"
#include "platform/core/LogFont.h"
#include "platform/core/WinTypes.h"

namespace RecordIo {

// A record version that its class does not list stops the load: the document
// is not opened.
[[noreturn]] void ThrowUnknownVersion();
// A required object that is missing or of the wrong class.
[[noreturn]] void ThrowBadObject();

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

class CObArray;
struct CRuntimeClass;

namespace RecordIo {

// An owned object array: count, then each element with its class
// information. Loading deletes the old elements first; every element read must
// be an object of the required class (or derived from it), anything else is a
// format error. Elements read before a failure stay in the array, so its owner
// frees them.
void SerializeOwnedArray(CArchive& ar, CObArray& array, CRuntimeClass* pRequired);

// Deletes every element and empties the array.
void DeleteAll(CObArray& array);

} // namespace RecordIo
