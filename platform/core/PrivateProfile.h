#pragma once
// Reading configuration files (Velkory.ini) with the rules of the Win32
// profile-string calls: sections and keys match without regard to case,
// values are trimmed and lose one pair of surrounding quotes, a missing file,
// section or key yields the default, and results are cut to the buffer. The
// file holds GBK text; a UTF-8 or UTF-16 file that begins with a byte-order
// mark is converted to GBK first. These files are never written.

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

// Copies the value of lpKeyName in section lpAppName of file lpFileName (a
// GBK path) into the buffer and returns the bytes copied without the
// terminator.
// - lpDefault null means ""; trailing blanks of the default are dropped.
// - A value longer than nSize - 1 bytes is cut to fit, never inside a GBK
//   character, and the result is then nSize - 1 when no character was split.
// - lpAppName null: the names of all sections; lpKeyName null: the names of
//   all keys of the section; each name ends with a NUL and the list with a
//   second one. When the list does not fit, the last name is cut, two NULs
//   end the buffer and the result is nSize - 2.
// - A key written without '=' has no value: its default is returned.
// - When a section appears more than once, its keys are looked up through
//   every occurrence in file order.
DWORD GetPrivateProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpDefault, LPTSTR lpReturnedString,
                              DWORD nSize, LPCTSTR lpFileName);

// The value read as an integer: optional sign, decimal digits or "0x" and hex
// digits, stopping at the first other character ("abc" gives 0). A missing
// or empty value gives nDefault. Negative values come back as their two's
// complement.
UINT GetPrivateProfileInt(LPCTSTR lpAppName, LPCTSTR lpKeyName, int nDefault, LPCTSTR lpFileName);
