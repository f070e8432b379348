#pragma once
// A device-independent bitmap in the shape the export draws into: one header
// block (the 40-byte info header and the colour table) and one buffer of
// pixel rows, bottom row first, each padded to 4 bytes.

#include <memory>

#include "imaging/BitmapTypes.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CFile;

class CDib {
public:
    CDib() = default;
    // A header for a bitmap of that size with a zeroed colour table sized by
    // the bit count (none at 16 bits and more); no pixel memory yet. A size
    // that is not positive or too large leaves the bitmap empty.
    CDib(int width, int height, int bitCount);
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;
    ~CDib() { Free(); }

    void Free();
    // (0, 0) without a header.
    CSize GetSize() const;

    // Creates the zeroed pixel buffer the drawing goes into and returns it;
    // null when there is no header or the buffer exists already.
    BYTE* CreateDibSection();

    // Writes a .bmp file: the file header with a size field of 0, the header
    // block and the pixels. A file error shows "write error" and gives FALSE;
    // without a header or pixels nothing is written and the result is FALSE.
    BOOL WriteBmp(CFile* file);
    // WriteBmp into a new file beside the path (GBK text), renamed over the
    // path only when everything was written: a failed write leaves the
    // earlier file as it was.
    BOOL WriteBmpFile(LPCTSTR path);

    const BITMAPINFOHEADER* GetHeader() const;
    RGBQUAD* GetColourTable() const;
    BYTE* GetBits() const { return m_pBits.get(); }
    DWORD GetImageSize() const { return m_dwImageSize; }
    DWORD GetColourCount() const { return m_dwColourCount; }
    // Bytes a row: the bit count times the width, rounded up to 4 bytes.
    int GetStride() const;

    // Colour-table entries for a bit count: the header's biClrUsed when set,
    // else 2, 16 or 256 up to 8 bits and none above; other counts leave
    // current unchanged.
    DWORD CountColours(int bitCount, DWORD current) const;

private:
    std::unique_ptr<BYTE[]> m_pHeaderBlock;
    std::unique_ptr<BYTE[]> m_pBits;
    DWORD m_dwImageSize = 0;
    DWORD m_dwColourCount = 0;
};
