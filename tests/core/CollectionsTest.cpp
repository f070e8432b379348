// Arrays and lists: the class library's editing semantics and their stored
// forms.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/ObArray.h"
#include "platform/core/StringArray.h"
#include "platform/core/StringList.h"
#include "platform/core/TypedPtrArray.h"
#include "platform/core/WordArrays.h"
#include "tests/core/ArchiveTestRecords.h"
#include "tests/support/Printers.h"

namespace {

using Bytes = std::vector<BYTE>;

// The arrays store bare pointers, so the items sit at namespace scope and outlive each test. Each
// item's m_value equals its index, which lets the expected lists be written as plain numbers.
CTestTiny g_items[6] = {CTestTiny(0), CTestTiny(1), CTestTiny(2), CTestTiny(3), CTestTiny(4), CTestTiny(5)};

// The array as item numbers; -1 for a null place.
std::vector<int> Ids(const CObArray& array)
{
    std::vector<int> ids;
    for (INT_PTR i = 0; i < array.GetSize(); ++i) {
        // The cast is unchecked and holds because the arrays passed in here contain nothing but
        // pointers into g_items or null. A null stays null through the cast and becomes -1.
        const auto* pItem = static_cast<const CTestTiny*>(array.GetAt(i));
        ids.push_back(pItem ? static_cast<int>(pItem->m_value) : -1);
    }
    return ids;
}

TEST(CollectionsTest, ObArrayEditsLikeTheClassLibrary)
{
    struct Step {
        const char* name;
        std::function<void(CObArray&)> edit;
        std::vector<int> expected;
    };
    // Supplies {4, 5} to Append, InsertAt and Copy. Append returns the index of the first element
    // it added, which is the old size: 6 for the six-element array it meets below.
    CObArray other;
    other.Add(&g_items[4]);
    other.Add(&g_items[5]);
    // The steps run in order on one array, so each expected list builds on the one before, and
    // moving or dropping a step changes those after it. For example, InsertAt(6) on the four
    // elements {0, 2, 2, 1} fills indices 4 and 5 with null and puts item 3 at 6; RemoveAt(3, 3)
    // then takes out item 1 and both nulls, leaving {0, 2, 2, 3}.
    const Step steps[] = {
        {"Add", [](CObArray& a) { a.Add(&g_items[0]); a.Add(&g_items[1]); }, {0, 1}},
        {"InsertAt middle, twice", [](CObArray& a) { a.InsertAt(1, &g_items[2], 2); }, {0, 2, 2, 1}},
        {"InsertAt beyond the end grows with nulls", [](CObArray& a) { a.InsertAt(6, &g_items[3]); },
         {0, 2, 2, 1, -1, -1, 3}},
        {"RemoveAt range", [](CObArray& a) { a.RemoveAt(3, 3); }, {0, 2, 2, 3}},
        {"SetAtGrow", [](CObArray& a) { a.SetAtGrow(5, &g_items[1]); }, {0, 2, 2, 3, -1, 1}},
        {"Append", [&](CObArray& a) { EXPECT_EQ(a.Append(other), 6); }, {0, 2, 2, 3, -1, 1, 4, 5}},
        {"InsertAt array", [&](CObArray& a) { a.InsertAt(0, &other); }, {4, 5, 0, 2, 2, 3, -1, 1, 4, 5}},
        {"SetSize shrinks", [](CObArray& a) { a.SetSize(3); }, {4, 5, 0}},
        {"element reference", [](CObArray& a) { a[1] = &g_items[3]; a.ElementAt(2) = nullptr; }, {4, 3, -1}},
        {"Copy", [&](CObArray& a) { a.Copy(other); }, {4, 5}},
        {"RemoveAll", [](CObArray& a) { a.RemoveAll(); }, {}},
    };
    CObArray array;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.edit(array);
        EXPECT_EQ(Ids(array), step.expected);
        // Also covers the empty array after RemoveAll, where the upper bound must be -1.
        EXPECT_EQ(array.GetUpperBound(), array.GetSize() - 1);
    }
}

TEST(CollectionsTest, IndicesOutsideTheArrayThrow)
{
    CObArray array;
    array.Add(&g_items[0]);
    CStringArray texts;
    texts.Add("a");
    CWordArray words;
    words.Add(1);
    // Each array holds one element, so index 1 is the first invalid one. RemoveAt(0, 2) starts at
    // a valid index but its range runs one past the end, which must be refused as a whole.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"GetAt past the end", [&] { array.GetAt(1); }},
        {"GetAt negative", [&] { array.GetAt(-1); }},
        {"RemoveAt past the end", [&] { array.RemoveAt(0, 2); }},
        {"SetAt past the end", [&] { array.SetAt(1, nullptr); }},
        {"string GetAt past the end", [&] { texts.GetAt(1); }},
        {"word GetAt negative", [&] { words.GetAt(-1); }},
        {"word RemoveAt past the end", [&] { words.RemoveAt(1); }},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(run(), std::out_of_range);
    }
    // A refused call must leave the array as it was: the valid first element of the two-element
    // range is still there.
    EXPECT_EQ(array.GetSize(), 1);
    EXPECT_EQ(words.GetSize(), 1);
}

