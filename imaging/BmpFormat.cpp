/*
 * Loads a bitmap from a stream into the raster image and writes that image out again as a .bmp.
 * Read drives the load: ReadInfoHeader parses either header form into one 40-byte record, then the
 * offsets are worked out and measured against the stream before Create is called. Pixels follow by
 * direct read, through DecodeRle or through ConvertMaskedTo24. ReadInfoHeader must run first, as
 * Read builds its offsets on m_bCoreHeader and m_nHeaderBytes.
 */
#include "imaging/BmpFormat.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "imaging/StreamIo.h"

using imaging::GetLe16;
using imaging::GetLe32;
using imaging::PutLe16;
using imaging::PutLe32;
using imaging::ReadExact;
using imaging::WriteAll;

namespace {

constexpr DWORD kCoreHeaderSize = 12;
constexpr DWORD kInfoHeaderSize = 40;
// Longer headers (V4 108 and V5 124 bytes) are read as their first 40 bytes
// and skipped; anything beyond this is not a bitmap.
constexpr DWORD kLongestHeader = 1024;
// The most pixels two bytes of run-length data can write: a run of 255.
constexpr std::uint64_t kRlePixelsPerPair = 255;

bool IsBitmapDepth(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The failure text for a compression the depth cannot take, or null.
const char* CompressionProblem(int bits, DWORD compression)
{
    switch (bits) {
    case 1:
    case 4:
    case 8:
        return compression == BI_RGB || compression == BI_RLE8 || compression == BI_RLE4
                   ? nullptr
                   : "compression type not supported";
    case 24:
        return compression == BI_RGB ? nullptr : "unknown compression";
    case 32:
        return compression == BI_BITFIELDS ? nullptr : "unknown compression";
    default:
        return nullptr;
    }
}

void FlipRows(CRasterImage& image)
{
    const auto stride = static_cast<std::size_t>(image.GetStride());
    std::vector<BYTE> swap(stride);
    // Rows swap in pairs from the ends inwards: of 5 rows, 0 and 4 change places, then 1 and 3,
    // and row 2 stays.
    for (int top = 0, bottom = image.GetHeight() - 1; top < bottom; ++top, --bottom) {
        std::memcpy(swap.data(), image.GetRow(top), stride);
        std::memcpy(image.GetRow(top), image.GetRow(bottom), stride);
        std::memcpy(image.GetRow(bottom), swap.data(), stride);
    }
}

} // namespace

BOOL CBmpFormat::Write(FILE* stream)
{
    if (!stream || !IsValid())
        return FALSE;
    const BITMAPINFOHEADER* blockHeader = reinterpret_cast<const BITMAPINFOHEADER*>(m_pBlock);
    BYTE fileHeader[kBitmapFileHeaderSize] = {};
    PutLe16(fileHeader, kBitmapFileType);
    PutLe32(fileHeader + 2, kBitmapFileHeaderSize + GetDibSize());
    // The pixel offset counts from the start of the file: 14 + 40 + 1024 = 1078 for a 40-byte info
    // header and 1024 bytes of palette.
    PutLe32(fileHeader + 10, kBitmapFileHeaderSize + blockHeader->biSize + GetPaletteSize());
    return WriteAll(stream, fileHeader, sizeof fileHeader) && WriteAll(stream, m_pBlock, GetDibSize());
}

BOOL CBmpFormat::ReadInfoHeader(FILE* stream, BITMAPINFOHEADER* header)
{
    BYTE bytes[kInfoHeaderSize] = {};
    if (!ReadExact(stream, bytes, 4))
        return FALSE;
    const DWORD size = GetLe32(bytes);
    BITMAPINFOHEADER h{};
    if (size == kCoreHeaderSize) {
        if (!ReadExact(stream, bytes + 4, kCoreHeaderSize - 4))
            return FALSE;
        // The short form is widened to the 40-byte record. Its compression stays zero, which is
        // BI_RGB, and its unsigned 16-bit height cannot be negative, so such a file is never
        // run-length coded or top-down.
        h.biSize = kInfoHeaderSize;
        h.biWidth = GetLe16(bytes + 4);
        h.biHeight = GetLe16(bytes + 6);
        h.biPlanes = GetLe16(bytes + 8);
        h.biBitCount = GetLe16(bytes + 10);
    } else {
        if (size < kInfoHeaderSize || size > kLongestHeader)
            return FALSE;
        if (!ReadExact(stream, bytes + 4, kInfoHeaderSize - 4))
            return FALSE;
        std::memcpy(&h, bytes, sizeof h);
    }
    // INT_MIN is refused because Read negates a negative height, and this one has no positive int
    // counterpart.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT_MIN)
        return FALSE;
    if (h.biSizeImage == 0) {
        // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
        // = 4 units, 16 bytes. The product is formed in 64 bits and capped to fit the field.
        const std::uint64_t stride = ((std::uint64_t(h.biBitCount) * std::uint64_t(h.biWidth) + 31) / 32) * 4;
        const std::uint64_t rows = static_cast<std::uint64_t>(h.biHeight < 0 ? -std::int64_t(h.biHeight) : h.biHeight);
        h.biSizeImage = static_cast<DWORD>(std::min<std::uint64_t>(stride * rows, UINT32_MAX));
    }
    // Zero stands for a full table, 256 entries at 8 bits. Read needs the real count to find the
    // pixels when there is no file header.
    if (h.biClrUsed == 0 && h.biBitCount <= 8)
        h.biClrUsed = DWORD{1} << h.biBitCount;
    m_bCoreHeader = size == kCoreHeaderSize;
    m_nHeaderBytes = size;
    *header = h;
    return TRUE;
}

BOOL CBmpFormat::Read(FILE* stream)
{
    auto fail = [this](const char* text) {
        SetLastError(text);
        return FALSE;
    };
    m_nTransparentIndex = -1;
    // The bitmap need not begin at the start of the stream, so the later offsets are built on this
    // position.
    const std::int64_t start = ftello(stream);
    if (start < 0)
        return fail("Not a BMP");
    BYTE fileHeader[kBitmapFileHeaderSize];
    if (!ReadExact(stream, fileHeader, sizeof fileHeader))
        return fail("Not a BMP");
    const bool hasFileHeader = GetLe16(fileHeader) == kBitmapFileType;
    const DWORD pixelOffset = hasFileHeader ? GetLe32(fileHeader + 10) : 0;
    const std::int64_t headerStart = start + (hasFileHeader ? kBitmapFileHeaderSize : 0);
    // Without the BM mark these 14 bytes already belong to the info header, so the stream goes
    // back to read them again.
    if (!hasFileHeader && fseeko(stream, start, SEEK_SET) != 0)
        return fail("Not a BMP");

    BITMAPINFOHEADER info{};
    if (!ReadInfoHeader(stream, &info))
        return fail("Error reading BMP info");
    const DWORD compression = info.biCompression;
    const int bitCount = info.biBitCount;
    // A depth the format does not define has no pixel layout to read.
    if (!IsBitmapDepth(bitCount))
        return fail("Error reading BMP info");
    if (const char* problem = CompressionProblem(bitCount, compression))
        return fail(problem);
    const bool topDown = info.biHeight < 0;
    const int height = topDown ? -info.biHeight : info.biHeight;
    const int width = info.biWidth;

    // Where the colour table and the pixels lie, so that the file can be
    // measured against what its header claims before anything is allocated.
    std::int64_t paletteStart = headerStart + m_nHeaderBytes;
    // Three 4-byte masks follow a 40-byte header. Longer headers hold them inside the length that
    // m_nHeaderBytes already covers.
    if (!m_bCoreHeader && m_nHeaderBytes == kInfoHeaderSize && compression == BI_BITFIELDS)
        paletteStart += 12;
    const int tableDepth = bitCount <= 1 ? 1 : bitCount <= 4 ? 4 : 8;
    const int tableSize = bitCount <= 8 ? 1 << tableDepth : 0;
    // Only as many entries are read as the table holds, while pixelStart below steps over all that
    // are declared: a 4-bit file with 20 colours and no file header fills 16 entries and has its
    // pixels sought behind all 20.
    const DWORD fileColours = std::min<DWORD>(info.biClrUsed, static_cast<DWORD>(tableSize));
    const int entrySize = m_bCoreHeader ? 3 : 4;
    const std::int64_t pixelStart =
        hasFileHeader ? start + pixelOffset : paletteStart + std::int64_t(info.biClrUsed) * entrySize;

    // The image is allocated only when the file can fill it: uncompressed
    // rows must all be there, and run-length data must be able to write
    // every pixel.
    std::uint64_t uncompressedBytes = 0;
    const std::uint64_t rows = static_cast<std::uint64_t>(height);
    const bool runLength = bitCount <= 8 && compression != BI_RGB;
    if (bitCount <= 8 || bitCount == 24)
        uncompressedBytes = ((std::uint64_t(bitCount) * std::uint64_t(width) + 31) / 32) * 4 * rows;
    else if (bitCount == 16)
        uncompressedBytes = ((std::uint64_t(width) + 1) / 2) * 4 * rows;
    else
        uncompressedBytes = std::uint64_t(width) * 4 * rows;
    const std::int64_t fileSize = imaging::StreamSize(stream);
    if (fileSize >= 0) {
        const std::uint64_t dataBytes = pixelStart < fileSize ? std::uint64_t(fileSize - pixelStart) : 0;
        // A run-length image of 1000 by 1000 needs at least 3922 byte pairs, since 3921 * 255 =
        // 999855 falls short of 1000000.
        const bool fits = runLength ? std::uint64_t(width) * rows <= dataBytes / 2 * kRlePixelsPerPair
                                    : uncompressedBytes <= dataBytes;
        if (!fits)
            return fail("Error reading BMP data");
    }

    if (!Create(width, height, bitCount))
        return fail("Can't allocate memory");

    if (RGBQUAD* palette = GetPalette()) {
        if (fseeko(stream, paletteStart, SEEK_SET) != 0)
            return fail("Error reading BMP info");
        for (DWORD i = 0; i < fileColours; ++i) {
            BYTE entry[4] = {};
            if (!ReadExact(stream, entry, static_cast<std::size_t>(entrySize)))
                return fail("Error reading BMP info");
            palette[i] = RGBQUAD{entry[0], entry[1], entry[2], 0};
        }
    }
    if (fseeko(stream, pixelStart, SEEK_SET) != 0)
        return fail("Error reading BMP data");

    switch (bitCount) {
    case 1:
    case 4:
    case 8:
        if (compression == BI_RGB) {
            if (!ReadExact(stream, GetBits(), m_header.biSizeImage))
                return fail("Error reading BMP data");
        } else {
            // No result comes back: data that breaks off leaves the pixels decoded so far, and the
            // load still succeeds.
            DecodeRle(stream, compression == BI_RLE4);
        }
        break;
    case 24:
        if (!ReadExact(stream, GetBits(), m_header.biSizeImage))
            return fail("Error reading BMP data");
        break;
    case 32: {
        std::vector<BYTE> source(uncompressedBytes);
        if (!ReadExact(stream, source.data(), source.size()))
            return fail("Error reading BMP data");
        ConvertMaskedTo24(source.data(), 0, 0, 0, 32);
        break;
    }
    case 16: {
        // The 5-5-5 layout, used unless the file brings its own masks: red in bits 10 to 14, green
        // in 5 to 9, blue in 0 to 4.
        DWORD masks[3] = {0x7C00, 0x03E0, 0x001F};
        if (compression == BI_BITFIELDS) {
            BYTE maskBytes[12];
            // Offset 40 suits both header lengths: the masks lie right behind a 40-byte header, or
            // at the same place inside a longer one.
            if (fseeko(stream, headerStart + kInfoHeaderSize, SEEK_SET) != 0 ||
                !ReadExact(stream, maskBytes, sizeof maskBytes))
                return fail("Error reading BMP info");
            for (int i = 0; i < 3; ++i)
                masks[i] = GetLe32(maskBytes + 4 * i);
            if (fseeko(stream, pixelStart, SEEK_SET) != 0)
                return fail("Error reading BMP data");
        }
        std::vector<BYTE> source(uncompressedBytes);
        if (!ReadExact(stream, source.data(), source.size()))
            return fail("Error reading BMP data");
        ConvertMaskedTo24(source.data(), masks[0], masks[1], masks[2], 16);
        break;
    }
    default:
        break;
    }
    // The block keeps the bottom row first, as a file with positive height does, so top-down
    // pixels are turned over once they are in place.
    if (topDown)
        FlipRows(*this);
    return TRUE;
}

void CBmpFormat::DecodeRle(FILE* stream, bool fourBits)
{
    const int width = GetWidth();
    const int height = GetHeight();
    int x = 0;
    int y = 0;
    // Positions past the image are kept just outside it, so that long runs
    // and deltas cannot overflow while they write nothing.
    auto advance = [&](int& value, int by, int limit) { value = std::min(value + by, limit); };
    // Upper bounds are enough: x and y start at 0 and grow by byte values, and an end of line only
    // sets x back to 0.
    auto put = [&](int px, BYTE value) {
        if (px < width && y < height)
            SetIndexAt(px, y, value);
    };
    for (;;) {
        // Data comes in byte pairs. A count above zero repeats the value; a zero count makes the
        // value a command: 0 ends the line, 1 ends the image, 2 moves by the dx and dy that
        // follow, and 3 or more announces that many literal pixels.
        const int count = std::getc(stream);
        const int value = std::getc(stream);
        if (count == EOF || value == EOF)
            return;
        if (count > 0) {
            // In 4-bit data the halves of the value alternate, high first: count 5 with value 0x12
            // writes 1, 2, 1, 2, 1. A run does not wrap; what passes the right edge is dropped.
            for (int i = 0; i < count && x + i < width; ++i)
                put(x + i, fourBits ? static_cast<BYTE>((i & 1) ? (value & 0x0F) : (value >> 4)) : static_cast<BYTE>(value));
            advance(x, count, width);
            continue;
        }
        switch (value) {
        case 0:
            x = 0;
            advance(y, 1, height);
            break;
        case 1:
            return;
        case 2: {
            const int dx = std::getc(stream);
            const int dy = std::getc(stream);
            if (dx == EOF || dy == EOF)
                return;
            advance(x, dx, width);
            advance(y, dy, height);
            break;
        }
        default: {
            const int pixels = value;
            const int bytes = fourBits ? (pixels + 1) / 2 : pixels;
            // Unlike a run, this loop goes on past the right edge, because its bytes must be
            // consumed to reach the next pair. Five 4-bit pixels take 3 bytes, and the low half of
            // the last is ignored.
            for (int i = 0; i < bytes; ++i) {
                const int b = std::getc(stream);
                if (b == EOF)
                    return;
                if (fourBits) {
                    put(x + 2 * i, static_cast<BYTE>(b >> 4));
                    if (2 * i + 1 < pixels)
                        put(x + 2 * i + 1, static_cast<BYTE>(b & 0x0F));
                } else {
                    put(x + i, static_cast<BYTE>(b));
                }
            }
            // Literal data is padded to an even length, so 3 bytes bring one filler; left unread,
            // it would shift every later pair by one byte.
            if (bytes & 1)
                std::getc(stream);
            advance(x, pixels, width);
            break;
        }
        }
    }
}
