#pragma once
// Readable GoogleTest output for the program's own value types. Test files
// include this header so failures show values as text, not as bytes.

#include "platform/core/OleDateTime.h"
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

// Dates as "2024-03-10 14:00:00 (valid)"; a day number that names no valid
// instant shows as the number, e.g. "day 3000000 (valid, out of range)".
void PrintTo(const COleDateTime& value, std::ostream* os);
// Spans as "1 06:00:00 (1.25 days, valid)": whole days, then the time.
void PrintTo(const COleDateTimeSpan& value, std::ostream* os);
