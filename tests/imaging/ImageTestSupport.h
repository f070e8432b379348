#pragma once
// Helpers of the image tests: files as bytes, images through temporary
// streams, test pictures, netpbm tools and the netpbm formats they print.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/RasterImage.h"

namespace imaging_test {

using Bytes = std::vector<BYTE>;

Bytes ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes);

// Runs the writer of that type on a temporary stream; the bytes written, or
// nothing when the writer failed.
Bytes SaveToBytes(CRasterImage& image, int type, BOOL* result = nullptr);
// Runs the reader of that type on a temporary stream holding the bytes.
BOOL LoadFromBytes(CRasterImage& image, const Bytes& bytes, int type);

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The colour at (x, y) with y counted from the top row.
Rgb ColourFromTop(const CRasterImage& image, int x, int y);

// A picture with distinct neighbouring pixels. Indexed depths get a colour
// table of distinct colours (black and white at 1 bit) and indices that
// run through all of it.
void FillPattern(CRasterImage& image);
Rgb PatternColour(int x, int y);

// A decoded netpbm image (PBM, PGM, PPM or PAM, raw forms) scaled to 8 bits.
struct Pnm {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels; // rows from the top
    Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
bool ParsePnm(const Bytes& bytes, Pnm& out);
// A raw PPM of the given pixels (rows from the top).
Bytes MakePpm(int width, int height, const std::vector<Rgb>& pixels);

// Runs a shell command and collects its standard output; the exit status.
int RunTool(const std::string& command, Bytes* output);
std::string Quote(const std::filesystem::path& path);

// Big- or little-endian TIFF directory entries of the first directory:
// tag -> first value.
bool ReadTiffTags(const Bytes& bytes, std::vector<std::pair<int, std::uint32_t>>& tags);

std::uint32_t Crc32(const BYTE* data, std::size_t size);

} // namespace imaging_test
