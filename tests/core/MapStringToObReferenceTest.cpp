// The string map against a plain model of its rules, on random sequences of
// insertions, replacements, removals, re-bucketing and clearing: the same
// entries, values and visiting order after every step (for positions and
// for the ordered walk), the same entries for the walk in place and the same
// answers for lookups made together.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/MapStringToOb.h"
#include "tests/support/Printers.h"

namespace {

// Entries in a list with their insertion number; the visiting order is worked
// out afresh from the bucket rule each time it is asked for.
class PlainBucketMap {
public:
    struct Entry {
        std::string key;
        CObject* value;
        std::uint64_t sequence;
    };

    void SetAt(const std::string& key, CObject* value)
    {
        for (Entry& e : m_entries) {
            if (e.key == key) {
                e.value = value;
                return;
            }
        }
        m_entries.push_back(Entry{key, value, m_next++});
    }

    bool RemoveKey(const std::string& key)
    {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].key == key) {
                m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    const Entry* Find(const std::string& key) const
    {
        for (const Entry& e : m_entries) {
            if (e.key == key)
                return &e;
        }
        return nullptr;
    }

    void RemoveAll() { m_entries.clear(); }
    void SetBuckets(UINT buckets) { m_buckets = buckets; }
    std::size_t Count() const { return m_entries.size(); }

    std::vector<Entry> InVisitingOrder() const
    {
        std::vector<Entry> order = m_entries;
        auto bucket = [&](const Entry& e) {
            UINT h = 0;
            for (char c : e.key)
                h = h * 33u + static_cast<UINT>(static_cast<int>(static_cast<signed char>(c)));
            return h % m_buckets;
        };
        std::sort(order.begin(), order.end(), [&](const Entry& a, const Entry& b) {
            if (bucket(a) != bucket(b))
                return bucket(a) < bucket(b);
            return a.sequence > b.sequence;
        });
        return order;
    }

private:
    std::vector<Entry> m_entries;
    UINT m_buckets = CMapStringToOb::kDefaultHashTableSize;
    std::uint64_t m_next = 0;
};

void ExpectSame(const CMapStringToOb& map, const PlainBucketMap& plain, const std::vector<std::string>& universe)
{
    ASSERT_EQ(map.GetCount(), static_cast<INT_PTR>(plain.Count()));
    const std::vector<PlainBucketMap::Entry> expected = plain.InVisitingOrder();
    std::size_t i = 0;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr; ++i) {
        CString key;
        CObject* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        ASSERT_LT(i, expected.size());
        EXPECT_EQ(std::string(key.GetString(), static_cast<std::size_t>(key.GetLength())), expected[i].key) << i;
        EXPECT_EQ(value, expected[i].value) << i;
    }
    EXPECT_EQ(i, expected.size());
    // The ordered walk without positions: the same entries in the same order.
    i = 0;
    map.ForEachInOrder([&](const CString& key, CObject* value) {
        ASSERT_LT(i, expected.size());
        EXPECT_EQ(std::string(key.GetString(), static_cast<std::size_t>(key.GetLength())), expected[i].key) << i;
        EXPECT_EQ(value, expected[i].value) << i;
        ++i;
    });
    EXPECT_EQ(i, expected.size());
    for (const std::string& key : universe) {
        CObject* value = nullptr;
        const PlainBucketMap::Entry* entry = plain.Find(key);
        const BOOL found = map.Lookup(CString(key.data(), static_cast<int>(key.size())), value);
        ASSERT_EQ(found != FALSE, entry != nullptr) << key;
        if (entry != nullptr) {
            EXPECT_EQ(value, entry->value) << key;
        }
    }

    // The walk in place visits the same entries, each once, in an order of its own.
    using Pair = std::pair<std::string, CObject*>;
    std::vector<Pair> inPlace;
    map.ForEachInPlace([&](const CString& key, CObject* value) {
        inPlace.emplace_back(std::string(key.GetString(), static_cast<std::size_t>(key.GetLength())), value);
    });
    std::vector<Pair> entries;
    for (const PlainBucketMap::Entry& e : expected)
        entries.emplace_back(e.key, e.value);
    std::sort(inPlace.begin(), inPlace.end());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(inPlace, entries);

    // Looked up together, the keys get the answers of the plain model, in
    // order; the whole universe (more keys than the lookups look ahead) and
    // a few keys (fewer).
    std::vector<CString> keys;
    for (const std::string& key : universe)
        keys.emplace_back(key.data(), static_cast<int>(key.size()));
    for (const std::size_t count : {keys.size(), std::size_t{5}, std::size_t{0}}) {
        std::vector<std::size_t> asked;
        map.LookupEach(
            count, [&](std::size_t k) -> const CString& { return keys[k]; },
            [&](std::size_t k, CObject* value) {
                asked.push_back(k);
                const PlainBucketMap::Entry* entry = plain.Find(universe[k]);
                EXPECT_EQ(value, entry != nullptr ? entry->value : nullptr) << universe[k];
            });
        ASSERT_EQ(asked.size(), count);
        for (std::size_t k = 0; k < count; ++k)
            ASSERT_EQ(asked[k], k);
    }
}

} // namespace

TEST(MapStringToObReferenceTest, RandomEditsMatchThePlainBucketMap)
{
    std::mt19937 random(1217);
    // Short keys over few letters collide often, in buckets and in the whole
    // hash ("Aa" and "B@" hash alike); GBK bytes take the signed path.
    const std::vector<std::string> letters = {"A", "a", "B", "@", "1", "2", "\xB9\xA4", "\xD7\xF7"};
    std::vector<std::string> universe;
    for (int n = 0; n < 400; ++n) {
        std::string key;
        for (int k = static_cast<int>(random() % 4); k >= 0; --k)
            key += letters[random() % letters.size()];
        if (std::find(universe.begin(), universe.end(), key) == universe.end())
            universe.push_back(key);
    }
    universe.push_back("");
    std::vector<CObject> values(8);

    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        CMapStringToOb map;
        PlainBucketMap plain;
        if (round % 3 == 1) {
            map.InitHashTable(3023);
            plain.SetBuckets(3023);
        }
        for (int step = 0; step < 1500; ++step) {
            const std::string& key = universe[random() % universe.size()];
            const CString text(key.data(), static_cast<int>(key.size()));
            const unsigned op = random() % 100;
            if (op < 55) {
                CObject* value = &values[random() % values.size()];
                map.SetAt(text, value);
                plain.SetAt(key, value);
            } else if (op < 93) {
                EXPECT_EQ(map.RemoveKey(text) != FALSE, plain.RemoveKey(key)) << key;
            } else if (op < 98) {
                const UINT buckets = 1 + random() % 40;
                map.InitHashTable(buckets);
                plain.SetBuckets(buckets);
            } else if (op < 99) {
                map.RemoveAll();
                plain.RemoveAll();
            }
            if (step % 50 == 0 || op >= 93)
                ExpectSame(map, plain, universe);
            if (testing::Test::HasFatalFailure())
                return;
        }
        ExpectSame(map, plain, universe);
    }
}