TEST(CollectionsTest, TypedArrayHandsOutItsType)
{
    CTypedPtrArray<CObArray, CTestTiny*> array;
    array.Add(&g_items[1]);
    array.Add(&g_items[2]);
    // Assigning through ElementAt shows that it returns a reference into the array, so array[0]
    // below yields item 3 in place of item 1.
    array.ElementAt(0) = &g_items[3];
    CTestTiny* pItem = array[0];
    EXPECT_EQ(pItem->m_value, 3u);
    EXPECT_EQ(array.GetAt(1)->m_value, 2u);
    EXPECT_EQ(array.ElementAt(1)->m_value, 2u);
}

std::vector<CString> Walk(const CStringList& list)
{
    std::vector<CString> texts;
    // GetNext returns the text at pos and moves pos on; pos turns null after the last node, which
    // ends the loop. An empty list starts with a null position.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        texts.push_back(list.GetNext(pos));
    return texts;
}

std::vector<CString> WalkBack(const CStringList& list)
{
    std::vector<CString> texts;
    for (POSITION pos = list.GetTailPosition(); pos;)
        texts.push_back(list.GetPrev(pos));
    return texts;
}

std::vector<CString> Texts(std::initializer_list<const char*> texts)
{
    return std::vector<CString>(texts.begin(), texts.end());
}

TEST(CollectionsTest, StringListPositionsSurviveEditsAround)
{
    CStringList list;
    // b and d are kept across the edits that follow. A position names a node, not an index, so
    // inserting on either side of d must leave it pointing at the same text.
    const POSITION b = list.AddTail("b");
    list.AddHead("a");
    const POSITION d = list.AddTail("d");
    list.InsertBefore(d, "c");
    list.InsertAfter(d, "e");
    EXPECT_EQ(Walk(list), Texts({"a", "b", "c", "d", "e"}));
    EXPECT_EQ(WalkBack(list), Texts({"e", "d", "c", "b", "a"}));
    EXPECT_EQ(list.GetCount(), 5);

    // This ends the life of b, which must not be used afterwards, while d stays valid.
    list.RemoveAt(b);
    EXPECT_EQ(list.GetAt(d), "d");
    list.SetAt(d, "D");
    EXPECT_EQ(Walk(list), Texts({"a", "c", "D", "e"}));
    EXPECT_EQ(list.Find("D"), d);
    // A search with a start position begins after that node, so the match at d itself is not found
    // again.
    EXPECT_EQ(list.Find("D", d), nullptr);
    // The list is now a, c, D, e: index 2 is d's node, and index 4 equals the count and gives
    // null.
    EXPECT_EQ(list.FindIndex(2), d);
    EXPECT_EQ(list.FindIndex(4), nullptr);

    EXPECT_EQ(list.RemoveHead(), "a");
    EXPECT_EQ(list.RemoveTail(), "e");
    list.AddTail(&list); // a list appended to itself doubles once
    EXPECT_EQ(Walk(list), Texts({"c", "D", "c", "D"}));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_THROW(list.GetHead(), std::out_of_range);
}

TEST(CollectionsTest, TextAndNumberArraysStoreCountThenElements)
{
    CStringArray strings;
    strings.Add("a");
    strings.Add("甲");
    CStringList list;
    list.AddTail("a");
    list.AddTail("甲");
    CByteArray bytes;
    bytes.Add(1);
    bytes.Add(0xFF);
    CDWordArray dwords;
    dwords.Add(0x01020304);
    CUIntArray uints;
    uints.Add(7);
    uints.Add(0xFFFFFFFF);

    struct Case {
        const char* name;
        // The source points at a local above and is not owned, whereas make returns a new object
        // that the loop takes into a unique_ptr.
        CObject* source;
        std::function<CObject*()> make;
        Bytes expected;
    };
    // The count comes first as a 16-bit little-endian word (02 00), then each string as a length
    // byte and its bytes: 01 'a', then 02 BC D7 for the two GBK bytes of the Chinese character.
    // The string array and the string list share this form.
    const Bytes texts = {0x02, 0x00, 0x01, 'a', 0x02, 0xBC, 0xD7};
    // Numbers are stored little-endian at their full width after the count, so the DWORD
    // 0x01020304 becomes 04 03 02 01 and the UINT 7 takes four bytes.
    const Case cases[] = {
        {"CStringArray", &strings, [] { return new CStringArray; }, texts},
        {"CStringList", &list, [] { return new CStringList; }, texts},
        {"CByteArray", &bytes, [] { return new CByteArray; }, {0x02, 0x00, 0x01, 0xFF}},
        {"CDWordArray", &dwords, [] { return new CDWordArray; }, {0x01, 0x00, 0x04, 0x03, 0x02, 0x01}},
        {"CUIntArray", &uints, [] { return new CUIntArray; },
         {0x02, 0x00, 0x07, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes stored = StoreBytes([&](CArchive& ar) { c.source->Serialize(ar); });
        EXPECT_EQ(stored, c.expected);
        std::unique_ptr<CObject> pBack(c.make());
        LoadBytes(stored, [&](CArchive& ar) { pBack->Serialize(ar); });
        // Storing the loaded object again compares contents through CObject alone, with no need
        // for the concrete type.
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { pBack->Serialize(ar); }), c.expected);
    }
}

} // namespace
