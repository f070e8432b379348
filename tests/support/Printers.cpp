#include "tests/support/Printers.h"

#include "platform/core/TextCodec.h"

#include <cstdio>

void PrintTo(const CString& value, std::ostream* os)
{
    *os << '"';
    for (const char c : Utf8FromGbk(value)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            *os << '\\' << c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            *os << escaped;
        } else {
            *os << c;
        }
    }
    *os << '"';
}
