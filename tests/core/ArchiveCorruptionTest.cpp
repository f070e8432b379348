// Damaged archives: every truncation, a table of crafted faults and a seeded
// run of random mutations must end in the archive exception (or in a clean
// load), never in a crash, a hang, a huge allocation or a leak (the
// sanitizer build checks the last three).

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Archive.h"
#include "tests/core/ArchiveTestRecords.h"

namespace {

using Bytes = std::vector<BYTE>;

// Keeps the low 16 bits of v, low byte first, whatever the byte order of the machine: U16(0x8005)
// gives 05 80. Higher bits are dropped silently.
Bytes U16(unsigned v)
{
    return {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8)};
}

// Four bytes, low byte first: the tag 0x80000000 | 70000 becomes 70 11 01 80.
Bytes U32(unsigned long v)
{
    return {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 24)};
}

// Joins the parts in the order given. In the lists passed here, braces spell out the bytes
// themselves while parentheses mean a count and a value: {0x01, 'k'} is two bytes, Bytes(8, 0) is
// eight zeros.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The tag that brings a class into the stream for the first time: 0xFFFF, schema, name length,
// then the name without its terminating zero. "CTestNode" takes 2 + 2 + 2 + 9 = 15 bytes.
Bytes ClassIntro(const char* name, unsigned schema = 1)
{
    const auto length = std::strlen(name);
    return Concat({U16(0xFFFF), U16(schema), U16(static_cast<unsigned>(length)), Bytes(name, name + length)});
}

// A node record with the given stored title and no content.
Bytes NodeRecordTitled(const Bytes& title)
{
    const Bytes emptyLeaf = Concat({U32(2), {0x00}, U32(0), Bytes(8, 0), U16(0), U32(0), Bytes(8, 0), Bytes(4, 0),
                                    Bytes(8, 0)});
    // Version 1 and the title come first, then four zero counts, of which the first three are the
    // array's, the map's and the words'. The crafted cases below repeat this order up to the field
    // they damage, so a change of the record layout must be made in both places.
    return Concat({U32(1), title, U16(0), U16(0), U16(0), U16(0), emptyLeaf});
}

// The single zero byte is the length of an empty title.
Bytes EmptyNodeRecord()
{
    return NodeRecordTitled({0x00});
}

// The archive only reads through the raw pointer; the tree is freed on return, and the bytes
// outlive it.
Bytes TreeBytes()
{
    std::unique_ptr<CTestNode> pTree(MakeTestTree());
    return StoreBytes([&](CArchive& ar) { ar << pTree.get(); });
}

TEST(ArchiveCorruptionTest, EveryTruncationEndsEarly)
{
    // The whole stream must load first, otherwise a failure of the cuts would prove nothing.
    // Lengths run from 0 to one byte short of the whole, so the loader has to need even the last
    // byte.
    const Bytes bytes = TreeBytes();
    ASSERT_EQ(TryLoadNode(bytes), CArchiveException::none);
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        // A copy of exactly this length, so that a read past the cut leaves the buffer instead of
        // finding the rest of the tree.
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(TryLoadNode(cut), CArchiveException::endOfFile);
    }
}

TEST(ArchiveCorruptionTest, CraftedFaultsAreRefusedWithTheirCause)
{
    struct Case {
        const char* name;
        Bytes bytes;
        int expected;
    };
    // Classes and objects share one run of numbers: this introduction makes the class 1 and the
    // root node 2. Hence 0x8001 means another node of the known class, 0x8002 wrongly uses the
    // root as a class, and a plain 2 refers back to the root. A count of 0xFFFF says that a 32-bit
    // count follows.
    const Bytes node = ClassIntro("CTestNode");
    const Case cases[] = {
        {"well-formed empty node", Concat({node, EmptyNodeRecord()}), CArchiveException::none},
        {"null reference", U16(0), CArchiveException::none},
        {"unknown class name", Concat({ClassIntro("CNoSuchClass"), EmptyNodeRecord()}), CArchiveException::badClass},
        {"class name of a non-serialisable class", Concat({ClassIntro("CObArray"), U16(0)}),
         CArchiveException::badClass},
        {"class name of length 0", Concat({U16(0xFFFF), U16(1), U16(0)}), CArchiveException::badClass},
        {"class name longer than any class", Concat({U16(0xFFFF), U16(1), U16(5000), Bytes(5000, 'C')}),
         CArchiveException::badClass},
        {"another class where a node is required", Concat({ClassIntro("CTestTiny"), U32(1)}),
         CArchiveException::badClass},
        {"wrong class inside a typed array",
         Concat({node, U32(1), {0x00}, U16(1), ClassIntro("CTestTiny"), U32(1)}), CArchiveException::badClass},
        {"schema that a fixed-schema class cannot read", Concat({ClassIntro("CTestStrict", 2), U32(1)}),
         CArchiveException::badSchema},
        {"unknown record version", Concat({node, U32(9)}), CArchiveException::badSchema},
        {"class number never seen", Concat({U16(0x8005), EmptyNodeRecord()}), CArchiveException::badIndex},
        {"long class number never seen", Concat({U16(0x7FFF), U32(0x80000000u | 70000)}),
         CArchiveException::badIndex},
        {"class number 0", Concat({U16(0x8000)}), CArchiveException::badIndex},
        {"reference to an object never read", U16(5), CArchiveException::badIndex},
        {"class tag naming an object", Concat({node, U32(1), {0x00}, U16(1), U16(0x8002)}),
         CArchiveException::badIndex},
        {"element that refers back to its own parent", Concat({node, U32(1), {0x00}, U16(1), U16(2)}),
         CArchiveException::badIndex},
        {"array count beyond the file", Concat({node, U32(1), {0x00}, U16(0xFFFF), U32(0xFFFFFFFF), U16(0)}),
         CArchiveException::endOfFile},
        {"word count beyond the file", Concat({node, U32(1), {0x00}, U16(0), U16(0), U16(0xFFFF), U32(0x40000000)}),
         CArchiveException::endOfFile},
        {"text length beyond the file", Concat({node, U32(1), {0xFF, 0xFF, 0xFF}, U32(0xFFFFFFF0), Bytes(16, 'a')}),
         CArchiveException::endOfFile},
        {"UTF-16 length beyond the file", Concat({node, U32(1), {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}, Bytes(10, 0)}),
         CArchiveException::endOfFile},
        {"UTF-16 text with a lone surrogate", Concat({node, NodeRecordTitled({0xFF, 0xFE, 0xFF, 0x01, 0x00, 0xD8})}),
         CArchiveException::none},
        {"second UTF-16 marker", Concat({node, U32(1), {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF}, Bytes(10, 0)}),
         CArchiveException::genericException},
        {"duplicate map key",
         Concat({node, U32(1), {0x00}, U16(0), U16(2), {0x01, 'k'}, U16(0x8001), EmptyNodeRecord(), {0x01, 'k'},
                 U16(0x8001), EmptyNodeRecord()}),
         CArchiveException::genericException},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases expecting none matter as much as the faults: they show that the shared
        // building blocks are well-formed, so a refusal comes from the one damaged field.
        EXPECT_EQ(TryLoadNode(c.bytes), c.expected);
    }
}

