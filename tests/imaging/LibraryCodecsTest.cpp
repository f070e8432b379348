// The JPEG, PNG and TIFF codecs: what they write, what they refuse and how
// they meet damaged files.

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "imaging/RasterImage.h"
#include "imaging/TiffStream.h"
#include "tests/imaging/ImageTestSupport.h"
#include "tests/support/ScriptedMessageBox.h"

using namespace imaging_test;

namespace {

// The number of components in the frame header of a baseline JPEG, or -1.
int BaselineComponents(const Bytes& jpeg)
{
    // Searches byte by byte from behind the two-byte start marker instead of walking the segments,
    // and stops at the first FF C0. Counted from that marker, the length takes offsets 2 and 3,
    // precision 4, height 5 and 6, width 7 and 8, and the component count 9.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0)
            return jpeg[i + 9];
    }
    return -1;
}

// Turns the entry list into a map, where the first of two equal tags wins. Looking up a missing
// tag with [] gives 0, so an absent entry fails a check for any other value.
std::map<int, std::uint32_t> TiffTags(const Bytes& tiff)
{
    std::vector<std::pair<int, std::uint32_t>> list;
    EXPECT_TRUE(ReadTiffTags(tiff, list));
    return std::map<int, std::uint32_t>(list.begin(), list.end());
}

