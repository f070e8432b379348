// The bit set of node numbers against a plain ordered set: after random
// insertions and removals, the next member after every node is the same.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "engine/NodeBitSet.h"

namespace {

int FirstAfter(const std::set<int>& set, int after)
{
    const auto it = set.upper_bound(after);
    return it == set.end() ? -1 : *it;
}

TEST(NodeBitSet, NextMemberMatchesAnOrderedSet)
{
    // Sizes on both sides of a word and of a word of words; removals that
    // empty long stretches, as a reduction settles most of its nodes.
    const struct {
        int count;
        int keepOneIn; // after the removals, about one node in this many stays
    } cases[] = {{0, 1}, {1, 1}, {63, 2}, {64, 3}, {65, 1}, {4095, 50}, {4096, 4096}, {4097, 7}, {10000, 900}};
    std::mt19937 random(11);
    for (const auto& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + ", one in " + std::to_string(c.keepOneIn));
        NodeBitSet bits;
        bits.Fill(c.count);
        std::set<int> plain;
        for (int n = 0; n < c.count; ++n)
            plain.insert(n);
        for (int n = 0; n < c.count; ++n) {
            if (random() % static_cast<unsigned>(c.keepOneIn) != 0) {
                bits.Erase(n);
                plain.erase(n);
            }
        }
        // Some back again, some removed twice.
        for (int k = 0; k < c.count / 10; ++k) {
            const int n = static_cast<int>(random() % static_cast<unsigned>(c.count));
            if (random() % 2 == 0) {
                bits.Insert(n);
                plain.insert(n);
            } else {
                bits.Erase(n);
                plain.erase(n);
            }
        }
        for (int after = -1; after <= c.count; ++after)
            ASSERT_EQ(bits.FirstAfter(after), FirstAfter(plain, after)) << "after " << after;
    }
}

} // namespace
