#pragma once
// Writing records to memory and reading them back, for the record tests.

#include <cstddef>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/MemFile.h"
#include "platform/core/WinTypes.h"

namespace recordbytes {

// The bytes a fresh archive holds after write(ar).
template <class Write>
std::vector<BYTE> Store(Write&& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
    return file.GetBytes();
}

template <class T>
std::vector<BYTE> StoreRecord(T& record)
{
    return Store([&](CArchive& ar) { record.Serialize(ar); });
}

// Reads with read(ar) and returns how many bytes it consumed.
template <class Read>
std::size_t Load(const std::vector<BYTE>& bytes, Read&& read)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    read(ar);
    ar.Flush();
    const auto nUsed = static_cast<std::size_t>(file.GetPosition());
    ar.Abort();
    return nUsed;
}

template <class T>
std::size_t LoadRecord(const std::vector<BYTE>& bytes, T& record)
{
    return Load(bytes, [&](CArchive& ar) { record.Serialize(ar); });
}

// Little-endian pieces for hand-made records.
inline void PutU32(std::vector<BYTE>& b, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<BYTE>(v >> (8 * i)));
}

inline void PutText(std::vector<BYTE>& b, const char* psz)
{
    std::size_t n = 0;
    while (psz[n] != 0)
        ++n;
    b.push_back(static_cast<BYTE>(n));  // short texts only
    for (std::size_t i = 0; i < n; ++i)
        b.push_back(static_cast<BYTE>(psz[i]));
}

inline void PutBytes(std::vector<BYTE>& b, const void* p, std::size_t n)
{
    const auto* q = static_cast<const BYTE*>(p);
    b.insert(b.end(), q, q + n);
}

} // namespace recordbytes

namespace recordbytes {

// Whether reading the bytes with read(ar) ends in the archive's format error.
template <class Read>
bool LoadFails(const std::vector<BYTE>& bytes, Read&& read)
{
    try {
        Load(bytes, read);
    } catch (CArchiveException* e) {
        e->Delete();
        return true;
    }
    return false;
}

} // namespace recordbytes
