#pragma once
// Work codes mapped to small non-negative numbers in one flat table (open
// addressing, linear probing). The regeneration of a dense network lists
// and looks up thousands of works for every entered work; a node-based map
// allocated and freed once for each code. The table keeps views of the
// codes: the texts must stay put while they are in it. Its room is kept
// for the next table on the thread.

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/SpareVectors.h"

class CodeTable {
public:
    explicit CodeTable(std::size_t count = 0) : m_slots(SpareVectors<Slot>::Take()) { Reset(count); }
    ~CodeTable() { SpareVectors<Slot>::Give(m_slots); }
    CodeTable(CodeTable&&) noexcept = default;
    CodeTable& operator=(CodeTable&&) noexcept = default;
    CodeTable(const CodeTable&) = delete;
    CodeTable& operator=(const CodeTable&) = delete;

    // Forgets every code and makes room for count codes.
    void Reset(std::size_t count)
    {
        std::size_t capacity = 16;
        while (capacity < 2 * count)
            capacity *= 2;
        m_slots.assign(capacity, Slot{});
        m_count = 0;
    }

    // The number of the code; -1 when the code is not in the table.
    int Find(std::string_view code) const
    {
        const Slot& slot = m_slots[Locate(code, Hash(code))];
        return slot.value;
    }

    // Adds the code with its number unless the code is there already;
    // true when it was added.
    bool Insert(std::string_view code, int value)
    {
        const std::size_t before = m_count;
        Emplace(code, value);
        return m_count != before;
    }

    // The number the code already has, or value once the code is added with
    // it: the first of a run of equal codes keeps its number.
    int Emplace(std::string_view code, int value)
    {
        const std::size_t hash = Hash(code);
        std::size_t i = Locate(code, hash);
        if (m_slots[i].value >= 0)
            return m_slots[i].value;
        if (2 * (m_count + 1) > m_slots.size()) {
            Grow();
            i = Locate(code, hash);
        }
        m_slots[i] = Slot{code, hash, value};
        ++m_count;
        return value;
    }

private:
    struct Slot {
        std::string_view code;
        std::size_t hash = 0;
        int value = -1; // -1: an empty slot
    };

    static std::size_t Hash(std::string_view code) { return std::hash<std::string_view>{}(code); }

    // The slot holding the code, or the empty slot where it would go.
    std::size_t Locate(std::string_view code, std::size_t hash) const
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.value < 0 || (slot.hash == hash && slot.code == code))
                return i;
        }
    }

    void Grow()
    {
        std::vector<Slot> old = SpareVectors<Slot>::Take();
        old.assign(2 * m_slots.size(), Slot{});
        old.swap(m_slots);
        for (const Slot& slot : old) {
            if (slot.value >= 0)
                m_slots[Locate(slot.code, slot.hash)] = slot;
        }
        SpareVectors<Slot>::Give(old);
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};
