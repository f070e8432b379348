// The string map's visiting order decides the order of works, so it must be
// the class library's bucket order exactly.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/MapStringToOb.h"
#include "platform/core/TypedPtrMap.h"
#include "tests/core/ArchiveTestRecords.h"
#include "tests/support/Printers.h"

namespace {

// GetNextAssoc moves pos on to the next entry and sets it to null after the last, so the loop
// header has no step of its own.
std::vector<CString> Keys(const CMapStringToOb& map)
{
    std::vector<CString> keys;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key;
        CObject* pValue = nullptr;
        map.GetNextAssoc(pos, key, pValue);
        keys.push_back(key);
    }
    return keys;
}

std::vector<CString> Texts(std::initializer_list<const char*> texts)
{
    return std::vector<CString>(texts.begin(), texts.end());
}

// Keys go in by rising number, so within a bucket the larger number is the newer entry. The values
// are null because these tests look at order only.
void InsertNumbers(CMapStringToOb& map, int count)
{
    for (int i = 1; i <= count; ++i) {
        CString key;
        key.Format("%d", i);
        map.SetAt(key, nullptr);
    }
}

// A one-character key hashes to its byte, and each further byte is added after multiplying by 33.
// "3" is 51 and "11" is 49 * 33 + 49 = 1666; both are 0 mod 17, so they share bucket 0 with the
// newer "11" in front. With 3023 buckets the twelve hashes, 49 to 57 and 1665 to 1667, stay apart
// and ascend. With one bucket only age counts.
TEST(MapStringToObTest, IteratesByAscendingBucketNewestFirst)
{
    struct Case {
        const char* name;
        UINT buckets; // 0: the default
        std::vector<CString> expected;
    };
    const Case cases[] = {
        {"default 17 buckets", 0, Texts({"11", "3", "12", "4", "5", "6", "7", "8", "9", "1", "10", "2"})},
        {"3023 buckets", 3023, Texts({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"})},
        {"one bucket", 1, Texts({"12", "11", "10", "9", "8", "7", "6", "5", "4", "3", "2", "1"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMapStringToOb map;
        if (c.buckets != 0)
            map.InitHashTable(c.buckets);
        InsertNumbers(map, 12);
        EXPECT_EQ(Keys(map), c.expected);
    }
}

TEST(MapStringToObTest, HashTakesKeyBytesAsSigned)
{
    // 甲 is GBK BC D7: (-68 * 33 - 41) mod 2^32 mod 17 = 11. Taken as
    // unsigned bytes it would fall in bucket 10, with "N" (78), and come
    // before it; in bucket 11 it is older than "q" (113).
    EXPECT_EQ(CMapStringToOb::HashKey(CString("甲")) % 17, 11u);
    CMapStringToOb map;
    map.SetAt("N", nullptr);
    map.SetAt("甲", nullptr);
    map.SetAt("q", nullptr);
    EXPECT_EQ(Keys(map), Texts({"N", "q", "甲"}));
}

TEST(MapStringToObTest, ReplacingAValueKeepsItsPlaceRemovingKeepsTheOthers)
{
    CTestTiny a(1);
    CTestTiny b(2);
    CMapStringToOb map;
    InsertNumbers(map, 12);
    map.SetAt("3", &a); // bucket 0 holds 11, 3
    // The index operator reaches the value of the existing entry, so this replaces it as SetAt
    // does: no entry is added, and "12" stays ahead of "4" in bucket 1.
    map["12"] = &b;
    EXPECT_EQ(Keys(map), Texts({"11", "3", "12", "4", "5", "6", "7", "8", "9", "1", "10", "2"}));
    EXPECT_EQ(map.GetCount(), 12);

    EXPECT_TRUE(map.RemoveKey("11"));
    EXPECT_TRUE(map.RemoveKey("10"));
    EXPECT_FALSE(map.RemoveKey("10"));
    EXPECT_EQ(Keys(map), Texts({"3", "12", "4", "5", "6", "7", "8", "9", "1", "2"}));

    // Set to a known address first, so that a failed lookup can be seen to leave it alone.
    CObject* pValue = &a;
    EXPECT_FALSE(map.Lookup("11", pValue));
    EXPECT_EQ(pValue, &a); // untouched when absent
    EXPECT_TRUE(map.Lookup("12", pValue));
    EXPECT_EQ(pValue, &b);

    // A removed key inserted again is the newest of its bucket.
    map.SetAt("11", nullptr);
    // "11" is back in bucket 0, ahead of the older "3", and so first in the whole walk.
    EXPECT_EQ(Keys(map).front(), "11");
}

TEST(MapStringToObTest, EntryJustVisitedMayBeRemoved)
{
    CMapStringToOb map;
    InsertNumbers(map, 12);
    std::vector<CString> visited;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key;
        CObject* pValue = nullptr;
        map.GetNextAssoc(pos, key, pValue);
        visited.push_back(key);
        // By now pos already refers to the next entry, so removing the one just returned does not
        // disturb the walk. Removing the entry pos refers to would be another matter.
        map.RemoveKey(key);
    }
    EXPECT_EQ(visited, Texts({"11", "3", "12", "4", "5", "6", "7", "8", "9", "1", "10", "2"}));
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

// Changing the bucket count on a filled map moves the entries to new buckets but keeps their
// relative age. Back at 17 buckets, "11" again comes before "3", just as when the keys were first
// inserted.
TEST(MapStringToObTest, LateInitHashTableOrdersAsIfSetFirst)
{
    CMapStringToOb map;
    InsertNumbers(map, 12);
    map.InitHashTable(3023);
    EXPECT_EQ(map.GetHashTableSize(), 3023u);
    EXPECT_EQ(Keys(map), Texts({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    map.InitHashTable(17);
    EXPECT_EQ(Keys(map), Texts({"11", "3", "12", "4", "5", "6", "7", "8", "9", "1", "10", "2"}));
}

TEST(MapStringToObTest, LoadingInsertsInFileOrder)
{
    // Written in iteration order and inserted in that order on reading, the
    // entries of one bucket come back reversed.
    CTypedPtrMap<CMapStringToOb, CString, CTestTiny*> map;
    // The vector owns the objects; the map holds plain pointers to them.
    std::vector<std::unique_ptr<CTestTiny>> values;
    for (int i = 1; i <= 12; ++i) {
        values.push_back(std::make_unique<CTestTiny>(static_cast<DWORD>(i)));
        CString key;
        key.Format("%d", i);
        map.SetAt(key, values.back().get());
    }
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { map.Serialize(ar); });
    // Count, then the first entry: key "11", a new class, its record.
    ASSERT_GT(bytes.size(), 8u);
    // The count 12 takes two bytes, low byte first, followed by the key as a length byte 2 and its
    // characters.
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 5), (std::vector<BYTE>{12, 0, 2, '1', '1'}));

    CTypedPtrMap<CMapStringToOb, CString, CTestTiny*> back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    // The file holds "11" before "3", so on loading "3" is the newer one and leads bucket 0. The
    // order of the buckets is unchanged; only pairs sharing a bucket swap, such as "10" and "2" at
    // the end.
    EXPECT_EQ(Keys(back), Texts({"3", "11", "4", "12", "5", "6", "7", "8", "9", "1", "2", "10"}));
    // Loading created new objects, separate from those in values. This walk checks that each still
    // belongs to its key, then deletes it.
    for (POSITION pos = back.GetStartPosition(); pos;) {
        CString key;
        CTestTiny* pTiny = nullptr;
        back.GetNextAssoc(pos, key, pTiny);
        CString expected;
        expected.Format("%u", pTiny->m_value);
        EXPECT_EQ(key, expected);
        delete pTiny;
    }
}

// With the default 17 buckets, 70000 keys average over 4000 to a bucket. The count also lies
// beyond the 16-bit range, so a count or index cut to 16 bits would show up here. Keys run from
// "0" to "69999", which makes "70000" the first absent number.
TEST(MapStringToObTest, ManyEntriesInFewBucketsStayFindable)
{
    CMapStringToOb map;
    std::vector<std::unique_ptr<CTestTiny>> values;
    for (int i = 0; i < 70000; ++i) {
        values.push_back(std::make_unique<CTestTiny>(static_cast<DWORD>(i)));
        CString key;
        key.Format("%d", i);
        map.SetAt(key, values.back().get());
    }
    EXPECT_EQ(map.GetCount(), 70000);
    CObject* pValue = nullptr;
    ASSERT_TRUE(map.Lookup("69999", pValue));
    EXPECT_EQ(static_cast<CTestTiny*>(pValue)->m_value, 69999u);
    EXPECT_FALSE(map.Lookup("70000", pValue));
    // Every entry is visited exactly once.
    EXPECT_EQ(Keys(map).size(), 70000u);
}

} // namespace