// The chunks of a PNG file: type and data.
std::vector<std::pair<std::string, Bytes>> PngChunks(const Bytes& png)
{
    std::vector<std::pair<std::string, Bytes>> chunks;
    std::size_t at = 8;
    // Each chunk has 12 bytes around its data: length, type and checksum, four each. IHDR with 13
    // data bytes therefore moves the position by 25. The checksum is not compared, and a chunk
    // that runs past the end stops the walk.
    while (at + 12 <= png.size()) {
        const std::size_t length = (std::size_t(png[at]) << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        if (at + 12 + length > png.size())
            break;
        chunks.emplace_back(std::string(png.begin() + at + 4, png.begin() + at + 8),
                            Bytes(png.begin() + at + 8, png.begin() + at + 8 + length));
        at += 12 + length;
    }
    return chunks;
}

void PutBe32(Bytes& b, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(BYTE(v >> shift));
}

void AddChunk(Bytes& png, const char* type, const Bytes& data)
{
    // The length counts the data alone, while the checksum covers type and data. That is why both
    // are joined in one vector first.
    PutBe32(png, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    PutBe32(png, Crc32(typed.data(), typed.size()));
}

// A grey PNG whose header claims more rows than its data holds.
Bytes LyingPng(std::uint32_t width, std::uint32_t height, int rowsOfData)
{
    Bytes png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr;
    PutBe32(ihdr, width);
    PutBe32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});
    AddChunk(png, "IHDR", ihdr);
    // A zlib stream of one stored block: filter byte 0 and the row's bytes.
    Bytes raw;
    // Each row is a filter byte followed by its pixels, and pixel x of row r has the value x + r,
    // cut to a byte.
    for (int r = 0; r < rowsOfData; ++r) {
        raw.push_back(0);
        for (std::uint32_t x = 0; x < width; ++x)
            raw.push_back(BYTE(x + r));
    }
    // A stored block gives its length in 16 bits, low byte first, followed by the complement of
    // that length. The raw rows must therefore stay within 65535 bytes; the largest use here is
    // one row of 60000 pixels, or 60001 bytes.
    Bytes zlib{0x78, 0x01, 0x01, BYTE(raw.size()), BYTE(raw.size() >> 8), BYTE(~raw.size()), BYTE(~raw.size() >> 8)};
    zlib.insert(zlib.end(), raw.begin(), raw.end());
    // The Adler-32 checksum that ends a zlib stream: a is one plus the sum of the bytes, b the sum
    // of the a values, both modulo 65521, with b in the high half.
    std::uint32_t a = 1, b = 0;
    for (BYTE v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    PutBe32(zlib, (b << 16) | a);
    AddChunk(png, "IDAT", zlib);
    AddChunk(png, "IEND", {});
    return png;
}

// A little-endian TIFF built entry by entry: each page is one strip of
// uncompressed data.
struct TiffPage {
    std::uint32_t width, height;
    std::uint16_t bits, photometric, compression;
    std::vector<std::uint16_t> colourMap; // red, green and blue arrays one after the other
    Bytes strip;
};

// Lays out each page as strip, colour map and then directory, so both offsets are known when the
// directory is written. The directories form a chain: previousLink is the place of the last open
// link, first the header field at 4, and each new page writes its directory's offset there.
Bytes BuildTiff(const std::vector<TiffPage>& pages)
{
    Bytes out{'I', 'I', 42, 0, 0, 0, 0, 0};
    auto put16 = [](Bytes& b, std::size_t at, std::uint32_t v) {
        b[at] = BYTE(v);
        b[at + 1] = BYTE(v >> 8);
    };
    auto put32 = [&](Bytes& b, std::size_t at, std::uint32_t v) {
        put16(b, at, v & 0xFFFF);
        put16(b, at + 2, v >> 16);
    };
    std::size_t previousLink = 4;
    for (const TiffPage& page : pages) {
        const std::size_t stripAt = out.size();
        out.insert(out.end(), page.strip.begin(), page.strip.end());
        std::size_t mapAt = out.size();
        for (std::uint16_t v : page.colourMap) {
            out.push_back(BYTE(v));
            out.push_back(BYTE(v >> 8));
        }
        // TIFF directories start at even offsets, so an odd strip length needs a filler byte.
        if (out.size() % 2)
            out.push_back(0);
        struct Entry {
            std::uint16_t tag, type;
            std::uint32_t count, value;
        };
        // TIFF wants entries in ascending tag order. The colour map, tag 320, can be added at the
        // end because it is the highest.
        std::vector<Entry> entries{{256, 4, 1, page.width},
                                   {257, 4, 1, page.height},
                                   {258, 3, 1, page.bits},
                                   {259, 3, 1, page.compression},
                                   {262, 3, 1, page.photometric},
                                   {273, 4, 1, std::uint32_t(stripAt)},
                                   {277, 3, 1, 1},
                                   {278, 4, 1, page.height},
                                   {279, 4, 1, std::uint32_t(page.strip.size())}};
        if (!page.colourMap.empty())
            entries.push_back({320, 3, std::uint32_t(page.colourMap.size()), std::uint32_t(mapAt)});
        const std::size_t ifd = out.size();
        put32(out, previousLink, std::uint32_t(ifd));
        // Room for the 2-byte count, 12 bytes an entry and the 4-byte link to the next directory.
        // The link starts as zero, which ends the chain unless a further page fills it in.
        out.resize(ifd + 2 + 12 * entries.size() + 4, 0);
        put16(out, ifd, std::uint32_t(entries.size()));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::size_t e = ifd + 2 + 12 * i;
            put16(out, e, entries[i].tag);
            put16(out, e + 2, entries[i].type);
            put32(out, e + 4, entries[i].count);
            // A single 16-bit value is stored in the entry itself. The colour map has the same
            // type but many values, so its entry holds a 32-bit offset and must take the other
            // branch.
            if (entries[i].type == 3 && entries[i].count == 1)
                put16(out, e + 8, entries[i].value);
            else
                put32(out, e + 8, entries[i].value);
        }
        previousLink = ifd + 2 + 12 * entries.size();
    }
    return out;
}

} // namespace

