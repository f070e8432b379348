// Our files decoded by netpbm's independent decoders, and netpbm's files
// decoded by ours, must show the same pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "imaging/RasterImage.h"
#include "platform/core/TextCodec.h"
#include "tests/imaging/ImageTestSupport.h"
#include "tests/support/TempDir.h"

using namespace imaging_test;

namespace {

// Largest and mean difference of the red, green and blue samples.
struct Difference {
    int largest = 0;
    double mean = 0;
};

// Walks the decoded picture row by row and sets each pixel against the one ColourFromTop gives for
// the same x and y. The loops take their bounds from pnm alone, so callers first check that both
// pictures have equal width and height. An empty pnm would divide zero by zero for the mean.
Difference Compare(const Pnm& pnm, const CRasterImage& image)
{
    Difference d;
    long total = 0;
    for (int y = 0; y < pnm.height; ++y) {
        for (int x = 0; x < pnm.width; ++x) {
            const Rgb a = pnm.At(x, y);
            const Rgb b = ColourFromTop(image, x, y);
            // The absolute value is taken per channel before summing, so a red sample 5 too high
            // and a green one 5 too low count as 10 and do not cancel out.
            for (int delta : {a.r - b.r, a.g - b.g, a.b - b.b}) {
                d.largest = std::max(d.largest, std::abs(delta));
                total += std::abs(delta);
            }
        }
    }
    // The divisor counts samples, three to a pixel. For 67 by 45 pixels that is 9045, so a mean
    // below 3.0 means the differences add up to less than 27135.
    d.mean = double(total) / (3.0 * pnm.width * pnm.height);
    return d;
}

} // namespace

// Each case saves the same pattern at one depth, runs the decoder on the file and compares its
// output with the image still in memory. Our own reader takes no part, so an error shared by our
// writer and reader cannot hide here.
TEST(NetpbmCrossCheck, OurFilesDecodeToTheSamePixels)
{
    struct Case {
        const char* name;
        int type;
        int bits;
        const char* decoder;
        int largestDifference; // lossy formats only
    };
    const Case cases[] = {
        {"BMP 24 bits", RASTER_BMP, 24, "bmptopnm", 0},
        {"BMP 8 bits", RASTER_BMP, 8, "bmptopnm", 0},
        {"BMP 4 bits", RASTER_BMP, 4, "bmptopnm", 0},
        {"BMP 1 bit", RASTER_BMP, 1, "bmptopnm", 0},
        {"GIF 8 bits", RASTER_GIF, 8, "giftopnm", 0},
        {"GIF 4 bits", RASTER_GIF, 4, "giftopnm", 0},
        {"GIF 1 bit", RASTER_GIF, 1, "giftopnm", 0},
        {"PNG 24 bits", RASTER_PNG, 24, "pngtopam", 0},
        {"PNG 8 bits", RASTER_PNG, 8, "pngtopam", 0},
        {"PNG 4 bits", RASTER_PNG, 4, "pngtopam", 0},
        {"PNG 1 bit", RASTER_PNG, 1, "pngtopam", 0},
        {"JPEG 24 bits", RASTER_JPEG, 24, "jpegtopnm", 64},
        {"TIFF 24 bits", RASTER_TIFF, 24, "tifftopnm", 0},
        {"TIFF 8 bits", RASTER_TIFF, 8, "tifftopnm", 0},
        {"TIFF 4 bits", RASTER_TIFF, 4, "tifftopnm", 0},
        {"TIFF 1 bit", RASTER_TIFF, 1, "tifftopnm", 0},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Widths that leave padding at the end of every row.
        CRasterImage image(67, 45, c.bits, RASTER_BMP);
        FillPattern(image);
        const std::filesystem::path file = dir.Path() / "ours.img";
        // The cases share one file name. Removing the previous case's file first means a Save that
        // wrote nothing leaves the decoder without input, where a stale picture could otherwise
        // pass.
        std::filesystem::remove(file);
        ASSERT_TRUE(image.Save(GbkFromUtf8(file.string()), c.type)) << image.GetLastError();
        Bytes output;
        ASSERT_EQ(RunTool(std::string(c.decoder) + " " + Quote(file), &output), 0);
        Pnm pnm;
        ASSERT_TRUE(ParsePnm(output, pnm));
        // The size checks are fatal because Compare indexes the image with the decoder's
        // dimensions.
        ASSERT_EQ(pnm.width, 67);
        ASSERT_EQ(pnm.height, 45);
        const Difference d = Compare(pnm, image);
        EXPECT_LE(d.largest, c.largestDifference);
        // With a limit of 0 the check on the largest difference already forces the mean to 0. For
        // JPEG a few samples may be off by up to 64, and the mean keeps the picture as a whole
        // close.
        if (c.largestDifference > 0) {
            EXPECT_LT(d.mean, 3.0);
        }
    }
}

