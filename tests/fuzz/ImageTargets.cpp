// The image targets: one file of each format read through CRasterImage as
// the export road reads its files, then every row of the image read.

#include "imaging/RasterImage.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

namespace fuzz {

namespace {

void ReadImage(int type, const std::uint8_t* data, std::size_t size)
{
    InstallQuietSeams();
    const std::string path = WriteScratchFile(data, size);
    CRasterImage image(path.c_str(), type);
    if (!image.IsValid())
        return;
    for (int y = 0; y < image.GetHeight(); ++y)
        Consume(image.GetRow(y), static_cast<std::size_t>(image.GetStride()));
    if (const RGBQUAD* palette = image.GetPalette())
        Consume(palette, image.GetPaletteSize());
}

} // namespace

void BmpImage(const std::uint8_t* data, std::size_t size)
{
    ReadImage(RASTER_BMP, data, size);
}

void IconImage(const std::uint8_t* data, std::size_t size)
{
    ReadImage(RASTER_ICO, data, size);
}

void GifImage(const std::uint8_t* data, std::size_t size)
{
    ReadImage(RASTER_GIF, data, size);
}

void JpegImage(const std::uint8_t* data, std::size_t size)
{
    ReadImage(RASTER_JPEG, data, size);
}

void PngImage(const std::uint8_t* data, std::size_t size)
{
    ReadImage(RASTER_PNG, data, size);
}

void TiffImage(const std::uint8_t* data, std::size_t size)
{
    ReadImage(RASTER_TIFF, data, size);
}

} // namespace fuzz
