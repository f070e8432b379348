#pragma once
// The Windows bitmap records as they lie in .bmp and .ico files and in the
// packed image blocks of the image classes. The blocks are copied to and from
// files byte for byte, so the host must be little-endian like the files.

#include <bit>

#include "platform/core/WinTypes.h"

static_assert(std::endian::native == std::endian::little, "bitmap blocks are stored in file byte order");

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4);

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;

// "BM" read as a little-endian word.
constexpr WORD kBitmapFileType = 0x4D42;
// The 14-byte file header that precedes the info header in a .bmp file.
constexpr DWORD kBitmapFileHeaderSize = 14;