TEST(JpegFormat, WritesColourAndGreyAndRefusesPalettes)
{
    struct Case {
        const char* name;
        int bits;
        bool greyRamp;
        int components; // -1: refused
    };
    const Case cases[] = {
        {"24-bit picture", 24, false, 3},
        {"8-bit grey ramp", 8, true, 1},
        {"8-bit colour palette", 8, false, -1},
        {"4-bit image", 4, false, -1},
        {"1-bit black and white", 1, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image(40, 20, c.bits, RASTER_BMP);
        FillPattern(image);
        if (c.greyRamp)
            image.SetGreyRamp();
        BOOL ok = FALSE;
        const Bytes bytes = SaveToBytes(image, RASTER_JPEG, &ok);
        if (c.components < 0) {
            EXPECT_FALSE(ok);
            EXPECT_STREQ(image.GetLastError(), "JPEG can save only RGB or GreyScale images");
            continue;
        }
        ASSERT_TRUE(ok);
        EXPECT_EQ(BaselineComponents(bytes), c.components);
        CRasterImage loaded(RASTER_JPEG);
        ASSERT_TRUE(LoadFromBytes(loaded, bytes, RASTER_JPEG));
        // One component must come back as an 8-bit grey image and three as 24-bit colour. Pixels
        // are not compared, because JPEG does not keep them exactly.
        EXPECT_EQ(loaded.GetBpp(), c.components == 1 ? 8 : 24);
        EXPECT_EQ(loaded.IsGrayScale(), c.components == 1);
    }
}

TEST(JpegFormat, DamagedFilesFail)
{
    CRasterImage image(64, 64, 24, RASTER_BMP);
    FillPattern(image);
    const Bytes good = SaveToBytes(image, RASTER_JPEG);
    struct Case {
        const char* name;
        Bytes file;
        bool ok;
        const char* text; // library errors leave the text empty
    };
    Bytes badMarker = good;
    // Offset 3 is the code byte of the first marker after the start marker, so the reader meets
    // the damage at once.
    badMarker[3] = 0x02;
    // The frame header's height and width claim 60000 x 60000.
    Bytes huge = good;
    for (std::size_t i = 2; i + 9 < huge.size(); ++i) {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            // 60000 is 0xEA60. Height and width are stored high byte first, at offsets 5 and 7
            // from the marker, with the low bytes behind them.
            huge[i + 5] = huge[i + 7] = 0xEA;
            huge[i + 6] = huge[i + 8] = 0x60;
            break;
        }
    }
    const Case cases[] = {
        {"empty", Bytes{}, false, ""},
        {"not a JPEG", Bytes{'G', 'I', 'F', '8', '9', 'a'}, false, ""},
        {"cut in the scan data", Bytes(good.begin(), good.end() - 200), true, ""},
        {"damaged marker", badMarker, false, ""},
        {"size beyond what the data can hold", huge, false, "JPEG data too short for its image size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage loaded(RASTER_JPEG);
        EXPECT_EQ(LoadFromBytes(loaded, c.file, RASTER_JPEG), c.ok ? TRUE : FALSE);
        EXPECT_EQ(loaded.IsValid(), c.ok ? TRUE : FALSE);
        EXPECT_STREQ(loaded.GetLastError(), c.text);
    }
}

TEST(PngFormat, TransparentEntryMovesToIndexZero)
{
    CRasterImage image(10, 6, 8, RASTER_BMP);
    FillPattern(image);
    image.SetTransparentIndex(5);
    const RGBQUAD entry0 = image.GetPaletteEntry(0);
    const RGBQUAD entry5 = image.GetPaletteEntry(5);
    // The colours are collected before saving, because saving changes the image itself: entries 0
    // and 5 trade places. The loaded picture must still look the same, so the pixel indices have
    // to be swapped along with the table.
    std::vector<Rgb> before;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            before.push_back(ColourFromTop(image, x, y));

    const Bytes bytes = SaveToBytes(image, RASTER_PNG);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(image.GetTransparentIndex(), 0);
    EXPECT_EQ(image.GetPaletteEntry(0).rgbRed, entry5.rgbRed);
    EXPECT_EQ(image.GetPaletteEntry(5).rgbRed, entry0.rgbRed);

    // Without this flag the loop would pass when the file has no transparency chunk, as its check
    // would not run.
    bool sawTrns = false;
    for (const auto& [type, data] : PngChunks(bytes)) {
        if (type == "IHDR") {
            EXPECT_EQ(data[8], 8) << "bit depth";
            EXPECT_EQ(data[9], 3) << "palette colour type";
        } else if (type == "PLTE") {
            ASSERT_EQ(data.size(), 768u);
            EXPECT_EQ(data[0], entry5.rgbRed);
            EXPECT_EQ(data[2], entry5.rgbBlue);
        } else if (type == "tRNS") {
            sawTrns = true;
            // The chunk lists alpha values from entry 0 on, and entries it leaves out are opaque.
            // With the transparent entry at index 0, a single zero byte is enough.
            EXPECT_EQ(data, Bytes{0});
        }
    }
    EXPECT_TRUE(sawTrns);

    CRasterImage loaded(RASTER_PNG);
    ASSERT_TRUE(LoadFromBytes(loaded, bytes, RASTER_PNG));
    EXPECT_EQ(loaded.GetTransparentIndex(), 0);
    std::size_t i = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(ColourFromTop(loaded, x, y), before[i++]);
}

TEST(PngFormat, WritesEightBitRgbForTheExportPicture)
{
    CRasterImage image(33, 17, 24, RASTER_BMP);
    FillPattern(image);
    const Bytes bytes = SaveToBytes(image, RASTER_PNG);
    const auto chunks = PngChunks(bytes);
    ASSERT_FALSE(chunks.empty());
    ASSERT_EQ(chunks.front().first, "IHDR");
    const Bytes& ihdr = chunks.front().second;
    EXPECT_EQ(ihdr[8], 8);  // bit depth
    EXPECT_EQ(ihdr[9], 2);  // RGB
    EXPECT_EQ(ihdr[12], 0); // not interlaced
    EXPECT_EQ(chunks.back().first, "IEND");
}

TEST(PngFormat, DamagedFilesFailWithTheReaderText)
{
    struct Case {
        const char* name;
        Bytes file;
        const char* text;
    };
    Bytes badCrc = LyingPng(16, 4, 4);
    // Offset 29 is the first checksum byte of IHDR: 8 bytes of signature, 4 of length, 4 of type
    // and 13 of data come before it.
    badCrc[29] ^= 0xFF;
    const Case cases[] = {
        {"header claims more rows than the data holds", LyingPng(16, 64, 2), "Error reading PNG file"},
        {"damaged header checksum", badCrc, "Error reading PNG file"},
        {"width of zero", LyingPng(0, 4, 0), "Error reading PNG file"},
        {"not a PNG", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}, "Error reading PNG file"},
        {"size beyond what the data can inflate to", LyingPng(60000, 60000, 1), "Error reading PNG file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The image starts with a 2x2 picture, so the last check shows that a failed load also
        // drops what was there before.
        CRasterImage image(2, 2, 24, RASTER_BMP);
        EXPECT_FALSE(LoadFromBytes(image, c.file, RASTER_PNG));
        EXPECT_STREQ(image.GetLastError(), c.text);
        EXPECT_FALSE(image.IsValid());
    }
    // The counterpart to the cases above: the same builder with as many rows as its header claims
    // must load, so the failures come from the damage and not from the builder. Pixel 3 of row 2
    // is 3 + 2 = 5.
    CRasterImage honest(RASTER_PNG);
    ASSERT_TRUE(LoadFromBytes(honest, LyingPng(16, 4, 4), RASTER_PNG)) << honest.GetLastError();
    EXPECT_EQ(ColourFromTop(honest, 3, 2), (Rgb{5, 5, 5}));
}

TEST(TiffFormat, ExportPictureIsBigEndianPackBitsOneRowAStrip)
{
    CRasterImage image(30, 12, 24, RASTER_BMP);
    FillPattern(image);
    const Bytes bytes = SaveToBytes(image, RASTER_TIFF);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0x4D, 0x4D, 0x00, 0x2A}));
    // Not const, since [] on a map may insert. Resolution tags 282 and 283 are rationals, which
    // ReadTiffTags has already divided, so plain 72 is compared.
    auto tags = TiffTags(bytes);
    EXPECT_EQ(tags[256], 30u);
    EXPECT_EQ(tags[257], 12u);
    EXPECT_EQ(tags[259], 32773u) << "PackBits";
    EXPECT_EQ(tags[262], 2u) << "RGB";
    EXPECT_EQ(tags[277], 3u);
    EXPECT_EQ(tags[278], 1u) << "rows per strip";
    EXPECT_EQ(tags[282], 72u);
    EXPECT_EQ(tags[283], 72u);
    EXPECT_EQ(tags[296], 2u) << "inches";
}

