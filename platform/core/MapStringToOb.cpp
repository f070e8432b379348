/*
 * Maps string keys to object pointers and keeps each entry in two structures at once: a chain per
 * bucket, which positions walk along, and an open-addressed index, which answers lookups. NewAssoc
 * takes an entry from a free list carved out of blocks and enters it in both; RemoveKey takes it
 * out of both and gives it back. Values are bare pointers that removal does not delete. Entries
 * keep their address until RemoveAll frees the blocks, so chains, index and positions can all hold
 * plain pointers.
 */
#include "platform/core/MapStringToOb.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "platform/core/Archive.h"

IMPLEMENT_DYNAMIC(CMapStringToOb, CObject)

namespace {

// The length is compared first, so a NUL inside a key counts like any other byte.
bool SameKey(const CString& key, const char* pchKey, int nLength)
{
    return key.GetLength() == nLength && std::memcmp(key.GetString(), pchKey, static_cast<std::size_t>(nLength)) == 0;
}

} // namespace

CMapStringToOb::CMapStringToOb(INT_PTR /*nBlockSize*/) : m_buckets(kDefaultHashTableSize, nullptr) {}

CMapStringToOb::~CMapStringToOb()
{
    RemoveAll();
}

// Bytes are added as signed values and the sum wraps: "AB" gives 65 * 33 + 66 = 2211, while byte
// 0xB0 adds -80. The hash also picks the bucket, so reading bytes as unsigned would change the
// order in which GBK keys are walked.
UINT CMapStringToOb::HashKey(const char* pchKey, int nLength)
{
    UINT nHash = 0;
    for (int i = 0; i < nLength; ++i)
        nHash = nHash * 33u + static_cast<UINT>(static_cast<int>(static_cast<signed char>(pchKey[i])));
    return nHash;
}

// The mask works only on a non-empty index whose size is a power of two, which GrowIndexFor
// provides.
std::size_t CMapStringToOb::HomeSlot(UINT nHash) const
{
    // The bucket hash is weak in its low bits for keys that differ in their
    // last characters only; a multiplication spreads them over the index.
    return static_cast<std::size_t>((static_cast<std::uint64_t>(nHash) * 0x9E3779B97F4A7C15ull) >> 32) &
           (m_index.size() - 1);
}

// Probes onward from the home slot until the entry or a free slot turns up. The index is at most
// half full, so a free slot exists and the loop ends.
CMapStringToOb::Assoc* CMapStringToOb::Find(const char* pchKey, int nLength, UINT nHash) const
{
    if (m_index.empty())
        return nullptr;
    const std::size_t mask = m_index.size() - 1;
    for (std::size_t i = HomeSlot(nHash);; i = (i + 1) & mask) {
        const Slot& slot = m_index[i];
        if (slot.pAssoc == nullptr)
            return nullptr;
        if (slot.nHash == nHash && SameKey(slot.pAssoc->key, pchKey, nLength))
            return slot.pAssoc;
    }
}

CMapStringToOb::Assoc* CMapStringToOb::Find(const CString& key) const
{
    return Find(key.GetString(), key.GetLength(), HashKey(key));
}

// Keeps at least two slots per entry, from 16 upward by doubling: the ninth entry needs 18 and
// gets 32. The new table is allocated before the swap, so a failed allocation leaves the old index
// in place.
void CMapStringToOb::GrowIndexFor(std::size_t nCount)
{
    if (2 * nCount <= m_index.size())
        return;
    std::size_t size = 16;
    while (size < 2 * nCount)
        size *= 2;
    std::vector<Slot> old(size);
    old.swap(m_index);
    for (const Slot& slot : old) {
        if (slot.pAssoc != nullptr)
            InsertIntoIndex(slot.pAssoc);
    }
}

void CMapStringToOb::InsertIntoIndex(Assoc* pAssoc)
{
    const std::size_t mask = m_index.size() - 1;
    std::size_t i = HomeSlot(pAssoc->nHash);
    while (m_index[i].pAssoc != nullptr)
        i = (i + 1) & mask;
    m_index[i] = Slot{pAssoc, pAssoc->nHash};
}

// The entry must be in the index, since the first loop stops only when it finds it.
void CMapStringToOb::RemoveFromIndex(const Assoc* pAssoc)
{
    const std::size_t mask = m_index.size() - 1;
    std::size_t hole = HomeSlot(pAssoc->nHash);
    while (m_index[hole].pAssoc != pAssoc)
        hole = (hole + 1) & mask;
    // Later slots of the same run move back into the hole unless their home
    // lies after the hole (cyclically), so no probe ever stops short.
    for (std::size_t next = (hole + 1) & mask; m_index[next].pAssoc != nullptr; next = (next + 1) & mask) {
        const std::size_t home = HomeSlot(m_index[next].nHash);
        // With hole 3 and next 5, home 4 stays and home 2 moves. When the run wraps, as with hole
        // 14 and next 1 in 16 slots, homes 15, 0 and 1 stay.
        const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (!stays) {
            m_index[hole] = m_index[next];
            hole = next;
        }
    }
    m_index[hole] = Slot{};
}

