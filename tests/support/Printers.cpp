/*
 * Writes strings, dates and spans as text for test failure messages. Dates and spans are rebuilt
 * from their raw day number to get readable fields, while the status printed beside them comes
 * from the original value.
 */
#include "tests/support/Printers.h"

#include "platform/core/TextCodec.h"

#include <cstdio>
#include <iomanip>
#include <sstream>

void PrintTo(const CString& value, std::ostream* os)
{
    *os << '"';
    // Converted before escaping because the second byte of a GBK character can be 0x5C, the
    // backslash; in UTF-8 every byte of a multibyte character is 0x80 or more, so none is escaped
    // by mistake.
    for (const char c : Utf8FromGbk(value)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            *os << '\\' << c;
        } else if (byte < 0x20 || byte == 0x7F) {
            // An escape such as \x1F takes five bytes with its terminator.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            *os << escaped;
        } else {
            *os << c;
        }
    }
    *os << '"';
}

namespace {
const char* StatusName(int status)
{
    switch (status) {
    case 0: return "valid";
    case 1: return "invalid";
    case 2: return "null";
    default: return nullptr;
    }
}

void PrintStatus(int status, std::ostream* os)
{
    // A status without a name is null here and prints as its number, for example "status 7".
    if (const char* name = StatusName(status))
        *os << name;
    else
        *os << "status " << status;
}
} // namespace

void PrintTo(const COleDateTime& value, std::ostream* os)
{
    // Read the fields whatever the status, so an invalid date still shows
    // which instant it holds.
    COleDateTime readable(value.m_dt);
    if (readable.GetYear() != COleDateTime::error) {
        *os << readable.Format("%Y-%m-%d %H:%M:%S").GetString() << " (";
        PrintStatus(value.m_status, os);
    } else {
        *os << "day " << std::setprecision(17) << value.m_dt << " (";
        PrintStatus(value.m_status, os);
        *os << ", out of range";
    }
    *os << ')';
}

void PrintTo(const COleDateTimeSpan& value, std::ostream* os)
{
    COleDateTimeSpan readable(value.m_span);
    if (readable.GetStatus() == COleDateTimeSpan::valid)
        *os << readable.Format("%D %H:%M:%S").GetString() << ' ';
    // The precision set here stays on this local stream and does not reach the caller's.
    std::ostringstream days;
    days << std::setprecision(17) << value.m_span;
    *os << '(' << days.str() << " days, ";
    PrintStatus(value.m_status, os);
    *os << ')';
}
