#pragma once
// TIFF files through libtiff, over the stream the image class hands over.

#include <cstdio>

#include "imaging/RasterImage.h"

class CTiffFormat : public CRasterImage {
public:
    CTiffFormat() : CRasterImage(RASTER_TIFF) {}
    ~CTiffFormat() override = default;

    BOOL Write(FILE* stream);
    BOOL Read(FILE* stream);
};
