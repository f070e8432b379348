#pragma once
// Small helpers the codecs share for C streams and little-endian fields.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core/WinTypes.h"

namespace imaging {

inline bool ReadExact(FILE* stream, void* buffer, std::size_t count)
{
    return count == 0 || std::fread(buffer, 1, count, stream) == count;
}

inline bool WriteAll(FILE* stream, const void* buffer, std::size_t count)
{
    return count == 0 || std::fwrite(buffer, 1, count, stream) == count;
}

inline WORD GetLe16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
inline DWORD GetLe32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}
inline void PutLe16(BYTE* p, unsigned v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}
inline void PutLe32(BYTE* p, DWORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

// A new empty file beside the target (same folder, hidden name), with the
// permissions the target has or a new file would get. Returns its descriptor
// and fills in its path, or returns -1.
int CreateTempBeside(const std::string& target, std::string& tempPath);

// The size of a stream on a regular file or on memory, or -1 when it has
// none (a pipe): decoders then cannot bound what they allocate by the data.
std::int64_t StreamSize(FILE* stream);

} // namespace imaging
