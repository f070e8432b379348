#pragma once
// The numbers a storing archive gave the objects and classes it wrote, by
// address. A save of a large project writes about ten objects per work, each
// looked up once and added once, so the table keeps its entries in one flat
// array (open addressing, linear probing) instead of a node per entry.

#include <cstddef>
#include <cstdint>
#include <vector>

class AddressNumbers {
public:
    // The number stored for the address, or 0 when it has none (archive
    // numbers start at 1).
    std::uint32_t Find(const void* address) const;
    // Adds an address that has no number yet; a null address is never added.
    void Add(const void* address, std::uint32_t number);
    std::size_t Size() const { return m_count; }

private:
    struct Slot {
        std::uintptr_t address; // 0: empty
        std::uint32_t number;
    };

    std::size_t SlotOf(std::uintptr_t address) const;
    void Grow();

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};