void CMapStringToOb::LinkAtHead(Assoc* pAssoc)
{
    // The bucket number is kept in the entry so that Unlink and GetNextAssoc need no hashing.
    pAssoc->nBucket = pAssoc->nHash % GetHashTableSize();
    Assoc*& pHead = m_buckets[pAssoc->nBucket];
    pAssoc->pPrev = nullptr;
    pAssoc->pNext = pHead;
    if (pHead)
        pHead->pPrev = pAssoc;
    pHead = pAssoc;
}

void CMapStringToOb::Unlink(Assoc* pAssoc)
{
    if (pAssoc->pPrev)
        pAssoc->pPrev->pNext = pAssoc->pNext;
    else
        m_buckets[pAssoc->nBucket] = pAssoc->pNext;
    if (pAssoc->pNext)
        pAssoc->pNext->pPrev = pAssoc->pPrev;
}

CMapStringToOb::Assoc* CMapStringToOb::NewAssoc(const CString& key, UINT nHash)
{
    // Everything that can fail comes before the map changes.
    GrowIndexFor(m_nCount + 1);
    if (m_pFreeList == nullptr) {
        const std::size_t size = m_blocks.empty() ? kFirstBlockSize : kBlockSize;
        m_blocks.reserve(m_blocks.size() + 1);
        m_blocks.push_back(std::make_unique<Assoc[]>(size));
        Assoc* block = m_blocks.back().get();
        // Threaded back to front, so the block's first element is handed out first and fresh
        // entries lie in insertion order, which EntriesInOrder makes use of.
        for (std::size_t i = size; i-- > 0;) {
            block[i].pNext = m_pFreeList;
            m_pFreeList = &block[i];
        }
    }
    Assoc* pAssoc = m_pFreeList;
    // Copied while the entry is still on the free list: if the copy throws, the entry stays free
    // and the count is unchanged.
    pAssoc->key = key;
    m_pFreeList = pAssoc->pNext;
    pAssoc->value = nullptr;
    pAssoc->nHash = nHash;
    pAssoc->nSequence = m_nNextSequence++;
    InsertIntoIndex(pAssoc);
    ++m_nCount;
    LinkAtHead(pAssoc);
    return pAssoc;
}

std::vector<const CMapStringToOb::Assoc*> CMapStringToOb::EntriesInOrder() const
{
    // Buckets ascending, each from its newest entry to its oldest: an entry
    // always joins its bucket at the head, and re-bucketing links the entries
    // in the order they were inserted, so a bucket's chain runs by descending
    // insertion number.
    const std::size_t nBuckets = m_buckets.size();
    // A counting sort by bucket: two entries in bucket 0, none in 1 and one in 2 give the starts
    // 0, 2, 2, and placing an entry moves its bucket's start on by one.
    std::vector<std::size_t> next(nBuckets + 1, 0);
    ForEachEntryInPlace<false>([&](const Assoc& entry) { ++next[entry.nBucket + 1]; });
    for (std::size_t b = 1; b <= nBuckets; ++b)
        next[b] += next[b - 1];
    std::vector<const Assoc*> order(m_nCount);
    ForEachEntryInPlace<false>([&](const Assoc& entry) { order[next[entry.nBucket]++] = &entry; });
    // next[b] is now where bucket b ends.
    const auto newestFirst = [](const Assoc* a, const Assoc* b) { return a->nSequence > b->nSequence; };
    for (std::size_t b = 0, begin = 0; b < nBuckets; begin = next[b++]) {
        const auto first = order.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto last = order.begin() + static_cast<std::ptrdiff_t>(next[b]);
        // Entries that were never removed lie in the order they were
        // inserted; only reused ones need sorting.
        std::reverse(first, last);
        if (!std::is_sorted(first, last, newestFirst))
            std::sort(first, last, newestFirst);
    }
    return order;
}

// The entry must already be out of the index and its chain, because the bucket number and both
// links are overwritten here.
void CMapStringToOb::FreeAssoc(Assoc* pAssoc)
{
    pAssoc->nBucket = kUnused;
    pAssoc->value = nullptr;
    pAssoc->pPrev = nullptr;
    pAssoc->pNext = m_pFreeList;
    m_pFreeList = pAssoc;
}

