#include "platform/core/TextCodec.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "形成了回路！" spelled in UTF-8 bytes; the same text as a literal is GBK.
const std::string kLoopUtf8 =
    "\xE5\xBD\xA2\xE6\x88\x90\xE4\xBA\x86\xE5\x9B\x9E\xE8\xB7\xAF\xEF\xBC\x81";

TEST(TextCodecTest, LiteralsAreGbkAtRunTime)
{
    EXPECT_EQ(CString("甲"), "\xBC\xD7");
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
    EXPECT_EQ(GbkFromUtf16(nullptr, 5), "");
}

TEST(TextCodecTest, LongTextConvertsWhole)
{
    std::string utf8;
    for (int i = 0; i < 500; ++i)
        utf8 += kLoopUtf8;
    const CString gbk = GbkFromUtf8(utf8);
    EXPECT_EQ(gbk.GetLength(), 500 * 12);
    EXPECT_EQ(gbk.Right(12), "形成了回路！");
    EXPECT_EQ(Utf8FromGbk(gbk), utf8);
}

} // namespace
