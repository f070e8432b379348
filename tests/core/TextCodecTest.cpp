/*
 * Checks the conversions between GBK text in a CString and UTF-8 or UTF-16, where input that
 * cannot be read becomes '?'. Tables of short texts fix the exact bytes; a long text, random texts
 * and several threads then cover what the tables cannot. The random test takes FreshConversion, a
 * plain iconv loop with a descriptor opened for one text, as its reference, so agreement over many
 * texts in a row shows that nothing is carried from one text to the next.
 */
#include "platform/core/TextCodec.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// "形成了回路！" spelled in UTF-8 bytes; the same text as a literal is GBK.
const std::string kLoopUtf8 =
    "\xE5\xBD\xA2\xE6\x88\x90\xE4\xBA\x86\xE5\x9B\x9E\xE8\xB7\xAF\xEF\xBC\x81";

TEST(TextCodecTest, LiteralsAreGbkAtRunTime)
{
    EXPECT_EQ(CString("甲"), "\xBC\xD7");
    // GetLength counts bytes: six characters of two bytes each.
    EXPECT_EQ(CString("形成了回路！").GetLength(), 12);
}

TEST(TextCodecTest, ChineseTextRoundTrips)
{
    const CString gbk = GbkFromUtf8(kLoopUtf8);
    EXPECT_EQ(gbk, "形成了回路！");
    EXPECT_EQ(Utf8FromGbk(gbk), kLoopUtf8);
    EXPECT_EQ(Utf8FromGbk(CString("形成了回路！")), kLoopUtf8);
}

TEST(TextCodecTest, FromUtf8)
{
    struct Row
    {
        const char* name;
        std::string utf8;
        CString expected;
    };
    // An incomplete character at the end gives a single '?', while ED A0 80 gives three, because
    // each of its bytes is rejected and skipped by itself. The literals are split before a letter
    // such as b, which a hex escape would otherwise take in as another digit.
    const std::vector<Row> rows = {
        {"empty", "", ""},
        {"ASCII", "Plan 1\\a", "Plan 1\\a"},
        {"mixed", "A\xE7\x94\xB2" "b", "A\xBC\xD7" "b"},
        {"embedded NUL", std::string("a\0b", 3), CString("a\0b", 3)},
        // Characters outside GBK keep a four-byte GB18030 form.
        {"outside GBK", "\xF0\x9F\x98\x80", "\x94\x39\xFC\x36"},
        {"invalid byte", "a\xFF" "b", "a?b"},
        {"stray continuation byte", "\x80" "x", "?x"},
        {"cut off at the end", "a\xE7\x94", "a?"},
        {"surrogate encoded", "\xED\xA0\x80" "z", "???z"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GbkFromUtf8(row.utf8), row.expected);
    }
}

TEST(TextCodecTest, ToUtf8)
{
    struct Row
    {
        const char* name;
        CString gbk;
        std::string expected;
    };
    // The trail bytes 0x41 and 0x5C equal 'A' and the backslash, so a converter that let them
    // through as ASCII would break the pairs. 81 30 is the first half of a four-byte form and
    // gives one '?', not two.
    const std::vector<Row> rows = {
        {"empty", "", ""},
        {"ASCII", "C:/plans/a.prj", "C:/plans/a.prj"},
        {"trail bytes like ASCII", "\x81\x41\x81\x5C", "\xE4\xB8\x84\xE4\xB9\x97"},
        {"four-byte form", "\x94\x39\xFC\x36", "\xF0\x9F\x98\x80"},
        {"byte 0xFF", "a\xFF" "b", "a?b"},
        {"lead byte at the end", "ab\xB0", "ab?"},
        {"four-byte form cut off", "\x81\x30", "?"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Utf8FromGbk(row.gbk), row.expected);
    }
}

TEST(TextCodecTest, FromUtf16)
{
    struct Row
    {
        const char* name;
        std::u16string utf16;
        CString expected;
    };
    const std::vector<Row> rows = {
        {"empty", u"", ""},
        {"Chinese", u"形成了回路！", "形成了回路！"},
        {"ASCII", u"A-1", "A-1"},
        {"surrogate pair", std::u16string{0xD83D, 0xDE00}, "\x94\x39\xFC\x36"},
        {"lone high surrogate", std::u16string{0xD800, u'a'}, "?a"},
        {"lone low surrogate", std::u16string{u'a', 0xDC00}, "a?"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GbkFromUtf16(row.utf16.data(), row.utf16.size()), row.expected);
    }
    // A null pointer gives empty text even when the length is not zero.
    EXPECT_EQ(GbkFromUtf16(nullptr, 5), "");
}

