/*
 * Writes and reads PNG images by driving libpng over the pixel block of the image object itself.
 * Write copies the palette, sets up a row buffer and lets WriteRows send the header, palette and
 * rows. Read works in two stages: ReadHeader picks the transformations and records their outcome
 * in a ReadLayout, then ReadRows fills the image that Read has checked and allocated in between.
 * Rows are turned over on the way, since the image keeps its bottom row first and PNG its top row
 * first. A stage that fails returns false, and its caller sets the error text.
 */
#include "imaging/PngFormat.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

#include <png.h>

#include "imaging/StreamIo.h"

// libpng reports errors by a long jump to the setjmp of png_jmpbuf. The
// functions that call setjmp hold only trivially destructible locals; buffers
// that need freeing belong to their callers, and the library's structures
// are destroyed by the guards below, which live outside the jump.

namespace {

constexpr const char* kCreateFailed = "Failed to create PNG structure";
constexpr const char* kInfoFailed = "Failed to initialize PNG info structure";
// Deflate expands at most this much: a match of 258 bytes costs at least two
// bits after the first.
constexpr std::uint64_t kDeflateExpansion = 1032;

// libpng requires that this handler does not return. The library's message is dropped, so callers
// report a fixed text of their own.
[[noreturn]] void ErrorHandler(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// The library's own warnings are not shown.
void WarningHandler(png_structp, png_const_charp) {}

// Destroys whatever Write managed to create, on every return path. Both pointers start null, so a
// failed creation leaves nothing to destroy.
struct WriteGuard {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteGuard()
    {
        if (png)
            png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

// The reading counterpart of WriteGuard. There is no separate end info to destroy, because
// ReadRows passes null to png_read_end.
struct ReadGuard {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadGuard()
    {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

// The row buffer must hold one packed row; Write passes a full stride, which is at least that
// long.
bool WriteRows(const CRasterImage& image, png_structp png, png_infop info, FILE* stream,
               const std::vector<png_color>& palette, BYTE* row)
{
    // Each function that calls into libpng sets the jump target again, because jumping into a
    // function that has already returned is undefined.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, stream);
    const bool indexed = image.GetPalette() != nullptr;
    const int bits = image.GetBpp();
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.GetWidth()), static_cast<png_uint_32>(image.GetHeight()),
                 indexed ? bits : 8, indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        // A tRNS chunk of one byte covers entry 0 alone, and PNG treats the entries after it as
        // opaque.
        if (image.GetTransparentIndex() == 0) {
            // The transparent entry has been moved to index 0.
            png_byte alpha[1] = {0};
            png_set_tRNS(png, info, alpha, 1, nullptr);
        }
    }
    png_write_info(png, info);
    // PNG rows carry no padding to four bytes. Five pixels of 4 bits give (20 + 7) / 8 = 3 bytes,
    // although the stride is 4.
    const std::size_t rowBytes = (static_cast<std::size_t>(image.GetWidth()) * static_cast<std::size_t>(bits) + 7) / 8;
    for (int y = image.GetHeight() - 1; y >= 0; --y) {
        // The row is copied first so that swapping red and blue does not alter the image being
        // saved.
        std::memcpy(row, image.GetRow(y), rowBytes);
        if (!indexed)
            image.SwapRedBlue(row, static_cast<long>(rowBytes));
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

// What the header and the transformations make of a file's rows.
struct ReadLayout {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int imageBits = 0;     // depth of our image: 1, 4, 8 or 24
    int fileBits = 0;      // bits a sample after stripping to 8
    bool unpacked2 = false; // 2-bit pixels arrive one a byte and are packed to 4 bits
    bool grey = false;
    // The palette entry that is fully transparent, or -1 for none.
    int transparentIndex = -1;
    int passes = 1;
    // Bytes in a row as libpng delivers it after the transformations, not as the file stores it.
    std::size_t rowBytes = 0;
    // Stays empty for grey files; Read then builds a ramp instead.
    std::vector<png_color> palette;
    // The least the file's inflated data can be: every pixel's bits, and a
    // filter byte a row when the file is not interlaced.
    std::uint64_t minimumRawBytes = 0;
};

// Every transformation must be requested here, before png_read_update_info fixes the row format
// that ReadRows will receive.
bool ReadHeader(png_structp png, png_infop info, FILE* stream, ReadLayout& layout)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, stream);
    png_read_info(png, info);
    int bitDepth = 0;
    int colourType = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &layout.width, &layout.height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Taken before any transformation, so it describes the pixels as they are compressed in the
    // file.
    const std::uint64_t pixelBits = std::uint64_t(png_get_channels(png, info)) * static_cast<unsigned>(bitDepth);
    // For 10 by 4 pixels of 1 bit, plain rows need 4 * (1 + 2) = 12 bytes. The interlaced figure
    // is 5, a lower bound that leaves out the filter bytes and padding of the passes.
    if (interlace == PNG_INTERLACE_NONE)
        layout.minimumRawBytes = std::uint64_t(layout.height) * (1 + (layout.width * pixelBits + 7) / 8);
    else
        layout.minimumRawBytes = (std::uint64_t(layout.width) * layout.height * pixelBits + 7) / 8;

    // These files keep their indexes. Grey with a tRNS chunk goes to the other branch, where its
    // transparent shade is blended away.
    if (colourType == PNG_COLOR_TYPE_PALETTE || (colourType == PNG_COLOR_TYPE_GRAY && !hasTrns)) {
        if (bitDepth == 16)
            png_set_strip_16(png);
        // The image class has no 2-bit depth. imageBits stays 2 here and Create rounds it up to 4,
        // while fileBits keeps the 2 that the grey ramp needs.
        if (bitDepth == 2) {
            png_set_packing(png);
            layout.unpacked2 = true;
        }
        layout.fileBits = std::min(bitDepth, 8);
        layout.imageBits = layout.fileBits;
        layout.grey = colourType == PNG_COLOR_TYPE_GRAY;
        if (colourType == PNG_COLOR_TYPE_PALETTE) {
            png_colorp entries = nullptr;
            int count = 0;
            if (png_get_PLTE(png, info, &entries, &count) && entries)
                layout.palette.assign(entries, entries + std::min(count, 256));
            png_bytep alpha = nullptr;
            int alphaCount = 0;
            if (hasTrns && png_get_tRNS(png, info, &alpha, &alphaCount, nullptr) && alpha) {
                // The image holds a single transparent index, so the first entry with alpha 0
                // wins; later ones and partly transparent entries are treated as opaque.
                for (int i = 0; i < alphaCount; ++i) {
                    if (alpha[i] == 0) {
                        layout.transparentIndex = i;
                        break;
                    }
                }
            }
        }
    } else {
        // Everything else becomes 8-bit RGB with alpha blended onto the
        // file's background, or light grey when it names none.
        png_set_expand(png);
        png_set_strip_16(png);
        if (!(colourType & PNG_COLOR_MASK_COLOR))
            png_set_gray_to_rgb(png);
        if ((colourType & PNG_COLOR_MASK_ALPHA) || hasTrns) {
            png_color_16p fileBackground = nullptr;
            if (png_get_bKGD(png, info, &fileBackground) && fileBackground) {
                png_set_background(png, fileBackground, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
            } else {
                // All four fields get the same shade, so it holds whether the library blends in
                // grey or in colour.
                png_color_16 grey{};
                grey.red = grey.green = grey.blue = grey.gray = 0xC0;
                png_set_background(png, &grey, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
            }
        }
        // Image rows store blue first, so with this order ReadRows can copy them unchanged.
        png_set_bgr(png);
        layout.imageBits = 24;
        layout.fileBits = 8;
    }
    // Gives 7 passes for an interlaced file. The call has to precede png_read_update_info.
    layout.passes = interlace != PNG_INTERLACE_NONE ? png_set_interlace_handling(png) : 1;
    png_read_update_info(png, info);
    layout.rowBytes = png_get_rowbytes(png, info);
    return true;
}

// The buffer holds one row for a plain file, but every row for an interlaced one: each pass adds
// only some of the pixels and needs the same row back.
bool ReadRows(CRasterImage& image, png_structp png, png_infop info, const ReadLayout& layout, BYTE* buffer)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const int height = image.GetHeight();
    const int width = image.GetWidth();
    const auto stride = static_cast<std::size_t>(image.GetStride());
    const bool interlaced = layout.passes > 1;
    for (int pass = 0; pass < layout.passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            BYTE* row = buffer + (interlaced ? static_cast<std::size_t>(y) * layout.rowBytes : 0);
            png_read_row(png, row, nullptr);
            // Rows are complete only in the last pass, so nothing is copied to the image before
            // it.
            if (pass + 1 < layout.passes)
                continue;
            BYTE* out = image.GetRow(height - 1 - y);
            if (layout.unpacked2) {
                // The loop below only sets bits, so the row must start at zero. An even x goes to
                // the high half of a byte: pixels 1, 3, 2 become 0x13, 0x20.
                std::memset(out, 0, stride);
                for (int x = 0; x < width; ++x)
                    out[x >> 1] = static_cast<BYTE>(out[x >> 1] | ((row[x] & 0x03) << ((x & 1) ? 0 : 4)));
            } else {
                std::memcpy(out, row, std::min(layout.rowBytes, stride));
            }
        }
    }
    // An error in the chunks after the pixels still fails the read, even though all rows are in
    // place.
    png_read_end(png, nullptr);
    return true;
}

} // namespace

BOOL CPngFormat::Write(FILE* stream)
{
    if (!stream || !IsValid())
        return FALSE;
    const bool indexed = GetPalette() != nullptr;
    // Must come before the palette is copied below. The exchange rewrites the block's palette and
    // pixels, which SaveToStream shares with the image being saved.
    if (indexed && m_nTransparentIndex > 0 && ExchangeEntries(0, m_nTransparentIndex))
        m_nTransparentIndex = 0;

    std::vector<png_color> palette;
    for (DWORD i = 0; indexed && i < GetNumColours(); ++i) {
        const RGBQUAD entry = GetPaletteEntry(static_cast<int>(i));
        palette.push_back(png_color{entry.rgbRed, entry.rgbGreen, entry.rgbBlue});
    }
    std::vector<BYTE> row(static_cast<std::size_t>(GetStride()));

    WriteGuard guard;
    guard.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorHandler, WarningHandler);
    if (!guard.png) {
        SetLastError(kCreateFailed);
        return FALSE;
    }
    guard.info = png_create_info_struct(guard.png);
    if (!guard.info) {
        SetLastError(kInfoFailed);
        return FALSE;
    }
    if (!WriteRows(*this, guard.png, guard.info, stream, palette, row.data())) {
        SetLastError("Error saving PNG file");
        return FALSE;
    }
    return TRUE;
}

BOOL CPngFormat::Read(FILE* stream)
{
    m_nTransparentIndex = -1;
    ReadGuard guard;
    guard.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorHandler, WarningHandler);
    if (!guard.png) {
        SetLastError(kCreateFailed);
        return FALSE;
    }
    guard.info = png_create_info_struct(guard.png);
    if (!guard.info) {
        SetLastError(kInfoFailed);
        return FALSE;
    }
    constexpr const char* kReadError = "Error reading PNG file";
    // Measured before libpng takes any bytes, so size - start covers the whole PNG. A negative
    // value skips the length test further down.
    const std::int64_t start = ftello(stream);
    const std::int64_t size = imaging::StreamSize(stream);
    ReadLayout layout;
    if (!ReadHeader(guard.png, guard.info, stream, layout)) {
        SetLastError(kReadError);
        return FALSE;
    }
    // The image is allocated only when the file's compressed data can
    // inflate to all of its rows.
    if (start >= 0 && size >= start &&
        layout.minimumRawBytes / kDeflateExpansion > static_cast<std::uint64_t>(size - start)) {
        // For instance, 10000 by 10000 plain RGB pixels inflate to 300,010,000 bytes; divided by
        // 1032 that is 290,707, and a stream with fewer bytes left is refused.
        SetLastError(kReadError);
        return FALSE;
    }
    // Create takes int, so larger values are refused before the casts.
    if (layout.width > 0x7FFFFFFF || layout.height > 0x7FFFFFFF ||
        !Create(static_cast<int>(layout.width), static_cast<int>(layout.height), layout.imageBits)) {
        SetLastError("Can't allocate memory");
        return FALSE;
    }
    // The transformations must have produced rows in our layout.
    const std::size_t pixelBits = layout.unpacked2 ? 8 : static_cast<std::size_t>(layout.imageBits);
    // Keeps ReadRows from reading past a row: unpacked 2-bit pixels need a whole byte each, others
    // their image depth.
    if (layout.rowBytes < (static_cast<std::size_t>(layout.width) * pixelBits + 7) / 8) {
        SetLastError(kReadError);
        return FALSE;
    }
    if (layout.palette.empty() && layout.imageBits <= 8) {
        // A grey ramp over the levels the file's depth can hold.
        const int levels = 1 << layout.fileBits;
        // Two bits give 0, 85, 170 and 255; the other 12 entries of the 16-colour palette keep the
        // zeros from Create.
        for (int i = 0; i < levels; ++i) {
            const auto v = static_cast<BYTE>(i * 255 / (levels - 1));
            SetPaletteEntry(i, v, v, v);
        }
    } else if (!layout.palette.empty()) {
        for (std::size_t i = 0; i < layout.palette.size(); ++i)
            SetPaletteEntry(static_cast<int>(i), layout.palette[i].red, layout.palette[i].green,
                            layout.palette[i].blue);
    }
    m_nTransparentIndex = layout.transparentIndex;

    const std::uint64_t bufferRows = layout.passes > 1 ? layout.height : 1;
    const std::uint64_t bufferBytes = bufferRows * layout.rowBytes;
    // An unpacked 2-bit pixel takes a byte here but half a byte in the image, so the buffer may
    // need about twice the pixel block.
    if (bufferBytes > 2 * kMaxBlockBytes) {
        SetLastError("Can't allocate memory");
        return FALSE;
    }
    std::vector<BYTE> buffer(static_cast<std::size_t>(bufferBytes));
    if (!ReadRows(*this, guard.png, guard.info, layout, buffer.data())) {
        SetLastError(kReadError);
        return FALSE;
    }
    return TRUE;
}
