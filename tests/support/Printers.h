#pragma once
// Readable GoogleTest output for the program's own value types. Test files
// include this header so failures show values as text, not as bytes.

#include "platform/core/String.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// GBK text shown as UTF-8 in double quotes.
void PrintTo(const CString& value, std::ostream* os);

// EXPECT_EQ(str, "literal") would otherwise show the literal as an address.
namespace testing::internal {
template <>
class FormatForComparison<const char*, CString>
{
public:
    static std::string Format(const char* value) { return ::testing::PrintToString(CString(value)); }
};
template <>
class FormatForComparison<char*, CString>
{
public:
    static std::string Format(const char* value) { return ::testing::PrintToString(CString(value)); }
};
} // namespace testing::internal
