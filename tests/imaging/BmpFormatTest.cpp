/*
 * Checks how CRasterImage reads and writes BMP and ICO data by comparing it with bytes worked out
 * by hand. Small helpers append little-endian fields and join them into complete files, which go
 * through LoadFromBytes, while SaveToBytes gives the bytes for the writing tests. Pixels are then
 * compared from the top row down, although the files store the bottom row first unless the height
 * is negative. The expected offsets and sizes follow from fixed header lengths, four-byte palette
 * entries and rows padded to four bytes, so changing a width or depth means working them out
 * again.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "imaging/RasterImage.h"
#include "tests/imaging/ImageTestSupport.h"

using namespace imaging_test;

namespace {

// Appends the low 16 bits of v, low byte first, and drops higher bits. Thus 0x7C00 becomes 00 7C.
void Put16(Bytes& b, unsigned v)
{
    b.push_back(BYTE(v));
    b.push_back(BYTE(v >> 8));
}
// Sends the low half first, which together with Put16 gives little-endian order: 40 becomes 28 00
// 00 00.
void Put32(Bytes& b, DWORD v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Reads four bytes, lowest first. Nothing checks the range, so at + 3 must lie inside b; tests
// that use fixed offsets assert the size first where they can.
DWORD Le32(const Bytes& b, std::size_t at)
{
    // The top byte is widened to DWORD before the shift, because as an int a value of 0x80 or more
    // would reach the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (DWORD(b[at + 3]) << 24);
}

// Builds a 40-byte info header. The cast keeps the bit pattern of a negative height, so -2 is
// stored as 0xFFFFFFFE and marks a top-down picture. The image size field stays 0, so a reader has
// to work out the size from width, height and depth. A colour count of 0 stands for the full
// palette of the depth.
Bytes InfoHeader(int width, int height, int bits, DWORD compression, DWORD colours = 0)
{
    Bytes b;
    Put32(b, 40);
    Put32(b, DWORD(width));
    Put32(b, DWORD(height));
    Put16(b, 1);
    Put16(b, unsigned(bits));
    Put32(b, compression);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, colours);
    Put32(b, 0);
    return b;
}

// Builds the 14 bytes in front of the info header. The offset counts from the start of the file,
// so 54 means the pixels follow directly after 14 + 40 bytes. The file size field stays 0, which
// the files that must load show to be acceptable.
Bytes FileHeader(DWORD offset)
{
    Bytes b{'B', 'M'};
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, offset);
    return b;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

// A row of 101 pixels takes 303 bytes, padded to 304. Fifty rows make 15200 bytes, and the 54
// header bytes bring the file to 15254.
TEST(BmpFormat, Writes24BitImageWithFileSizeAndOffset)
{
    CRasterImage image(101, 50, 24, RASTER_BMP);
    FillPattern(image);
    const Bytes bytes = SaveToBytes(image, RASTER_BMP);
    // Stops the test on a wrong size, since the checks below read at fixed offsets and compare
    // 15200 bytes from offset 54.
    ASSERT_EQ(bytes.size(), 15254u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(Le32(bytes, 2), 15254u);
    EXPECT_EQ(Le32(bytes, 6), 0u);
    EXPECT_EQ(Le32(bytes, 10), 54u);
    EXPECT_EQ(Le32(bytes, 34), 15200u);
    // The pixel block must match memory byte for byte, padding included, so rows are written in
    // their stored order.
    EXPECT_EQ(std::memcmp(bytes.data() + 54, image.GetBits(), 15200), 0);
}

TEST(BmpFormat, RoundTripsEveryDepth)
{
    // Width 13 leaves padding at these depths: rows use 2, 7, 13 and 39 bytes and are stored in 4,
    // 8, 16 and 40.
    for (int bits : {1, 4, 8, 24}) {
        SCOPED_TRACE(bits);
        CRasterImage image(13, 6, bits, RASTER_BMP);
        FillPattern(image);
        const Bytes bytes = SaveToBytes(image, RASTER_BMP);
        // The palette lies between headers and pixels at four bytes a colour, so two colours put
        // the pixels at 62.
        EXPECT_EQ(Le32(bytes, 10), 14u + 40u + 4u * image.GetNumColours());
        CRasterImage loaded(RASTER_BMP);
        ASSERT_TRUE(LoadFromBytes(loaded, bytes, RASTER_BMP)) << loaded.GetLastError();
        EXPECT_EQ(loaded.GetBpp(), bits);
        // Comparing colours instead of raw bytes checks palette and indices together and leaves
        // row padding out.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(ColourFromTop(loaded, x, y), ColourFromTop(image, x, y)) << x << "," << y;
    }
}

TEST(BmpFormat, ReadsUnusualButValidLayouts)
{
    // Expected pixels are given top row first as red values (blue and green
    // follow from the palette or the pixel data).
    struct Case {
        const char* name;
        Bytes file;
        int width, height, bits;
        std::vector<Rgb> topDownPixels;
    };
    // Entries are blue, green, red and a spare byte, so index 0 is black and index 1 is white.
    const Bytes palette2{0, 0, 0, 0, 255, 255, 255, 0};

    // 2x2 24-bit rows, bottom row first: bottom (1,2,3)(4,5,6), top (7,8,9)(10,11,12).
    const Bytes rows24{3, 2, 1, 6, 5, 4, 0, 0, 9, 8, 7, 12, 11, 10, 0, 0};
    // The same picture stored top-down.
    const Bytes rows24TopDown{9, 8, 7, 12, 11, 10, 0, 0, 3, 2, 1, 6, 5, 4, 0, 0};

    // 16-bit 5-5-5: pure red, green, blue and white, one row, padded to 8 bytes.
    Bytes rows555;
    // A full five-bit channel is 31 and is expected as 31 * 8 = 248, not 255: the reader shifts
    // the value up and leaves the low bits zero.
    for (unsigned v : {0x7C00u, 0x03E0u, 0x001Fu, 0x7FFFu})
        Put16(rows555, v);
    // 16-bit 5-6-5 through bit fields: green takes 6 bits (0x07E0 full, 0x0020 smallest step).
    Bytes masks565;
    // The three masks take 12 bytes after the info header, which moves the pixels from 54 to 66.
    Put32(masks565, 0xF800);
    Put32(masks565, 0x07E0);
    Put32(masks565, 0x001F);
    Bytes rows565;
    // Green has six bits and is scaled by 4, so 63 gives 252 and the smallest step gives 4.
    // Reading it as five bits would lose that step.
    for (unsigned v : {0xF800u, 0x07E0u, 0x0020u, 0x001Fu})
        Put16(rows565, v);

    // 32-bit bit fields: the first three bytes of each pixel are blue, green, red.
    Bytes masks32;
    Put32(masks32, 0xFF0000);
    Put32(masks32, 0x00FF00);
    Put32(masks32, 0x0000FF);
    const Bytes rows32{30, 20, 10, 0, 60, 50, 40, 0};

    // Core header (12 bytes) with an 8-bit palette of 256 three-byte entries.
    Bytes core;
    // In this header width and height are 16-bit fields, so it needs Put16 after the size. The
    // values describe a 2x1 picture with one plane and 8 bits.
    Put32(core, 12);
    Put16(core, 2);
    Put16(core, 1);
    Put16(core, 1);
    Put16(core, 8);
    Bytes corePalette;
    // The three channels run differently so that a swapped order shows up. Index 0 is red 0, green
    // 255, blue 0, and index 255 is red 127, green 0, blue 255.
    for (int i = 0; i < 256; ++i) {
        corePalette.push_back(BYTE(i));     // blue
        corePalette.push_back(BYTE(255 - i)); // green
        corePalette.push_back(BYTE(i / 2)); // red
    }
    const Bytes coreRow{0, 255, 0, 0};

    // RLE8: three pixels of 0x41 on the bottom row, end of bitmap.
    Bytes rlePalette(256 * 4, 0);
    // Only the red byte of entry 0x41 is set. Every other index is black, so pixels the run does
    // not cover are expected black.
    rlePalette[0x41 * 4 + 2] = 200;
    // The image is 4x2, so the run leaves the fourth bottom pixel and the whole top row untouched.
    // As expected pixels start with the top row, the 200s appear in the second half of the list.
    const Bytes rle8{3, 0x41, 0, 0, 0, 1};
    // RLE4: run of 3 alternating 1 and 2, end of line, absolute run 3 pixels 2,1,2 (padded), end.
    Bytes rle4Palette(16 * 4, 0);
    rle4Palette[1 * 4 + 2] = 10;
    rle4Palette[2 * 4 + 2] = 20;
    // The run byte 0x12 alternates its halves and gives 1, 2, 1. The absolute bytes 0x21 0x20 give
    // 2, 1, 2, with the last half byte as filler. They already fill an even number of bytes, so no
    // further padding follows.
    const Bytes rle4{3, 0x12, 0, 0, 0, 3, 0x21, 0x20, 0, 0, 0, 1};

    // The bits column is the depth after loading: 16-bit and 32-bit files become 24-bit images,
    // while the palette depths stay as they are. In the 1-bit case 0x40 is binary 0100 0000, which
    // makes the three pixels black, white, black.
    const Case cases[] = {
        {"24 bits with file header", Concat({FileHeader(54), InfoHeader(2, 2, 24, 0), rows24}), 2, 2, 24,
         {{7, 8, 9}, {10, 11, 12}, {1, 2, 3}, {4, 5, 6}}},
        {"info header without file header", Concat({InfoHeader(2, 2, 24, 0), rows24}), 2, 2, 24,
         {{7, 8, 9}, {10, 11, 12}, {1, 2, 3}, {4, 5, 6}}},
        {"negative height is top-down", Concat({FileHeader(54), InfoHeader(2, -2, 24, 0), rows24TopDown}), 2, 2, 24,
         {{7, 8, 9}, {10, 11, 12}, {1, 2, 3}, {4, 5, 6}}},
        {"16 bits without masks is 5-5-5", Concat({FileHeader(54), InfoHeader(4, 1, 16, 0), rows555}), 4, 1, 24,
         {{248, 0, 0}, {0, 248, 0}, {0, 0, 248}, {248, 248, 248}}},
        {"16 bits with 5-6-5 masks", Concat({FileHeader(66), InfoHeader(4, 1, 16, 3), masks565, rows565}), 4, 1, 24,
         {{248, 0, 0}, {0, 252, 0}, {0, 4, 0}, {0, 0, 248}}},
        {"32 bits with bit fields", Concat({FileHeader(66), InfoHeader(2, 1, 32, 3), masks32, rows32}), 2, 1, 24,
         {{10, 20, 30}, {40, 50, 60}}},
        {"core header with 3-byte palette", Concat({FileHeader(14 + 12 + 768), core, corePalette, coreRow}), 2, 1, 8,
         {{0, 255, 0}, {127, 0, 255}}},
        {"1 bit with a short palette count", Concat({FileHeader(62), InfoHeader(3, 1, 1, 0, 2), palette2, {0x40, 0, 0, 0}}),
         3, 1, 1, {{0, 0, 0}, {255, 255, 255}, {0, 0, 0}}},
        {"RLE8", Concat({FileHeader(54 + 1024), InfoHeader(4, 2, 8, 1), rlePalette, rle8}), 4, 2, 8,
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {200, 0, 0}, {200, 0, 0}, {200, 0, 0}, {0, 0, 0}}},
        {"RLE4", Concat({FileHeader(54 + 64), InfoHeader(4, 2, 4, 2), rle4Palette, rle4}), 4, 2, 4,
         {{20, 0, 0}, {10, 0, 0}, {20, 0, 0}, {0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {10, 0, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image(RASTER_BMP);
        ASSERT_TRUE(LoadFromBytes(image, c.file, RASTER_BMP)) << image.GetLastError();
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
        EXPECT_EQ(image.GetBpp(), c.bits);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(ColourFromTop(image, x, y), c.topDownPixels[std::size_t(y * c.width + x)]) << x << "," << y;
    }
}

TEST(BmpFormat, RefusesBrokenFilesWithTheirTexts)
{
    struct Case {
        const char* name;
        Bytes file;
        const char* text;
    };
    // Where a case is about a header field, the data behind it is long enough for the claimed
    // picture, so the named fault decides the message. By contrast, 100x100 at 24 bits needs 30000
    // bytes and gets ten.
    const Case cases[] = {
        {"shorter than a file header", Bytes{'B', 'M', 1}, "Not a BMP"},
        {"info header cut short", Concat({FileHeader(54), Bytes{40, 0, 0, 0, 5, 0}}), "Error reading BMP info"},
        {"header size that is no header", Concat({FileHeader(54), Bytes{20, 0, 0, 0}, Bytes(40, 0)}),
         "Error reading BMP info"},
        {"zero width", Concat({FileHeader(54), InfoHeader(0, 4, 24, 0)}), "Error reading BMP info"},
        {"more pixels claimed than the file holds", Concat({FileHeader(54), InfoHeader(100, 100, 24, 0), Bytes(10, 0)}),
         "Error reading BMP data"},
        {"pixel offset beyond the end", Concat({FileHeader(5000), InfoHeader(2, 2, 24, 0), Bytes(16, 0)}),
         "Error reading BMP data"},
        {"run-length data too short for its size", Concat({FileHeader(54), InfoHeader(60000, 60000, 8, 1)}),
         "Error reading BMP data"},
        {"a depth the format does not define", Concat({FileHeader(54), InfoHeader(2, 2, 7, 0), Bytes(16, 0)}),
         "Error reading BMP info"},
        {"32 bits without bit fields", Concat({FileHeader(54), InfoHeader(1, 1, 32, 0), Bytes(4, 0)}),
         "unknown compression"},
        {"24 bits compressed", Concat({FileHeader(54), InfoHeader(1, 1, 24, 1), Bytes(4, 0)}), "unknown compression"},
        {"8 bits with JPEG compression", Concat({FileHeader(54), InfoHeader(1, 1, 8, 4), Bytes(1028, 0)}),
         "compression type not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a usable 3x3 picture, so the final IsValid check proves that a failed load
        // also drops the earlier image.
        CRasterImage image(3, 3, 24, RASTER_BMP);
        EXPECT_FALSE(LoadFromBytes(image, c.file, RASTER_BMP));
        EXPECT_STREQ(image.GetLastError(), c.text);
        EXPECT_FALSE(image.IsValid());
    }
}

TEST(BmpFormat, RunLengthDataThatRunsOffTheImageIsClipped)
{
    // Runs past the right edge, deltas past the top and data that stops
    // without an end code: nothing is written outside, the read succeeds.
    Bytes palette(1024, 0);
    // The run of 200 fills the three bottom pixels with 7 and is cut there. The delta then moves
    // 250 right and 250 up, so the nine pixels of 8 land outside. Last comes an absolute run
    // claiming 255 pixels with only three bytes left.
    const Bytes rle{200, 7, 0, 2, 250, 250, 9, 8, 0, 0, 0, 255, 1, 2, 3};
    CRasterImage image(RASTER_BMP);
    ASSERT_TRUE(LoadFromBytes(image, Concat({FileHeader(54 + 1024), InfoHeader(3, 2, 8, 1), palette, rle}), RASTER_BMP));
    // Row 0 of GetIndexAt is the bottom row, where the first run was drawn; row 1 is the top row
    // and stays 0.
    EXPECT_EQ(image.GetIndexAt(0, 0), 7);
    EXPECT_EQ(image.GetIndexAt(2, 0), 7);
    EXPECT_EQ(image.GetIndexAt(0, 1), 0);
}

// The size is 22 directory bytes, 40 header, 64 palette, 512 pixel and 128 mask bytes, 766 in
// total. The entry's own size, 744, leaves out the 22 directory bytes.
TEST(IconFormat, WritesOneImageWithARowPaddedMask)
{
    CRasterImage image(32, 32, 4, RASTER_ICO);
    FillPattern(image);
    const Bytes bytes = SaveToBytes(image, RASTER_ICO);
    ASSERT_EQ(bytes.size(), 766u);
    const Bytes directory{0, 0, 1, 0, 1, 0, 32, 32, 16, 0, 0, 0, 4, 0};
    EXPECT_TRUE(std::equal(directory.begin(), directory.end(), bytes.begin()));
    EXPECT_EQ(Le32(bytes, 14), 744u);
    EXPECT_EQ(Le32(bytes, 18), 22u);
    EXPECT_EQ(Le32(bytes, 22), 40u);
    EXPECT_EQ(Le32(bytes, 30), 64u) << "height doubled for the mask";
    // This size covers the colour rows alone, 16 bytes times 32, without the mask.
    EXPECT_EQ(Le32(bytes, 42), 512u);
    EXPECT_EQ(std::memcmp(bytes.data() + 62, image.GetPalette(), 64), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 126, image.GetBits(), 512), 0);
    // The mask starts at 638, after 22 + 40 + 64 + 512. Zero bits there mean opaque pixels.
    for (std::size_t i = 638; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], 0) << "mask byte " << i;

    // A width that is not a multiple of 32 still pads each mask row to 4 bytes.
    CRasterImage odd(3, 5, 1, RASTER_ICO);
    // Colour rows and mask rows each need one byte here and take four, which gives 110 bytes.
    EXPECT_EQ(SaveToBytes(odd, RASTER_ICO).size(), 22u + 40u + 8u + 5u * 4u + 5u * 4u);
}

TEST(IconFormat, RefusesImagesItCannotHold)
{
    struct Case {
        const char* name;
        int width, height, bits;
        const char* text;
    };
    // The directory has a single byte for each side, which cannot hold 256. The second case is
    // small enough and is refused for its depth.
    const Case cases[] = {
        {"256 wide", 256, 256, 8, "Can't save this image as icon"},
        {"24 bits", 16, 16, 24, "Can't save this image as icon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image(c.width, c.height, c.bits, RASTER_ICO);
        // Starts as TRUE so that the check for FALSE shows the call really reported the failure.
        BOOL ok = TRUE;
        EXPECT_TRUE(SaveToBytes(image, RASTER_ICO, &ok).empty());
        EXPECT_FALSE(ok);
        EXPECT_STREQ(image.GetLastError(), c.text);
    }
}

TEST(IconFormat, ReadsTheEntryOfTheFrameToLoad)
{
    // Two entries: a 2x1 1-bit image and a 1x1 4-bit image.
    Bytes file{0, 0, 1, 0, 2, 0};
    // Two directory entries of 16 bytes follow the 6-byte start, so the first image begins at 38.
    // It takes 40 + 8 + 4 + 4 = 56 bytes for header, palette, pixel row and mask row, which puts
    // the second at 94.
    const DWORD first = 6 + 32;
    const DWORD second = first + 40 + 8 + 4 + 4;
    Bytes entry1{2, 1, 2, 0, 0, 0, 1, 0};
    Put32(entry1, 56);
    Put32(entry1, first);
    Bytes entry2{1, 1, 16, 0, 0, 0, 4, 0};
    Put32(entry2, 40 + 64 + 8);
    Put32(entry2, second);
    file = Concat({file, entry1, entry2});
    // The header height is 2 for a one-row picture because it counts the mask too. The bits of
    // 0x40 start 0, 1, so the left pixel takes the black entry, not the red one.
    file = Concat({file, InfoHeader(2, 2, 1, 0), Bytes{0, 0, 0, 0, 0, 0, 255, 0}, Bytes{0x40, 0, 0, 0}, Bytes(4, 0)});
    Bytes palette16(64, 0);
    // The pixel byte 0x70 holds index 7 in its high half, so red 77 can only come from the second
    // image.
    palette16[7 * 4 + 2] = 77;
    file = Concat({file, InfoHeader(1, 2, 4, 0), palette16, Bytes{0x70, 0, 0, 0}, Bytes(4, 0)});

    struct Case {
        int frame;
        bool ok;
        int width, bits;
        Rgb pixel;
    };
    const Case cases[] = {
        {0, true, 2, 1, Rgb{0, 0, 0}},
        {1, true, 1, 4, Rgb{77, 0, 0}},
        {2, false, 0, 0, Rgb{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        CRasterImage image(RASTER_ICO);
        // The frame has to be chosen before loading. It counts from 0, so 2 is past the last entry
        // and the load must fail.
        image.SetFrameToLoad(c.frame);
        ASSERT_EQ(LoadFromBytes(image, file, RASTER_ICO), c.ok ? TRUE : FALSE);
        if (!c.ok)
            continue;
        EXPECT_EQ(image.GetFrameCount(), 2);
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetBpp(), c.bits);
        EXPECT_EQ(ColourFromTop(image, 0, 0), c.pixel);
    }
}

TEST(IconFormat, WrittenIconReadsBack)
{
    // An odd height of 9 checks that the doubled height in the file is halved again on reading.
    CRasterImage image(20, 9, 8, RASTER_ICO);
    FillPattern(image);
    CRasterImage loaded(RASTER_ICO);
    ASSERT_TRUE(LoadFromBytes(loaded, SaveToBytes(image, RASTER_ICO), RASTER_ICO));
    ASSERT_EQ(loaded.GetWidth(), 20);
    ASSERT_EQ(loaded.GetHeight(), 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(ColourFromTop(loaded, x, y), ColourFromTop(image, x, y));
    EXPECT_FALSE(LoadFromBytes(loaded, Bytes{0, 0, 2, 0, 1, 0}, RASTER_ICO)) << "type 2 is a cursor file";
}
