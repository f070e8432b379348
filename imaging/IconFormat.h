#pragma once
// Icon files holding images of 8 bits or less; the writer makes one image
// whose AND mask marks every pixel opaque.

#include <cstdio>

#include "imaging/RasterImage.h"

class CIconFormat : public CRasterImage {
public:
    CIconFormat() : CRasterImage(RASTER_ICO) {}
    ~CIconFormat() override = default;

    BOOL Write(FILE* stream);
    // Reads the directory entry numbered by the frame to load.
    BOOL Read(FILE* stream);
};
