/*
 * Carries images between CRasterImage and byte vectors, so that tests can compare, cut and patch
 * files in memory. Saving and loading go through temporary streams because SaveToStream and
 * LoadFromStream work on a FILE. Pictures are filled with rows turned over, as CRasterImage counts
 * y from the bottom while the helpers count from the top. The netpbm and shell functions bring
 * pictures of outside tools into the same Rgb form, and the TIFF and checksum functions work on
 * plain bytes without the codecs. No state is kept between calls.
 */
#include "tests/imaging/ImageTestSupport.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace imaging_test {

// A file that can't be opened gives an empty vector, the same as an empty file.
Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

namespace {

// Lets a unique_ptr own the stream, so that it is closed, and the temporary file removed with it,
// on early returns and exceptions too.
struct FileCloser {
    void operator()(FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

} // namespace

Bytes SaveToBytes(CRasterImage& image, int type, BOOL* result)
{
    FilePtr stream(std::tmpfile());
    if (!stream)
        throw std::runtime_error("tmpfile failed");
    const BOOL ok = image.SaveToStream(stream.get(), type);
    if (result)
        *result = ok;
    // The result is already stored at this point, so callers see the failure, and whatever the
    // writer put out before failing is dropped.
    if (!ok)
        return {};
    // A stream that was just written must be flushed or repositioned before it is read, and
    // reading has to start at the first byte.
    std::fflush(stream.get());
    std::rewind(stream.get());
    Bytes bytes;
    BYTE buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stream.get())) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    return bytes;
}

BOOL LoadFromBytes(CRasterImage& image, const Bytes& bytes, int type)
{
    FilePtr stream(std::tmpfile());
    if (!stream)
        throw std::runtime_error("tmpfile failed");
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), stream.get());
    std::rewind(stream.get());
    return image.LoadFromStream(stream.get(), type);
}

Rgb ColourFromTop(const CRasterImage& image, int x, int y)
{
    const RGBQUAD c = image.GetColourAt(x, image.GetHeight() - 1 - y);
    return Rgb{c.rgbRed, c.rgbGreen, c.rgbBlue};
}

Rgb PatternColour(int x, int y)
{
    return Rgb{(x * 4) & 255, (y * 4) & 255, ((x + y) * 2) & 255};
}

void FillPattern(CRasterImage& image)
{
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    if (image.GetBpp() == 24) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Rgb c = PatternColour(x, y);
                image.SetColourAt(x, h - 1 - y, RGBQUAD{BYTE(c.b), BYTE(c.g), BYTE(c.r), 0});
            }
        }
        return;
    }
    const int colours = static_cast<int>(image.GetNumColours());
    for (int i = 0; i < colours; ++i) {
        // Two entries become 0 and 255. Larger tables multiply by odd numbers and keep the low
        // byte, so within 256 entries no component value repeats: entry 5 gets 185, 455 - 256 =
        // 199 and 272 - 256 = 16.
        if (colours == 2)
            image.SetPaletteEntry(i, BYTE(i * 255), BYTE(i * 255), BYTE(i * 255));
        else
            image.SetPaletteEntry(i, BYTE(i * 37), BYTE(i * 91), BYTE(i * 53 + 7));
    }
    // A step right changes the index by 1 and a step down by 3, modulo the table size. With two
    // colours both steps flip the pixel, which gives a chessboard.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetIndexAt(x, h - 1 - y, BYTE((x + 3 * y) % colours));
}

namespace {

// Reads the next header number of a netpbm file, skipping white space and
// comments.
bool NextNumber(const Bytes& bytes, std::size_t& pos, int& value)
{
    while (pos < bytes.size()) {
        if (bytes[pos] == '#') {
            while (pos < bytes.size() && bytes[pos] != '\n')
                ++pos;
        } else if (std::isspace(bytes[pos])) {
            ++pos;
        } else {
            break;
        }
    }
    // On failure value is left alone. On success pos stops right behind the last digit, which
    // ParsePnm relies on to find the raster.
    if (pos >= bytes.size() || !std::isdigit(bytes[pos]))
        return false;
    value = 0;
    while (pos < bytes.size() && std::isdigit(bytes[pos]))
        value = value * 10 + (bytes[pos++] - '0');
    return true;
}

} // namespace

