/*
 * Checks the string class CString on text in GBK, where a character is one or two bytes and the
 * second byte can look like an ASCII letter or a backslash. Lengths and positions count bytes, yet
 * searching, trimming, case changes, replacing and reversing step by whole characters. Positions
 * and counts outside the text have a defined result instead of being errors. The larger tests run
 * a table of rows whose name appears in the failure trace, and those that edit work on a copy of
 * the row's text.
 */
#include "platform/core/String.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Byte strings below are split after every \x escape ("\x81\x41" "BC") so the
// escape cannot swallow the hex digits that follow. 0x81 0x41, 0xB0 0x5A and
// 0x81 0x5C are GBK characters whose trail bytes equal 'A', 'Z' and '\\'.

namespace {

TEST(CStringTest, ConstructionKeepsEveryByte)
{
    EXPECT_EQ(CString(nullptr), "");
    EXPECT_EQ(CString('x', 3), "xxx");
    EXPECT_EQ(CString('x', -2), "");
    EXPECT_EQ(CString("abc", 2), "ab");

    // The length is given, so the NUL inside is kept as text; equality looks at the full length
    // and does not stop there.
    const CString embedded("a\0b", 3);
    EXPECT_EQ(embedded.GetLength(), 3);
    EXPECT_EQ(embedded.GetAt(2), 'b');
    EXPECT_NE(embedded, CString("a"));
    EXPECT_EQ(std::strlen(embedded), 1u); // C callers stop at the NUL

    CString moved(CString("\xBC\xD7"));
    EXPECT_EQ(moved.GetLength(), 2);
    // Writing into the copy must not reach the string it was copied from, even if the two were to
    // share storage.
    CString copy = moved;
    copy.SetAt(0, 'q');
    EXPECT_EQ(moved, "\xBC\xD7");
}

TEST(CStringTest, IndexingOutsideTheTextIsHarmless)
{
    CString s("ab");
    EXPECT_EQ(s[1], 'b');
    // Position 2 is one past the last character and already reads as NUL, like 100 or -1. Writes
    // outside the text are dropped and do not lengthen it.
    EXPECT_EQ(s.GetAt(2), '\0');
    EXPECT_EQ(s.GetAt(-1), '\0');
    EXPECT_EQ(s.GetAt(100), '\0');
    s.SetAt(5, 'x');
    s.SetAt(-1, 'x');
    s.SetAt(0, 'z');
    EXPECT_EQ(s, "zb");
}

TEST(CStringTest, ConcatenationWithEveryOperandKind)
{
    CString s("a");
    s += CString("b");
    s += "c";
    s += 'd';
    EXPECT_EQ(s, "abcd");
    EXPECT_EQ(s + "e", "abcde");
    EXPECT_EQ("0" + s, "0abcd");
    EXPECT_EQ(s + 'e', "abcde");
    EXPECT_EQ('0' + s, "0abcd");
    EXPECT_EQ(s + s, "abcdabcd");
    s = 'z';
    EXPECT_EQ(s, "z");
    s = static_cast<const char*>(nullptr);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringTest, CaseChangesLeaveGbkTrailBytesAlone)
{
    struct Row
    {
        const char* name;
        CString text;
        CString lower;
        CString upper;
    };
    // In 0x81 0x41 the second byte is the code of A. Adding 0x20 to it would give 0x81 0x61, a
    // different character, so just the plain letters around it change. A lead byte at the very end
    // has no partner and is left as it is.
    const std::vector<Row> rows = {
        {"trail byte like A", "ABC\x81\x41" "DEF", "abc\x81\x41" "def", "ABC\x81\x41" "DEF"},
        {"trail byte like Z", "\xB0\x5A" "Z", "\xB0\x5A" "z", "\xB0\x5A" "Z"},
        {"trail byte like a", "\x81\x61" "a", "\x81\x61" "a", "\x81\x61" "A"},
        {"consecutive GBK characters", "\xB0\xA1\x81\x41" "Q", "\xB0\xA1\x81\x41" "q", "\xB0\xA1\x81\x41" "Q"},
        {"lead byte at the end", "A\x81", "a\x81", "A\x81"},
        {"non-letters", "0-9_[]", "0-9_[]", "0-9_[]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CString lower = row.text;
        EXPECT_EQ(lower.MakeLower(), row.lower);
        CString upper = row.text;
        EXPECT_EQ(upper.MakeUpper(), row.upper);
    }
}

TEST(CStringTest, FindNeverMatchesATrailByte)
{
    struct Row
    {
        const char* name;
        std::function<int(const CString&)> call;
        CString text;
        int expected;
    };
    // Results are byte offsets. In 0x81 0x5C 'a' '\' 'a' the bytes at 1 and 2 look like the wanted
    // pair, but 1 is inside a character, so the match is at 3. In 'a' 0xB0 0xBC 0xD7 the
    // characters are 'a', 0xB0 0xBC and a lone 0xD7, so 0xBC 0xD7 is not found. A negative start
    // finds nothing, while an empty substring matches at the start given.
    const std::vector<Row> rows = {
        {"backslash after GBK character", [](const CString& s) { return s.Find('\\'); }, "\x81\x5C" "\\", 2},
        {"only a trail byte backslash", [](const CString& s) { return s.Find('\\'); }, "\x81\x5C" "ab", -1},
        {"letter after trail byte A", [](const CString& s) { return s.Find('A'); }, "\x81\x41" "A", 2},
        {"from a start position", [](const CString& s) { return s.Find('a', 1); }, "aba", 2},
        {"start at the end", [](const CString& s) { return s.Find('a', 3); }, "aba", -1},
        {"negative start", [](const CString& s) { return s.Find('a', -1); }, "aba", -1},
        {"substring across characters", [](const CString& s) { return s.Find("\\a"); }, "\x81\x5C" "a\\a", 3},
        {"substring of a trail byte", [](const CString& s) { return s.Find("Zz"); }, "\xB0\x5A" "z", -1},
        {"GBK substring", [](const CString& s) { return s.Find("\xBC\xD7"); }, "ab\xBC\xD7", 2},
        {"empty substring", [](const CString& s) { return s.Find("", 2); }, "abc", 2},
        {"substring start past end", [](const CString& s) { return s.Find("a", 4); }, "abc", -1},
        {"reverse, trail byte last", [](const CString& s) { return s.ReverseFind('\\'); }, "a\\\x81\x5C", 1},
        {"reverse, not found", [](const CString& s) { return s.ReverseFind('\\'); }, "\x81\x5C", -1},
        {"one of, trail byte skipped", [](const CString& s) { return s.FindOneOf("\\/"); }, "\x81\x5C" "x/", 3},
        {"one of, GBK member", [](const CString& s) { return s.FindOneOf("-\xBC\xD7"); }, "a\xB0\xA1\xBC\xD7", 3},
        {"one of, GBK member off boundary", [](const CString& s) { return s.FindOneOf("-\xBC\xD7"); }, "a\xB0\xBC\xD7", -1},
        {"one of, lone trail in set", [](const CString& s) { return s.FindOneOf("\xD7"); }, "\xBC\xD7", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.call(row.text), row.expected);
    }
}

// Reduces a comparison result to -1, 0 or 1, so that the tables depend on its sign and not on its
// size.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CStringTest, ComparisonsUseUnsignedBytesAndFoldOnlyAsciiLetters)
{
    struct Row
    {
        const char* name;
        CString a;
        CString b;
        int compare;
        int noCase;
    };
    // Bytes compare as unsigned: 0xB0 is 176 and sorts after z, 122, where a signed char would
    // make it -80. The row with _ (0x5F) shows the direction of folding: A (0x41) is smaller as it
    // stands, but folded to a (0x61) it is larger.
    const std::vector<Row> rows = {
        {"GBK sorts after ASCII", "\xB0\xA1", "z", 1, 1},
        {"equal", "\xB0\xA1" "x", "\xB0\xA1" "x", 0, 0},
        {"case differs", "abc", "ABC", 1, 0},
        {"prefix is smaller", "ab", "abc", -1, -1},
        {"empty", "", "a", -1, -1},
        {"trail bytes not folded", "\x81\x41", "\x81\x61", -1, -1},
        {"letters around GBK folded", "a\x81\x41" "b", "A\x81\x41" "B", 1, 0},
        {"fold is to lower case", "_", "A", 1, -1},
        {"high lead bytes", "\xFE\x40", "\x81\xFE", 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Sign(row.a.Compare(row.b)), row.compare);
        EXPECT_EQ(Sign(row.b.Compare(row.a)), -row.compare);
        EXPECT_EQ(Sign(row.a.Collate(row.b)), row.compare);
        EXPECT_EQ(Sign(row.a.CompareNoCase(row.b)), row.noCase);
        EXPECT_EQ(Sign(row.b.CompareNoCase(row.a)), -row.noCase);
        EXPECT_EQ(row.a < row.b, row.compare < 0);
        EXPECT_EQ(row.a > row.b, row.compare > 0);
        EXPECT_EQ(row.a <= row.b, row.compare <= 0);
        EXPECT_EQ(row.a >= row.b, row.compare >= 0);
        EXPECT_EQ(row.a == row.b, row.compare == 0);
        EXPECT_EQ(row.a != row.b, row.compare != 0);
        // The last two checks cover a plain C string on the right and on the left of the operator.
        EXPECT_EQ(row.a < row.b.GetString(), row.compare < 0);
        EXPECT_EQ(row.a.GetString() > row.b, row.compare > 0);
    }
}

TEST(CStringTest, TrimStepsByCharacter)
{
    struct Row
    {
        const char* name;
        std::function<void(CString&)> call;
        CString text;
        CString expected;
    };
    // Trimming from the right cannot judge the last byte alone. 0x81 followed by three 0x5C is one
    // character and two backslashes; two bytes go, and removing the third would leave a lone lead
    // byte. A set is read by characters too, so a lone 0xD7 in it does not match the end of 0xBC
    // 0xD7.
    const std::vector<Row> rows = {
        {"space after GBK character", [](CString& s) { s.TrimRight(); }, "\xB0\xA1 ", "\xB0\xA1"},
        {"all white space kinds", [](CString& s) { s.Trim(); }, " \t\v\f\r\nab c \r\n", "ab c"},
        {"only white space", [](CString& s) { s.Trim(); }, " \t ", ""},
        {"left leaves the right", [](CString& s) { s.TrimLeft(); }, "  a  ", "a  "},
        {"trail byte backslash kept", [](CString& s) { s.TrimRight('\\'); }, "\x81\x5C", "\x81\x5C"},
        {"backslashes after GBK", [](CString& s) { s.TrimRight('\\'); }, "\x81\x5C\\\\", "\x81\x5C"},
        {"char on both ends", [](CString& s) { s.Trim('-'); }, "--a-b--", "a-b"},
        {"set on the left", [](CString& s) { s.TrimLeft("+-"); }, "+-+x-", "x-"},
        {"set with a GBK character", [](CString& s) { s.Trim("\xBC\xD7"); }, "\xBC\xD7" "ab\xBC\xD7", "ab"},
        {"lone trail byte in set", [](CString& s) { s.TrimRight("\xD7"); }, "\xBC\xD7", "\xBC\xD7"},
        {"trail byte A and set of A", [](CString& s) { s.TrimRight("A"); }, "\x81\x41" "AA", "\x81\x41"},
        {"empty text", [](CString& s) { s.Trim(); }, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CString s = row.text;
        row.call(s);
        EXPECT_EQ(s, row.expected);
    }
}

TEST(CStringTest, MidLeftRightClampToTheText)
{
    const CString s("hello");
    struct Row
    {
        const char* name;
        CString actual;
        CString expected;
    };
    // A negative start moves to 0 and the count stays: Mid(-2, 3) gives hel, not h. These calls
    // count bytes, so Left(1) can cut a character in half and return the lone lead byte.
    const std::vector<Row> rows = {
        {"mid inside", s.Mid(1, 3), "ell"},
        {"mid count past end", s.Mid(3, 10), "lo"},
        {"mid negative first", s.Mid(-2, 3), "hel"},
        {"mid negative count", s.Mid(1, -1), ""},
        {"mid first past end", s.Mid(9, 2), ""},
        {"mid to the end", s.Mid(2), "llo"},
        {"mid to the end, negative", s.Mid(-3), "hello"},
        {"mid to the end, past end", s.Mid(7), ""},
        {"left", s.Left(2), "he"},
        {"left too long", s.Left(99), "hello"},
        {"left negative", s.Left(-1), ""},
        {"right", s.Right(2), "lo"},
        {"right too long", s.Right(99), "hello"},
        {"right negative", s.Right(-5), ""},
        {"left counts bytes", CString("\xBC\xD7" "a").Left(1), "\xBC"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.actual, row.expected);
    }
}

TEST(CStringTest, EditingOperations)
{
    struct Row
    {
        const char* name;
        std::function<int(CString&)> call;
        CString text;
        CString expected;
        // What the call returns: the number of changes for Replace and Remove, the new length for
        // Insert and Delete.
        int result;
    };
    // After a replacement the search goes on behind the text it consumed: in aaa the first two
    // letters become b and one a is left, giving ba and 1. An empty pattern, or replacing a
    // character with itself, changes nothing and counts 0. Delete with index -1 starts at 0 and
    // still removes two bytes.
    const std::vector<Row> rows = {
        {"replace char skips trail byte", [](CString& s) { return s.Replace('\\', '/'); }, "\x81\x5C" "\\", "\x81\x5C/", 1},
        {"replace char with itself", [](CString& s) { return s.Replace('a', 'a'); }, "aa", "aa", 0},
        {"replace string", [](CString& s) { return s.Replace("ab", "xyz"); }, "abab-ab", "xyzxyz-xyz", 3},
        {"replace is not overlapping", [](CString& s) { return s.Replace("aa", "b"); }, "aaa", "ba", 1},
        {"replace with nothing", [](CString& s) { return s.Replace("b", nullptr); }, "abc", "ac", 1},
        {"replace empty pattern", [](CString& s) { return s.Replace("", "x"); }, "abc", "abc", 0},
        {"replace inside a character", [](CString& s) { return s.Replace("\\a", "X"); }, "\x81\x5C" "a", "\x81\x5C" "a", 0},
        {"replace GBK text", [](CString& s) { return s.Replace("\xBC\xD7", "A"); }, "\xBC\xD7\xBC\xD7", "AA", 2},
        {"remove skips trail byte", [](CString& s) { return s.Remove('\\'); }, "\\\x81\x5C\\", "\x81\x5C", 2},
        {"remove nothing", [](CString& s) { return s.Remove('z'); }, "abc", "abc", 0},
        {"insert char", [](CString& s) { return s.Insert(1, 'x'); }, "ab", "axb", 3},
        {"insert before start", [](CString& s) { return s.Insert(-4, 'x'); }, "ab", "xab", 3},
        {"insert past end", [](CString& s) { return s.Insert(9, "yz"); }, "ab", "abyz", 4},
        {"delete", [](CString& s) { return s.Delete(1, 2); }, "abcd", "ad", 2},
        {"delete one by default", [](CString& s) { return s.Delete(0); }, "abcd", "bcd", 3},
        {"delete past end", [](CString& s) { return s.Delete(2, 10); }, "abcd", "ab", 2},
        {"delete negative index", [](CString& s) { return s.Delete(-1, 2); }, "abcd", "cd", 2},
        {"delete index past end", [](CString& s) { return s.Delete(7, 1); }, "abcd", "abcd", 4},
        {"delete negative count", [](CString& s) { return s.Delete(1, -3); }, "abcd", "abcd", 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CString s = row.text;
        EXPECT_EQ(row.call(s), row.result);
        EXPECT_EQ(s, row.expected);
    }
}

TEST(CStringTest, MakeReversePairsGbkBytesCorrectly)
{
    struct Row
    {
        const char* name;
        CString text;
        CString expected;
    };
    // The bytes 0xB0 0xA1 0xB0 0xA2 could each be a lead byte, so the pairs can be told apart just
    // by stepping from the start of the text. A lead byte without a partner moves as a character
    // of one byte.
    const std::vector<Row> rows = {
        {"ASCII", "abc", "cba"},
        {"GBK in the middle", "a\xB0\xA1" "b", "b\xB0\xA1" "a"},
        {"run of lead-range bytes", "\xB0\xA1\xB0\xA2" "x", "x\xB0\xA2\xB0\xA1"},
        {"ASCII trail bytes", "\x81\x41\x81\x5C", "\x81\x5C\x81\x41"},
        {"lone lead byte at the end", "a\x81", "\x81" "a"},
        {"empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CString s = row.text;
        EXPECT_EQ(s.MakeReverse(), row.expected);
    }
}

TEST(CStringTest, FormatHandlesAnyLength)
{
    const std::string longText(3000, 'x');
    CString s;
    s.Format("[%s]%d", longText.c_str(), 7);
    // Two brackets, 3000 letters and one digit make 3003.
    EXPECT_EQ(s.GetLength(), 3003);
    EXPECT_EQ(s.Left(2), "[x");
    EXPECT_EQ(s.Right(2), "]7");

    s.Format("%d\xCC\xEC", 5);
    EXPECT_EQ(s, "5\xCC\xEC");
    // %05.1f pads with zeros to width 5. 2.25 lies exactly halfway in binary and rounds to the
    // even digit, giving 002.2.
    s.AppendFormat("-%05.1f-%s", 2.25, "\xBC\xD7");
    EXPECT_EQ(s, "5\xCC\xEC-002.2-\xBC\xD7");

    CString big('y', 2000);
    big.AppendFormat("%s", longText.c_str());
    EXPECT_EQ(big.GetLength(), 5000);
    // Byte 1999 is the last y and byte 2000 the first x, so this looks at the seam between old and
    // appended text.
    EXPECT_EQ(big.Mid(1999, 2), "yx");
}

TEST(CStringTest, FormatMayReadItsOwnText)
{
    CString s("abc");
    // Both arguments point into the string being overwritten, so the result has to be complete
    // before the old text is given up.
    s.Format("%s-%s", s.GetString(), static_cast<LPCTSTR>(s));
    EXPECT_EQ(s, "abc-abc");

    CString big('z', 1500);
    big.Format("<%s>", big.GetString());
    EXPECT_EQ(big.GetLength(), 1502);
    EXPECT_EQ(big.Right(2), "z>");
}

TEST(CStringTest, BufferAccess)
{
    CString s("old text");
    std::strcpy(s.GetBuffer(20), "new");
    // Without an argument the new length is taken from the NUL that strcpy wrote, so it becomes 3
    // and not the old 8.
    s.ReleaseBuffer();
    EXPECT_EQ(s, "new");

    char* p = s.GetBuffer(0);
    EXPECT_EQ(std::string(p), "new");
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, "ne");

    // The length is 4 from here on, so the bytes can be filled in without a ReleaseBuffer
    // afterwards.
    char* q = s.GetBufferSetLength(4);
    std::memcpy(q, "\xBC\xD7" "ab", 4);
    EXPECT_EQ(s, "\xBC\xD7" "ab");
    EXPECT_EQ(s.GetLength(), 4);
    EXPECT_EQ(s.GetString()[4], '\0');

    // A buffer filled to its last byte still ends at the requested length.
    char* r = s.GetBuffer(8);
    std::memcpy(r, "12345678", 8);
    s.ReleaseBuffer();
    EXPECT_EQ(s, "12345678");
}

TEST(CStringTest, SpansAndTokens)
{
    EXPECT_EQ(CString("aabxa").SpanIncluding("ab"), "aab");
    EXPECT_EQ(CString("xyz").SpanIncluding("ab"), "");
    EXPECT_EQ(CString("ab;cd").SpanExcluding(";,"), "ab");
    EXPECT_EQ(CString("abc").SpanExcluding(";"), "abc");
    EXPECT_EQ(CString("\x81\x5C" "\\b").SpanExcluding("\\"), "\x81\x5C");
    EXPECT_EQ(CString("\xBC\xD7\xBC\xD7" "a").SpanIncluding("\xBC\xD7"), "\xBC\xD7\xBC\xD7");

    struct Row
    {
        const char* name;
        CString text;
        const char* tokens;
        std::vector<CString> expected;
    };
    // Runs of delimiters give no empty tokens, and an empty delimiter set returns the text whole.
    const std::vector<Row> rows = {
        {"delimiters everywhere", ",a,,b,", ",", {"a", "b"}},
        {"two delimiters", "a b;c", " ;", {"a", "b", "c"}},
        {"only delimiters", ",,,", ",", {}},
        {"empty text", "", ",", {}},
        {"trail byte is not a delimiter", "\x81\x5C\\b", "\\", {"\x81\x5C", "b"}},
        {"GBK delimiter", "\xBC\xD7\xA1\xA2\xD2\xD2" "x", "\xA1\xA2", {"\xBC\xD7", "\xD2\xD2" "x"}},
        {"no delimiters given", "a,b", "", {"a,b"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<CString> tokens;
        int pos = 0;
        // pos carries the place to go on from and becomes -1 when no token was left; the string
        // returned with it is not a token. The last real token still comes back with another value
        // in pos, so testing pos after each call loses nothing.
        for (CString token = row.text.Tokenize(row.tokens, pos); pos != -1;
             token = row.text.Tokenize(row.tokens, pos)) {
            tokens.push_back(token);
            // Ends the test if pos does not reach -1; the rows expect three tokens at most.
            ASSERT_LE(tokens.size(), 10u) << "tokenizing does not end";
        }
        EXPECT_EQ(tokens, row.expected);
    }
}

TEST(CStringTest, PrintsAsQuotedUtf8)
{
    // Printing converts to UTF-8: 0xBC 0xD7 is 甲, U+7532, which takes the three bytes 0xE7 0x94
    // 0xB2. The quote and the line break are escaped.
    EXPECT_EQ(::testing::PrintToString(CString("\xBC\xD7" "a\"\n")), "\"\xE7\x94\xB2" "a\\\"\\x0A\"");
}

} // namespace
