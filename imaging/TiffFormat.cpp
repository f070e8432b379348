/*
 * Writes the image as a one-page TIFF and reads one chosen page back, both through libtiff on a
 * stream that stays open. Write picks the photometric and the compression from the depth, then
 * sends the bottom-up rows from the top, one to a strip. Read weighs the page's declared size
 * against the bytes in the stream before it allocates, then goes one of two ways: single-sample
 * grey or palette strips are unpacked into an indexed image, and other data is converted by
 * libtiff to 24-bit colour. Read explains a failure in the last-error text, Write only by its
 * result.
 */
#include "imaging/TiffFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <tiffio.h>

#include "imaging/StreamIo.h"
#include "imaging/TiffStream.h"

namespace {

constexpr const char* kCorrupted = "Corrupted TIFF file!";

// Closes the TIFF (not the stream) on every way out.
struct TiffCloser {
    TIFF* tif;
    ~TiffCloser()
    {
        if (tif)
            TIFFClose(tif);
    }
};

// The most bytes one byte of a file's image data can decode to, by
// compression; 0 for compressions the original's library did not know.
// CCITT fax codes can draw a whole row from one bit, so they are bounded by
// rows instead (kFaxRowsPerByte).
std::uint64_t ExpansionLimit(uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_NONE:
        return 1;
    case COMPRESSION_PACKBITS: // a repeat of 128 bytes in two
        return 64;
    case COMPRESSION_THUNDERSCAN:
    case COMPRESSION_NEXT:
        return 128;
    case COMPRESSION_SGILOG:
    case COMPRESSION_SGILOG24:
        return 512;
    // 64 samples of 2 bytes are 128 bytes from one bit, so 1024 from a byte.
    case COMPRESSION_OJPEG: // a bit a block of 64 samples of at most 16 bits
    case COMPRESSION_JPEG:
        return 1024;
    case COMPRESSION_ADOBE_DEFLATE: // deflate's 1032, widened by PixarLog's samples
    case COMPRESSION_DEFLATE:
    case COMPRESSION_PIXARLOG:
        return 4128;
    // Read takes 0 as a refusal, so a compression must be listed here to be readable. Fax codes
    // also land here, which is why Read asks IsFax first.
    default:
        return 0;
    }
}

// At one bit a row, a byte holds eight rows. Read divides the height by this and rounds down, so
// 100 bytes of data let heights up to 807 pass, whatever the width.
constexpr std::uint64_t kFaxRowsPerByte = 8;

bool IsFax(uint16_t compression)
{
    return compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTRLEW ||
           compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4;
}

int Luminance(RGBQUAD c)
{
    // The weights add up to 100, so the result stays within 0 to 255; pure green gives 59 * 255 /
    // 100 = 150.
    return (59 * c.rgbGreen + 30 * c.rgbRed + 11 * c.rgbBlue) / 100;
}

} // namespace

