#pragma once
// Conversions between the program's GBK text and Unicode, used only where
// text leaves the program: drawing and control texts (UTF-8 for the toolkit),
// file paths (UTF-8 on Linux) and the UTF-16 texts some archives carry.
// GB18030 is the code page, so every Unicode character has a form; input
// that is not valid in its own encoding becomes '?' and never stops the
// conversion.

#include "platform/core/String.h"

#include <cstddef>
#include <string>
#include <string_view>

CString GbkFromUtf8(std::string_view utf8);
std::string Utf8FromGbk(const CString& gbk);
CString GbkFromUtf16(const char16_t* text, std::size_t length);
