// The bar-chart window on a real screen: examples/office-building.prj opened
// through a document template into the bar-chart frame, with the labour row
// shown, inside a main window of 1000 x 700. Run under a virtual X server it
// saves what the screen shows; with --check it tells whether a saved picture
// shows the frame.
//
//   velkory_gant_frame_screen OUT.png        (on an X server)
//   velkory_gant_frame_screen --check OUT.png

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <map>

#include "charts/GantFrame.h"
#include "charts/GantView.h"
#include "charts/SidePaneClasses.h"
#include "model/NetPlanDoc.h"
#include "platform/core/TextCodec.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndPrivate.h"

namespace {

// The labour pane's amount axis, in the labour settings' axis colour.
const QColor kAxis(0, 0, 255);

bool Exposed(CWnd& w)
{
    QWidget* widget = WndImpl::Widget(&w);
    for (int i = 0; i < 200; ++i) {
        if (widget && widget->windowHandle() && widget->windowHandle()->isExposed())
            return true;
        AfxPumpMessages(50);
    }
    return false;
}

bool ShowsTheFrame(const QImage& image, bool bReport);

int Show(const char* project, const char* out)
{
    RegisterSidePaneClasses();
    CWinApp app("Velkory");
    CMainFrameServicesStub services;
    services.m_bLabourHidden = FALSE;
    auto* main = new CMDIFrameWnd;
    if (!main->Create(nullptr, "Velkory", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 1000, 700}))
        return 1;
    app.m_pMainWnd = main;
    CDocTemplate bars(0, RUNTIME_CLASS(CNetPlanDoc), RUNTIME_CLASS(CGantFrame), RUNTIME_CLASS(CGantView));
    CDocument* doc = bars.OpenDocumentFile(GbkFromUtf8(project));
    if (doc == nullptr) {
        std::fprintf(stderr, "the bar chart did not open %s\n", project);
        return 1;
    }
    if (!Exposed(*main)) {
        std::fprintf(stderr, "the main window never showed\n");
        return 1;
    }
    QPixmap screen;
    for (int attempt = 0; attempt < 10; ++attempt) {
        AfxPumpMessages(300);
        screen = QGuiApplication::primaryScreen()->grabWindow(0);
        if (!screen.isNull() && ShowsTheFrame(screen.toImage(), false))
            break;
    }
    if (screen.isNull() || !screen.save(QString::fromLocal8Bit(out))) {
        std::fprintf(stderr, "cannot save %s\n", out);
        return 1;
    }
    main->DestroyWindow();
    app.m_pMainWnd = nullptr;
    return 0;
}

// The picture is not blank: white panes, the labour pane's blue axis and
// many other colours.
bool ShowsTheFrame(const QImage& image, bool bReport)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    int largest = 0;
    for (const auto& [colour, n] : counts)
        largest = std::max(largest, n);
    const auto count = [&](QColor c) {
        const auto it = counts.find(c.rgb() | 0xFF000000u);
        return it != counts.end() ? it->second : 0;
    };
    const int area = std::max(1, image.width() * image.height());
    const bool ok = counts.size() >= 16 && largest < area * 9 / 10 && count(QColor(Qt::white)) > 0 &&
                    count(kAxis) >= 100;
    if (bReport)
        std::printf("%dx%d, %zu colours, largest share %d%%, white %d, axis %d\n", image.width(), image.height(),
                    counts.size(), largest * 100 / area, count(QColor(Qt::white)), count(kAxis));
    return ok;
}

int Check(const char* path)
{
    const QImage image(QString::fromLocal8Bit(path));
    if (image.isNull()) {
        std::fprintf(stderr, "no picture at %s\n", path);
        return 1;
    }
    std::printf("%s: ", path);
    return ShowsTheFrame(image, true) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
        EnsureGuiApplication();
        return Check(argv[2]);
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png | --check OUT.png\n", argv[0]);
        return 2;
    }
    EnsureGuiApplication();
    return Show(VELKORY_SOURCE_DIR "/examples/office-building.prj", argv[1]);
}
