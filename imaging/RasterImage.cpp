/*
 * Keeps an uncompressed bitmap in one memory block (header, colour table, then rows padded to four
 * bytes) and gives access to its pixels and palette. Create lays out that block, and the other
 * methods find their way in it through m_header, m_nStride and m_pBits. Loading and saving go
 * through WithFormat, which builds a short-lived codec object: a load moves the image into the
 * codec and back, a save only lends it the block. A non-null m_pOwner marks such a borrowed block,
 * which Free must not release.
 */
#include "imaging/RasterImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "imaging/BmpFormat.h"
#include "imaging/GifFormat.h"
#include "imaging/IconFormat.h"
#include "imaging/JpegFormat.h"
#include "imaging/PngFormat.h"
#include "imaging/StreamIo.h"
#include "imaging/TiffFormat.h"
#include "platform/core/TextCodec.h"

namespace {

constexpr const char* kUnsupported = "Unsupported operation for this format";

// Rounds up to a depth the class can store: 2 becomes 4, 16 and 32 become 24, and zero or less
// becomes 1.
int RoundDepth(int bits)
{
    if (bits <= 1)
        return 1;
    if (bits <= 4)
        return 4;
    if (bits <= 8)
        return 8;
    return 24;
}

// Hands a fresh codec object of the given format to run; formats without a
// codec go to unsupported instead.
template <class Run, class Unsupported>
BOOL WithFormat(int type, Run&& run, Unsupported&& unsupported)
{
    // run is a generic callable compiled once for each codec class. The codec dies when its case
    // ends, so run has to take what it needs out of it before returning.
    switch (type) {
    case RASTER_BMP: {
        CBmpFormat format;
        return run(format);
    }
    case RASTER_GIF: {
        CGifFormat format;
        return run(format);
    }
    case RASTER_JPEG: {
        CJpegFormat format;
        return run(format);
    }
    case RASTER_PNG: {
        CPngFormat format;
        return run(format);
    }
    case RASTER_ICO: {
        CIconFormat format;
        return run(format);
    }
    case RASTER_TIFF: {
        CTiffFormat format;
        return run(format);
    }
    default:
        return unsupported();
    }
}

} // namespace

CRasterImage::CRasterImage(int type)
{
    Init(type);
}

// The result of Create is not reported; after a failure the image simply has no block.
CRasterImage::CRasterImage(int width, int height, int bits, int type)
{
    Init(type);
    Create(width, height, bits);
}

// Copies settings, size and palette but not the pixels, which stay zero; Duplicate copies those
// too. A null other gives an empty BMP image.
CRasterImage::CRasterImage(const CRasterImage* other)
{
    Init(other ? other->m_nType : RASTER_BMP);
    if (!other)
        return;
    CopyMembers(*other);
    if (other->IsValid() && Create(other->GetWidth(), other->GetHeight(), other->GetBpp())) {
        // Limits the copy to the entries both palettes have, as the source may use fewer colours
        // than its depth allows.
        const DWORD entries = std::min<DWORD>({GetNumColours(), other->GetNumColours(), 256});
        if (entries > 0)
            std::memcpy(GetPalette(), other->GetPalette(), entries * sizeof(RGBQUAD));
    }
}

// The outcome of the load is visible only in the state of the object.
CRasterImage::CRasterImage(LPCTSTR path, int type)
{
    Init(type);
    Load(path, type);
}

CRasterImage::CRasterImage(FILE* stream, int type)
{
    Init(type);
    LoadFromStream(stream, type);
}

CRasterImage::~CRasterImage()
{
    Free();
}

// Leaves m_header and the stride as they were, so callers reset or replace them. Calling it twice
// is harmless because the pointers are nulled.
void CRasterImage::Free()
{
    if (m_pBlock && !m_pOwner)
        std::free(m_pBlock);
    m_pBlock = nullptr;
    m_pBits = nullptr;
    m_pOwner = nullptr;
}

