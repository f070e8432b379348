#pragma once
// Stepping through GBK text by character. A byte 0x81-0xFE opens a two-byte
// character; its trail byte (0x40-0xFE) may look like an ASCII letter or a
// backslash, so anything that looks at characters must step with these.
// GB18030 four-byte characters step as two pairs whose second bytes are
// digits, which keeps them clear of every ASCII test as well.

#include <cstddef>

namespace gbk {

constexpr bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
constexpr bool IsLeadByte(char b) { return IsLeadByte(static_cast<unsigned char>(b)); }

// Bytes in the character at p (1 or 2); a lead byte at the very end is a
// character of its own.
inline std::size_t CharSize(const char* p, const char* end)
{
    return (IsLeadByte(*p) && p + 1 < end) ? 2 : 1;
}

// The start of the character after the one at p (p < end).
inline const char* NextChar(const char* p, const char* end) { return p + CharSize(p, end); }

// The start of the character before p, where p is a character boundary
// after begin. Walking back is ambiguous in GBK; the run of lead-range bytes
// before p-1 ends at a sure boundary, and its parity settles the pairing.
const char* PrevChar(const char* begin, const char* p);

} // namespace gbk
