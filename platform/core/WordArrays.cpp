/*
 * Moves number arrays to and from an archive as a count and the raw bytes of the elements, and
 * instantiates the template once per element type; CUIntArray shares the DWORD instance.
 */
#include "platform/core/WordArrays.h"

#include <algorithm>

#include "platform/core/Archive.h"

IMPLEMENT_DYNAMIC(CByteArray, CObject)
IMPLEMENT_DYNAMIC(CWordArray, CObject)
IMPLEMENT_DYNAMIC(CDWordArray, CObject)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)

template <class TYPE>
void CNumberArray<TYPE>::Serialize(CArchive& ar)
{
    // The elements lie in memory as the file holds them (little-endian), so
    // they move as one block.
    constexpr std::size_t kChunk = 1u << 30;
    if (ar.IsStoring()) {
        ar.WriteCount(m_data.size());
        const auto* p = reinterpret_cast<const BYTE*>(m_data.data());
        // The length is passed as a UINT, so a larger block goes in pieces: 2.5 GiB is written as
        // 1, 1 and 0.5 GiB.
        for (std::size_t nLeft = m_data.size() * sizeof(TYPE); nLeft != 0;) {
            const std::size_t n = std::min(nLeft, kChunk);
            ar.Write(p, static_cast<UINT>(n));
            p += n;
            nLeft -= n;
        }
        return;
    }
    const auto nCount = static_cast<std::size_t>(ar.ReadCount(sizeof(TYPE)));
    m_data.assign(nCount, TYPE());
    auto* p = reinterpret_cast<BYTE*>(m_data.data());
    for (std::size_t nLeft = nCount * sizeof(TYPE); nLeft != 0;) {
        const std::size_t n = std::min(nLeft, kChunk);
        ar.Read(p, static_cast<UINT>(n));
        p += n;
        nLeft -= n;
    }
}

template class CNumberArray<BYTE>;
template class CNumberArray<WORD>;
template class CNumberArray<DWORD>;