TEST(ArchiveCorruptionTest, DeepNestingIsRefusedBeforeTheStackRunsOut)
{
    // Node inside node, each the only child of its parent's map.
    const int depth = 5000;
    Bytes bytes = Concat({ClassIntro("CTestNode")});
    // One level is this head of 11 bytes (version, empty title, no array elements, one map entry
    // with key "c") and the 2-byte class tag of the child. The stream stops after the last tag, so
    // a loader that went all the way down would report endOfFile; genericException shows that the
    // depth limit stopped it earlier.
    const Bytes head = Concat({U32(1), {0x00}, U16(0), U16(1), {0x01, 'c'}});
    for (int i = 0; i < depth; ++i) {
        bytes.insert(bytes.end(), head.begin(), head.end());
        const Bytes tag = U16(0x8001);
        bytes.insert(bytes.end(), tag.begin(), tag.end());
    }
    EXPECT_EQ(TryLoadNode(bytes), CArchiveException::genericException);

    // A nesting well below the limit loads.
    std::unique_ptr<CTestNode> pRoot(new CTestNode);
    CTestNode* pParent = pRoot.get();
    // The root and kMaxLoadDepth - 1 children make a chain of kMaxLoadDepth nodes. Each child is
    // reachable only through its parent's map.
    for (int i = 0; i < CArchive::kMaxLoadDepth - 1; ++i) {
        auto* pChild = new CTestNode;
        pParent->m_children.SetAt("c", pChild);
        pParent = pChild;
    }
    const Bytes deep = StoreBytes([&](CArchive& ar) { ar << pRoot.get(); });
    EXPECT_EQ(TryLoadNode(deep), CArchiveException::none);
}

TEST(ArchiveCorruptionTest, RandomMutationsEndInTheArchiveException)
{
    const Bytes original = TreeBytes();
    // The fixed seed makes a failing round repeatable; the trace gives its number.
    std::mt19937 random(20240311);
    int refused = 0;
    int loaded = 0;
    for (int round = 0; round < 4000; ++round) {
        Bytes bytes = original;
        const int edits = 1 + static_cast<int>(random() % 4);
        // Earlier edits may have removed every byte, and the modulo below would then divide by
        // zero.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 5) {
            case 0: // one byte replaced
                bytes[at] = static_cast<BYTE>(random());
                break;
            case 1: // one bit flipped
                bytes[at] ^= static_cast<BYTE>(1u << (random() % 8));
                break;
            case 2: // an extreme value where a length or tag may stand
                bytes[at] = (random() % 2) ? 0xFF : 0x00;
                break;
            case 3: // bytes lost
                // Removes 1 to 8 bytes, but never past the end: with 10 bytes, at = 8 and a draw
                // of 7, the end is min(10, 16) = 10 and two bytes go.
                bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                            bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), at + 1 + random() % 8)));
                break;
            default: // bytes added
                // Inserts 1 to 8 copies of one random byte before the chosen position, which
                // shifts all that follows.
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), 1 + random() % 8,
                             static_cast<BYTE>(random()));
                break;
            }
        }
        SCOPED_TRACE(round);
        // Anything other than the archive exception escapes and fails the test.
        const int cause = TryLoadNode(bytes);
        if (cause == CArchiveException::none)
            ++loaded;
        else
            ++refused;
    }
    // Most damage is noticed; some (a changed number or text byte) is not.
    EXPECT_GT(refused, 2000);
    // A loader that refused everything would pass the check above; this one demands that some
    // rounds still load.
    EXPECT_GT(loaded, 0);
}

} // namespace
