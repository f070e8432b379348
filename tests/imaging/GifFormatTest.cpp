/*
 * Checks how CRasterImage writes and reads GIF by passing images through byte vectors with
 * SaveToBytes and LoadFromBytes. Some tests compare the written bytes with fixed ones, some load
 * them again and compare pixels, and others patch, cut or splice a good file first. The offsets
 * used hold only while the writer keeps its order of header, global table, control extension and
 * image. Index access counts rows from the bottom, ColourFromTop from the top.
 */
#include <gtest/gtest.h>

#include <random>

#include "imaging/RasterImage.h"
#include "tests/imaging/ImageTestSupport.h"

using namespace imaging_test;

namespace {

// Where the image descriptor of one of our GIF files starts.
std::size_t DescriptorOffset(int bits)
{
    // 13 bytes of signature and screen descriptor, three bytes for each table entry, then the
    // 8-byte control extension. At 8 bits that is 13 + 768 + 8 = 789, at 1 bit 13 + 6 + 8 = 27.
    return 13 + 3 * (std::size_t{1} << bits) + 8;
}

// A failed ASSERT leaves only this helper, and the calling test goes on. The sizes are checked
// first because the loops read b at the positions of a.
void ExpectSamePixels(const CRasterImage& a, const CRasterImage& b)
{
    ASSERT_EQ(a.GetWidth(), b.GetWidth());
    ASSERT_EQ(a.GetHeight(), b.GetHeight());
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            ASSERT_EQ(ColourFromTop(a, x, y), ColourFromTop(b, x, y)) << x << "," << y;
}

} // namespace

TEST(GifFormat, WritesTheSmallestImageByteForByte)
{
    CRasterImage image(1, 1, 1, RASTER_GIF);
    image.SetPaletteEntry(0, BYTE(0), BYTE(0), BYTE(0));
    image.SetPaletteEntry(1, BYTE(255), BYTE(255), BYTE(255));
    image.SetIndexAt(0, 0, 1);
    const Bytes expected{'G', 'I', 'F', '8', '7', 'a', 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,
                         0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
                         0x21, 0xF9, 0x04, 0x00, 0x00, 0x00, 0xFF, 0x00,
                         0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
                         0x02,
                         0x02, 0x4C, 0x01,
                         0x00, 0x3B};
    EXPECT_EQ(SaveToBytes(image, RASTER_GIF), expected);
}