// Does not touch m_pBlock: whoever calls this must already have freed the block or handed it on.
void CRasterImage::ClearMembers()
{
    m_header = BITMAPINFOHEADER{};
    m_header.biSize = sizeof(BITMAPINFOHEADER);
    m_nStride = 0;
    m_pBits = nullptr;
    m_pOwner = nullptr;
    m_nType = RASTER_BMP;
    m_nColourType = 0;
    std::memset(m_szLastError, 0, sizeof m_szLastError);
    m_nProgress = 0;
    m_nEscape = 0;
    // -1 means that no entry is transparent; 0 is a valid index.
    m_nTransparentIndex = -1;
    m_transparentColour = RGBQUAD{};
    m_nJpegQuality = 75;
    m_nFrameToLoad = 0;
    m_nFrameCount = 0;
    m_nFrameDelay = 0;
}

// Free must run first. ClearMembers nulls m_pOwner, and without it Free would release a block that
// belongs to another image.
void CRasterImage::Init(int type)
{
    Free();
    ClearMembers();
    m_nType = type;
}

// Everything but the block itself.
void CRasterImage::CopyMembers(const CRasterImage& other)
{
    // m_pBlock, m_pBits and m_pOwner are left alone, so until the caller sets them the header may
    // describe a block that is not there.
    m_header = other.m_header;
    m_nStride = other.m_nStride;
    m_nType = other.m_nType;
    m_nColourType = other.m_nColourType;
    std::memcpy(m_szLastError, other.m_szLastError, sizeof m_szLastError);
    m_nProgress = other.m_nProgress;
    m_nEscape = other.m_nEscape;
    m_nTransparentIndex = other.m_nTransparentIndex;
    m_transparentColour = other.m_transparentColour;
    m_nJpegQuality = other.m_nJpegQuality;
    m_nFrameToLoad = other.m_nFrameToLoad;
    m_nFrameCount = other.m_nFrameCount;
    m_nFrameDelay = other.m_nFrameDelay;
}

// Replaces any earlier block and returns null on failure, with the size in the header zeroed.
// Settings such as the transparent index and the JPEG quality survive, so codecs can call it in
// the middle of a read.
BYTE* CRasterImage::Create(int width, int height, int bits)
{
    Free();
    m_header = BITMAPINFOHEADER{};
    m_header.biSize = sizeof(BITMAPINFOHEADER);
    m_nStride = 0;
    if (width <= 0 || height <= 0)
        return nullptr;
    bits = RoundDepth(bits);
    const DWORD colours = bits <= 8 ? (DWORD{1} << bits) : 0;
    // Rows are rounded up to 32 bits: five pixels of 24 bits make (120 + 31) / 32 = 4 units, or 16
    // bytes.
    const std::uint64_t stride = ((std::uint64_t(bits) * std::uint64_t(width) + 31) / 32) * 4;
    const std::uint64_t imageSize = stride * std::uint64_t(height);
    // The 64-bit sum cannot wrap: the largest int width and height at 24 bits give about 1.4e19,
    // below the limit of 1.8e19. The size test therefore sees the true value.
    const std::uint64_t blockSize = sizeof(BITMAPINFOHEADER) + 4 * std::uint64_t(colours) + imageSize;
    if (blockSize > kMaxBlockBytes)
        return nullptr;
    // Zeroed memory makes a new image black, or all index 0 with a black palette.
    auto* block = static_cast<BYTE*>(std::calloc(static_cast<std::size_t>(blockSize), 1));
    if (!block)
        return nullptr;

    m_header = BITMAPINFOHEADER{};
    m_header.biSize = sizeof(BITMAPINFOHEADER);
    m_header.biWidth = width;
    m_header.biHeight = height;
    m_header.biPlanes = 1;
    m_header.biBitCount = static_cast<WORD>(bits);
    m_header.biCompression = BI_RGB;
    m_header.biSizeImage = static_cast<DWORD>(imageSize);
    m_header.biClrUsed = colours;
    m_header.biClrImportant = 0;
    m_nStride = static_cast<int>(stride);
    // 1 stands for an image with a palette, 2 for one without.
    m_nColourType = bits <= 8 ? 1 : 2;

    std::memcpy(block, &m_header, sizeof m_header);
    m_pBlock = block;
    // GetPaletteSize reads biClrUsed from m_header, so the header has to be filled in before this.
    m_pBits = block + m_header.biSize + GetPaletteSize();
    return m_pBlock;
}

