/*
 * Maps addresses to numbers in a hash table with open addressing: a search starts at the hashed
 * slot and steps forward, wrapping round, until it meets the key or an empty slot. Address zero
 * marks an empty slot, so null is never stored.
 */
#include "platform/core/AddressNumbers.h"

#include <utility>

namespace {

// Must be a power of two, because size minus one serves as a bit mask.
constexpr std::size_t kFirstSize = 256;

} // namespace

std::size_t AddressNumbers::SlotOf(std::uintptr_t address) const
{
    // Heap addresses share their low bits; a multiplicative hash spreads them.
    const std::uint64_t mixed = static_cast<std::uint64_t>(address) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(mixed >> 32) & (m_slots.size() - 1);
}

std::uint32_t AddressNumbers::Find(const void* address) const
{
    const auto key = reinterpret_cast<std::uintptr_t>(address);
    if (m_slots.empty() || key == 0)
        return 0;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = SlotOf(key);; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.address == key)
            return slot.number;
        if (slot.address == 0)
            return 0;
    }
}

// A known address gets its number replaced. With 256 slots, the 193rd entry doubles the table, as
// 772 exceeds 768.
void AddressNumbers::Add(const void* address, std::uint32_t number)
{
    const auto key = reinterpret_cast<std::uintptr_t>(address);
    if (key == 0)
        return;
    // At most three quarters full, so probes stay short and always end on an
    // empty slot.
    if (4 * (m_count + 1) > 3 * m_slots.size())
        Grow();
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = SlotOf(key);
    while (m_slots[i].address != 0 && m_slots[i].address != key)
        i = (i + 1) & mask;
    if (m_slots[i].address == 0)
        ++m_count;
    m_slots[i] = Slot{key, number};
}

// Slots depend on the table size, so every entry is placed anew.
void AddressNumbers::Grow()
{
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? kFirstSize : 2 * old.size(), Slot{0, 0});
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.address == 0)
            continue;
        std::size_t i = SlotOf(slot.address);
        while (m_slots[i].address != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}
