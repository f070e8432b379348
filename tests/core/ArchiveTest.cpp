// The archive's bytes: every convention of the project file, pinned byte for
// byte, and read back.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/MemFile.h"
#include "platform/core/WordArrays.h"
#include "tests/core/ArchiveTestRecords.h"
#include "tests/support/Printers.h"

namespace {

using Bytes = std::vector<BYTE>;

// Joins the parts in order, so an expected stream can be spelled field by field and compared with
// the archive's bytes in one check.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Builds the bytes by shifting, low byte first, so the result doesn't depend on the machine's byte
// order: 0x8001 gives 01 80. Bits above the sixteenth are dropped by the casts.
Bytes U16(unsigned v)
{
    return {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8)};
}

Bytes U32(unsigned long v)
{
    return {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 24)};
}

Bytes Ascii(const char* text)
{
    return Bytes(text, text + std::strlen(text));
}

// Copies the double as it lies in memory, unlike U16 and U32. The expected bytes are therefore
// little-endian only on a little-endian machine.
Bytes F64(double v)
{
    Bytes b(8);
    std::memcpy(b.data(), &v, 8);
    return b;
}

// The range is not checked: offset + count must not exceed bytes.size(), or the iterators run past
// the end.
Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t count)
{
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                 bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

// The cause of the archive exception that fn throws, or none.
template <class Fn>
int CauseOf(Fn&& fn)
{
    try {
        fn();
    } catch (CArchiveException* e) {
        // The cause must be copied out before Delete, which may free the exception object.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return CArchiveException::none;
}

TEST(ArchiveTest, NumbersAreLittleEndianInTheirOwnWidths)
{
    // The operand types pick the widths: the plain literal 0x01020304 is an int and takes four
    // bytes, 1.5f takes four and -2.25, a double, takes eight.
    const Bytes bytes = StoreBytes([](CArchive& ar) {
        ar << static_cast<BYTE>(0xAB) << static_cast<WORD>(0x1234) << static_cast<short>(-2) << 0x01020304
           << static_cast<UINT>(0xA0B0C0D0) << 1.5f << -2.25;
    });
    Bytes f32(4);
    const float f = 1.5f;
    std::memcpy(f32.data(), &f, 4);
    // The short -2 is 0xFFFE in two's complement, so it appears as FE FF.
    EXPECT_EQ(bytes, Concat({{0xAB}, U16(0x1234), U16(0xFFFE), U32(0x01020304), U32(0xA0B0C0D0), f32, F64(-2.25)}));

    BYTE by = 0;
    WORD w = 0;
    short s = 0;
    int l = 0;
    UINT dw = 0;
    float fl = 0;
    double d = 0;
    // Loading must name the types in the order they were stored, because the stream carries no
    // type marks for plain numbers.
    LoadBytes(bytes, [&](CArchive& ar) { ar >> by >> w >> s >> l >> dw >> fl >> d; });
    EXPECT_EQ(by, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(l, 0x01020304);
    EXPECT_EQ(dw, 0xA0B0C0D0u);
    EXPECT_EQ(fl, 1.5f);
    EXPECT_EQ(d, -2.25);
}

TEST(ArchiveTest, TextLengthPrefixesSwitchFormAtTheirLimits)
{
    struct Case {
        const char* name;
        int length;
        Bytes prefix;
    };
    // The lengths sit on both sides of each switch. 65533 is 0xFFFD, stored as FD FF after the
    // 0xFF escape; 70000 is 0x11170, stored as 70 11 01 00 after both escapes.
    const Case cases[] = {
        {"empty", 0, {0x00}},
        {"254 bytes, one-byte prefix", 254, {0xFE}},
        {"255 bytes, 0xFF then u16", 255, {0xFF, 0xFF, 0x00}},
        {"65533 bytes, the longest u16 form", 65533, {0xFF, 0xFD, 0xFF}},
        {"65534 bytes, u16 0xFFFE would mean UTF-16", 65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {"70000 bytes, 0xFF 0xFFFF then u32", 70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString text;
        // The running alphabet makes a shifted or cut copy show up in the comparison, unless the
        // shift is a multiple of 26.
        for (int i = 0; i < c.length; ++i)
            text += static_cast<char>('a' + i % 26);
        const Bytes bytes = StoreBytes([&](CArchive& ar) { ar << text; });
        // This stops the test on a wrong size, since the slice and the memcmp below read that many
        // bytes without checking.
        ASSERT_EQ(bytes.size(), c.prefix.size() + static_cast<std::size_t>(c.length));
        EXPECT_EQ(Slice(bytes, 0, c.prefix.size()), c.prefix);
        EXPECT_EQ(0, std::memcmp(bytes.data() + c.prefix.size(), text.GetString(), static_cast<std::size_t>(c.length)));

        CString back;
        LoadBytes(bytes, [&](CArchive& ar) { ar >> back; });
        EXPECT_EQ(back, text);
    }
}

TEST(ArchiveTest, GbkTextIsWrittenUnchanged)
{
    // The prefix counts bytes, not characters: one character gives length 2. The expected BC D7
    // holds only when string literals in this source are compiled as GBK.
    const Bytes bytes = StoreBytes([](CArchive& ar) { ar << CString("甲"); });
    EXPECT_EQ(bytes, (Bytes{0x02, 0xBC, 0xD7}));
}

TEST(ArchiveTest, Utf16MarkedTextReadsAsGbk)
{
    struct Case {
        const char* name;
        Bytes bytes;
        CString expected;
    };
    // U+7532 is 甲 (GBK BC D7), U+4E59 is 乙 (GBK D2 D2).
    Bytes longUnits;
    // 300 units are too many for a one-byte count, which forces the 0xFF + u16 form. The count is
    // in 16-bit units, so 300 stands for 600 bytes in the stream.
    CString longExpected;
    for (int i = 0; i < 300; ++i) {
        longUnits.insert(longUnits.end(), {0x32, 0x75});
        longExpected += "甲";
    }
    // The bytes FF FE FF mark UTF-16 and the length form starts after them. In the first case 03
    // announces the units 7532, 0041 and 4E59, which become the five GBK bytes BC D7 41 D2 D2.
    const Case cases[] = {
        {"short prefix", {0xFF, 0xFE, 0xFF, 0x03, 0x32, 0x75, 0x41, 0x00, 0x59, 0x4E}, CString("甲A乙")},
        {"empty", {0xFF, 0xFE, 0xFF, 0x00}, CString()},
        {"u16 character count", Concat({{0xFF, 0xFE, 0xFF, 0xFF}, U16(300), longUnits}), longExpected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from non-empty text makes the empty case meaningful: loading must replace the
        // old value, not leave it.
        CString text("previous");
        LoadBytes(c.bytes, [&](CArchive& ar) { ar >> text; });
        EXPECT_EQ(text, c.expected);
    }
}

TEST(ArchiveTest, DatesAndSpansWriteStatusBeforeValue)
{
    // The numbers are set together with a status other than valid, to show that the value is
    // written and read back even when the status says it doesn't count.
    COleDateTime date;
    date.m_dt = -1.25;
    date.m_status = COleDateTime::null;
    COleDateTimeSpan span;
    span.m_span = 10.5;
    span.m_status = COleDateTimeSpan::invalid;
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar << date << span; });
    EXPECT_EQ(bytes, Concat({U32(2), F64(-1.25), U32(1), F64(10.5)}));

    COleDateTime dateBack;
    COleDateTimeSpan spanBack;
    LoadBytes(bytes, [&](CArchive& ar) { ar >> dateBack >> spanBack; });
    EXPECT_EQ(dateBack.m_dt, -1.25);
    EXPECT_EQ(dateBack.m_status, COleDateTime::null);
    EXPECT_EQ(spanBack.m_span, 10.5);
    EXPECT_EQ(spanBack.m_status, COleDateTimeSpan::invalid);
}

TEST(ArchiveTest, UnknownDateStatusReadsAsInvalid)
{
    COleDateTime date;
    // 7 is not a status the class knows. Loading maps it to invalid without throwing, and the
    // value behind it is still read, so the stream stays in step.
    LoadBytes(Concat({U32(7), F64(3.0)}), [&](CArchive& ar) { ar >> date; });
    EXPECT_EQ(date.m_status, COleDateTime::invalid);
    EXPECT_EQ(date.m_dt, 3.0);
}

TEST(ArchiveTest, CountsUseU16BelowFFFFAndU32From)
{
    struct Case {
        const char* name;
        std::size_t count;
        Bytes prefix;
    };
    // A u16 of 0xFFFF is the escape to the long form, so a count of exactly 0xFFFF can't use the
    // short one: it becomes FF FF followed by FF FF 00 00.
    const Case cases[] = {
        {"zero", 0, {0x00, 0x00}},
        {"0xFFFE", 0xFFFE, {0xFE, 0xFF}},
        {"0xFFFF", 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {"70000", 70000, {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWordArray words;
        // The product is cut to 16 bits, so values wrap: element 9363 is 65541 - 65536 = 5. The
        // check after loading applies the same cast.
        for (std::size_t i = 0; i < c.count; ++i)
            words.Add(static_cast<WORD>(i * 7));
        const Bytes bytes = StoreBytes([&](CArchive& ar) { words.Serialize(ar); });
        ASSERT_EQ(bytes.size(), c.prefix.size() + 2 * c.count);
        EXPECT_EQ(Slice(bytes, 0, c.prefix.size()), c.prefix);

        CWordArray back;
        LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
        ASSERT_EQ(back.GetSize(), static_cast<INT_PTR>(c.count));
        // Sampling every 997th element keeps the number of checks small: 71 for the 70000 case.
        // The size checks above already cover the element count.
        for (std::size_t i = 0; i < c.count; i += 997)
            EXPECT_EQ(back[static_cast<INT_PTR>(i)], static_cast<WORD>(i * 7));
    }
}

TEST(ArchiveTest, FirstObjectOfAClassNamesItLaterOnesUseItsNumber)
{
    // The array only borrows these stack objects; CObArray doesn't delete its elements.
    CTestTiny first(0x11223344);
    CTestTiny second(5);
    CObArray array;
    array.Add(&first);
    array.Add(nullptr);
    array.Add(&second);
    // After the u16 count, each element starts with a tag. 0xFFFF introduces a class by schema,
    // name length and name; 0 is a null pointer; 0x8000 plus a class number means another object
    // of that class.
    const Bytes bytes = StoreBytes([&](CArchive& ar) { array.Serialize(ar); });
    // Class CTestTiny is number 1, the first object 2, the second 3.
    EXPECT_EQ(bytes, Concat({U16(3), U16(0xFFFF), U16(1), U16(9), Ascii("CTestTiny"), U32(0x11223344), U16(0),
                             U16(0x8001), U32(5)}));

    CTypedPtrArray<CObArray, CTestTiny*> back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetSize(), 3);
    EXPECT_EQ(back[0]->m_value, 0x11223344u);
    EXPECT_EQ(back[1], nullptr);
    EXPECT_EQ(back[2]->m_value, 5u);
    // Loading created these objects on the heap and the array doesn't free them. Element 1 is null
    // and needs no delete.
    delete back[0];
    delete back[2];
}

TEST(ArchiveTest, ObjectWrittenTwiceIsAReferenceAndIsRefusedOnLoading)
{
    // The second write of the same address stores no fields, just the tag 2: the class took number
    // 1 and the object number 2.
    CTestTiny tiny(9);
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar << &tiny << &tiny; });
    EXPECT_EQ(bytes, Concat({U16(0xFFFF), U16(1), U16(9), Ascii("CTestTiny"), U32(9), U16(2)}));

    // Every object read has one owner: a second reference would make two.
    CObject* pFirst = nullptr;
    // The exception comes from the second read and leaves the lambda at once. pFirst is declared
    // outside it, so the object already loaded can still be checked and deleted.
    const int cause = CauseOf([&] {
        LoadBytes(bytes, [&](CArchive& ar) {
            ar >> pFirst;
            CObject* pSecond = nullptr;
            ar >> pSecond;
        });
    });
    EXPECT_EQ(cause, CArchiveException::badIndex);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(static_cast<CTestTiny*>(pFirst)->m_value, 9u);
    delete pFirst;
}

// A reference back to an object read earlier is what the format writes for
// an object stored twice; a reader that holds a plain reference takes it,
// an owning reader refuses it.
TEST(ArchiveTest, ObjectStoredTwiceReadsBackAsOneObjectThroughAPlainReference)
{
    // One full record of CTestTiny, then the tag 2, which refers back to that record. The last two
    // cases below swap this final tag for another number.
    const Bytes twice = Concat({U16(0xFFFF), U16(1), U16(9), Ascii("CTestTiny"), U32(9), U16(2)});
    struct Case {
        const char* name;
        Bytes bytes;
        const CRuntimeClass* requested;
        int expected;
    };
    // Classes and objects share one numbering. Number 1 is the class itself and 3 has not been
    // given out, so both are bad indexes; number 2 is an object, and then the requested class
    // decides, with null accepting whatever is there.
    const Case cases[] = {
        {"the object again", twice, RUNTIME_CLASS(CTestTiny), CArchiveException::none},
        {"the object again, any class", twice, nullptr, CArchiveException::none},
        {"the object again as another class", twice, RUNTIME_CLASS(CTestLeaf), CArchiveException::badClass},
        {"a class number", Concat({U16(0xFFFF), U16(1), U16(9), Ascii("CTestTiny"), U32(9), U16(1)}),
         RUNTIME_CLASS(CTestTiny), CArchiveException::badIndex},
        {"a number not read yet", Concat({U16(0xFFFF), U16(1), U16(9), Ascii("CTestTiny"), U32(9), U16(3)}),
         RUNTIME_CLASS(CTestTiny), CArchiveException::badIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both pointers are set anew for each case, so a read that throws leaves pAgain null
        // instead of holding the previous case's object.
        CObject* pFirst = nullptr;
        CObject* pAgain = nullptr;
        const int cause = CauseOf([&] {
            LoadBytes(c.bytes, [&](CArchive& ar) {
                pFirst = ar.ReadObject(RUNTIME_CLASS(CTestTiny));
                pAgain = ar.ReadObjectReference(c.requested);
            });
        });
        EXPECT_EQ(cause, c.expected);
        ASSERT_NE(pFirst, nullptr);
        if (c.expected == CArchiveException::none) {
            EXPECT_EQ(pAgain, pFirst);
        }
        // One delete is enough: where the second read succeeds, pAgain is the same object as
        // pFirst.
        delete pFirst;
    }
}

// 40000 objects push the shared numbering past 0x7FFF: from there on, tags
// are 0x7FFF followed by a u32.
TEST(ArchiveTest, NumbersFrom7FFFUseTheLongTag)
{
    // With the class as number 1, the objects take 2 to 40001, so the limit 0x7FFF (32767) is
    // passed inside the array and both leaves are numbered beyond it.
    constexpr int kCount = 40000;
    std::vector<std::unique_ptr<CTestTiny>> tinies;
    CObArray array;
    for (int i = 0; i < kCount; ++i) {
        // The unique_ptrs own the objects and the array borrows them. Growing the vector moves the
        // pointers but not the objects, so the addresses in the array stay good.
        tinies.push_back(std::make_unique<CTestTiny>(static_cast<DWORD>(i)));
        array.Add(tinies.back().get());
    }
    CTestLeaf leafA;
    leafA.m_name = "A";
    CTestLeaf leafB;
    leafB.m_name = "B";
    // Numbers: class CTestTiny 1, tiny i is i + 2, class CTestLeaf 40002,
    // leafA 40003, leafB 40004.
    const CTestTiny* pNumber7FFE = tinies[0x7FFE - 2].get();
    // Both objects are already stored with the array, so writing them again at the end produces
    // bare references with the numbers 0x7FFE and 0x7FFF.
    const CTestTiny* pNumber7FFF = tinies[0x7FFF - 2].get();

    std::size_t arrayEnd = 0;
    std::size_t leafAEnd = 0;
    std::size_t leafBEnd = 0;
    // The file is kept at hand here, instead of going through StoreBytes, because the test needs
    // its length between the writes.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        array.Serialize(ar);
        // Flush moves the buffered bytes into the file; without it GetLength would miss them and
        // the recorded offset would be too small.
        ar.Flush();
        arrayEnd = static_cast<std::size_t>(file.GetLength());
        ar << &leafA;
        ar.Flush();
        leafAEnd = static_cast<std::size_t>(file.GetLength());
        ar << &leafB;
        ar.Flush();
        leafBEnd = static_cast<std::size_t>(file.GetLength());
        ar << pNumber7FFE << pNumber7FFF;
        ar.Close();
    }
    const Bytes bytes = file.Detach();

    const std::size_t tinyRecord = 4;
    // Two bytes of count, 19 for the first record with its class name, then 39999 records of six
    // bytes: 240015 in all. The count 40000 is below 0xFFFF and so fits a u16.
    EXPECT_EQ(arrayEnd, 2 + (2 + 2 + 2 + 9 + tinyRecord) + (kCount - 1) * (2 + tinyRecord));
    // Every tiny after the first carries the short class tag: the class number is 1.
    EXPECT_EQ(Slice(bytes, arrayEnd - (2 + tinyRecord), 2), U16(0x8001));
    // A class first seen after 0x7FFF is still introduced by name ...
    EXPECT_EQ(Slice(bytes, arrayEnd, 6 + 9), Concat({U16(0xFFFF), U16(1), U16(9), Ascii("CTestLeaf")}));
    // ... and referred to by 0x7FFF + u32 with the top bit set.
    EXPECT_EQ(Slice(bytes, leafAEnd, 6), Concat({U16(0x7FFF), U32(0x80000000u | 40002)}));
    // The leaves have names of equal length, so their fields take the same space. The second
    // record differs only in its tag: six bytes in place of the 15 that introduce the class, so it
    // is nine bytes shorter.
    EXPECT_EQ(leafBEnd - leafAEnd, leafAEnd - arrayEnd - (6 + 9) + 6);
    // Object references: 0x7FFE still fits the short tag, 0x7FFF does not.
    EXPECT_EQ(Slice(bytes, leafBEnd, bytes.size() - leafBEnd), Concat({U16(0x7FFE), U16(0x7FFF), U32(0x7FFF)}));

    // Reading follows the same numbering.
    CTypedPtrArray<CObArray, CTestTiny*> back;
    CTestLeaf* pLeafA = nullptr;
    CTestLeaf* pLeafB = nullptr;
    int causeOfReference = CArchiveException::none;
    LoadBytes(bytes, [&](CArchive& ar) {
        back.Serialize(ar);
        ar >> pLeafA >> pLeafB;
        // The next item is the reference to 0x7FFE, which ReadObject refuses. The exception is
        // caught inside the lambda, so LoadBytes still goes on to close the archive; the last
        // reference is left unread.
        causeOfReference = CauseOf([&] { ar.ReadObject(nullptr); });
    });
    ASSERT_EQ(back.GetSize(), kCount);
    // The last element's value shows that the reader stayed in step through all the records,
    // including those numbered past 0x7FFF.
    EXPECT_EQ(back[kCount - 1]->m_value, static_cast<DWORD>(kCount - 1));
    ASSERT_NE(pLeafA, nullptr);
    ASSERT_NE(pLeafB, nullptr);
    EXPECT_EQ(pLeafA->m_name, "A");
    EXPECT_EQ(pLeafB->m_name, "B");
    EXPECT_EQ(causeOfReference, CArchiveException::badIndex);
    for (INT_PTR i = 0; i < back.GetSize(); ++i)
        delete back[i];
    delete pLeafA;
    delete pLeafB;
}

TEST(ArchiveTest, NestedRecordsRoundTrip)
{
    std::unique_ptr<CTestNode> pTree(MakeTestTree());
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar << pTree.get(); });

    CTestNode* pLoaded = nullptr;
    ASSERT_EQ(TryLoadNode(bytes, &pLoaded), CArchiveException::none);
    // Takes ownership at once, so a failing ASSERT further down still frees the whole tree through
    // the node's destructor.
    std::unique_ptr<CTestNode> pBack(pLoaded);
    EXPECT_EQ(pBack->m_title, pTree->m_title);
    ASSERT_EQ(pBack->m_leaves.GetSize(), 3);
    EXPECT_EQ(pBack->m_leaves[0]->m_name, "基础工程");
    EXPECT_EQ(pBack->m_leaves[0]->m_raw, 7);
    EXPECT_EQ(pBack->m_leaves[1]->m_date.m_dt, -1.25);
    EXPECT_EQ(pBack->m_leaves[2], nullptr);
    EXPECT_EQ(pBack->m_widths[1], 0xFFFF);
    // A text of 300 bytes is past the one-byte length limit, so the nested arrays exercise the
    // longer prefix too.
    EXPECT_EQ(pBack->m_notes[1].GetLength(), 300);
    EXPECT_EQ(pBack->m_embedded.m_date.m_status, COleDateTime::null);
    ASSERT_EQ(pBack->m_children.GetCount(), 3);
    CTestNode* pChild = nullptr;
    ASSERT_TRUE(pBack->m_children.Lookup("2", pChild));
    EXPECT_EQ(pChild->m_title, "子工程2");
    CTestNode* pGrandChild = nullptr;
    ASSERT_TRUE(pChild->m_children.Lookup("g", pGrandChild));
    EXPECT_EQ(pGrandChild->m_leaves[0]->m_raw, 100);

    // Written again, the loaded tree gives the same bytes, except that each
    // map's entries come back in the opposite order within a bucket; these
    // keys all fall in different buckets.
    const Bytes again = StoreBytes([&](CArchive& ar) { ar << pBack.get(); });
    EXPECT_EQ(again, bytes);
}

TEST(ArchiveTest, RawReadThrowsWhenFewerBytesArrive)
{
    // Three bytes are there and four are asked for: Read throws instead of returning a short
    // count. Asking for exactly three returns 3.
    const Bytes bytes = {1, 2, 3};
    BYTE buffer[4] = {};
    EXPECT_EQ(CauseOf([&] { LoadBytes(bytes, [&](CArchive& ar) { ar.Read(buffer, 4); }); }),
              CArchiveException::endOfFile);
    UINT nRead = 0;
    LoadBytes(bytes, [&](CArchive& ar) { nRead = ar.Read(buffer, 3); });
    EXPECT_EQ(nRead, 3u);
    EXPECT_EQ(buffer[2], 3);
}

TEST(ArchiveTest, FlushHandsTheFileOverAtTheArchivesPlace)
{
    // A record, a byte that someone else reads from the file, then more record.
    CMemFile file(Bytes{0x05, 0x00, 0xAA, 0xBB, 0xCC});
    CArchive ar(&file, CArchive::load);
    WORD w = 0;
    ar >> w;
    // A loading archive reads ahead into its buffer, so the file may stand beyond what has been
    // consumed. Flush sets it back to the archive's own place, here just after the two bytes of
    // the WORD.
    ar.Flush();
    EXPECT_EQ(file.GetPosition(), 2u);
    BYTE direct = 0;
    ASSERT_EQ(file.Read(&direct, 1), 1u);
    EXPECT_EQ(direct, 0xAA);

    BYTE next = 0;
    // The archive goes on from wherever the file now stands. It must not use bytes buffered
    // earlier, or it would deliver 0xAA a second time.
    ar >> next;
    EXPECT_EQ(next, 0xBB);
    EXPECT_EQ(ar.GetBytesLeft(), 1u);
    ar.Close();
    // Close gives back what was read ahead as well: 0xCC was never taken, so the file stands at 4
    // and not at its end, 5.
    EXPECT_EQ(file.GetPosition(), 4u);
}

TEST(ArchiveTest, WrongDirectionAndClosedArchivesThrow)
{
    struct Case {
        const char* name;
        int expected;
        // The lambdas in the table capture nothing, which is what lets them convert to a plain
        // function pointer.
        void (*run)();
    };
    const Case cases[] = {
        {"writing while loading", CArchiveException::readOnly,
         [] { LoadBytes(Bytes{0, 0}, [](CArchive& ar) { ar << static_cast<WORD>(1); }); }},
        {"reading while storing", CArchiveException::writeOnly,
         [] {
             StoreBytes([](CArchive& ar) {
                 WORD w = 0;
                 ar >> w;
             });
         }},
        {"writing after Close", CArchiveException::genericException,
         [] {
             CMemFile file;
             CArchive ar(&file, CArchive::store);
             ar.Close();
             ar << 1;
         }},
    };
    // The exception also unwinds the archive and the file inside each case, so destroying an
    // archive after a refused operation is exercised too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CauseOf(c.run), c.expected);
    }
}

TEST(ArchiveTest, LargeWritesAndReadsCrossTheBuffer)
{
    // The pattern runs through all 256 byte values before it repeats, because 31 is odd. A block
    // displaced by anything but a multiple of 256 would not compare equal.
    Bytes block(100000);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<BYTE>(i * 31 + 7);
    // The single bytes before and after the block show that small and large transfers keep their
    // order: the first must not be overtaken by the block, and the last must follow it directly.
    const Bytes bytes = StoreBytes([&](CArchive& ar) {
        ar << static_cast<BYTE>(1);
        ar.Write(block.data(), static_cast<UINT>(block.size()));
        ar << static_cast<BYTE>(2);
    });
    ASSERT_EQ(bytes.size(), block.size() + 2);
    Bytes back(block.size());
    BYTE first = 0;
    BYTE last = 0;
    LoadBytes(bytes, [&](CArchive& ar) {
        ar >> first;
        ar.Read(back.data(), static_cast<UINT>(back.size()));
        ar >> last;
    });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(back, block);
    EXPECT_EQ(last, 2);
}

} // namespace
