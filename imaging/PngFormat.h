#pragma once
// PNG files through libpng: indexed images with their palette (and one
// transparent entry), 24-bit images as 8-bit RGB. Alpha is blended onto the
// file's background colour, or light grey, when a file is read.

#include <cstdio>

#include "imaging/RasterImage.h"

class CPngFormat : public CRasterImage {
public:
    CPngFormat() : CRasterImage(RASTER_PNG) {}
    ~CPngFormat() override = default;

    BOOL Write(FILE* stream);
    BOOL Read(FILE* stream);
};