// Makes an independent copy. If the allocation fails, the old image is gone as well, since Create
// frees it first.
BOOL CRasterImage::Duplicate(const CRasterImage* other)
{
    if (!other || other == this || !other->IsValid())
        return FALSE;
    // Has to precede Create, which then replaces the copied header with one that fits the new
    // block.
    CopyMembers(*other);
    if (!Create(other->GetWidth(), other->GetHeight(), other->GetBpp()))
        return FALSE;
    // The other's block may carry a header longer than 40 bytes that a reader
    // stored; the layout of this block is our own, so copy part by part.
    if (GetPaletteSize() > 0)
        std::memcpy(GetPalette(), other->GetPalette(), GetPaletteSize());
    std::memcpy(GetBits(), other->GetBits(), m_header.biSizeImage);
    return TRUE;
}

// Takes over the block without copying pixels and leaves other empty. m_pOwner travels along, so a
// borrowed block stays borrowed.
void CRasterImage::MoveFrom(CRasterImage* other)
{
    if (!other || other == this)
        return;
    Free();
    CopyMembers(*other);
    m_pBlock = other->m_pBlock;
    m_pBits = other->m_pBits;
    m_pOwner = other->m_pOwner;
    // Nulled before ClearMembers so that other's destructor finds nothing to free.
    other->m_pBlock = nullptr;
    other->m_pBits = nullptr;
    other->ClearMembers();
    other->m_header.biSize = 0;
}

// Both objects now use the same memory: palette or pixel changes made here show up in other
// despite the const. other must keep its block for as long as this image uses it.
void CRasterImage::ShareFrom(const CRasterImage* other)
{
    if (!other || other == this)
        return;
    Free();
    CopyMembers(*other);
    m_pBlock = other->m_pBlock;
    m_pBits = other->m_pBits;
    m_pOwner = other;
}

// The path is converted from GBK to UTF-8 for fopen. If the file cannot be opened, the old image
// is dropped and the error text is left empty.
BOOL CRasterImage::Load(LPCTSTR path, int type)
{
    const std::string osPath = Utf8FromGbk(CString(path));
    FILE* stream = std::fopen(osPath.c_str(), "rb");
    if (!stream) {
        Init(type);
        return FALSE;
    }
    const BOOL ok = LoadFromStream(stream, type);
    std::fclose(stream);
    return ok;
}

// The previous image is given up as soon as a codec exists for the type, so a failed read leaves
// this object empty. A type without a codec leaves it untouched.
BOOL CRasterImage::LoadFromStream(FILE* stream, int type)
{
    auto run = [&](auto& format) -> BOOL {
        format.Init(type);
        // Carries settings such as the frame to load over to the codec, which reads them during
        // Read.
        format.MoveFrom(this);
        m_header.biSize = sizeof(BITMAPINFOHEADER);
        if (!stream || !format.Read(stream)) {
            // Init clears the error text, so the codec's message has to be copied after it.
            Init(type);
            SetLastError(format.GetLastError());
            return FALSE;
        }
        MoveFrom(&format);
        // The codec took on this image's old type in the first move, so the requested one is set
        // again here.
        m_nType = type;
        return TRUE;
    };
    return WithFormat(type, run, [this] {
        SetLastError(kUnsupported);
        return FALSE;
    });
}

// Lends the block to the codec instead of copying it; the codec's destructor leaves it alone
// because m_pOwner is set.
BOOL CRasterImage::SaveToStream(FILE* stream, int type)
{
    auto run = [&](auto& format) -> BOOL {
        format.Init(type);
        format.ShareFrom(this);
        if (!stream || !format.Write(stream)) {
            SetLastError(format.GetLastError());
            return FALSE;
        }
        // A writer may have changed the shared palette and members (the PNG
        // writer moves the transparent entry to 0).
        m_nTransparentIndex = format.GetTransparentIndex();
        return TRUE;
    };
    return WithFormat(type, run, [this] {
        SetLastError(kUnsupported);
        return FALSE;
    });
}

