// A file's header may claim any size. A small file claiming a huge picture
// is refused or held in a block its data can fill, while a genuinely large
// picture still reads back whole. How long these reads take is measured in
// the benchmarks (bench/ImageReadBench.cpp).

#include <gtest/gtest.h>

#include "imaging/RasterImage.h"
#include "tests/imaging/ImageTestSupport.h"
#include "tests/support/ScriptedMessageBox.h"

using namespace imaging_test;

namespace {

constexpr std::uint64_t kSmallFileLimit = 100u << 20; // bytes a 1 KB file may cost

} // namespace

// The files are kept with the fuzzing findings, where the replay test runs
// them under the sanitizers with no allocation above 100 MB allowed.
TEST(ClaimedSize, OneKilobyteClaimingThirtyThousandSquaredIsRefusedOrSmall)
{
    struct Case {
        const char* file;
        int type;
    };
    const Case cases[] = {
        {"bmp/claims-30000x30000-in-1k.bmp", RASTER_BMP},
        {"bmp/rle8-claims-30000x30000-in-1k.bmp", RASTER_BMP},
        {"jpeg/claims-30000x30000-in-1k.jpg", RASTER_JPEG},
    };
    ScriptedMessageBox box;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Bytes bytes = ReadBytes(std::filesystem::path(VELKORY_SOURCE_DIR) / "tests/fuzz/findings" / c.file);
        ASSERT_EQ(bytes.size(), 1024u);
        CRasterImage image(RASTER_BMP);
        const BOOL ok = LoadFromBytes(image, bytes, c.type);
        EXPECT_EQ(ok, image.IsValid());
        if (ok) {
            EXPECT_LE(image.GetDibSize(), kSmallFileLimit);
        }
    }
}

TEST(ClaimedSize, EightThousandSquaredPngAndJpegReadBackWhole)
{
    // A white page, as most exported diagrams are: the best compressed case,
    // nearest to the bounds a reader puts on what its data can expand to.
    constexpr int kSide = 8000;
    for (const int type : {RASTER_PNG, RASTER_JPEG}) {
        SCOPED_TRACE(type == RASTER_PNG ? "PNG" : "JPEG");
        Bytes bytes;
        {
            CRasterImage source(kSide, kSide, 24, RASTER_BMP);
            ASSERT_TRUE(source.IsValid());
            source.FillBytes(0xFF);
            bytes = SaveToBytes(source, type);
        }
        ASSERT_FALSE(bytes.empty());
        CRasterImage image(RASTER_BMP);
        ASSERT_TRUE(LoadFromBytes(image, bytes, type)) << image.GetLastError();
        ASSERT_EQ(image.GetWidth(), kSide);
        ASSERT_EQ(image.GetHeight(), kSide);
        for (const auto [x, y] : {std::pair{0, 0}, std::pair{kSide - 1, 0}, std::pair{0, kSide - 1},
                                   std::pair{kSide - 1, kSide - 1}, std::pair{kSide / 2, kSide / 2}})
            EXPECT_EQ(ColourFromTop(image, x, y), (Rgb{255, 255, 255})) << x << "," << y;
    }
}
