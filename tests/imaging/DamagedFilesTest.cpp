// Every reader meets randomly damaged and cut copies of a good file. Under
// the sanitizer build this shows that no damage reads or writes outside the
// buffers; in every build a reader that reports success must hold an image.

#include <gtest/gtest.h>

#include <random>

#include "imaging/RasterImage.h"
#include "tests/imaging/ImageTestSupport.h"
#include "tests/support/ScriptedMessageBox.h"

using namespace imaging_test;

TEST(DamagedFiles, ReadersFailOrHoldAnImage)
{
    struct Case {
        const char* name;
        int type;
        int bits;
    };
    const Case cases[] = {
        {"BMP 24 bits", RASTER_BMP, 24}, {"BMP 4 bits", RASTER_BMP, 4},  {"ICO 8 bits", RASTER_ICO, 8},
        {"GIF 8 bits", RASTER_GIF, 8},   {"GIF 1 bit", RASTER_GIF, 1},   {"JPEG", RASTER_JPEG, 24},
        {"PNG 24 bits", RASTER_PNG, 24}, {"PNG 4 bits", RASTER_PNG, 4},  {"TIFF 24 bits", RASTER_TIFF, 24},
        {"TIFF 8 bits", RASTER_TIFF, 8}, {"TIFF 1 bit", RASTER_TIFF, 1},
    };
    ScriptedMessageBox box; // libtiff complains about most damage
    std::mt19937 random(2024);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage source(37, 23, c.bits, RASTER_BMP);
        FillPattern(source);
        const Bytes good = SaveToBytes(source, c.type);
        ASSERT_FALSE(good.empty());
        for (int round = 0; round < 200; ++round) {
            Bytes damaged = good;
            if (round % 3 == 0) {
                damaged.resize(random() % damaged.size());
            } else {
                const int hits = 1 + static_cast<int>(random() % 8);
                for (int k = 0; k < hits; ++k)
                    damaged[random() % damaged.size()] = BYTE(random());
            }
            CRasterImage image(RASTER_BMP);
            const BOOL ok = LoadFromBytes(image, damaged, c.type);
            ASSERT_EQ(ok, image.IsValid()) << "round " << round;
            if (ok) {
                ASSERT_GT(image.GetWidth(), 0);
                ASSERT_GT(image.GetHeight(), 0);
                ASSERT_LE(image.GetDibSize(), CRasterImage::kMaxBlockBytes);
            }
        }
    }
}