// Writes to a temporary file and renames it over the target only when everything succeeded, so a
// failed save leaves an existing file as it was.
BOOL CRasterImage::Save(LPCTSTR path, int type)
{
    // Refuses unknown types before any temporary file is created.
    if (type < RASTER_BMP || type > RASTER_TIFF) {
        SetLastError(kUnsupported);
        return FALSE;
    }
    const std::string target = Utf8FromGbk(CString(path));
    if (target.empty())
        return FALSE;
    std::string temp;
    const int fd = imaging::CreateTempBeside(target, temp);
    if (fd < 0)
        return FALSE;
    FILE* stream = fdopen(fd, "wb");
    if (!stream) {
        // The stream takes over the descriptor only if fdopen succeeds, so here it must be closed
        // by hand.
        close(fd);
        unlink(temp.c_str());
        return FALSE;
    }
    BOOL ok = SaveToStream(stream, type);
    // Output is buffered, so an error such as a full disk may first appear at the flush or at the
    // close; both results count.
    if (std::fflush(stream) != 0 || std::ferror(stream))
        ok = FALSE;
    if (std::fclose(stream) != 0)
        ok = FALSE;
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0)
        ok = FALSE;
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

DWORD CRasterImage::GetPaletteSize() const
{
    return 4 * m_header.biClrUsed;
}

// The size of header, colour table and pixels together. A 10 by 10 image of 8 bits takes 40 + 1024
// + 120 = 1184 bytes.
DWORD CRasterImage::GetDibSize() const
{
    return m_header.biSize + GetPaletteSize() + m_header.biSizeImage;
}

BYTE* CRasterImage::GetBits() const
{
    return m_pBlock ? m_pBits : nullptr;
}

// Null for 24-bit images, and callers throughout use that to tell them from indexed ones. The
// offset comes from biSize, so a header longer than 40 bytes works too.
RGBQUAD* CRasterImage::GetPalette() const
{
    if (!m_pBlock || m_header.biClrUsed == 0)
        return nullptr;
    return reinterpret_cast<RGBQUAD*>(m_pBlock + m_header.biSize);
}

// Row 0 is the bottom row of the picture. A y outside the image gives null, which callers have to
// rule out before using the pointer.
BYTE* CRasterImage::GetRow(int y) const
{
    if (!m_pBlock || y < 0 || y >= m_header.biHeight)
        return nullptr;
    return m_pBits + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nStride);
}

void CRasterImage::SetLastError(const char* text)
{
    // Passing the object's own buffer would otherwise clear the text before it could be copied.
    if (text == m_szLastError)
        return;
    std::memset(m_szLastError, 0, sizeof m_szLastError);
    // Longer text is cut to leave room for the final zero, which the memset has already put there.
    if (text)
        std::memcpy(m_szLastError, text, strnlen(text, sizeof m_szLastError - 1));
}

RGBQUAD CRasterImage::GetTransparentColour() const
{
    if (GetPalette() && m_nTransparentIndex >= 0)
        return GetPaletteEntry(m_nTransparentIndex);
    return m_transparentColour;
}

BOOL CRasterImage::Contains(int x, int y) const
{
    return x >= 0 && x < m_header.biWidth && y >= 0 && y < m_header.biHeight;
}

// True only if each entry equals its own index in all three channels. A 16-colour ramp in steps of
// 17 fails, since its entry 1 is 17.
BOOL CRasterImage::IsGrayScale() const
{
    const RGBQUAD* palette = GetPalette();
    if (!palette)
        return FALSE;
    for (DWORD i = 0; i < m_header.biClrUsed; ++i) {
        if (palette[i].rgbBlue != i || palette[i].rgbGreen != i || palette[i].rgbRed != i)
            return FALSE;
    }
    return TRUE;
}

RGBQUAD CRasterImage::GetPaletteEntry(int index) const
{
    const RGBQUAD* palette = GetPalette();
    if (!palette || index < 0 || static_cast<DWORD>(index) >= m_header.biClrUsed)
        return RGBQUAD{};
    return palette[index];
}

