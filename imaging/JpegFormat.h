#pragma once
// JPEG files through libjpeg: 24-bit colour and 8-bit grey images are written
// as baseline files; grey, colour and CMYK files are read.

#include <cstdio>

#include "imaging/RasterImage.h"

class CJpegFormat : public CRasterImage {
public:
    CJpegFormat() : CRasterImage(RASTER_JPEG) {}
    ~CJpegFormat() override = default;

    BOOL Write(FILE* stream);
    BOOL Read(FILE* stream);
};
