#pragma once
// One raster image held as a packed device-independent bitmap (info header,
// colour table, bottom-up rows padded to 4 bytes) in one heap block, read from
// and written to files of six formats by the format classes that derive from
// it. Failures are reported by the result and a last-error text, never by an
// exception.

#include <cstdint>
#include <cstdio>

#include "imaging/BitmapTypes.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

// Image type numbers, as the export command passes them.
enum RasterImageType : int {
    RASTER_BMP = 0,
    RASTER_GIF = 1,
    RASTER_JPEG = 2,
    RASTER_PNG = 3,
    RASTER_ICO = 4,
    RASTER_TIFF = 5,
};

class CRasterImage {
public:
    // Untrusted files may declare any size: a block larger than this is
    // refused as if memory had run out.
    static constexpr std::uint64_t kMaxBlockBytes = std::uint64_t{1} << 30;

    explicit CRasterImage(int type = RASTER_BMP);
    CRasterImage(int width, int height, int bits, int type);
    // Same size, depth, members and colour table as the other image; the
    // pixels are not copied.
    explicit CRasterImage(const CRasterImage* other);
    // The path is GBK text, as everywhere in the program.
    CRasterImage(LPCTSTR path, int type);
    CRasterImage(FILE* stream, int type);
    CRasterImage(const CRasterImage&) = delete;
    CRasterImage& operator=(const CRasterImage&) = delete;
    virtual ~CRasterImage();

    void Init(int type);
    // Depths round up to 1, 4, 8 or 24 bits. The pixels start zeroed. Returns
    // the block, or null (and an empty image) when the size is not positive
    // or too large.
    BYTE* Create(int width, int height, int bits);
    BOOL Duplicate(const CRasterImage* other);
    // Takes the other's block and members and leaves the other empty.
    void MoveFrom(CRasterImage* other);
    // Uses the other's block without owning it: the other must outlive this.
    void ShareFrom(const CRasterImage* other);
    BOOL IsValid() const { return m_pBlock != nullptr; }

    BOOL Load(LPCTSTR path, int type);
    BOOL LoadFromStream(FILE* stream, int type);
    // Writes a temporary file beside the target and renames it over the
    // target only when the writer succeeded, so a refused or failed save
    // leaves the earlier file as it was.
    BOOL Save(LPCTSTR path, int type);
    BOOL SaveToStream(FILE* stream, int type);

    // Geometry and block layout.
    int GetWidth() const { return m_header.biWidth; }
    int GetHeight() const { return m_header.biHeight; }
    int GetBpp() const { return m_header.biBitCount; }
    int GetStride() const { return m_nStride; }
    DWORD GetNumColours() const { return m_header.biClrUsed; }
    const BITMAPINFOHEADER& GetHeader() const { return m_header; }
    int GetType() const { return m_nType; }
    BYTE GetColourType() const { return m_nColourType; }
    DWORD GetPaletteSize() const;
    DWORD GetDibSize() const;
    BYTE* GetBlock() const { return m_pBlock; }
    BYTE* GetBits() const;
    RGBQUAD* GetPalette() const;
    // Row y counted from the bottom row, as stored; null outside the image.
    BYTE* GetRow(int y) const;
    const char* GetLastError() const { return m_szLastError; }

    // Members the readers and writers use.
    int GetTransparentIndex() const { return m_nTransparentIndex; }
    void SetTransparentIndex(int index) { m_nTransparentIndex = index; }
    RGBQUAD GetTransparentColour() const;
    void SetTransparentColour(RGBQUAD colour) { m_transparentColour = colour; }
    BYTE GetJpegQuality() const { return m_nJpegQuality; }
    void SetJpegQuality(BYTE quality) { m_nJpegQuality = quality; }
    int GetFrameToLoad() const { return m_nFrameToLoad; }
    void SetFrameToLoad(int frame) { m_nFrameToLoad = frame; }
    int GetFrameCount() const { return m_nFrameCount; }
    int GetFrameDelay() const { return m_nFrameDelay; }
    void SetFrameDelay(int delay) { m_nFrameDelay = delay; }

    // Palette and pixels.
    BOOL Contains(int x, int y) const;
    BOOL IsGrayScale() const;
    RGBQUAD GetPaletteEntry(int index) const;
    BOOL GetPaletteEntry(int index, BYTE* r, BYTE* g, BYTE* b) const;
    void SetPaletteEntry(int index, BYTE r, BYTE g, BYTE b);
    void SetPaletteEntry(int index, RGBQUAD colour);
    void SetPaletteEntry(int index, COLORREF colour);
    void SetColourTable(const RGBQUAD* entries, DWORD count);
    // A missing green array is taken from red, a missing blue from green.
    void SetColourTable(DWORD count, const BYTE* red, const BYTE* green, const BYTE* blue);
    // Red, green, blue triples.
    void SetColourTable(const BYTE* rgbTriples, DWORD count);
    void SetGreyRamp();
    BYTE GetIndexAt(int x, int y) const;
    void SetIndexAt(int x, int y, BYTE index);
    RGBQUAD GetColourAt(int x, int y) const;
    void SetColourAt(int x, int y, RGBQUAD colour);
    void SetColourAt(int x, int y, COLORREF colour);
    BYTE FindClosestEntry(RGBQUAD colour) const;
    // Exchanges the first and third byte of every whole 3-byte pixel in the
    // first length bytes (at most one row) of an image without colour table.
    void SwapRedBlue(BYTE* buffer, long length) const;
    // Fills this 24-bit image from 16- or 32-bit rows stored bottom row first
    // like its own; 16-bit pixels are split by the three masks.
    void ConvertMaskedTo24(const BYTE* source, DWORD redMask, DWORD greenMask, DWORD blueMask, int bits);
    void FillBytes(BYTE value);
    // Exchanges two palette entries and every pixel that uses them.
    BOOL ExchangeEntries(int a, int b);

protected:
    void SetLastError(const char* text);
    void SetFrameCount(int count) { m_nFrameCount = count; }
    void Free();

    BYTE* m_pBlock = nullptr;
    BITMAPINFOHEADER m_header{};
    int m_nStride = 0;
    BYTE* m_pBits = nullptr;
    const CRasterImage* m_pOwner = nullptr;
    int m_nType = RASTER_BMP;
    BYTE m_nColourType = 0;
    char m_szLastError[256] = {};
    int m_nProgress = 0;
    int m_nEscape = 0;
    int m_nTransparentIndex = -1;
    RGBQUAD m_transparentColour{};
    BYTE m_nJpegQuality = 75;
    int m_nFrameToLoad = 0;
    int m_nFrameCount = 0;
    int m_nFrameDelay = 0;

private:
    void CopyMembers(const CRasterImage& other);
    void ClearMembers();
};
