#pragma once
// What the programs that show a view on a real screen share: waiting for the
// window to show, grabbing the screen until the picture shows what the
// program drew, counting a picture's colours, and the two ways to run them.
//
//   PROGRAM OUT.png          (on an X server: shows the view, saves the screen)
//   PROGRAM --check OUT.png  (tells whether a saved picture shows the view)

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

#include "platform/ui/GuiApplication.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndPrivate.h"

namespace screenpicture {

// Waits until the window system shows the window (at most ten seconds).
inline bool Exposed(CWnd& w)
{
    QWidget* widget = WndImpl::Widget(&w);
    for (int i = 0; i < 200; ++i) {
        if (widget && widget->windowHandle() && widget->windowHandle()->isExposed())
            return true;
        AfxPumpMessages(50);
    }
    return false;
}

// How many pixels of each colour the picture has.
inline std::map<QRgb, int> CountColours(const QImage& image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    return counts;
}

inline int CountOf(const std::map<QRgb, int>& counts, QColor c)
{
    const auto it = counts.find(c.rgb() | 0xFF000000u);
    return it == counts.end() ? 0 : it->second;
}

// Whether a picture is not blank: at least 16 colours, more than
// area / nWhiteDivisor white pixels and at least nCritical pixels of the
// red of critical works (250, 0, 0). With bReport it prints the counts.
inline bool ShowsWhiteAndCriticalRed(const QImage& image, bool bReport, int nWhiteDivisor, int nCritical)
{
    const std::map<QRgb, int> counts = CountColours(image);
    const int area = std::max(1, image.width() * image.height());
    const int white = CountOf(counts, QColor(Qt::white));
    const int critical = CountOf(counts, QColor(250, 0, 0));
    const bool ok = counts.size() >= 16 && white > area / nWhiteDivisor && critical >= nCritical;
    if (bReport)
        std::printf("%dx%d, %zu colours, white %d, critical red %d\n", image.width(), image.height(), counts.size(),
                    white, critical);
    return ok;
}

// Saves the screen once it shows the window's drawing. On a slow machine
// the window may still be painting: grab again a little later until the
// picture passes the check (or ten times).
inline int SaveScreen(CWnd& window, const char* out, const std::function<bool(const QImage&)>& shows)
{
    if (!Exposed(window)) {
        std::fprintf(stderr, "the window never showed\n");
        return 1;
    }
    QPixmap screen;
    for (int attempt = 0; attempt < 10; ++attempt) {
        AfxPumpMessages(300);
        screen = QGuiApplication::primaryScreen()->grabWindow(0);
        if (!screen.isNull() && shows(screen.toImage()))
            break;
    }
    if (screen.isNull() || !screen.save(QString::fromLocal8Bit(out))) {
        std::fprintf(stderr, "cannot save %s\n", out);
        return 1;
    }
    return 0;
}

// show(OUT.png) or, with --check, check(picture, report) on the saved one.
inline int Main(int argc, char** argv, const std::function<int(const char*)>& show,
                const std::function<bool(const QImage&, bool)>& check)
{
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
        EnsureGuiApplication();
        const QImage image(QString::fromLocal8Bit(argv[2]));
        if (image.isNull()) {
            std::fprintf(stderr, "no picture at %s\n", argv[2]);
            return 1;
        }
        std::printf("%s: ", argv[2]);
        return check(image, true) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png | --check OUT.png\n", argv[0]);
        return 2;
    }
    EnsureGuiApplication();
    return show(argv[1]);
}

} // namespace screenpicture