bool ParsePnm(const Bytes& bytes, Pnm& out)
{
    if (bytes.size() < 3 || bytes[0] != 'P')
        return false;
    const char kind = static_cast<char>(bytes[1]);
    std::size_t pos = 2;
    int maxval = 1;
    int depth = 1;
    if (kind == '7') {
        // PAM: a header of keyword lines up to ENDHDR.
        const std::string text(bytes.begin(), bytes.end());
        const auto end = text.find("ENDHDR\n");
        if (end == std::string::npos)
            return false;
        std::istringstream header(text.substr(2, end - 2));
        std::string key;
        while (header >> key) {
            if (key == "WIDTH")
                header >> out.width;
            else if (key == "HEIGHT")
                header >> out.height;
            else if (key == "DEPTH")
                header >> depth;
            else if (key == "MAXVAL")
                header >> maxval;
            else
                header.ignore(1 << 20, '\n');
        }
        pos = end + 7;
    } else if (kind == '4' || kind == '5' || kind == '6') {
        if (!NextNumber(bytes, pos, out.width) || !NextNumber(bytes, pos, out.height))
            return false;
        if (kind != '4' && !NextNumber(bytes, pos, maxval))
            return false;
        depth = kind == '6' ? 3 : 1;
        ++pos; // the single white-space byte before the raster
    } else {
        return false;
    }
    // Keeps maxval from being zero, as scale divides by it, and small enough for two-byte samples.
    // PAM headers without a size end here too when out was fresh.
    if (out.width <= 0 || out.height <= 0 || maxval <= 0 || maxval > 65535)
        return false;
    const int sampleBytes = maxval > 255 ? 2 : 1;
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, Rgb{});
    // Maps 0..maxval to 0..255 with rounding. For maxval 15 and v = 7 it gives (1785 + 7) / 15 =
    // 119.
    auto scale = [&](int v) { return (v * 255 + maxval / 2) / maxval; };
    for (int y = 0; y < out.height; ++y) {
        if (kind == '4') {
            // Each bitmap row is padded to whole bytes, so 10 pixels take 2. The leftmost pixel is
            // the high bit, and a set bit is black.
            const std::size_t rowBytes = (static_cast<std::size_t>(out.width) + 7) / 8;
            if (pos + rowBytes > bytes.size())
                return false;
            for (int x = 0; x < out.width; ++x) {
                const bool black = (bytes[pos + x / 8] >> (7 - x % 8)) & 1;
                const int v = black ? 0 : 255;
                out.pixels[static_cast<std::size_t>(y) * out.width + x] = Rgb{v, v, v};
            }
            pos += rowBytes;
            continue;
        }
        for (int x = 0; x < out.width; ++x) {
            int samples[4] = {};
            for (int s = 0; s < depth; ++s) {
                if (pos + sampleBytes > bytes.size())
                    return false;
                int v = bytes[pos];
                if (sampleBytes == 2)
                    v = (v << 8) | bytes[pos + 1];
                pos += static_cast<std::size_t>(sampleBytes);
                // Samples past the fourth are still read, to keep pos in step, but not stored.
                if (s < 4)
                    samples[s] = scale(v);
            }
            Rgb& p = out.pixels[static_cast<std::size_t>(y) * out.width + x];
            if (depth >= 3)
                p = Rgb{samples[0], samples[1], samples[2]};
            else
                p = Rgb{samples[0], samples[0], samples[0]};
        }
    }
    return true;
}

Bytes MakePpm(int width, int height, const std::vector<Rgb>& pixels)
{
    const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    Bytes bytes(header.begin(), header.end());
    for (const Rgb& p : pixels) {
        bytes.push_back(static_cast<BYTE>(p.r));
        bytes.push_back(static_cast<BYTE>(p.g));
        bytes.push_back(static_cast<BYTE>(p.b));
    }
    return bytes;
}

// Appends to output and discards the error stream. The result is the wait status from pclose, not
// the plain exit code: 0 means success, and a tool that exits with 1 gives 256 on Linux. It is -1
// when the pipe can't be opened.
int RunTool(const std::string& command, Bytes* output)
{
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return -1;
    BYTE buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        if (output)
            output->insert(output->end(), buffer, buffer + n);
    }
    return ::pclose(pipe);
}

std::string Quote(const std::filesystem::path& path)
{
    std::string quoted = "'";
    for (char c : path.string()) {
        // The shell allows no escape inside single quotes, so the quote is closed, escaped and
        // reopened: a'b becomes 'a'\''b'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

bool ReadTiffTags(const Bytes& bytes, std::vector<std::pair<int, std::uint32_t>>& tags)
{
    if (bytes.size() < 8)
        return false;
    const bool big = bytes[0] == 'M';
    auto u16 = [&](std::size_t at) -> std::uint32_t {
        return big ? (bytes[at] << 8) | bytes[at + 1] : bytes[at] | (bytes[at + 1] << 8);
    };
    auto u32 = [&](std::size_t at) -> std::uint32_t {
        return big ? (std::uint32_t(u16(at)) << 16) | u16(at + 2) : u16(at) | (std::uint32_t(u16(at + 2)) << 16);
    };
    const std::uint32_t ifd = u32(4);
    if (ifd + 2 > bytes.size())
        return false;
    const std::uint32_t count = u16(ifd);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = ifd + 2 + 12 * i;
        if (entry + 12 > bytes.size())
            return false;
        const int tag = static_cast<int>(u16(entry));
        const std::uint32_t type = u16(entry + 2);
        std::uint32_t value;
        // A 16-bit value sits in the first two bytes of the 4-byte value field. Reading all four
        // in a big-endian file would shift it up: 30 would come out as 30 * 65536 = 1966080.
        if (type == 3)
            value = u16(entry + 8);
        else if (type == 5) {
            // Rationals lie elsewhere: report numerator / denominator.
            const std::uint32_t at = u32(entry + 8);
            if (at + 8 > bytes.size())
                return false;
            const std::uint32_t den = u32(at + 4);
            value = den ? u32(at) / den : 0;
        } else
            value = u32(entry + 8);
        // Entries are appended, so those found before a later failure stay in the list.
        tags.emplace_back(tag, value);
    }
    return true;
}

std::uint32_t Crc32(const BYTE* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        // Works bit by bit without a table. The term 0 - (crc & 1) is all ones when the low bit is
        // set and zero otherwise, so the polynomial is applied without a branch. Empty input gives
        // 0.
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return crc ^ 0xFFFFFFFFu;
}

} // namespace imaging_test
