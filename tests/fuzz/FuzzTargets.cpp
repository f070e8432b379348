/*
 * Keeps the one table that pairs target names with their functions and finds entries by exact
 * name; the table is static, so pointers into it stay valid.
 */
#include "tests/fuzz/FuzzTargets.h"

namespace fuzz {

const std::vector<Target>& AllTargets()
{
    static const std::vector<Target> targets = {
        {"prj", ProjectFile},  {"contents", ContentsArchive}, {"bmp", BmpImage},   {"ico", IconImage},
        {"gif", GifImage},     {"jpeg", JpegImage},           {"png", PngImage},   {"tiff", TiffImage},
    };
    return targets;
}

const Target* FindTarget(std::string_view name)
{
    for (const Target& target : AllTargets()) {
        if (name == target.name)
            return &target;
    }
    return nullptr;
}

} // namespace fuzz
