/*
 * Checks the raster image class through its public calls, from the layout of its memory block to
 * saving and loading. The tests build small images from a width, height and depth, change pixels
 * or colour table entries, and read the result back through the getters or the raw block. Tests of
 * failure look at the return value, the error text and the state the image is left in. Those that
 * need files on disk share a fixture with a temporary folder, while others pass encoded bytes
 * directly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "imaging/BmpFormat.h"
#include "imaging/RasterImage.h"
#include "tests/imaging/ImageTestSupport.h"
#include "tests/support/TempDir.h"

using namespace imaging_test;

// Depths are rounded up to 4, 8 or 24 bits, apart from 32, which comes down to 24. Rows are padded
// to a multiple of four bytes: 101 pixels of 24 bits need 303 bytes and take 304, and 33 pixels of
// 1 bit need 5 and take 8.
TEST(RasterImage, CreateRoundsDepthAndPadsRows)
{
    struct Case {
        const char* name;
        int width, height, bits;
        int expectBits, expectColours, expectStride;
    };
    const Case cases[] = {
        {"2 bits become 4", 10, 10, 2, 4, 16, 8},
        {"16 bits become 24", 10, 10, 16, 24, 0, 32},
        {"1 bit, one pixel", 1, 1, 1, 1, 2, 4},
        {"3 bits become 4", 9, 2, 3, 4, 16, 8},
        {"5 bits become 8", 5, 1, 5, 8, 256, 8},
        {"32 bits become 24", 3, 3, 32, 24, 0, 12},
        {"24 bits, 101 wide", 101, 50, 24, 24, 0, 304},
        {"1 bit, 33 wide", 33, 1, 1, 1, 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image(c.width, c.height, c.bits, RASTER_BMP);
        ASSERT_TRUE(image.IsValid());
        EXPECT_EQ(image.GetBpp(), c.expectBits);
        EXPECT_EQ(image.GetNumColours(), DWORD(c.expectColours));
        EXPECT_EQ(image.GetStride(), c.expectStride);
        EXPECT_EQ(image.GetColourType(), c.expectBits <= 8 ? 1 : 2);
        EXPECT_EQ(image.GetHeader().biSizeImage, DWORD(c.expectStride * c.height));
        // Pixels follow the 40-byte header and four bytes per colour in the same block, so they
        // start at 40 + 1024 = 1064 for 8 bits and at 40 for 24 bits.
        EXPECT_EQ(image.GetBits(), image.GetBlock() + 40 + 4 * c.expectColours);
    }
}

// Rows of 300 and 100 bytes are already multiples of four, so no padding enters the sums: 15040
// bytes without a table, 6064 with 256 entries.
TEST(RasterImage, DibSizeCountsHeaderTableAndRows)
{
    CRasterImage image(100, 50, 24, RASTER_BMP);
    EXPECT_EQ(image.GetDibSize(), DWORD(40 + 0 + 50 * 300));
    CRasterImage indexed(100, 50, 8, RASTER_BMP);
    EXPECT_EQ(indexed.GetDibSize(), DWORD(40 + 1024 + 50 * 100));
}

// Both large cases have positive sides, so the product has to be checked. 65535 squared at 24 bits
// needs 12884705280 bytes, more than 32 bits can count. 32768 by 16384 needs 1610612736, which 32
// bits do hold but Create still refuses.
TEST(RasterImage, CreateRefusesSizesItCannotHold)
{
    struct Case {
        const char* name;
        int width, height, bits;
    };
    const Case cases[] = {
        {"zero width", 0, 10, 8},
        {"zero height", 10, 0, 8},
        {"negative width", -5, 10, 24},
        {"negative height", 10, -5, 24},
        {"larger than any block", 65535, 65535, 24},
        {"just past the limit", 32768, 16384, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a valid image shows that a refused Create also gives up the old block and
        // does not leave the former picture in place.
        CRasterImage image(4, 4, 8, RASTER_BMP);
        ASSERT_TRUE(image.IsValid());
        EXPECT_EQ(image.Create(c.width, c.height, c.bits), nullptr);
        EXPECT_FALSE(image.IsValid());
        EXPECT_EQ(image.GetBits(), nullptr);
        EXPECT_EQ(image.GetWidth(), 0);
    }
}

// The size includes row padding: 37 pixels take 111 bytes, padded to 112, so 11 rows make 1232
// bytes, and the padding must be zero too.
TEST(RasterImage, NewPixelsStartZeroed)
{
    CRasterImage image(37, 11, 24, RASTER_BMP);
    const BYTE* bits = image.GetBits();
    for (DWORD i = 0; i < image.GetHeader().biSizeImage; ++i)
        ASSERT_EQ(bits[i], 0) << "byte " << i;
}

TEST(RasterImage, UnknownTypeIsRefusedWithItsText)
{
    CRasterImage image(4, 4, 24, RASTER_BMP);
    // Starts as TRUE so that the check below proves the call cleared it.
    BOOL ok = TRUE;
    EXPECT_TRUE(SaveToBytes(image, 6, &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_STREQ(image.GetLastError(), "Unsupported operation for this format");

    CRasterImage loaded(RASTER_BMP);
    EXPECT_FALSE(LoadFromBytes(loaded, Bytes{1, 2, 3}, -1));
    EXPECT_STREQ(loaded.GetLastError(), "Unsupported operation for this format");
}

// The four bytes carry the BMP mark but end well before a 14-byte file header does. The image is
// valid beforehand, so the test also shows that the old pixels do not survive a failed load.
TEST(RasterImage, FailedLoadEmptiesTheImageAndKeepsTheReaderText)
{
    CRasterImage image(8, 8, 24, RASTER_BMP);
    FillPattern(image);
    ASSERT_TRUE(image.IsValid());
    EXPECT_FALSE(LoadFromBytes(image, Bytes{'B', 'M', 0, 0}, RASTER_BMP));
    EXPECT_FALSE(image.IsValid());
    EXPECT_STREQ(image.GetLastError(), "Not a BMP");
}

TEST(RasterImage, FormatObjectSharingAnImageLeavesItsPixels)
{
    CRasterImage image(6, 3, 24, RASTER_BMP);
    FillPattern(image);
    const Bytes before(image.GetBits(), image.GetBits() + image.GetHeader().biSizeImage);
    {
        // The inner scope matters: the format object is destroyed at its end, and the checks after
        // it show that this neither freed nor changed the block it shared.
        CBmpFormat format;
        format.ShareFrom(&image);
        EXPECT_EQ(format.GetBits(), image.GetBits());
    }
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(Bytes(image.GetBits(), image.GetBits() + image.GetHeader().biSizeImage), before);
}

TEST(RasterImage, MoveFromTakesTheBlockAndEmptiesTheSource)
{
    CRasterImage source(5, 4, 8, RASTER_GIF);
    source.SetTransparentIndex(7);
    // Taken before the move, because the source gives its block up. Finding the same pointer in
    // the target shows that the block was handed over without a copy.
    BYTE* block = source.GetBlock();
    CRasterImage target(RASTER_BMP);
    target.MoveFrom(&source);
    EXPECT_EQ(target.GetBlock(), block);
    EXPECT_EQ(target.GetWidth(), 5);
    EXPECT_EQ(target.GetTransparentIndex(), 7);
    // The type moves along with the pixels and replaces the BMP type the target was made with.
    EXPECT_EQ(target.GetType(), RASTER_GIF);
    EXPECT_FALSE(source.IsValid());
    EXPECT_EQ(source.GetWidth(), 0);
}

TEST(RasterImage, IndexOutsideTheImageIsTheTransparentIndex)
{
    CRasterImage image(4, 4, 8, RASTER_BMP);
    image.SetIndexAt(1, 1, 9);
    EXPECT_EQ(image.GetIndexAt(1, 1), 9);
    // Until a transparent index is set, reading outside gives 0, which cannot be told from a real
    // index 0.
    EXPECT_EQ(image.GetIndexAt(-1, 0), 0);
    image.SetTransparentIndex(12);
    // Valid columns are 0 to 3, so 4 is the first one past the right edge.
    EXPECT_EQ(image.GetIndexAt(4, 0), 12);
    EXPECT_EQ(image.GetIndexAt(0, -1), 12);
}

// At 1 bit, pixel 8 is the top bit of byte 1, hence 0x80, and pixel 7 the lowest bit of byte 0. At
// 4 bits, pixels 2 and 3 share byte 1, the even one in the high half.
TEST(RasterImage, IndicesPackMostSignificantBitsFirst)
{
    struct Case {
        const char* name;
        int bits;
        int x;
        BYTE index;
        int byteOffset;
        BYTE expectByte;
    };
    const Case cases[] = {
        {"1 bit, leftmost pixel", 1, 0, 1, 0, 0x80},
        {"1 bit, ninth pixel", 1, 8, 1, 1, 0x80},
        {"1 bit, last of a byte", 1, 7, 1, 0, 0x01},
        {"4 bits, even pixel", 4, 2, 0xA, 1, 0xA0},
        {"4 bits, odd pixel", 4, 3, 0x5, 1, 0x05},
        {"8 bits", 8, 3, 0xC3, 3, 0xC3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image(16, 2, c.bits, RASTER_BMP);
        image.SetIndexAt(c.x, 1, c.index);
        EXPECT_EQ(image.GetRow(1)[c.byteOffset], c.expectByte);
        EXPECT_EQ(image.GetIndexAt(c.x, 1), c.index);
        // The same column in the other row must still be 0, which shows the write stayed in its
        // row.
        EXPECT_EQ(image.GetIndexAt(c.x, 0), 0);
    }
}

TEST(RasterImage, GreyScaleMeansEveryEntryIsItsOwnIndex)
{
    CRasterImage image(2, 2, 8, RASTER_BMP);
    for (int i = 0; i < 256; ++i)
        image.SetPaletteEntry(i, BYTE(i), BYTE(i), BYTE(i));
    EXPECT_TRUE(image.IsGrayScale());
    // One channel of one entry, off by one, is enough to end the grey scale.
    image.SetPaletteEntry(200, BYTE(200), BYTE(201), BYTE(200));
    EXPECT_FALSE(image.IsGrayScale());
    image.SetGreyRamp();
    EXPECT_TRUE(image.IsGrayScale());

    CRasterImage small(2, 2, 4, RASTER_BMP);
    small.SetGreyRamp();
    // A ramp over 16 entries steps by 255 / 15 = 17. Entry 1 is therefore 17 and not 1, so the
    // small table is grey to the eye but does not pass IsGrayScale.
    EXPECT_EQ(small.GetPaletteEntry(15).rgbRed, 255);
    EXPECT_EQ(small.GetPaletteEntry(1).rgbGreen, 17);
    EXPECT_FALSE(small.IsGrayScale());

    CRasterImage rgb(2, 2, 24, RASTER_BMP);
    EXPECT_FALSE(rgb.IsGrayScale());
}

TEST(RasterImage, ColourTableFormsCutToTheTable)
{
    CRasterImage image(2, 2, 1, RASTER_BMP);
    const BYTE red[3] = {10, 20, 30};
    const BYTE green[3] = {40, 50, 60};
    // A 1-bit image has two entries, so the third colour is dropped.
    image.SetColourTable(3, red, green, nullptr);
    EXPECT_EQ(image.GetPaletteEntry(1).rgbRed, 20);
    EXPECT_EQ(image.GetPaletteEntry(1).rgbGreen, 50);
    EXPECT_EQ(image.GetPaletteEntry(1).rgbBlue, 50); // blue taken from green
    EXPECT_EQ(image.GetPaletteEntry(2).rgbRed, 0);  // beyond the table

    // This form takes red, green and blue interleaved, so entry 1 is 4, 5, 6.
    const BYTE triples[6] = {1, 2, 3, 4, 5, 6};
    image.SetColourTable(triples, 2);
    EXPECT_EQ(image.GetPaletteEntry(1).rgbRed, 4);
    EXPECT_EQ(image.GetPaletteEntry(1).rgbBlue, 6);
}

// Swapping two entries must also renumber the pixels that use them, so that the picture looks the
// same. Colours are compared before and after, then one raw index.
TEST(RasterImage, ExchangeEntriesSwapsColoursAndPixels)
{
    CRasterImage image(5, 3, 4, RASTER_BMP);
    FillPattern(image);
    std::vector<Rgb> before;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            before.push_back(ColourFromTop(image, x, y));
    const BYTE indexOfFive = image.GetIndexAt(0, 0);
    ASSERT_TRUE(image.ExchangeEntries(0, 5));
    std::size_t i = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(ColourFromTop(image, x, y), before[i++]) << x << "," << y;
    EXPECT_EQ(image.GetIndexAt(0, 0), indexOfFive == 0 ? 5 : indexOfFive == 5 ? 0 : indexOfFive);
    // Four bits give entries 0 to 15, so 16 is refused.
    EXPECT_FALSE(image.ExchangeEntries(0, 16));
}

TEST(RasterImage, FindClosestEntryTakesTheFirstOfEqualDistances)
{
    CRasterImage image(1, 1, 4, RASTER_BMP);
    image.SetPaletteEntry(3, BYTE(100), BYTE(100), BYTE(100));
    image.SetPaletteEntry(4, BYTE(110), BYTE(100), BYTE(100));
    image.SetPaletteEntry(5, BYTE(90), BYTE(100), BYTE(100));
    // RGBQUAD lists blue first, so the third number is red. Red 104 is 4 from entry 3 and 6 from
    // entry 4. Red 95 is 5 from both entry 3 and entry 5, and the lower index wins.
    EXPECT_EQ(image.FindClosestEntry(RGBQUAD{100, 100, 104, 0}), 3);
    EXPECT_EQ(image.FindClosestEntry(RGBQUAD{100, 100, 95, 0}), 3);
    EXPECT_EQ(image.FindClosestEntry(RGBQUAD{100, 100, 109, 0}), 4);
    EXPECT_EQ(image.FindClosestEntry(RGBQUAD{0, 0, 0, 0}), 0);
}

// GoogleTest builds a new fixture object for each test, so no test sees files another one left.
class RasterImageSave : public ::testing::Test {
protected:
    TempDir dir;
};

// A GIF cannot take 24 bits, and the icon writer refuses this image too. The file already at the
// target must keep its bytes both times, and the final count of one is that file.
TEST_F(RasterImageSave, RefusedWriterLeavesTheTargetAsItWas)
{
    const std::filesystem::path target = dir.Path() / "picture.gif";
    const Bytes previous{'o', 'l', 'd', ' ', 'd', 'a', 't', 'a'};
    WriteBytes(target, previous);
    CRasterImage image(12, 7, 24, RASTER_BMP);
    FillPattern(image);

    EXPECT_FALSE(image.Save(dir.Gbk("picture.gif"), RASTER_GIF));
    EXPECT_STREQ(image.GetLastError(), "GIF Images must be 8 bit or less");
    EXPECT_EQ(ReadBytes(target), previous);
    EXPECT_FALSE(image.Save(dir.Gbk("picture.gif"), RASTER_ICO));
    EXPECT_STREQ(image.GetLastError(), "Can't save this image as icon");
    EXPECT_EQ(ReadBytes(target), previous);
    // Nothing of the refused attempts stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()),
              1);
}

TEST_F(RasterImageSave, SaveReplacesTheTargetAndLoadReadsItBack)
{
    const CString path = dir.Gbk("图形.bmp");
    WriteBytes(dir.Path() / "\xE5\x9B\xBE\xE5\xBD\xA2.bmp", Bytes{'x'});
    CRasterImage image(9, 5, 24, RASTER_BMP);
    FillPattern(image);
    ASSERT_TRUE(image.Save(path, RASTER_BMP));

    CRasterImage loaded(path, RASTER_BMP);
    ASSERT_TRUE(loaded.IsValid()) << loaded.GetLastError();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(ColourFromTop(loaded, x, y), PatternColour(x, y));
    // Two headers of 14 and 40 bytes plus five rows of 27 bytes padded to 28 make 194. The exact
    // size also shows that nothing of the earlier file remains.
    EXPECT_EQ(std::filesystem::file_size(dir.Path() / "\xE5\x9B\xBE\xE5\xBD\xA2.bmp"), 14u + 40u + 5u * 28u);
}

// Save does not create the missing folder, and loading an absent file leaves an image that is not
// valid.
TEST_F(RasterImageSave, MissingFolderOrFileFails)
{
    CRasterImage image(2, 2, 24, RASTER_BMP);
    EXPECT_FALSE(image.Save(dir.Gbk("no-such-folder/picture.bmp"), RASTER_BMP));
    CRasterImage missing(dir.Gbk("absent.bmp"), RASTER_BMP);
    EXPECT_FALSE(missing.IsValid());
}
