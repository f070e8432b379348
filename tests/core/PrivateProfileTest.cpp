/*
 * Checks the INI-reading calls GetPrivateProfileString and GetPrivateProfileInt against small
 * files written into a temporary folder. Table-driven cases compare the returned number and the
 * text left in the buffer. The string and integer tests read the same text, kIni, so an edit there
 * can change what either expects. Lengths count GBK bytes, not characters, and several cases watch
 * that a two-byte character is neither split nor half matched.
 */
#include "platform/core/PrivateProfile.h"

#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/Printers.h"
#include "tests/support/TempDir.h"

namespace {

// Literals here are GBK at run time, so this file is written as the program's
// configuration files are: in GBK, with Windows line ends.
const char kIni[] =
    "; settings\r\n"
    "Stray=before any section\r\n"
    "[App_Info]\r\n"
    "APP_NAME = 计划软件  \r\n"
    "PROFILENAME=\"quoted value\"\r\n"
    "ICO='single'\r\n"
    "Mismatch=\"half'\r\n"
    "   Indented\t=\tyes\r\n"
    "NoValue\r\n"
    "Empty=\r\n"
    "Inner=a = b\r\n"
    "\x81\x41=trail byte A\r\n"
    "[about_info]\r\n"
    "Key=v1\n"
    "[\x81\x5Dx]\n"
    "k=behind a trail byte like ']'\n"
    "[APP_INFO]\r\n"
    "Later=from the second occurrence\r\n"
    "APP_NAME=shadowed\r\n"
    "[Numbers]\r\n"
    "Plain=42\r\n"
    "Neg=-5\r\n"
    "Hex=0x1F\r\n"
    "Junk=abc\r\n"
    "Mixed=12abc\r\n"
    "Blank=\r\n"
    "Quoted=\"7\"\r\n";

void WriteFile(const std::filesystem::path& p, const std::string& bytes)
{
    // The temporary stream closes the file at the end of this statement, so a caller can read it
    // back at once; binary mode keeps the line ends and GBK bytes as given.
    std::ofstream(p, std::ios::binary) << bytes;
}

} // namespace

TEST(PrivateProfile, StringsFollowTheWin32Rules)
{
    TempDir dir;
    WriteFile(dir.Path() / "Velkory.ini", kIni);
    const CString ini = dir.Gbk("Velkory.ini");
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* def;
        // Size told to the call, terminator included. It stays below the real size of the buffer,
        // so a cut can be checked without a smaller array.
        DWORD size;
        const char* expected;
        DWORD result;
    };
    // 计划软件 is 8 bytes in GBK. Size 4 leaves 3 bytes for text, and the second character would need
    // a fourth, so 2 bytes come back; size 5 leaves 4, enough for two characters. Key 0x81 0x61
    // must miss 0x81 0x41, because folding that 0x41 like the letter A would turn one character
    // into another.
    const Case cases[] = {
        {"case-insensitive, trimmed", "app_info", "app_name", "x", 100, "计划软件", 8},
        {"double quotes stripped", "App_Info", "PROFILENAME", "", 100, "quoted value", 12},
        {"single quotes stripped", "App_Info", "ICO", "", 100, "single", 6},
        {"unmatched quotes kept", "App_Info", "Mismatch", "", 100, "\"half'", 6},
        {"indented key, tabs", "App_Info", "indented", "", 100, "yes", 3},
        {"key without '=' gives the default", "App_Info", "NoValue", "dflt", 100, "dflt", 4},
        {"empty value is not the default", "App_Info", "Empty", "dflt", 100, "", 0},
        {"value keeps later '='", "App_Info", "Inner", "", 100, "a = b", 5},
        {"missing key, default loses trailing blanks", "App_Info", "Missing", "def  ", 100, "def", 3},
        {"missing section", "Nowhere", "APP_NAME", "rudoviro", 100, "rudoviro", 8},
        {"null default", "Nowhere", "APP_NAME", nullptr, 100, "", 0},
        {"key before any section is not found", "", "Stray", "d", 100, "d", 1},
        {"trail byte 0x41 is not folded", "App_Info", "\x81\x61", "none", 100, "none", 4},
        {"trail byte key itself", "App_Info", "\x81\x41", "none", 100, "trail byte A", 12},
        {"section name holding a trail byte 0x5D", "\x81\x5Dx", "K", "", 100, "behind a trail byte like ']'", 28},
        {"repeated section adds keys", "app_info", "Later", "", 100, "from the second occurrence", 26},
        {"first occurrence wins", "APP_INFO", "APP_NAME", "", 100, "计划软件", 8},
        {"cut to the buffer", "App_Info", "PROFILENAME", "", 4, "quo", 3},
        {"never inside a character", "App_Info", "APP_NAME", "", 4, "计", 2},
        {"whole characters that fit", "App_Info", "APP_NAME", "", 5, "计划", 4},
        {"default cut too", "Nowhere", "x", "abcdef", 3, "ab", 2},
        {"one-byte buffer", "App_Info", "APP_NAME", "", 1, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[128];
        // A forgotten terminator shows up this way: the text would run on into the filler and fail
        // the comparison.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, c.def, buffer, c.size, ini), c.result);
        EXPECT_EQ(CString(buffer), CString(c.expected));
    }
}