// FALSE means there is no palette. An index out of range still returns TRUE and yields black.
BOOL CRasterImage::GetPaletteEntry(int index, BYTE* r, BYTE* g, BYTE* b) const
{
    if (!GetPalette())
        return FALSE;
    const RGBQUAD entry = GetPaletteEntry(index);
    if (r)
        *r = entry.rgbRed;
    if (g)
        *g = entry.rgbGreen;
    if (b)
        *b = entry.rgbBlue;
    return TRUE;
}

// Indexes out of range are ignored. RGBQUAD stores blue first, hence the reversed arguments.
void CRasterImage::SetPaletteEntry(int index, BYTE r, BYTE g, BYTE b)
{
    RGBQUAD* palette = GetPalette();
    if (!palette || index < 0 || static_cast<DWORD>(index) >= m_header.biClrUsed)
        return;
    palette[index] = RGBQUAD{b, g, r, 0};
}

void CRasterImage::SetPaletteEntry(int index, RGBQUAD colour)
{
    SetPaletteEntry(index, colour.rgbRed, colour.rgbGreen, colour.rgbBlue);
}

void CRasterImage::SetPaletteEntry(int index, COLORREF colour)
{
    SetPaletteEntry(index, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

void CRasterImage::SetColourTable(const RGBQUAD* entries, DWORD count)
{
    RGBQUAD* palette = GetPalette();
    if (!palette || !entries)
        return;
    // Extra entries are dropped; if fewer are given, the rest of the palette keeps its colours.
    count = std::min(count, m_header.biClrUsed);
    std::memcpy(palette, entries, count * sizeof(RGBQUAD));
    for (DWORD i = 0; i < count; ++i)
        palette[i].rgbReserved = 0;
}

void CRasterImage::SetColourTable(DWORD count, const BYTE* red, const BYTE* green, const BYTE* blue)
{
    RGBQUAD* palette = GetPalette();
    if (!palette || !red)
        return;
    // Green falls back to red and then blue to green, in that order, so passing red alone gives a
    // grey palette.
    if (!green)
        green = red;
    if (!blue)
        blue = green;
    count = std::min(count, m_header.biClrUsed);
    for (DWORD i = 0; i < count; ++i)
        palette[i] = RGBQUAD{blue[i], green[i], red[i], 0};
}

void CRasterImage::SetColourTable(const BYTE* rgbTriples, DWORD count)
{
    RGBQUAD* palette = GetPalette();
    if (!palette || !rgbTriples)
        return;
    count = std::min(count, m_header.biClrUsed);
    for (DWORD i = 0; i < count; ++i)
        palette[i] = RGBQUAD{rgbTriples[3 * i + 2], rgbTriples[3 * i + 1], rgbTriples[3 * i], 0};
}

void CRasterImage::SetGreyRamp()
{
    RGBQUAD* palette = GetPalette();
    if (!palette || m_header.biClrUsed < 2)
        return;
    // The step is 255 for 2 colours, 17 for 16 and 1 for 256. The test above keeps the divisor
    // from being zero.
    const BYTE k = static_cast<BYTE>(255 / (m_header.biClrUsed - 1));
    for (DWORD i = 0; i < m_header.biClrUsed; ++i) {
        const auto v = static_cast<BYTE>(k * i);
        palette[i] = RGBQUAD{v, v, v, 0};
    }
}

// Points outside the image give the transparent index, or 0 if there is none. 24-bit images have
// no indexes and also give 0.
BYTE CRasterImage::GetIndexAt(int x, int y) const
{
    const BYTE outside = m_nTransparentIndex >= 0 ? static_cast<BYTE>(m_nTransparentIndex) : 0;
    if (!m_pBlock || !Contains(x, y))
        return outside;
    const BYTE* row = GetRow(y);
    switch (m_header.biBitCount) {
    case 8:
        return row[x];
    case 4:
        // The left pixel of a pair sits in the high four bits.
        return static_cast<BYTE>((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
    case 1:
        // The leftmost pixel is the top bit: x = 10 reads byte 1, shifted right by 5.
        return static_cast<BYTE>((row[x >> 3] >> (7 - (x & 7))) & 1);
    default:
        return 0;
    }
}

// Changes only the bits of one pixel. An index too large for the depth loses its high bits: 18 is
// stored as 2 in a 4-bit image.
void CRasterImage::SetIndexAt(int x, int y, BYTE index)
{
    if (!m_pBlock || !Contains(x, y))
        return;
    BYTE* row = GetRow(y);
    switch (m_header.biBitCount) {
    case 8:
        row[x] = index;
        break;
    case 4: {
        const int shift = (x & 1) ? 0 : 4;
        row[x >> 1] = static_cast<BYTE>((row[x >> 1] & ~(0x0F << shift)) | ((index & 0x0F) << shift));
        break;
    }
    case 1: {
        const int shift = 7 - (x & 7);
        row[x >> 3] = static_cast<BYTE>((row[x >> 3] & ~(1 << shift)) | ((index & 1) << shift));
        break;
    }
    default:
        break;
    }
}

// Outside the image this gives the transparent colour, and without a block a zero colour.
RGBQUAD CRasterImage::GetColourAt(int x, int y) const
{
    if (!m_pBlock || !Contains(x, y))
        return m_pBlock ? GetTransparentColour() : RGBQUAD{};
    if (GetPalette())
        return GetPaletteEntry(GetIndexAt(x, y));
    const BYTE* p = GetRow(y) + 3 * x;
    return RGBQUAD{p[0], p[1], p[2], 0};
}

void CRasterImage::SetColourAt(int x, int y, RGBQUAD colour)
{
    if (!m_pBlock || !Contains(x, y))
        return;
    if (GetPalette()) {
        // An indexed image cannot take a new colour, so the nearest palette entry is stored
        // instead.
        SetIndexAt(x, y, FindClosestEntry(colour));
        return;
    }
    if (m_header.biBitCount != 24)
        return;
    BYTE* p = GetRow(y) + 3 * x;
    p[0] = colour.rgbBlue;
    p[1] = colour.rgbGreen;
    p[2] = colour.rgbRed;
}

void CRasterImage::SetColourAt(int x, int y, COLORREF colour)
{
    SetColourAt(x, y, RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0});
}

// Compares squared distances over the three channels. An exact match ends the search, and of
// equally near entries the lowest index wins.
BYTE CRasterImage::FindClosestEntry(RGBQUAD colour) const
{
    const RGBQUAD* palette = GetPalette();
    if (!palette)
        return 0;
    // Above the largest possible distance, 3 * 255 * 255 = 195075, so the first entry always
    // replaces it.
    long best = 200000;
    BYTE bestIndex = 0;
    const DWORD count = std::min<DWORD>(m_header.biClrUsed, 256);
    for (DWORD i = 0; i < count; ++i) {
        const long db = long(palette[i].rgbBlue) - colour.rgbBlue;
        const long dg = long(palette[i].rgbGreen) - colour.rgbGreen;
        const long dr = long(palette[i].rgbRed) - colour.rgbRed;
        const long distance = db * db + dg * dg + dr * dr;
        if (distance == 0)
            return static_cast<BYTE>(i);
        if (distance < best) {
            best = distance;
            bestIndex = static_cast<BYTE>(i);
        }
    }
    return bestIndex;
}

// Works on the caller's buffer, not on the image, and turns BGR into RGB or back. It does nothing
// for indexed images, whose bytes are not colours.
void CRasterImage::SwapRedBlue(BYTE* buffer, long length) const
{
    if (!buffer || GetPalette())
        return;
    // At most one row is converted per call, whatever length is passed.
    length = std::min<long>(length, m_nStride);
    for (long i = 0; i + 2 < length; i += 3)
        std::swap(buffer[i], buffer[i + 2]);
}

namespace {

struct MaskField {
    int shift = 0; // position of the lowest set bit
    int width = 0; // number of set bits from there
};

// Counts only the lowest unbroken run of set bits: 0x07E0 gives shift 5 and width 6. Zero returns
// early, since the first loop would never end on it.
MaskField DescribeMask(DWORD mask)
{
    MaskField field;
    if (mask == 0)
        return field;
    while (!(mask & 1)) {
        mask >>= 1;
        ++field.shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++field.width;
    }
    return field;
}

// The field's value moved so that its top bit lands on bit 7.
BYTE Extract(DWORD pixel, DWORD mask, MaskField field)
{
    if (field.width == 0)
        return 0;
    const DWORD value = (pixel & mask) >> field.shift;
    // Wide fields lose their low bits and narrow ones are filled with zeros, so a full 5-bit value
    // of 31 becomes 248, not 255.
    if (field.width >= 8)
        return static_cast<BYTE>(value >> (field.width - 8));
    return static_cast<BYTE>(value << (8 - field.width));
}

} // namespace

// The image must already have been created with 24 bits. source must hold one padded row for each
// image row, in the same order; depths other than 16 and 32 leave the pixels unchanged.
void CRasterImage::ConvertMaskedTo24(const BYTE* source, DWORD redMask, DWORD greenMask, DWORD blueMask, int bits)
{
    if (!m_pBlock || !source || m_header.biBitCount != 24)
        return;
    const int width = GetWidth();
    const int height = GetHeight();
    if (bits == 16) {
        const MaskField red = DescribeMask(redMask);
        const MaskField green = DescribeMask(greenMask);
        const MaskField blue = DescribeMask(blueMask);
        // 16-bit rows are padded to four bytes: a width of 5 gives 3 * 4 = 12.
        const std::size_t sourceStride = static_cast<std::size_t>((width + 1) / 2) * 4;
        for (int y = 0; y < height; ++y) {
            const BYTE* in = source + static_cast<std::size_t>(y) * sourceStride;
            BYTE* out = GetRow(y);
            for (int x = 0; x < width; ++x) {
                const DWORD pixel = imaging::GetLe16(in + 2 * x);
                out[3 * x] = Extract(pixel, blueMask, blue);
                out[3 * x + 1] = Extract(pixel, greenMask, green);
                out[3 * x + 2] = Extract(pixel, redMask, red);
            }
        }
    } else if (bits == 32) {
        // The masks are not consulted here: the first three bytes are taken as blue, green and
        // red, and the fourth is skipped.
        const std::size_t sourceStride = static_cast<std::size_t>(width) * 4;
        for (int y = 0; y < height; ++y) {
            const BYTE* in = source + static_cast<std::size_t>(y) * sourceStride;
            BYTE* out = GetRow(y);
            for (int x = 0; x < width; ++x) {
                out[3 * x] = in[4 * x];
                out[3 * x + 1] = in[4 * x + 1];
                out[3 * x + 2] = in[4 * x + 2];
            }
        }
    }
}

// Fills whole bytes, row padding included. In a 4-bit image one value covers two pixels, so 0x33
// sets both to index 3.
void CRasterImage::FillBytes(BYTE value)
{
    if (m_pBlock)
        std::memset(m_pBits, value, m_header.biSizeImage);
}

// Swaps two palette entries and renumbers the pixels that use them, so the picture looks the same.
// FALSE means nothing was changed.
BOOL CRasterImage::ExchangeEntries(int a, int b)
{
    RGBQUAD* palette = GetPalette();
    const int count = static_cast<int>(m_header.biClrUsed);
    if (!palette || a < 0 || b < 0 || a >= count || b >= count)
        return FALSE;
    if (a == b)
        return TRUE;
    std::swap(palette[a], palette[b]);
    for (int y = 0; y < GetHeight(); ++y) {
        for (int x = 0; x < GetWidth(); ++x) {
            // Read once and tested with else, so a pixel just changed from a to b is not changed
            // back.
            const BYTE index = GetIndexAt(x, y);
            if (index == a)
                SetIndexAt(x, y, static_cast<BYTE>(b));
            else if (index == b)
                SetIndexAt(x, y, static_cast<BYTE>(a));
        }
    }
    return TRUE;
}
