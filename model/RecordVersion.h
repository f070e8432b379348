#pragma once
// Record versions: a version that a record's class does not list stops the
// load, so a file the program does not understand is never half-read.

#include <initializer_list>

#include "platform/core/WinTypes.h"

// Throws the archive's format error unless nVersion is one of the listed ones.
void RequireVersion(DWORD nVersion, std::initializer_list<DWORD> known);
inline void RequireVersion(DWORD nVersion, DWORD known)
{
    RequireVersion(nVersion, {known});
}


class CMapStringToOb;
class CObArray;

// Throw the archive's format error when a loaded array (map) holds a null
// where a record is required.
void RequireNoNullElements(const CObArray& array);
void RequireNoNullValues(const CMapStringToOb& map);
