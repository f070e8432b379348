#pragma once
// Compares a printed page with a golden picture kept in
// tests/diagrams/golden/<name>.png, or in another folder of the source tree
// the caller names. Text in the picture is drawn with the
// fonts scripts/install-deps.sh installs; small differences of anti-aliasing
// are allowed. On a mismatch the page is written beside the golden as
// <name>.actual.png. Running the tests with VELKORY_UPDATE_GOLDEN=1 writes
// the golden pictures anew instead of comparing.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "imaging/RasterImage.h"
#include "platform/ui/FakePrinter.h"

namespace golden {

// A pixel whose channels all lie within this much of the golden one is the
// same pixel.
constexpr int kChannelTolerance = 48;
// At most this share of the pixels may differ by more.
constexpr double kDifferingShare = 0.0001;

inline std::string PathOf(const std::string& name, const char* suffix, const char* folder = "tests/diagrams/golden")
{
    return std::string(VELKORY_SOURCE_DIR) + "/" + folder + "/" + name + suffix;
}

// The golden picture lies in the folder under the source tree.
inline void ExpectPageMatches(const CFakePrinter& printer, int page, const std::string& name,
                              const char* folder = "tests/diagrams/golden")
{
    const std::string goldenPath = PathOf(name, ".png", folder);
    const char* update = std::getenv("VELKORY_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        ASSERT_TRUE(printer.SavePage(page, goldenPath.c_str())) << goldenPath;
        std::printf("golden picture written: %s\n", goldenPath.c_str());
        return;
    }
    const std::string actualPath = PathOf(name, ".actual.png", folder);
    CRasterImage golden(goldenPath.c_str(), RASTER_PNG);
    if (!golden.IsValid()) {
        printer.SavePage(page, actualPath.c_str());
        FAIL() << "no golden picture " << goldenPath << " (the page is in " << actualPath
               << "; VELKORY_UPDATE_GOLDEN=1 makes it the golden)";
    }
    const int width = golden.GetWidth();
    const int height = golden.GetHeight();
    long long differing = 0;
    bool sizeDiffers = printer.GetPagePixel(page, width - 1, height - 1) == 0xFFFFFFFF ||
                       printer.GetPagePixel(page, width, height - 1) != 0xFFFFFFFF ||
                       printer.GetPagePixel(page, width - 1, height) != 0xFFFFFFFF;
    for (int y = 0; !sizeDiffers && y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The image keeps its rows bottom first.
            const RGBQUAD g = golden.GetColourAt(x, height - 1 - y);
            const COLORREF a = printer.GetPagePixel(page, x, y);
            if (std::abs(GetRValue(a) - g.rgbRed) > kChannelTolerance ||
                std::abs(GetGValue(a) - g.rgbGreen) > kChannelTolerance ||
                std::abs(GetBValue(a) - g.rgbBlue) > kChannelTolerance)
                ++differing;
        }
    }
    const double share = static_cast<double>(differing) / (static_cast<double>(width) * height);
    if (sizeDiffers || share > kDifferingShare) {
        printer.SavePage(page, actualPath.c_str());
        ADD_FAILURE() << (sizeDiffers ? "the page's size differs from " : "the page differs from ") << goldenPath
                      << " in " << differing << " pixels; the page is in " << actualPath;
    } else {
        std::remove(actualPath.c_str());
    }
}

} // namespace golden
