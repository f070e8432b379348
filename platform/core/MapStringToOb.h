#pragma once
// A map from text to object pointers that visits its entries in the class
// library's order, on which the order of works (and so the generated
// network) depends: a key's bucket is h mod N with h = h * 33 + b over the
// key's bytes taken as signed 8-bit values (unsigned 32-bit wrap-around);
// iteration runs through the buckets in ascending order and, within a
// bucket, from the most recently inserted entry to the oldest. Replacing the
// value of an existing key keeps the entry's place.
//
// Lookups do not walk the buckets: a separate open-addressing index finds a
// key directly, so a map of many entries in few buckets stays fast. Entries
// are carved from blocks, so a walk over a large map touches neighbouring
// memory rather than one scattered allocation per entry.
//
// Like CObArray, the map does not own its values. Reading an archive stores
// every value at once, so a record whose reading fails still holds what was
// read before.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Position.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CMapStringToOb : public CObject {
    DECLARE_DYNAMIC(CMapStringToOb)
public:
    static constexpr UINT kDefaultHashTableSize = 17;

    // The block size is only a hint about memory.
    explicit CMapStringToOb(INT_PTR nBlockSize = 10);
    CMapStringToOb(const CMapStringToOb&) = delete;
    CMapStringToOb& operator=(const CMapStringToOb&) = delete;
    ~CMapStringToOb() override;

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_nCount); }
    INT_PTR GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(const CString& key, CObject*& rValue) const;
    // The value stored under the key; a new entry with a null value when
    // there was none.
    CObject*& operator[](const CString& key);
    void SetAt(const CString& key, CObject* newValue);
    BOOL RemoveKey(const CString& key);
    void RemoveAll();

    // Null when the map is empty. GetNextAssoc hands out the entry at the
    // position and moves the position on (null after the last entry); the
    // entry just handed out may be removed without disturbing the walk. A null
    // position throws std::out_of_range.
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, CObject*& rValue) const;

    // Visits every entry once, fn(const CString& key, CObject* value), in the
    // map's order (that of GetStartPosition and GetNextAssoc), without
    // copying the keys. The order is found in one pass over the memory the
    // entries lie in instead of by following each bucket's chain from entry
    // to entry, and the values a few entries on are asked for early. The map
    // must not change during the walk.
    template <class Fn>
    void ForEachInOrder(Fn fn) const;
    // Visits every entry once, fn(const CString& key, CObject* value), in the
    // order the entries lie in memory: for a map read from an archive, the
    // order they were read in, which is also where their values were made.
    // For walks that do not depend on the map's order; the map must not
    // change during the walk.
    template <class Fn>
    void ForEachInPlace(Fn fn) const;
    // Looks up count keys, keyAt(i) for i = 0, 1, ..., and hands each answer
    // to found(i, value), value as Lookup finds it (null for a key that is
    // not in the map). The memory of the keys a few places on is asked for
    // early, so the lookups of a large map overlap instead of each waiting
    // for its own. keyAt(i) may be asked for more than once.
    template <class KeyAt, class Found>
    void LookupEach(std::size_t count, KeyAt keyAt, Found found) const;

    UINT GetHashTableSize() const { return static_cast<UINT>(m_buckets.size()); }
    // Sets the number of buckets (at least 1). Meant to be called before the
    // first insertion; a map that already holds entries is re-bucketed as if
    // it had had this size when they were inserted.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);
    static UINT HashKey(const char* pchKey, int nLength);
    static UINT HashKey(const CString& key) { return HashKey(key.GetString(), key.GetLength()); }

    // Count, then per entry, in iteration order, the key as text and the value
    // as an object reference. Loading inserts the entries in file order; a key
    // that is already in the map is a format error.
    void Serialize(CArchive& ar) override;
    // The same, refusing on loading any value whose class does not derive
    // from pValueClass (null: any class).
    void SerializeElements(CArchive& ar, const CRuntimeClass* pValueClass);

