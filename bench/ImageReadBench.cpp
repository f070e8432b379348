// Image readers on untrusted sizes: a 1 KB file claiming 30 000 x 30 000
// pixels must be settled at once, and a genuinely large picture (8 000 x
// 8 000, as a big exported diagram) must still read at the libraries' pace.
// The peak resident size after each run is reported beside the time.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "imaging/RasterImage.h"

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

double PeakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void ReadEveryIteration(benchmark::State& state, FILE* file, int type)
{
    bool read = false;
    for (auto _ : state) {
        std::rewind(file);
        CRasterImage image(RASTER_BMP);
        read = image.LoadFromStream(file, type) != FALSE;
        benchmark::DoNotOptimize(image.GetBlock());
    }
    state.counters["read"] = read ? 1 : 0;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

const char* const kClaimedFiles[] = {
    "bmp/claims-30000x30000-in-1k.bmp",
    "bmp/rle8-claims-30000x30000-in-1k.bmp",
    "jpeg/claims-30000x30000-in-1k.jpg",
};

void BM_ReadSmallFileClaimingHugeSize(benchmark::State& state)
{
    const char* name = kClaimedFiles[state.range(0)];
    const std::string path = std::string(VELKORY_SOURCE_DIR) + "/tests/fuzz/findings/" + name;
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        state.SkipWithError(("cannot open " + path).c_str());
        return;
    }
    state.SetLabel(name);
    ReadEveryIteration(state, file.get(), std::strstr(name, ".jpg") != nullptr ? RASTER_JPEG : RASTER_BMP);
}
BENCHMARK(BM_ReadSmallFileClaimingHugeSize)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// An 8 000 x 8 000 picture with 32-pixel stripes, written once by the
// program's writer into a temporary file.
void BM_ReadLargeImage(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    FilePtr file(std::tmpfile());
    {
        constexpr int kSide = 8000;
        CRasterImage source(kSide, kSide, 24, RASTER_BMP);
        for (int y = 0; y < kSide; ++y) {
            BYTE* row = source.GetRow(y);
            for (int x = 0; x < 3 * kSide; ++x)
                row[x] = (x / 96 + y / 32) % 2 != 0 ? 0xFF : 0x00;
        }
        if (!file || !source.SaveToStream(file.get(), type)) {
            state.SkipWithError("cannot write the picture");
            return;
        }
    }
    state.SetLabel(type == RASTER_PNG ? "PNG" : "JPEG");
    ReadEveryIteration(state, file.get(), type);
}
BENCHMARK(BM_ReadLargeImage)->Arg(RASTER_PNG)->Arg(RASTER_JPEG)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
