// The storing archive's numbers by address must answer exactly as a plain
// map would, through every growth of the table and for addresses that
// crowd into the same slots.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "platform/core/AddressNumbers.h"

namespace {

const void* Address(std::uintptr_t value)
{
    return reinterpret_cast<const void*>(value);
}

TEST(AddressNumbersTest, AnswersAsAPlainMapOverRandomAddresses)
{
    struct Case {
        const char* name;
        std::uintptr_t stride; // 0: random addresses
        int count;
    };
    const Case cases[] = {
        {"heap-like addresses 16 apart", 16, 50000},
        {"addresses a page apart", 4096, 20000},
        {"addresses 2^20 apart", std::uintptr_t{1} << 20, 5000},
        {"random addresses", 0, 50000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937_64 random(7);
        AddressNumbers table;
        std::unordered_map<std::uintptr_t, std::uint32_t> reference;
        std::vector<std::uintptr_t> added;
        for (int i = 0; i < c.count; ++i) {
            const std::uintptr_t address = c.stride != 0 ? 0x10000 + c.stride * static_cast<std::uintptr_t>(i)
                                                         : (random() | 1);
            // Look up before adding, as the archive does: absent reads 0.
            const auto it = reference.find(address);
            ASSERT_EQ(table.Find(Address(address)), it == reference.end() ? 0u : it->second);
            if (it == reference.end()) {
                const auto number = static_cast<std::uint32_t>(i + 1);
                table.Add(Address(address), number);
                reference.emplace(address, number);
                added.push_back(address);
            }
            // Now and then an earlier address again, and one never added.
            if (i % 7 == 0) {
                const std::uintptr_t earlier = added[random() % added.size()];
                ASSERT_EQ(table.Find(Address(earlier)), reference[earlier]);
                ASSERT_EQ(table.Find(Address(earlier + 8)), reference.count(earlier + 8) ? reference[earlier + 8] : 0u);
            }
        }
        EXPECT_EQ(table.Size(), reference.size());
        for (const auto& [address, number] : reference)
            ASSERT_EQ(table.Find(Address(address)), number);
    }
}

TEST(AddressNumbersTest, NullIsNeverNumbered)
{
    AddressNumbers table;
    EXPECT_EQ(table.Find(nullptr), 0u);
    table.Add(nullptr, 5);
    EXPECT_EQ(table.Find(nullptr), 0u);
    EXPECT_EQ(table.Size(), 0u);
}

} // namespace
