// The flat pointer map holds what a standard map holds after every step of
// random inserts and erases over a small pool of addresses (so that probe
// runs collide, wrap around the table's end and are closed up by erases).

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "engine/PointerMap.h"

TEST(PointerMap, AgreesWithAStandardMapThroughRandomInsertsAndErases)
{
    std::vector<int> pool(300);
    for (const unsigned seed : {1U, 2U, 3U}) {
        std::mt19937 random(seed);
        PointerMap<int> map;
        std::unordered_map<const void*, int> expected;
        for (int step = 0; step < 20000; ++step) {
            const void* key = &pool[random() % pool.size()];
            if (random() % 3 != 0) {
                if (expected.count(key) == 0) {
                    map.insert(key, step);
                    expected[key] = step;
                }
            } else {
                map.erase(key);
                expected.erase(key);
            }
            ASSERT_EQ(map.size(), expected.size()) << "seed " << seed << " step " << step;
            if (step % 50 == 0) {
                for (const int& element : pool) {
                    const auto it = expected.find(&element);
                    const int* found = map.find(&element);
                    ASSERT_EQ(found != nullptr, it != expected.end()) << "seed " << seed << " step " << step;
                    if (found != nullptr) {
                        ASSERT_EQ(*found, it->second);
                    }
                }
            }
        }
    }
}
