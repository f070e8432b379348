#pragma once
// A map from object addresses to small values in one flat table (open
// addressing, linear probing). Kept lists of network elements note and drop
// thousands of elements per edit; a node-based map would allocate and free
// once for each.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

template <class Value>
class PointerMap {
public:
    PointerMap() : m_slots(16) {}

    size_t size() const { return m_count; }

    // Empty, keeping its room.
    void clear()
    {
        std::fill(m_slots.begin(), m_slots.end(), Slot{});
        m_count = 0;
    }

    void reserve(size_t count)
    {
        size_t capacity = m_slots.size();
        while (capacity < 2 * count)
            capacity *= 2;
        if (capacity != m_slots.size())
            Rehash(capacity);
    }

    Value* find(const void* key)
    {
        const size_t i = Locate(key);
        return m_slots[i].key != nullptr ? &m_slots[i].value : nullptr;
    }
    const Value* find(const void* key) const { return const_cast<PointerMap*>(this)->find(key); }

    // The key must not be in the map.
    void insert(const void* key, const Value& value)
    {
        if (2 * (m_count + 1) > m_slots.size())
            Rehash(m_slots.size() * 2);
        const size_t i = Locate(key);
        m_slots[i] = {key, value};
        ++m_count;
    }

    // fn(key, value) for every entry, in no particular order.
    template <class Fn>
    void ForEach(Fn&& fn) const
    {
        for (const Slot& slot : m_slots) {
            if (slot.key != nullptr)
                fn(slot.key, slot.value);
        }
    }

    void erase(const void* key)
    {
        size_t hole = Locate(key);
        if (m_slots[hole].key == nullptr)
            return;
        --m_count;
        // Entries after the hole that probed past it move back into it, so
        // every entry stays reachable from its home slot.
        const size_t mask = m_slots.size() - 1;
        for (size_t next = (hole + 1) & mask; m_slots[next].key != nullptr; next = (next + 1) & mask) {
            const size_t home = Home(m_slots[next].key);
            const bool homeBetween = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
            if (!homeBetween) {
                m_slots[hole] = m_slots[next];
                hole = next;
            }
        }
        m_slots[hole] = {};
    }

private:
    struct Slot {
        const void* key = nullptr;
        Value value{};
    };

    size_t Home(const void* key) const
    {
        auto value = static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(key));
        value ^= value >> 29;
        value *= 0xbf58476d1ce4e5b9ULL;
        value ^= value >> 32;
        return static_cast<size_t>(value) & (m_slots.size() - 1);
    }

    // The key's slot, or the empty slot where it would go.
    size_t Locate(const void* key) const
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = Home(key);
        while (m_slots[i].key != nullptr && m_slots[i].key != key)
            i = (i + 1) & mask;
        return i;
    }

    void Rehash(size_t capacity)
    {
        std::vector<Slot> old(capacity);
        old.swap(m_slots);
        for (const Slot& slot : old) {
            if (slot.key != nullptr)
                m_slots[Locate(slot.key)] = slot;
        }
    }

    std::vector<Slot> m_slots; // a power of two, at most half full
    size_t m_count = 0;
};