TEST(TiffFormat, PhotometricAndCompressionFollowTheTable)
{
    struct Case {
        const char* name;
        int bits;
        enum { blackFirst, whiteFirst, greyRamp, colours } table;
        std::uint32_t photometric, compression;
    };
    // Photometric 0 means that index 0 is white, 1 that it is black and 3 that a colour map
    // decides. Compression 1 is none, 3 is Group 3 fax and 32773 is PackBits. The black-first and
    // colour rows need no change below, as FillPattern already sets such tables.
    const Case cases[] = {
        {"1 bit, black first", 1, Case::blackFirst, 1, 3},
        {"1 bit, white first", 1, Case::whiteFirst, 0, 3},
        {"4 bits, colours", 4, Case::colours, 3, 1},
        {"8 bits, colours", 8, Case::colours, 3, 32773},
        {"8 bits, grey ramp", 8, Case::greyRamp, 1, 32773},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image(19, 7, c.bits, RASTER_BMP);
        FillPattern(image);
        if (c.table == Case::whiteFirst) {
            image.SetPaletteEntry(0, BYTE(255), BYTE(255), BYTE(255));
            image.SetPaletteEntry(1, BYTE(0), BYTE(0), BYTE(0));
        } else if (c.table == Case::greyRamp) {
            image.SetGreyRamp();
        }
        const Bytes bytes = SaveToBytes(image, RASTER_TIFF);
        auto tags = TiffTags(bytes);
        EXPECT_EQ(tags[262], c.photometric);
        EXPECT_EQ(tags[259], c.compression);
        EXPECT_EQ(tags[258], std::uint32_t(c.bits));

        CRasterImage loaded(RASTER_TIFF);
        ASSERT_TRUE(LoadFromBytes(loaded, bytes, RASTER_TIFF)) << loaded.GetLastError();
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 19; ++x)
                ASSERT_EQ(ColourFromTop(loaded, x, y), ColourFromTop(image, x, y)) << x << "," << y;
    }
}

