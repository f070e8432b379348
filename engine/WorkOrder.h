#pragma once
// The state of one ordering walk over a project's works: the chain of works
// whose predecessors are being placed (the path), and which works are
// already in the work order. Both are answered by one hash table keyed by
// the work, so the walk stays linear in the number of works and relations.

#include <cstddef>
#include <cstdint>
#include <vector>

class CWork;

class CWorkOrderPath {
public:
    // Room for that many works before the table has to grow.
    explicit CWorkOrderPath(std::size_t nExpectedWorks = 0)
    {
        Rehash(Capacity(nExpectedWorks));
        m_path.reserve(64);
        m_frames.reserve(64);
    }

    bool IsEmpty() const { return m_path.empty(); }
    int GetSize() const { return static_cast<int>(m_path.size()); }
    CWork* GetAt(int nIndex) const { return m_path[static_cast<std::size_t>(nIndex)]; }

    // Position of the work on the path, -1 when it is not on it.
    int Find(const CWork* pWork) const
    {
        const Slot* slot = FindSlot(pWork);
        return slot != nullptr && slot->state >= 0 ? slot->state : -1;
    }
    void Push(CWork* pWork)
    {
        SlotFor(pWork).state = GetSize();
        m_path.push_back(pWork);
    }
    // Removes the path's last work; a work leaves the path only once it is
    // ordered, so it is marked as such.
    void PopBack() { m_path.pop_back(); }

    bool IsOrdered(const CWork* pWork) const
    {
        const Slot* slot = FindSlot(pWork);
        return slot != nullptr && slot->state == kOrdered;
    }
    void MarkOrdered(const CWork* pWork) { SlotFor(pWork).state = kOrdered; }

    // Both questions in one look-up: kOrdered, the position on the path, or
    // kUnseen.
    static constexpr int kOrdered = -2;
    static constexpr int kUnseen = -1;
    int StateOf(const CWork* pWork) const
    {
        const Slot* slot = FindSlot(pWork);
        return slot != nullptr ? slot->state : kUnseen;
    }

    // The walk's own stack, one frame per work that a step put on the path:
    // the work, its predecessors (a prepared list from nFirst, or with
    // nFirst < 0 the work's own relations) and the next one to look at. Kept
    // here so that the steps of one walk share one allocation.
    struct Frame {
        CWork* pWork;
        std::ptrdiff_t nFirst;
        std::ptrdiff_t nCount;
        std::ptrdiff_t nNext;
    };
    std::vector<Frame>& Frames() { return m_frames; }

    // Notes the works the work's predecessor relations name, in their order,
    // leaving out relations that name none. Done for every work of the map
    // before the walk, in one sweep the cache can run ahead of, so that the
    // walk's depth-first jumps read this compact list instead of relations
    // scattered on the heap. The relations must not change until the walk
    // has finished.
    void PreparePredecessors(CWork* pWork);
    // A frame for the work, on its prepared list when it has one.
    Frame FrameFor(CWork* pWork) const;
    CWork* PreparedAt(std::ptrdiff_t nIndex) const { return m_prepared[static_cast<std::size_t>(nIndex)]; }

private:
    struct Slot {
        const CWork* key = nullptr;
        int state = -1; // a path position, kOrdered or kUnseen
        int nFirst = -1; // the prepared predecessors, when nFirst >= 0
        int nCount = 0;
    };

    static std::size_t Capacity(std::size_t nWorks)
    {
        std::size_t capacity = 16;
        while (capacity < nWorks * 2)
            capacity *= 2;
        return capacity;
    }
    std::size_t Home(const CWork* pWork) const
    {
        // Fibonacci hashing spreads the aligned pointer values.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pWork));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> 20) & (m_slots.size() - 1);
    }
    const Slot* FindSlot(const CWork* pWork) const
    {
        for (std::size_t i = Home(pWork);; i = (i + 1) & (m_slots.size() - 1)) {
            if (m_slots[i].key == pWork)
                return &m_slots[i];
            if (m_slots[i].key == nullptr)
                return nullptr;
        }
    }
    Slot& SlotFor(const CWork* pWork)
    {
        if ((m_nUsed + 1) * 2 > m_slots.size())
            Rehash(m_slots.size() * 2);
        std::size_t i = Home(pWork);
        while (m_slots[i].key != nullptr && m_slots[i].key != pWork)
            i = (i + 1) & (m_slots.size() - 1);
        if (m_slots[i].key == nullptr) {
            m_slots[i].key = pWork;
            ++m_nUsed;
        }
        return m_slots[i];
    }
    void Rehash(std::size_t nCapacity)
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(nCapacity, Slot());
        m_nUsed = 0;
        for (const Slot& slot : old)
            if (slot.key != nullptr)
                SlotFor(slot.key) = slot;
    }

    std::vector<CWork*> m_path;
    std::vector<Frame> m_frames;
    std::vector<CWork*> m_prepared;
    std::vector<Slot> m_slots;
    std::size_t m_nUsed = 0;
};