// A missing key leaves rValue as it was.
BOOL CMapStringToOb::Lookup(const CString& key, CObject*& rValue) const
{
    const Assoc* pAssoc = Find(key);
    if (!pAssoc)
        return FALSE;
    rValue = pAssoc->value;
    return TRUE;
}

// A missing key is added with a null value. The reference outlives later insertions, as growth
// moves only index slots, but ends when this entry is removed.
CObject*& CMapStringToOb::operator[](const CString& key)
{
    const UINT nHash = HashKey(key);
    Assoc* pAssoc = Find(key.GetString(), key.GetLength(), nHash);
    if (!pAssoc)
        pAssoc = NewAssoc(key, nHash);
    return pAssoc->value;
}

void CMapStringToOb::SetAt(const CString& key, CObject* newValue)
{
    (*this)[key] = newValue;
}

BOOL CMapStringToOb::RemoveKey(const CString& key)
{
    Assoc* pAssoc = Find(key);
    if (!pAssoc)
        return FALSE;
    RemoveFromIndex(pAssoc);
    --m_nCount;
    Unlink(pAssoc);
    FreeAssoc(pAssoc);
    return TRUE;
}

// The number of buckets stays. The free list points into the blocks, so it has to be dropped with
// them.
void CMapStringToOb::RemoveAll()
{
    for (Assoc*& pHead : m_buckets)
        pHead = nullptr;
    m_index.clear();
    m_index.shrink_to_fit();
    m_nCount = 0;
    m_pFreeList = nullptr;
    m_blocks.clear();
}

POSITION CMapStringToOb::GetStartPosition() const
{
    for (Assoc* pHead : m_buckets) {
        if (pHead)
            return reinterpret_cast<POSITION>(pHead);
    }
    return nullptr;
}

// Follows the chain, then goes to the next non-empty bucket; the position becomes null after the
// last entry. It has moved on before the return, so the entry just handed out may be removed
// without losing the place.
void CMapStringToOb::GetNextAssoc(POSITION& rNextPosition, CString& rKey, CObject*& rValue) const
{
    if (!rNextPosition)
        throw std::out_of_range("null map position");
    const auto* pAssoc = reinterpret_cast<const Assoc*>(rNextPosition);
    rKey = pAssoc->key;
    rValue = pAssoc->value;
    const Assoc* pNext = pAssoc->pNext;
    for (std::size_t nBucket = pAssoc->nBucket + 1; !pNext && nBucket < m_buckets.size(); ++nBucket)
        pNext = m_buckets[nBucket];
    rNextPosition = reinterpret_cast<POSITION>(const_cast<Assoc*>(pNext));
}

void CMapStringToOb::InitHashTable(UINT hashSize, BOOL /*bAllocNow*/)
{
    // The bucket is found by a remainder, so a size of zero cannot be used.
    hashSize = std::max(hashSize, 1u);
    std::vector<Assoc*> entries;
    entries.reserve(m_nCount);
    for (const Slot& slot : m_index) {
        if (slot.pAssoc != nullptr)
            entries.push_back(slot.pAssoc);
    }
    // Oldest first, so that linking each one at the head leaves the newest in front. The index
    // does not depend on the bucket count and stays as it is.
    std::sort(entries.begin(), entries.end(),
              [](const Assoc* a, const Assoc* b) { return a->nSequence < b->nSequence; });
    m_buckets.assign(hashSize, nullptr);
    for (Assoc* pAssoc : entries)
        LinkAtHead(pAssoc);
}

void CMapStringToOb::Serialize(CArchive& ar)
{
    SerializeElements(ar, nullptr);
}

// Reading adds to what the map already holds, so a key present beforehand fails like a repeated
// one. Entries read before a failure stay in the map.
void CMapStringToOb::SerializeElements(CArchive& ar, const CRuntimeClass* pValueClass)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
        ForEachInOrder([&](const CString& key, CObject* pValue) {
            ar << key;
            ar.WriteObject(pValue);
        });
        return;
    }
    // Every entry takes at least a one-byte key prefix and a two-byte tag.
    const DWORD_PTR nCount = ar.ReadCount(3);
    for (DWORD_PTR i = 0; i < nCount; ++i) {
        CString key;
        ar >> key;
        // Nobody else holds the object just read until the map does.
        std::unique_ptr<CObject> pValue(ar.ReadObject(pValueClass));
        // A second entry under one key would lose the first.
        if (Find(key))
            AfxThrowArchiveException(CArchiveException::genericException);
        NewAssoc(key, HashKey(key))->value = pValue.release();
    }
}