TEST(TiffFormat, ReaderRefusalsAndLimits)
{
    ScriptedMessageBox box; // libtiff's own complaints land here
    const Bytes grey8(8, 0x80);
    struct Case {
        const char* name;
        Bytes file;
        int frame;
        bool ok;
        const char* text;
    };
    // 16-bit palette: the map has 65536 entries a component; indices beyond
    // 255 are held to the last entry kept.
    std::vector<std::uint16_t> wideMap(3 * 65536, 0);
    wideMap[7] = 0xFFFF;                // red of entry 7
    wideMap[65536 + 255] = 0x8080;      // green of entry 255
    wideMap[2 * 65536 + 300] = 0xFFFF;  // blue of entry 300, never shown
    Bytes wideStrip;
    // Four pixels with 16-bit indices, low byte first: 300 is 0x012C and becomes 0x2C, 0x01.
    for (std::uint16_t v : {7, 0, 300, 255}) {
        wideStrip.push_back(BYTE(v));
        wideStrip.push_back(BYTE(v >> 8));
    }
    // Both pages hold the same bytes and differ only in photometric, 1 and then 0. The value 0x80
    // therefore reads as 128 on the first page but 255 - 128 = 127 on the second, which shows
    // which page was loaded.
    const Bytes twoPages = BuildTiff({{4, 2, 8, 1, 1, {}, grey8}, {4, 2, 8, 0, 1, {}, grey8}});
    const Case cases[] = {
        {"LZW", BuildTiff({{4, 2, 8, 1, 5, {}, grey8}}), 0, false,
         "LZW compression is no longer supported due to Unisys patent enforcement"},
        {"page 2 of 2", twoPages, 1, true, ""},
        {"page 3 of 2", twoPages, 2, false, "Error: page not present in TIFF file"},
        {"not a TIFF", Bytes{'I', 'I', 43, 0, 1, 2, 3, 4}, 0, false, "Error encountered while opening TIFF file"},
        {"strip beyond the end", [] {
             // The header claims 64 * 64 = 4096 bytes of pixels, while the whole file has 8 + 16 +
             // 114 = 138. The rows can't fit, so the load is refused with the reader's own text.
             Bytes b = BuildTiff({{64, 64, 8, 1, 1, {}, Bytes(16, 1)}});
             return b;
         }(), 0, false, "Corrupted TIFF file!"},
        {"16-bit palette", BuildTiff({{4, 1, 16, 3, 1, wideMap, wideStrip}}), 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image(RASTER_TIFF);
        image.SetFrameToLoad(c.frame);
        EXPECT_EQ(LoadFromBytes(image, c.file, RASTER_TIFF), c.ok ? TRUE : FALSE);
        EXPECT_STREQ(image.GetLastError(), c.text);
    }

    CRasterImage page(RASTER_TIFF);
    page.SetFrameToLoad(1);
    ASSERT_TRUE(LoadFromBytes(page, twoPages, RASTER_TIFF));
    EXPECT_EQ(page.GetFrameCount(), 2);
    EXPECT_EQ(ColourFromTop(page, 0, 0), (Rgb{127, 127, 127})) << "min-is-white grey";

    CRasterImage wide(RASTER_TIFF);
    ASSERT_TRUE(LoadFromBytes(wide, BuildTiff({{4, 1, 16, 3, 1, wideMap, wideStrip}}), RASTER_TIFF));
    // The 16-bit indices are reduced to an 8-bit image with 256 entries, and the 16-bit colour
    // values to bytes, so 0x8080 shows as 128. Pixel 2 has no blue because entry 300 is not kept.
    EXPECT_EQ(wide.GetBpp(), 8);
    EXPECT_EQ(wide.GetNumColours(), 256u);
    EXPECT_EQ(ColourFromTop(wide, 0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(ColourFromTop(wide, 1, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(ColourFromTop(wide, 2, 0), (Rgb{0, 128, 0})) << "index 300 held to entry 255";
    EXPECT_EQ(ColourFromTop(wide, 3, 0), (Rgb{0, 128, 0}));
}

TEST(TiffFormat, LibraryComplaintsShowTheirModuleInTheCaption)
{
    // A strip shorter than its rows: libtiff warns while reading the
    // directory and fails while reading the strip. The rows (132 bytes) fit
    // in the file (138 bytes), so the reader gets as far as the strip.
    ScriptedMessageBox box;
    // The sizes are chosen with care: 8 bytes of header, 16 of strip and a directory of 2 + 9 * 12
    // + 4 = 114 make 138, just above the 12 * 11 = 132 bytes of pixels. Larger rows would be
    // refused before libtiff reads the strip.
    const Bytes broken = BuildTiff({{12, 11, 8, 1, 1, {}, Bytes(16, 1)}});
    CRasterImage image(RASTER_TIFF);
    EXPECT_FALSE(LoadFromBytes(image, broken, RASTER_TIFF));
    bool sawWarning = false;
    bool sawError = false;
    // A caption other than the two expected ones fails the test, and the flags make sure that both
    // appeared. MB_ICONMASK cuts the icon out of the type, so the button bits do not matter.
    for (const auto& shown : box.GetShown()) {
        EXPECT_FALSE(shown.text.IsEmpty());
        if (shown.caption == CString("TIFFReadDirectory Warning")) {
            sawWarning = true;
            EXPECT_EQ(shown.type & MB_ICONMASK, MB_ICONINFORMATION);
        } else if (shown.caption == CString("TIFFReadEncodedStrip Error")) {
            sawError = true;
            EXPECT_EQ(shown.type & MB_ICONMASK, MB_ICONEXCLAMATION);
        } else {
            ADD_FAILURE() << "unexpected caption " << shown.caption.GetString();
        }
    }
    EXPECT_TRUE(sawWarning);
    EXPECT_TRUE(sawError);
}

namespace {

// The two handlers take a va_list, so this wrapper builds one from ordinary arguments, as libtiff
// does when it reports. It must be ended after the handler has used it. The error handler gets a
// null module name.
void ComplainWithoutModule(bool error, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    if (error)
        TiffMessageBoxError(nullptr, format, args);
    else
        TiffMessageBoxWarning("", format, args);
    va_end(args);
}

} // namespace

TEST(TiffFormat, ComplaintWithoutModuleIsCaptionedTiffLib)
{
    ScriptedMessageBox box;
    ComplainWithoutModule(true, "%s: %d bytes", "strip", 4096);
    ComplainWithoutModule(false, "plain");
    // Boxes are recorded in the order shown, the error first. The count is asserted before
    // indexing, so a missing box can't cause a read past the end.
    ASSERT_EQ(box.GetShown().size(), 2u);
    EXPECT_EQ(box.GetShown()[0].caption, CString("TIFFLIB Error"));
    EXPECT_EQ(box.GetShown()[0].text, CString("strip: 4096 bytes"));
    EXPECT_EQ(box.GetShown()[1].caption, CString("TIFFLIB Warning"));
    EXPECT_EQ(box.GetShown()[1].type & MB_ICONMASK, MB_ICONINFORMATION);
}