TEST(GifFormat, ScreenFlagsTableAndCodeSizeFollowTheDepth)
{
    struct Case {
        const char* name;
        int bits;
        BYTE flags;
        BYTE codeSize;
    };
    // The low three flag bits hold the depth minus one, so 0xE3 ends in 3 and stands for 2^(3+1) =
    // 16 entries. The code size equals the depth except at 1 bit, where GIF asks for at least 2.
    const Case cases[] = {
        {"1 bit", 1, 0x80, 2},
        {"4 bits", 4, 0xE3, 4},
        {"8 bits", 8, 0xE7, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image(7, 3, c.bits, RASTER_GIF);
        FillPattern(image);
        const Bytes bytes = SaveToBytes(image, RASTER_GIF);
        ASSERT_GT(bytes.size(), DescriptorOffset(c.bits) + 11);
        EXPECT_EQ(bytes[10], c.flags);
        const std::size_t descriptor = DescriptorOffset(c.bits);
        EXPECT_EQ(bytes[descriptor], 0x2C);
        EXPECT_EQ(bytes[descriptor + 9], 0) << "no local table, not interlaced";
        EXPECT_EQ(bytes[descriptor + 10], c.codeSize);
        // The global table holds the palette as red, green, blue.
        const RGBQUAD last = image.GetPaletteEntry((1 << c.bits) - 1);
        EXPECT_EQ(bytes[13 + 3 * ((1 << c.bits) - 1)], last.rgbRed);
        EXPECT_EQ(bytes[13 + 3 * ((1 << c.bits) - 1) + 2], last.rgbBlue);
        EXPECT_EQ(bytes[bytes.size() - 1], 0x3B);
        EXPECT_EQ(bytes[bytes.size() - 2], 0x00);
    }
}

TEST(GifFormat, ControlExtensionCarriesTransparencyAndDelay)
{
    struct Case {
        const char* name;
        int transparent;
        int delay;
        Bytes extension;
    };
    // The delay is stored low byte first: 300 is 0x012C, written as 0x2C, 0x01. Without a
    // transparent index the flag bit is clear and the index byte is 0xFF; the reader must go by
    // the flag and return -1, not 255.
    const Case cases[] = {
        {"no transparent index", -1, 0, {0x21, 0xF9, 0x04, 0x00, 0x00, 0x00, 0xFF, 0x00}},
        {"transparent 5, delay 300", 5, 300, {0x21, 0xF9, 0x04, 0x01, 0x2C, 0x01, 0x05, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image(4, 4, 4, RASTER_GIF);
        image.SetTransparentIndex(c.transparent);
        image.SetFrameDelay(c.delay);
        const Bytes bytes = SaveToBytes(image, RASTER_GIF);
        const std::size_t at = 13 + 48;
        EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 8), c.extension);

        CRasterImage loaded(RASTER_GIF);
        ASSERT_TRUE(LoadFromBytes(loaded, bytes, RASTER_GIF));
        EXPECT_EQ(loaded.GetTransparentIndex(), c.transparent);
        EXPECT_EQ(loaded.GetFrameDelay(), c.delay);
    }
}

TEST(GifFormat, RefusesImagesDeeperThanEightBits)
{
    CRasterImage image(4, 4, 24, RASTER_BMP);
    BOOL ok = TRUE;
    EXPECT_TRUE(SaveToBytes(image, RASTER_GIF, &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_STREQ(image.GetLastError(), "GIF Images must be 8 bit or less");
}

TEST(GifFormat, RoundTripsThroughFullCodeTables)
{
    // Noise fills the 4096-entry table many times over, so the encoder
    // must clear and restart at its initial width again and again.
    struct Case {
        const char* name;
        int width, height, bits;
    };
    const Case cases[] = {
        {"8-bit noise", 300, 200, 8},
        {"4-bit noise", 257, 129, 4},
        {"1-bit noise", 401, 77, 1},
        {"single pixel", 1, 1, 8},
        {"flat 8-bit area", 500, 300, 8},
    };
    std::mt19937 random(12345);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image(c.width, c.height, c.bits, RASTER_GIF);
        FillPattern(image);
        // The case name picks the data: a name containing "flat" gets index 9 everywhere, which
        // gives long runs instead of noise.
        const bool flat = std::string(c.name).find("flat") != std::string::npos;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                image.SetIndexAt(x, y, flat ? 9 : BYTE(random() % (1u << c.bits)));
        const Bytes bytes = SaveToBytes(image, RASTER_GIF);
        CRasterImage loaded(RASTER_GIF);
        ASSERT_TRUE(LoadFromBytes(loaded, bytes, RASTER_GIF));
        EXPECT_EQ(loaded.GetBpp(), c.bits);
        ExpectSamePixels(image, loaded);
    }
}

TEST(GifFormat, InterlacedLinesGoToTheirPasses)
{
    // Sixteen lines of one pixel whose values are their decoding order; the
    // descriptor is then marked interlaced.
    CRasterImage image(1, 16, 8, RASTER_GIF);
    for (int i = 0; i < 16; ++i)
        image.SetIndexAt(0, 15 - i, BYTE(i));
    Bytes bytes = SaveToBytes(image, RASTER_GIF);
    // Byte 9 of the descriptor holds the flags, and 0x40 is the interlace bit. The compressed data
    // stays as written, so only the placing of rows changes.
    bytes[DescriptorOffset(8) + 9] = 0x40;

    CRasterImage loaded(RASTER_GIF);
    ASSERT_TRUE(LoadFromBytes(loaded, bytes, RASTER_GIF));
    const int rowOfLine[16] = {0, 8, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15};
    for (int line = 0; line < 16; ++line)
        EXPECT_EQ(loaded.GetIndexAt(0, 15 - rowOfLine[line]), line) << "line " << line;
}

TEST(GifFormat, ReadsTheRequestedFrame)
{
    CRasterImage first(6, 4, 8, RASTER_GIF);
    FillPattern(first);
    CRasterImage second(6, 4, 8, RASTER_GIF);
    FillPattern(second);
    // Row 0 is the bottom row, where the pattern gives indices 9 to 14, so 200 makes the frames
    // differ. Their tables stay equal, which the joined file needs because it keeps just the first
    // one.
    for (int x = 0; x < 6; ++x)
        second.SetIndexAt(x, 0, 200);
    const Bytes a = SaveToBytes(first, RASTER_GIF);
    const Bytes b = SaveToBytes(second, RASTER_GIF);
    // Header and table of the first file, both images, one trailer.
    const std::size_t imageStart = 13 + 768;
    Bytes twoFrames(a.begin(), a.end() - 1);
    twoFrames.insert(twoFrames.end(), b.begin() + imageStart, b.end());

    for (int frame : {0, 1}) {
        SCOPED_TRACE(frame);
        CRasterImage loaded(RASTER_GIF);
        loaded.SetFrameToLoad(frame);
        ASSERT_TRUE(LoadFromBytes(loaded, twoFrames, RASTER_GIF));
        ExpectSamePixels(loaded, frame == 0 ? first : second);
    }
}

TEST(GifFormat, DamagedFilesStopCleanly)
{
    // Noise, so that every code carries only a pixel or two.
    CRasterImage source(40, 30, 8, RASTER_GIF);
    FillPattern(source);
    std::mt19937 random(99);
    // Values run from 1 to 255, so a 0 found after loading marks a pixel that the decoder did not
    // write.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            source.SetIndexAt(x, y, BYTE(1 + random() % 255));
    const Bytes good = SaveToBytes(source, RASTER_GIF);
    const std::size_t dataStart = DescriptorOffset(8) + 11;

    {
        SCOPED_TRACE("cut in the middle of the image data");
        // The 120 bytes kept hold a sub-block length and 119 data bytes, about 105 codes of nine
        // bits. With a pixel or two a code, that covers the 40 pixels of the top row but stays far
        // from the bottom row, which begins at pixel 1160.
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(dataStart + 120));
        CRasterImage image(RASTER_GIF);
        ASSERT_TRUE(LoadFromBytes(image, cut, RASTER_GIF));
        ASSERT_EQ(image.GetWidth(), 40);
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(ColourFromTop(image, x, 0), ColourFromTop(source, x, 0));
        // The bottom row was never decoded.
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(image.GetIndexAt(x, 0), 0) << x;
    }
    {
        SCOPED_TRACE("image larger than any block");
        Bytes huge(good.begin(), good.end());
        const std::size_t d = DescriptorOffset(8);
        huge[d + 5] = huge[d + 6] = huge[d + 7] = huge[d + 8] = 0xFF;
        CRasterImage image(RASTER_GIF);
        EXPECT_FALSE(LoadFromBytes(image, huge, RASTER_GIF));
        EXPECT_STREQ(image.GetLastError(), "Can't allocate memory");
    }
    {
        SCOPED_TRACE("code beyond the next free slot");
        // 4x1, 1 bit: clear (4), pixel 1, then code 7 while the next slot is 6.
        const Bytes bad{'G', 'I', 'F', '8', '9', 'a', 4, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                        0x2C, 0, 0, 0, 0, 4, 0, 1, 0, 0, 2, 2, 0xCC, 0x01, 0, 0x3B};
        // Read in 3-bit groups from the low bit up, 0xCC, 0x01 gives 4, 1, 7. The 7 names an entry
        // that does not exist yet, so decoding stops there: the first pixel stays, the next is 0
        // and the load still succeeds.
        CRasterImage image(RASTER_GIF);
        ASSERT_TRUE(LoadFromBytes(image, bad, RASTER_GIF));
        EXPECT_EQ(image.GetIndexAt(0, 0), 1);
        EXPECT_EQ(image.GetIndexAt(1, 0), 0);
    }
    {
        SCOPED_TRACE("code size outside 2 to 8");
        Bytes odd(good.begin(), good.end());
        odd[DescriptorOffset(8) + 10] = 12;
        CRasterImage image(RASTER_GIF);
        ASSERT_TRUE(LoadFromBytes(image, odd, RASTER_GIF));
        EXPECT_EQ(image.GetIndexAt(5, 5), 0) << "left undecoded";
    }
    {
        SCOPED_TRACE("not a GIF");
        CRasterImage image(RASTER_GIF);
        EXPECT_FALSE(LoadFromBytes(image, Bytes{'G', 'I', 'F', '9', '9', 'a', 0, 0, 0, 0, 0, 0, 0}, RASTER_GIF));
        EXPECT_STREQ(image.GetLastError(), "");
    }
    {
        SCOPED_TRACE("header only");
        CRasterImage image(RASTER_GIF);
        // A hundred bytes end inside the 768-byte colour table, before any image.
        EXPECT_FALSE(LoadFromBytes(image, Bytes(good.begin(), good.begin() + 100), RASTER_GIF));
    }
}

TEST(GifFormat, RandomDamageNeverBreaksTheReader)
{
    CRasterImage source(64, 48, 8, RASTER_GIF);
    FillPattern(source);
    const Bytes good = SaveToBytes(source, RASTER_GIF);
    std::mt19937 random(777);
    for (int round = 0; round < 300; ++round) {
        Bytes damaged = good;
        // Damage starts at 781, behind the header and colour table, so it can hit the extension,
        // descriptor, data and trailer. Positions may repeat, so at most six bytes change.
        for (int k = 0; k < 6; ++k)
            damaged[13 + 768 + random() % (damaged.size() - 13 - 768)] = BYTE(random());
        CRasterImage image(RASTER_GIF);
        if (!LoadFromBytes(image, damaged, RASTER_GIF))
            continue;
        // Whatever the data did, the image has the size its descriptor gave.
        const std::size_t d = DescriptorOffset(8);
        ASSERT_TRUE(image.IsValid());
        // The expected size is read low byte first from the damaged copy, since the damage may
        // have hit the descriptor itself.
        EXPECT_EQ(image.GetWidth(), damaged[d + 5] | (damaged[d + 6] << 8));
        EXPECT_EQ(image.GetHeight(), damaged[d + 7] | (damaged[d + 8] << 8));
    }
}