// The pixels are made in memory, written as a PPM, encoded by the tool and read back by our
// reader. The expected values are the in-memory list, never a second decoding.
TEST(NetpbmCrossCheck, NetpbmFilesReadInOurReaders)
{
    struct Case {
        const char* name;
        const char* encoder; // reads the PPM on standard input
        int type;
        int largestDifference;
        // 0 takes the full pattern, 2 takes black and white, and a larger number takes that many
        // computed colours. It has to fit the depth the case asks for, such as 12 for a 4-bit
        // palette with room for 16.
        int colours; // the picture's colours: few enough for palette formats
    };
    const Case cases[] = {
        {"BMP true colour", "ppmtobmp -bpp 24", RASTER_BMP, 0, 0},
        {"BMP 8-bit palette", "ppmtobmp -bpp 8", RASTER_BMP, 0, 200},
        {"BMP 4-bit palette", "ppmtobmp -bpp 4", RASTER_BMP, 0, 12},
        {"BMP 1 bit", "ppmtobmp -bpp 1", RASTER_BMP, 0, 2},
        {"BMP with a core header", "ppmtobmp -windows -bpp 8", RASTER_BMP, 0, 100},
        {"GIF", "ppmtogif", RASTER_GIF, 0, 200},
        {"GIF interlaced", "ppmtogif -interlace", RASTER_GIF, 0, 60},
        {"GIF few colours", "ppmtogif", RASTER_GIF, 0, 3},
        {"PNG true colour", "pnmtopng", RASTER_PNG, 0, 0},
        {"PNG interlaced", "pnmtopng -interlace", RASTER_PNG, 0, 0},
        {"PNG palette", "pnmtopng", RASTER_PNG, 0, 100},
        {"PNG 2-bit palette", "pnmtopng", RASTER_PNG, 0, 4},
        {"PNG with alpha", "pnmtopng -alpha=/dev/null", RASTER_PNG, 0, 0},
        {"JPEG", "pnmtojpeg -quality=95", RASTER_JPEG, 40, 0},
        {"TIFF true colour", "pnmtotiff -truecolor", RASTER_TIFF, 0, 0},
        {"TIFF PackBits", "pnmtotiff -truecolor -packbits", RASTER_TIFF, 0, 0},
        {"TIFF palette", "pnmtotiff", RASTER_TIFF, 0, 100},
        {"TIFF 2-bit palette", "pnmtotiff", RASTER_TIFF, 0, 4},
        {"TIFF deflate", "pnmtotiff -truecolor -flate", RASTER_TIFF, 0, 0},
    };
    TempDir dir;
    const int width = 53;
    const int height = 31;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Rgb> pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (c.colours == 2) {
                    // Makes blocks three pixels wide and two high. (0,0) gives 0 and is black,
                    // (3,0) gives 1 and is white, (3,2) gives 2 % 2 = 0 and is black again.
                    const int v = ((x / 3 + y / 2) % 2) * 255;
                    pixels.push_back(Rgb{v, v, v});
                } else if (c.colours > 0) {
                    // Moving 7 on per row shifts the sequence, so rows differ. The sums run
                    // without a gap from 0 to 52 + 7 * 30 = 262, which reaches each index even
                    // with 200 colours.
                    const int i = (x + 7 * y) % c.colours;
                    // Index 1 gives 37, 91, 60. Because 37 is odd, i * 37 modulo 256 does not
                    // repeat below 256, so different indices give different colours and the
                    // picture has exactly the number asked for.
                    pixels.push_back(Rgb{(i * 37) & 255, (i * 91) & 255, (i * 53 + 7) & 255});
                } else {
                    pixels.push_back(PatternColour(x, y));
                }
            }
        }
        const std::filesystem::path ppm = dir.Path() / "in.ppm";
        const std::filesystem::path encoded = dir.Path() / "encoded";
        WriteBytes(ppm, MakePpm(width, height, pixels));
        std::string command = std::string(c.encoder) + " < " + Quote(ppm) + " > " + Quote(encoded);
        // The table's alpha option serves as a marker here: the command built from it is replaced
        // below by one naming a real alpha file.
        if (std::string(c.encoder).find("-alpha") != std::string::npos) {
            // A half-transparent left half over the reader's light grey.
            const std::filesystem::path alpha = dir.Path() / "alpha.pgm";
            Bytes pgm;
            const std::string header = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
            pgm.assign(header.begin(), header.end());
            // With a width of 53 the left half is columns 0 to 25. They get 128 of 255, the rest
            // are opaque.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pgm.push_back(x < width / 2 ? 128 : 255);
            WriteBytes(alpha, pgm);
            command = "pnmtopng -alpha=" + Quote(alpha) + " < " + Quote(ppm) + " > " + Quote(encoded);
            // The expected pixels are blended after the PPM was written, since the encoder must
            // get the unblended colours. Adding 127 before dividing by 255 rounds to nearest: a
            // sample of 0 becomes 24511 / 255 = 96, and 255 becomes 57151 / 255 = 224.
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width / 2; ++x) {
                    Rgb& p = pixels[std::size_t(y * width + x)];
                    p = Rgb{(p.r * 128 + 0xC0 * 127 + 127) / 255, (p.g * 128 + 0xC0 * 127 + 127) / 255,
                            (p.b * 128 + 0xC0 * 127 + 127) / 255};
                }
            }
        }
        // No output is collected because the shell redirects the encoded picture into a file.
        ASSERT_EQ(RunTool(command, nullptr), 0) << command;

        CRasterImage image(GbkFromUtf8(encoded.string()), c.type);
        ASSERT_TRUE(image.IsValid()) << image.GetLastError();
        ASSERT_EQ(image.GetWidth(), width);
        ASSERT_EQ(image.GetHeight(), height);
        // Wrapping the list in a Pnm lets Compare serve both directions.
        Pnm expected;
        expected.width = width;
        expected.height = height;
        expected.pixels = pixels;
        const Difference d = Compare(expected, image);
        // The alpha case may be off by one, which leaves room for a blend that rounds differently
        // from the formula above.
        EXPECT_LE(d.largest, c.largestDifference + (std::string(c.encoder).find("-alpha") != std::string::npos ? 1 : 0));
    }
}