BOOL CTiffFormat::Write(FILE* stream)
{
    if (!stream || !IsValid())
        return FALSE;
    TiffCloser closer{TiffOpenStream(stream, "wb")};
    TIFF* tif = closer.tif;
    if (!tif)
        return FALSE;

    const int bits = GetBpp();
    const int samples = bits == 24 ? 3 : 1;
    int photometric = PHOTOMETRIC_RGB;
    // The pixel bits are written unchanged and the two colours are not stored, so the photometric
    // has to say which bit value is the darker one. Black at 0 and white at 1 gives MINISBLACK;
    // two equally bright entries give MINISWHITE.
    if (bits == 1)
        photometric = Luminance(GetPaletteEntry(0)) < Luminance(GetPaletteEntry(1)) ? PHOTOMETRIC_MINISBLACK
                                                                                    : PHOTOMETRIC_MINISWHITE;
    else if (bits == 4 || bits == 8)
        photometric = IsGrayScale() ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_PALETTE;

    // The chain stops at the first tag libtiff refuses, and ok then skips all later steps. For 24
    // bits, bits / samples is 8 bits for each of three samples.
    bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(GetWidth())) &&
              TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(GetHeight())) &&
              TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples) &&
              TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits / samples) &&
              TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric) &&
              TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
              TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1) &&
              TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
              TIFFSetField(tif, TIFFTAG_XRESOLUTION, 72.0) && TIFFSetField(tif, TIFFTAG_YRESOLUTION, 72.0) &&
              TIFFSetField(tif, TIFFTAG_SUBFILETYPE, 0);
    if (ok && photometric == PHOTOMETRIC_PALETTE) {
        // libtiff wants a full map of 2^bits entries a component.
        const int entries = 1 << bits;
        std::vector<uint16_t> red(entries), green(entries), blue(entries);
        for (int i = 0; i < entries; ++i) {
            const RGBQUAD c = GetPaletteEntry(i);
            // 65535 / 255 is exactly 257, so 128 becomes 32896 and the scaling in Read brings back
            // exactly 128.
            red[i] = static_cast<uint16_t>(c.rgbRed * 65535 / 255);
            green[i] = static_cast<uint16_t>(c.rgbGreen * 65535 / 255);
            blue[i] = static_cast<uint16_t>(c.rgbBlue * 65535 / 255);
        }
        // Has to follow BITSPERSAMPLE, from which libtiff works out how many entries to take from
        // each array.
        ok = TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    // Group 3 fax coding exists for 1-bit data only, so deeper images need another choice. The tag
    // must be set before the first scanline is written.
    const int compression = bits == 1 ? COMPRESSION_CCITTFAX3 : bits == 4 ? COMPRESSION_NONE : COMPRESSION_PACKBITS;
    ok = ok && TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);

    // libtiff may encode in place, so every row goes through a copy.
    std::vector<BYTE> row(static_cast<std::size_t>(GetStride()));
    for (int fromTop = 0; ok && fromTop < GetHeight(); ++fromTop) {
        // GetRow counts from the bottom: with a height of 10, fromTop 0 fetches row 9. The copy
        // includes the row padding, but libtiff takes only the bytes its tags call for.
        std::memcpy(row.data(), GetRow(GetHeight() - 1 - fromTop), row.size());
        // The block stores blue first, while TIFF's RGB data has red first. Swapping the copy
        // leaves the image itself untouched.
        if (bits == 24)
            SwapRedBlue(row.data(), static_cast<long>(row.size()));
        ok = TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(fromTop), 0) == 1;
    }
    // TIFFClose returns nothing, so this is the last point where a failure to write out the data
    // or the directory can still reach the result.
    ok = ok && TIFFFlush(tif) == 1;
    return ok ? TRUE : FALSE;
}

