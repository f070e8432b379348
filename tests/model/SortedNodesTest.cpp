// The ascending node list of one hash against a plain ordered set: random
// insertions and removals, with the least node taken out and put back often
// (the one kept in place), and after each step the size, the members and the
// next node after every position agree.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "engine/SortedNodes.h"

namespace {

int FirstAfter(const std::set<int>& set, int after)
{
    const auto it = set.upper_bound(after);
    return it == set.end() ? -1 : *it;
}

TEST(SortedNodes, MatchesAnOrderedSet)
{
    // Node ranges from a single node up; bursts of removals that empty the
    // list, as nodes of a hash are unsettled one after another.
    const struct {
        int range;
        int steps;
    } cases[] = {{1, 50}, {2, 200}, {5, 500}, {40, 3000}, {1000, 5000}};
    std::mt19937 random(17);
    for (const auto& c : cases) {
        SCOPED_TRACE("range " + std::to_string(c.range));
        SortedNodes nodes;
        std::set<int> plain;
        for (int step = 0; step < c.steps; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const unsigned kind = random() % 10;
            const int node = static_cast<int>(random() % static_cast<unsigned>(c.range));
            if (kind < 4) {
                if (plain.insert(node).second)
                    nodes.Insert(node);
            } else if (kind < 7) {
                nodes.Erase(node);
                plain.erase(node);
            } else if (kind < 8 && !plain.empty()) {
                // The least node leaves, or comes back below the rest.
                const int least = *plain.begin();
                nodes.Erase(least);
                plain.erase(least);
            } else if (kind < 9) {
                while (!plain.empty() && random() % 4 != 0) {
                    const int any = *std::next(plain.begin(), static_cast<long>(random() % plain.size()));
                    nodes.Erase(any);
                    plain.erase(any);
                }
            } else {
                nodes.Clear();
                plain.clear();
            }
            ASSERT_EQ(nodes.Size(), plain.size());
            for (int after = -1; after <= c.range; ++after) {
                ASSERT_EQ(nodes.FirstAfter(after), FirstAfter(plain, after)) << "after " << after;
                ASSERT_EQ(nodes.Contains(after), plain.count(after) == 1) << "node " << after;
            }
        }
    }
}

} // namespace
