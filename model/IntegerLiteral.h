#pragma once
// Work codes and filter values are compared as C integer literals: leading
// white space, an optional sign, "0x" for hexadecimal, a leading "0" for octal,
// stopping at the first character that does not fit. The result is that of the
// 32-bit program: values beyond the 32-bit range saturate, whatever the width
// of long on the machine we run on.

#include "platform/core/String.h"

int ParseIntegerLiteral(const char* psz);
inline int ParseIntegerLiteral(const CString& str)
{
    return ParseIntegerLiteral(str.GetString());
}