TEST(PrivateProfile, MissingFileGivesDefaults)
{
    TempDir dir;
    char buffer[32];
    EXPECT_EQ(GetPrivateProfileString("App_Info", "APP_NAME", "rudoviro", buffer, sizeof buffer,
                                      dir.Gbk("none.ini")), 8u);
    EXPECT_EQ(CString(buffer), CString("rudoviro"));
    EXPECT_EQ(GetPrivateProfileString("App_Info", "APP_NAME", "rudoviro", buffer, sizeof buffer, ""), 8u);
    EXPECT_EQ(GetPrivateProfileInt("App_Info", "X", 9, dir.Gbk("none.ini")), 9u);
    // A zero-sized buffer is never written.
    EXPECT_EQ(GetPrivateProfileString("App_Info", "APP_NAME", "rudoviro", nullptr, 0, dir.Gbk("none.ini")), 0u);
}

// A null key asks for the key names of a section, and a null section for the section names.
TEST(PrivateProfile, NameListsEndWithTwoNuls)
{
    TempDir dir;
    WriteFile(dir.Path() / "a.ini", "[One]\nx=1\ny=2\n[Two]\n");
    const CString ini = dir.Gbk("a.ini");
    struct Case {
        const char* name;
        const char* section;
        DWORD size;
        std::string expected; // up to and including the final NULs
        DWORD result;
    };
    // The full section list is 9 bytes and the result 8, without the last NUL. A cut list keeps
    // two bytes for the closing NULs: size 7 leaves 5, giving One, NUL, T, and size 6 leaves 4,
    // giving One and its NUL.
    const Case cases[] = {
        {"sections", nullptr, 32, std::string("One\0Two\0\0", 9), 8},
        {"keys", "one", 32, std::string("x\0y\0\0", 5), 4},
        {"keys of a missing section", "three", 32, std::string("\0", 1), 0},
        {"sections cut", nullptr, 7, std::string("One\0T\0\0", 7), 5},
        {"sections cut at a boundary", nullptr, 6, std::string("One\0\0\0", 6), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(GetPrivateProfileString(c.section, nullptr, "ignored", buffer, c.size, ini), c.result);
        EXPECT_EQ(std::string(buffer, c.expected.size()), c.expected);
    }
}

TEST(PrivateProfile, Integers)
{
    TempDir dir;
    WriteFile(dir.Path() / "Velkory.ini", kIni);
    const CString ini = dir.Gbk("Velkory.ini");
    struct Case {
        const char* key;
        int def;
        int expected;
    };
    // Junk has text but no digits and gives 0, not its default 7; Blank and Missing fall back to
    // the default. Mixed stops at the first letter.
    const Case cases[] = {
        {"Plain", 0, 42}, {"Neg", 0, -5},  {"Hex", 0, 31},     {"Junk", 7, 0},
        {"Mixed", 0, 12}, {"Blank", 7, 7}, {"Missing", -3, -3}, {"Quoted", 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The call returns an unsigned value, so -5 has to be cast back before it can be compared.
        EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("numbers", c.key, c.def, ini)), c.expected);
    }
}

TEST(PrivateProfile, UnicodeFilesWithAByteOrderMarkAreRead)
{
    TempDir dir;
    // "[App_Info]\nAPP_NAME=计划\n" spelled in UTF-8 and in UTF-16LE.
    const std::string utf8 = "\xEF\xBB\xBF[App_Info]\nAPP_NAME=\xE8\xAE\xA1\xE5\x88\x92\n";
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("[App_Info]\nAPP_NAME="))
        utf16 += std::string{c, '\0'};
    // 计 is U+8BA1 and 划 is U+5212, low byte first. The length 6 is spelled out because the text
    // ends in a zero byte that would otherwise be lost.
    utf16 += std::string("\xA1\x8B\x12\x52\n\0", 6);
    for (const auto& [name, bytes] : {std::pair{"utf8.ini", utf8}, std::pair{"utf16.ini", utf16}}) {
        SCOPED_TRACE(name);
        WriteFile(dir.Path() / name, bytes);
        char buffer[32];
        // Both files come back as GBK: two characters of two bytes each, hence 4.
        EXPECT_EQ(GetPrivateProfileString("App_Info", "APP_NAME", "", buffer, sizeof buffer, dir.Gbk(name)), 4u);
        EXPECT_EQ(CString(buffer), CString("计划"));
    }
}
