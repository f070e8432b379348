#pragma once
// Compares what a window shows with a golden picture kept in a golden
// folder of the tests (tests/<area>/golden/<name>.png). Text is drawn with the fonts that
// scripts/install-deps.sh installs; small differences of anti-aliasing are
// allowed. On a mismatch the window's picture is written beside the golden
// as <name>.actual.png. Running the tests with VELKORY_UPDATE_GOLDEN=1
// writes the golden pictures anew instead of comparing.

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ui/Controls.h"
#include "tests/support/gui/PixelProbe.h"

namespace golden {

// A pixel whose channels all lie within this much of the golden one is the
// same pixel; at most this share of the pixels may differ by more.
constexpr int kChannelTolerance = 48;
constexpr double kDifferingShare = 0.002;

// folder: the golden folder from the source root, e.g. "tests/dialogs/golden".
inline std::string PathOf(const std::string& folder, const std::string& name, const char* suffix)
{
    return std::string(VELKORY_SOURCE_DIR) + "/" + folder + "/" + name + suffix;
}

inline QImage Grab(CWnd* pWnd)
{
    CBitmap bitmap;
    if (!GrabWindow(pWnd, bitmap))
        return QImage();
    const PixelProbe probe(bitmap);
    QImage image(probe.Width(), probe.Height(), QImage::Format_RGB32);
    for (int y = 0; y < probe.Height(); ++y)
        for (int x = 0; x < probe.Width(); ++x) {
            const COLORREF c = probe.At(x, y);
            image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    return image;
}

inline void ExpectWindowMatches(CWnd* pWnd, const std::string& folder, const std::string& name)
{
    const QImage actual = Grab(pWnd);
    ASSERT_FALSE(actual.isNull()) << "the window could not be grabbed";
    const std::string goldenPath = PathOf(folder, name, ".png");
    const char* update = std::getenv("VELKORY_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        ASSERT_TRUE(actual.save(QString::fromStdString(goldenPath))) << goldenPath;
        std::printf("golden picture written: %s\n", goldenPath.c_str());
        return;
    }
    const std::string actualPath = PathOf(folder, name, ".actual.png");
    const QImage expected(QString::fromStdString(goldenPath));
    if (expected.isNull()) {
        actual.save(QString::fromStdString(actualPath));
        FAIL() << "no golden picture " << goldenPath << " (the window is in " << actualPath
               << "; VELKORY_UPDATE_GOLDEN=1 makes it the golden)";
    }
    if (expected.size() != actual.size()) {
        actual.save(QString::fromStdString(actualPath));
        FAIL() << "the window is " << actual.width() << " x " << actual.height() << ", the golden "
               << expected.width() << " x " << expected.height() << "; the window is in " << actualPath;
    }
    long long differing = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb g = expected.pixel(x, y);
            if (std::abs(qRed(a) - qRed(g)) > kChannelTolerance || std::abs(qGreen(a) - qGreen(g)) > kChannelTolerance ||
                std::abs(qBlue(a) - qBlue(g)) > kChannelTolerance)
                ++differing;
        }
    const double share = static_cast<double>(differing) / (static_cast<double>(actual.width()) * actual.height());
    if (share > kDifferingShare) {
        actual.save(QString::fromStdString(actualPath));
        ADD_FAILURE() << "the window differs from " << goldenPath << " in " << differing << " pixels; it is in "
                      << actualPath;
    } else {
        std::remove(actualPath.c_str());
    }
}

} // namespace golden
