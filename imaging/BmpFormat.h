#pragma once
// Windows bitmap files: uncompressed 1, 4, 8 and 24 bits, RLE4 and RLE8,
// 16-bit and 32-bit bit fields, core and info headers, bottom-up and
// top-down rows.

#include <cstdio>

#include "imaging/RasterImage.h"

class CBmpFormat : public CRasterImage {
public:
    CBmpFormat() : CRasterImage(RASTER_BMP) {}
    ~CBmpFormat() override = default;

    BOOL Write(FILE* stream);
    BOOL Read(FILE* stream);
    // Reads the info header (or a 12-byte core header, widened) and fills in
    // the image size and the colour count the file left at 0.
    BOOL ReadInfoHeader(FILE* stream, BITMAPINFOHEADER* header);

private:
    // Decodes run-length data into the image, the bottom row first.
    void DecodeRle(FILE* stream, bool fourBits);

    // What the last ReadInfoHeader found in the file.
    bool m_bCoreHeader = false;
    DWORD m_nHeaderBytes = 40;
};
