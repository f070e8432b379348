#pragma once
// The fuzz targets: each runs one input, as it would arrive from another
// person's file, through the program's own road and through what follows a
// load. A target never fails by its result; a fault shows as a crash, a
// sanitizer report, a hang or an oversized allocation. The fuzzing driver
// and the replay test both call these entry functions.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzz {

using Entry = void (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    // Also the name of the corpus folder.
    const char* name;
    Entry run;
};

const std::vector<Target>& AllTargets();
// Null for an unknown name.
const Target* FindTarget(std::string_view name);

// A whole .prj file through the document's open path (compound or flat
// file, the archive, the recalculation that loading runs), then the dump of
// the document and a save of its archive.
void ProjectFile(const std::uint8_t* data, std::size_t size);
// The bytes of a "Contents" stream through the document's in-memory load,
// then the dump and a save.
void ContentsArchive(const std::uint8_t* data, std::size_t size);
// An image file of one format through CRasterImage, then every row read.
void BmpImage(const std::uint8_t* data, std::size_t size);
void IconImage(const std::uint8_t* data, std::size_t size);
void GifImage(const std::uint8_t* data, std::size_t size);
void JpegImage(const std::uint8_t* data, std::size_t size);
void PngImage(const std::uint8_t* data, std::size_t size);
void TiffImage(const std::uint8_t* data, std::size_t size);

} // namespace fuzz