private:
    struct Assoc {
        Assoc* pNext = nullptr; // older entry of the same bucket; next free entry on the free list
        Assoc* pPrev = nullptr; // newer entry of the same bucket
        UINT nHash = 0;         // HashKey of the key
        UINT nBucket = kUnused; // kUnused while the entry is free
        std::uint64_t nSequence = 0; // insertion order, for re-bucketing
        CString key;
        CObject* value = nullptr;
    };
    // One place of the index: an entry and its key's hash, compared before
    // the entry's key is read.
    struct Slot {
        Assoc* pAssoc = nullptr;
        UINT nHash = 0;
    };

    static constexpr UINT kUnused = ~0u;
    // Entries carved from one block; a map of a few entries takes a small one.
    static constexpr std::size_t kFirstBlockSize = 8;
    static constexpr std::size_t kBlockSize = 64;

    Assoc* Find(const CString& key) const;
    Assoc* Find(const char* pchKey, int nLength, UINT nHash) const;
    // Every entry in the map's order.
    std::vector<const Assoc*> EntriesInOrder() const;
    // fn(const Assoc&) for every entry in use, in the order they lie in memory.
    template <bool kPrefetchValues, class Fn>
    void ForEachEntryInPlace(Fn fn) const;
    Assoc* NewAssoc(const CString& key, UINT nHash);
    void FreeAssoc(Assoc* pAssoc);
    void LinkAtHead(Assoc* pAssoc);
    void Unlink(Assoc* pAssoc);
    std::size_t HomeSlot(UINT nHash) const;
    // Room in the index for one more entry; may move every slot.
    void GrowIndexFor(std::size_t nCount);
    void InsertIntoIndex(Assoc* pAssoc);
    void RemoveFromIndex(const Assoc* pAssoc);

    std::vector<Assoc*> m_buckets; // newest entry of each bucket
    std::vector<Slot> m_index;     // power-of-two size, at most half full; empty until the first entry
    std::size_t m_nCount = 0;
    std::vector<std::unique_ptr<Assoc[]>> m_blocks; // where the entries live
    Assoc* m_pFreeList = nullptr;
    std::uint64_t m_nNextSequence = 0;
};

template <class Fn>
void CMapStringToOb::ForEachInOrder(Fn fn) const
{
    const std::vector<const Assoc*> order = EntriesInOrder();
    constexpr std::size_t kEntryAhead = 16;
    constexpr std::size_t kValueAhead = 8;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + kEntryAhead < order.size())
            __builtin_prefetch(order[i + kEntryAhead]);
        if (i + kValueAhead < order.size())
            __builtin_prefetch(order[i + kValueAhead]->value);
        fn(order[i]->key, order[i]->value);
    }
}

template <bool kPrefetchValues, class Fn>
void CMapStringToOb::ForEachEntryInPlace(Fn fn) const
{
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        const Assoc* block = m_blocks[b].get();
        const std::size_t size = b == 0 ? kFirstBlockSize : kBlockSize;
        for (std::size_t i = 0; i < size; ++i) {
            // The value a few entries on, which fn will most likely read.
            if (kPrefetchValues && i + 4 < size)
                __builtin_prefetch(block[i + 4].value);
            if (block[i].nBucket != kUnused)
                fn(block[i]);
        }
    }
}

template <class Fn>
void CMapStringToOb::ForEachInPlace(Fn fn) const
{
    ForEachEntryInPlace<true>([&](const Assoc& entry) { fn(entry.key, entry.value); });
}

template <class KeyAt, class Found>
void CMapStringToOb::LookupEach(std::size_t count, KeyAt keyAt, Found found) const
{
    // Three steps ahead of the lookup: the key itself, then its slot of the
    // index (which needs the key's hash), then the entry the slot names.
    constexpr std::size_t kKeyAhead = 24;
    constexpr std::size_t kSlotAhead = 16;
    constexpr std::size_t kEntryAhead = 8;
    constexpr std::size_t kRing = 32; // at least kSlotAhead + 1, a power of two
    if (m_index.empty()) {
        for (std::size_t i = 0; i < count; ++i)
            found(i, nullptr);
        return;
    }
    UINT hashes[kRing];
    const auto hashAt = [&](std::size_t j) {
        const CString& key = keyAt(j);
        hashes[j % kRing] = HashKey(key);
    };
    for (std::size_t j = 0; j < count && j < kSlotAhead; ++j)
        hashAt(j);
    for (std::size_t i = 0; i < count; ++i) {
        // The key's object, not its characters: reading where those lie
        // would wait for the object. A short key lies within it.
        if (i + kKeyAhead < count)
            __builtin_prefetch(&keyAt(i + kKeyAhead));
        if (i + kSlotAhead < count) {
            hashAt(i + kSlotAhead);
            __builtin_prefetch(&m_index[HomeSlot(hashes[(i + kSlotAhead) % kRing])]);
        }
        if (i + kEntryAhead < count)
            __builtin_prefetch(m_index[HomeSlot(hashes[(i + kEntryAhead) % kRing])].pAssoc);
        const CString& key = keyAt(i);
        const Assoc* pAssoc = Find(key.GetString(), key.GetLength(), hashes[i % kRing]);
        found(i, pAssoc != nullptr ? pAssoc->value : nullptr);
    }
}