TEST(NetpbmCrossCheck, GifCodeTablesThatFillUpDecodeInGiftopnm)
{
    // Noise fills the 4096 codes many times: every clear and every change of
    // code width must land where an independent decoder expects it.
    struct Case {
        const char* name;
        int width, height, bits;
    };
    const Case cases[] = {
        {"8 bits", 311, 203, 8},
        {"4 bits", 257, 181, 4},
        {"1 bit", 401, 177, 1},
    };
    TempDir dir;
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(4711);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image(c.width, c.height, c.bits, RASTER_GIF);
        FillPattern(image);
        // The remainder keeps indices within the depth: 0 to 255 for 8 bits, 0 or 1 for 1 bit.
        // Every index the pattern set is overwritten.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                image.SetIndexAt(x, y, BYTE(random() % (1u << c.bits)));
        const std::filesystem::path file = dir.Path() / "noise.gif";
        ASSERT_TRUE(image.Save(GbkFromUtf8(file.string()), RASTER_GIF));
        Bytes output;
        ASSERT_EQ(RunTool("giftopnm " + Quote(file), &output), 0);
        Pnm pnm;
        ASSERT_TRUE(ParsePnm(output, pnm));
        ASSERT_EQ(pnm.width, c.width);
        ASSERT_EQ(pnm.height, c.height);
        // Indexed pixels lose nothing in a GIF, so the image itself is the reference and no
        // tolerance is needed.
        EXPECT_EQ(Compare(pnm, image).largest, 0);
    }
}