BOOL CTiffFormat::Read(FILE* stream)
{
    m_nTransparentIndex = -1;
    auto fail = [this](const char* text) {
        SetLastError(text);
        return FALSE;
    };
    // Both are taken before libtiff opens the stream, because opening moves the position. Their
    // difference is the data left to decode.
    const std::int64_t start = ftello(stream);
    const std::int64_t size = imaging::StreamSize(stream);
    TiffCloser closer{TiffOpenStream(stream, "rb")};
    TIFF* tif = closer.tif;
    if (!tif)
        return fail("Error encountered while opening TIFF file");

    SetFrameCount(static_cast<int>(TIFFNumberOfDirectories(tif)));
    // The frame count is already set here, so it is known even if the wanted page is not there. A
    // negative page must be caught before the cast to the unsigned tdir_t, which would make it a
    // large page number.
    if (GetFrameToLoad() < 0 || !TIFFSetDirectory(tif, static_cast<tdir_t>(GetFrameToLoad())))
        return fail("Error: page not present in TIFF file");

    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    // Tested ahead of ExpansionLimit, which has no entry for LZW either and would lead to the more
    // general message.
    if (compression == COMPRESSION_LZW)
        return fail("LZW compression is no longer supported due to Unisys patent enforcement");

    uint32_t width = 0;
    uint32_t height = 0;
    // Create takes int sizes, so anything above 0x7FFFFFFF would turn negative in the casts below.
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) ||
        width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return fail(kCorrupted);
    // A page without these tags counts as one sample of one bit, in a single strip, with 0 shown
    // as white.
    uint16_t samples = 1;
    uint16_t bitsPerSample = 1;
    uint32_t rowsPerStrip = height;
    uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    if (!TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samples))
        samples = 1;
    if (!TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bitsPerSample))
        bitsPerSample = 1;
    if (!TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip))
        rowsPerStrip = height;
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric))
        photometric = PHOTOMETRIC_MINISWHITE;
    // At least 1 keeps the strip loop moving forward. At most height, itself below 2^31, keeps r +
    // rowsPerStrip from wrapping in 32 bits.
    rowsPerStrip = std::clamp<uint32_t>(rowsPerStrip, 1, height);

    // Nothing is allocated for more rows than the file's data can decode to.
    if (start >= 0 && size >= start) {
        const auto dataBytes = static_cast<std::uint64_t>(size - start);
        if (IsFax(compression)) {
            if (height / kFaxRowsPerByte > dataBytes)
                return fail(kCorrupted);
        } else {
            const std::uint64_t limit = ExpansionLimit(compression);
            if (limit == 0)
                return fail("compression type not supported");
            const std::uint64_t rowBytes = (std::uint64_t(samples) * bitsPerSample * width + 7) / 8;
            // 128 bits are needed because rowBytes * height can pass 64 bits. For example, a 1000
            // x 1000 page of 8-bit PackBits needs 1,000,000 bytes decoded, so fewer than 15,625
            // bytes of data are refused.
            if (static_cast<unsigned __int128>(rowBytes) * height > static_cast<unsigned __int128>(limit) * dataBytes)
                return fail(kCorrupted);
        }
    }

    // Single-sample grey and palette data of up to 8 (palette: 16) bits is
    // unpacked into an indexed image; everything else goes through libtiff's
    // RGBA reader.
    const bool greyPhotometric = photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK;
    const bool knownDepth = bitsPerSample == 1 || bitsPerSample == 2 || bitsPerSample == 4 || bitsPerSample == 8 ||
                            (bitsPerSample == 16 && photometric == PHOTOMETRIC_PALETTE);
    // Tiled pages are left to the RGBA reader because the loop at the end reads strips only.
    const bool indexed =
        samples == 1 && knownDepth && (greyPhotometric || photometric == PHOTOMETRIC_PALETTE) && !TIFFIsTiled(tif);

    if (!indexed) {
        const std::size_t pixels = static_cast<std::size_t>(width) * height;
        // At 4 bytes a pixel the raster may hold 2^28 pixels, the same bytes as the largest image
        // block.
        if (pixels > kMaxBlockBytes / sizeof(uint32_t))
            return fail("No space for raster buffer");
        if (!Create(static_cast<int>(width), static_cast<int>(height), 24))
            return fail("Can't allocate memory");
        std::unique_ptr<uint32_t[]> raster(new (std::nothrow) uint32_t[pixels]);
        if (!raster)
            return fail("No space for raster buffer");
        // The last argument makes libtiff stop at the first decoding error, so a damaged page
        // fails instead of coming back partly filled.
        if (!TIFFReadRGBAImage(tif, width, height, raster.get(), 1))
            return fail(kCorrupted);
        // Both the raster and our rows start with the bottom row.
        for (uint32_t y = 0; y < height; ++y) {
            BYTE* out = GetRow(static_cast<int>(y));
            const uint32_t* in = raster.get() + static_cast<std::size_t>(y) * width;
            for (uint32_t x = 0; x < width; ++x) {
                // The macros pick the components out of libtiff's packed pixel, and the row takes
                // them as blue, green, red. Alpha is dropped.
                out[3 * x] = static_cast<BYTE>(TIFFGetB(in[x]));
                out[3 * x + 1] = static_cast<BYTE>(TIFFGetG(in[x]));
                out[3 * x + 2] = static_cast<BYTE>(TIFFGetR(in[x]));
            }
        }
        return TRUE;
    }

    // The block has no 2-bit or 16-bit indexed form, so 2-bit samples are widened to 4 and 16-bit
    // ones cut to 8; 1, 4 and 8 stay as they are.
    const int depth = bitsPerSample == 1 ? 1 : bitsPerSample <= 4 ? 4 : 8;
    if (!Create(static_cast<int>(width), static_cast<int>(height), depth))
        return fail("Can't allocate memory");
    const int tableSize = static_cast<int>(GetNumColours());
    if (photometric == PHOTOMETRIC_PALETTE) {
        uint16_t* red = nullptr;
        uint16_t* green = nullptr;
        uint16_t* blue = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue)
            return fail(kCorrupted);
        // The map has 2^bits entries; at most the first 256 are taken.
        const int entries = std::min(1 << std::min<int>(bitsPerSample, 16), tableSize);
        // Some maps hold 8-bit values in their 16-bit entries. One value of 256 or more marks the
        // whole map as 16-bit; without this test, an 8-bit 255 would scale to 255 * 255 / 65535 =
        // 0 and white would turn black.
        bool wide = false;
        for (int i = 0; i < entries; ++i)
            wide = wide || red[i] >= 256 || green[i] >= 256 || blue[i] >= 256;
        for (int i = 0; i < entries; ++i) {
            if (wide)
                SetPaletteEntry(i, static_cast<BYTE>(red[i] * 255 / 65535), static_cast<BYTE>(green[i] * 255 / 65535),
                                static_cast<BYTE>(blue[i] * 255 / 65535));
            else
                SetPaletteEntry(i, static_cast<BYTE>(red[i]), static_cast<BYTE>(green[i]),
                                static_cast<BYTE>(blue[i]));
        }
    } else {
        // Two bits give four levels, 0, 85, 170 and 255, reversed for MINISWHITE. Grey data here
        // has 1 to 8 bits, so levels - 1 is at least 1 and i stays below 256.
        const int levels = 1 << bitsPerSample;
        for (int i = 0; i < levels; ++i) {
            const auto v = static_cast<BYTE>(i * 255 / (levels - 1));
            const auto shown = photometric == PHOTOMETRIC_MINISBLACK ? v : static_cast<BYTE>(255 - v);
            SetPaletteEntry(i, shown, shown, shown);
        }
    }

    const tmsize_t stripSize = TIFFStripSize(tif);
    if (stripSize <= 0)
        return fail(kCorrupted);
    std::unique_ptr<BYTE[]> strip(new (std::nothrow) BYTE[static_cast<std::size_t>(stripSize)]);
    if (!strip)
        return fail("Can't allocate memory");
    const std::size_t rowBytes = (static_cast<std::size_t>(bitsPerSample) * width + 7) / 8;
    const auto stride = static_cast<std::size_t>(GetStride());
    const int maxIndex = tableSize - 1;
    for (uint32_t r = 0; r < height; r += rowsPerStrip) {
        // The last strip may be shorter: 10 rows in strips of 4 come as 4, 4 and 2.
        const uint32_t n = std::min(rowsPerStrip, height - r);
        const tmsize_t wanted = static_cast<tmsize_t>(std::min<std::uint64_t>(
            std::uint64_t(n) * rowBytes, static_cast<std::uint64_t>(stripSize)));
        const tmsize_t got = TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, r, 0), strip.get(), wanted);
        if (got < 0)
            return fail(kCorrupted);
        // Only rows decoded in full are taken. If a strip yields less than wanted, its remaining
        // rows keep the zeroes Create gave them.
        for (uint32_t k = 0; k < n && (k + 1) * rowBytes <= static_cast<std::size_t>(got); ++k) {
            const BYTE* in = strip.get() + k * rowBytes;
            // Strips run from the top and the block from the bottom: of 10 rows, r = 4 and k = 1
            // go to row 4.
            const int y = static_cast<int>(height - 1 - (r + k));
            if (bitsPerSample == depth) {
                std::memcpy(GetRow(y), in, std::min(rowBytes, stride));
                continue;
            }
            for (uint32_t x = 0; x < width; ++x) {
                unsigned value;
                if (bitsPerSample == 16) {
                    uint16_t sample;
                    // Copied bytewise, so the sample needs no alignment; libtiff has already put
                    // it in the machine's byte order.
                    std::memcpy(&sample, in + 2 * static_cast<std::size_t>(x), 2);
                    value = sample;
                } else {
                    // Only 2-bit samples get here, packed from the high bits down. For x = 5, bit
                    // is 10, so byte 1 is shifted right by 8 - 2 - 2 = 4 and masked with 3.
                    const std::size_t bit = static_cast<std::size_t>(x) * bitsPerSample;
                    value = (in[bit / 8] >> (8 - bitsPerSample - bit % 8)) & ((1u << bitsPerSample) - 1);
                }
                // A 16-bit index beyond the table takes the last entry; the cast alone would wrap
                // 256 to 0.
                SetIndexAt(static_cast<int>(x), y, static_cast<BYTE>(std::min<unsigned>(value, unsigned(maxIndex))));
            }
        }
    }
    return TRUE;
}
