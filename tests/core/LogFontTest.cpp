/*
 * Pins down the binary layout of LOGFONT: first the offset of each member, the total size and that
 * it can be copied as raw bytes, then the actual bytes of a font filled in by hand. A change of
 * packing, member type or byte order shows up here.
 */
#include "platform/core/LogFont.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#include <gtest/gtest.h>

// The project file stores fonts as the raw bytes of this structure, so the
// offsets of every member are part of the format.
TEST(LogFont, MembersLieWhereTheFileExpectsThem)
{
    struct Case {
        const char* name;
        std::size_t offset;
        std::size_t expected;
    };
    const Case cases[] = {
        {"lfHeight", offsetof(LOGFONT, lfHeight), 0},
        {"lfWidth", offsetof(LOGFONT, lfWidth), 4},
        {"lfEscapement", offsetof(LOGFONT, lfEscapement), 8},
        {"lfOrientation", offsetof(LOGFONT, lfOrientation), 12},
        {"lfWeight", offsetof(LOGFONT, lfWeight), 16},
        {"lfItalic", offsetof(LOGFONT, lfItalic), 20},
        {"lfUnderline", offsetof(LOGFONT, lfUnderline), 21},
        {"lfStrikeOut", offsetof(LOGFONT, lfStrikeOut), 22},
        {"lfCharSet", offsetof(LOGFONT, lfCharSet), 23},
        {"lfOutPrecision", offsetof(LOGFONT, lfOutPrecision), 24},
        {"lfClipPrecision", offsetof(LOGFONT, lfClipPrecision), 25},
        {"lfQuality", offsetof(LOGFONT, lfQuality), 26},
        {"lfPitchAndFamily", offsetof(LOGFONT, lfPitchAndFamily), 27},
        {"lfFaceName", offsetof(LOGFONT, lfFaceName), 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.offset, c.expected);
    }
    // The face name starts at 28, which leaves 32 bytes for it up to the end of the structure.
    EXPECT_EQ(sizeof(LOGFONT), 60u);
    EXPECT_TRUE(std::is_trivially_copyable_v<LOGFONT>);
}

TEST(LogFont, DefaultFontBytesAreLittleEndianWithGbkFace)
{
    LOGFONT lf{};
    lf.lfHeight = -12;
    lf.lfCharSet = GB2312_CHARSET;
    // The literal has to be compiled as GBK, two bytes a character; in UTF-8 it would take six
    // bytes and the comparison below would fail.
    std::strcpy(lf.lfFaceName, "宋体");
    unsigned char bytes[sizeof(LOGFONT)];
    std::memcpy(bytes, &lf, sizeof lf);

    // -12 is 2^32 - 12 = 0xFFFFFFF4, stored with its low byte first.
    const unsigned char height[] = {0xF4, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(bytes, height, 4), 0);
    // Offset 23 is lfCharSet, and GB2312_CHARSET is 134.
    EXPECT_EQ(bytes[23], 134);
    // "宋体" in GBK.
    const unsigned char face[] = {0xCB, 0xCE, 0xCC, 0xE5, 0x00};
    EXPECT_EQ(std::memcmp(bytes + 28, face, sizeof face), 0);
}