TEST(TextCodecTest, LongTextConvertsWhole)
{
    // 500 copies are 9000 bytes of UTF-8 and 6000 of GBK. Checking the tail as well as the length
    // shows up bytes lost or shifted part way through.
    std::string utf8;
    for (int i = 0; i < 500; ++i)
        utf8 += kLoopUtf8;
    const CString gbk = GbkFromUtf8(utf8);
    EXPECT_EQ(gbk.GetLength(), 500 * 12);
    EXPECT_EQ(gbk.Right(12), "形成了回路！");
    EXPECT_EQ(Utf8FromGbk(gbk), utf8);
}

// The plain form every conversion had before converters were kept: a new
// descriptor per text, an invalid or cut-off sequence giving '?'.
std::string FreshConversion(const char* to, const char* from, const std::string& in, std::size_t unit)
{
    iconv_t cd = iconv_open(to, from);
    std::string out;
    // iconv takes a non-const pointer to its input although it does not write there.
    auto* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char buffer[64];
    while (left > 0) {
        char* dst = buffer;
        std::size_t room = sizeof buffer;
        const std::size_t rc = iconv(cd, &src, &left, &dst, &room);
        // errno is saved at once, because the append below may allocate and change it.
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (rc != static_cast<std::size_t>(-1))
            break;
        // The buffer is full. iconv has already moved src and left past what it converted, so the
        // loop simply goes on with an empty buffer.
        if (error == E2BIG)
            continue;
        out += '?';
        // Anything but EILSEQ here means the text ends inside a character: the '?' stands for the
        // whole rest.
        if (error != EILSEQ)
            break;
        // Skips one byte, or two for UTF-16 so that the next read starts on a code unit again.
        const std::size_t skip = std::min(unit, left);
        src += skip;
        left -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = buffer;
    std::size_t room = sizeof buffer;
    // A null input asks iconv for any closing bytes it still holds.
    iconv(cd, nullptr, nullptr, &dst, &room);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    iconv_close(cd);
    return out;
}

// Random texts of ASCII, GBK pairs, four-byte forms, stray bytes and
// characters cut off at the end, converted one after another: the kept
// converters and the ASCII shortcut give what a fresh descriptor gives, and
// a text cut off in the middle of a character leaves nothing for the next.
TEST(TextCodecTest, KeptConvertersGiveWhatFreshOnesGive)
{
    std::mt19937 random(7);
    // The first four pieces must stay the ASCII ones, since the ASCII-only rounds pick from
    // indexes 0 to 3.
    const std::vector<std::string> pieces = {"a",        "Plan-7 ", "\\", std::string(1, '\0'), "\xBC\xD7",
                                             "\x81\x5C", "\x94\x39\xFC\x36", "\xFF",  "\xB0",          "\x81\x30",
                                             "\xE7\x94\xB2", "\xE7\x94", "\x80",  "\xF0\x9F\x98\x80"};
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 6);
        const bool asciiOnly = random() % 3 == 0;
        for (int k = 0; k < length; ++k)
            text += pieces[random() % (asciiOnly ? 4 : pieces.size())];
        SCOPED_TRACE(round);
        const CString gbk(text.data(), static_cast<int>(text.size()));
        EXPECT_EQ(Utf8FromGbk(gbk), FreshConversion("UTF-8", "GB18030", text, 1));
        const std::string fromUtf8 = FreshConversion("GB18030", "UTF-8", text, 1);
        EXPECT_EQ(GbkFromUtf8(text), CString(fromUtf8.data(), static_cast<int>(fromUtf8.size())));
        std::u16string utf16;
        // About a third of the units are surrogates from 0xD800 to 0xDFFF, mostly unpaired; the
        // others lie below 0x9FFF.
        for (int k = 0; k < length; ++k)
            utf16 += static_cast<char16_t>(random() % 3 == 0 ? 0xD800 + random() % 0x800 : random() % 0x9FFF);
        // The units are handed over as raw bytes, which match UTF-16LE on a little-endian machine.
        const std::string units(reinterpret_cast<const char*>(utf16.data()), utf16.size() * sizeof(char16_t));
        const std::string fromUtf16 = FreshConversion("GB18030", "UTF-16LE", units, 2);
        EXPECT_EQ(GbkFromUtf16(utf16.data(), utf16.size()),
                  CString(fromUtf16.data(), static_cast<int>(fromUtf16.size())));
    }
}

TEST(TextCodecTest, EveryThreadConvertsOnItsOwn)
{
    std::vector<std::string> results(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < results.size(); ++t) {
        // t is captured by value because the loop goes on changing it. Each thread writes its own
        // element, so no lock is needed, and the results are read after the joins. The cut-off
        // lead byte at the end of the text would spoil the next conversion if its state were kept
        // or shared.
        threads.emplace_back([&results, t] {
            for (int i = 0; i < 200; ++i)
                results[t] = Utf8FromGbk(CString("形成了回路！") + "\xB0");
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string& result : results)
        EXPECT_EQ(result, kLoopUtf8 + "?");
}

} // namespace
