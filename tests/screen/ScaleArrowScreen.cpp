// The time-scaled arrow diagram on a real screen: a small project with
// critical and normal works, float, a weekend, a dummy arrow with a lag,
// progress and the front line, shown in a window of its own. Run under a
// virtual X server it saves what the screen shows; with --check it tells
// whether a saved picture shows the diagram.
//
//   velkory_scale_arrow_screen OUT.png        (on an X server)
//   velkory_scale_arrow_screen --check OUT.png

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "diagrams/ScaleArrowView.h"
#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/NetPlanDoc.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndPrivate.h"
#include "tests/support/EditingBuilder.h"

namespace {

// The red lines at the first and last node.
const QColor kRed(255, 0, 0);

// Waits until the window system shows the window (at most ten seconds).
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

bool ShowsTheDiagram(const QImage& image, bool bReport);

int Show(const char* out)
{
    CMainFrameServicesStub services;
    CNetPlanDoc doc;
    doc.m_bAutoDelete = FALSE;
    CVelkoryject& project = doc.GetProject();
    project.InitNewProject();
    const COleDateTime start(2007, 3, 12, 0, 0, 0);
    project.m_planInfo.SetPlanStart(start);
    CCalendarData& calendar = *project.FindCalendar("1");
    calendar.SetRange(start, COleDateTimeSpan(400.0));
    for (auto& week : calendar.m_nWeekPatterns) {
        week[0] = 0;
        week[6] = 0;
    }
    project.GetTimeScale()->RestoreScale(CCalendar::unitDay, 24);
    EditingBuilder builder(project);
    builder.Add("S", 1, {}, "开工准备");
    builder.Add("P", 6, {{"S"}}, "基础施工");
    builder.Add("Q", 3, {{"P"}}, "主体结构");
    builder.Add("X", 12, {{"S"}}, "设备采购");
    builder.Add("Y", 3, {{"P"}}, "安装调试");
    builder.Add("Z", 2, {{"Y"}, {"X"}}, "竣工验收");
    builder.Add("W", 2, {{"S"}, {"Q", relationFS, 2}}, "外墙装饰");
    project.SetWorkProgressByDrag("S", COleDateTimeSpan(1.0));
    project.SetWorkProgressByDrag("P", COleDateTimeSpan(3.0));
    project.SetWorkProgressByDrag("X", COleDateTimeSpan(5.0));
    project.m_planSetting.m_arrowSetting.m_bFrontLine = TRUE;

    CFrameWnd frame;
    frame.m_bAutoDelete = FALSE;
    if (!frame.Create(nullptr, "时标网络图", WS_OVERLAPPEDWINDOW, RECT{10, 10, 1010, 710}))
        return 1;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CScaleArrowView);
    context.m_pCurrentDoc = &doc;
    auto* view = static_cast<CScaleArrowView*>(frame.CreateView(&context, AFX_IDW_PANE_FIRST));
    if (view == nullptr)
        return 1;
    frame.RecalcLayout();
    view->OnInitialUpdate();
    frame.ShowWindow(SW_SHOW);
    if (!Exposed(frame)) {
        std::fprintf(stderr, "the diagram never showed\n");
        return 1;
    }
    // On a slow machine the window may still be painting: grab again a
    // little later until the picture shows it (the check decides).
    QPixmap screen;
    for (int attempt = 0; attempt < 10; ++attempt) {
        AfxPumpMessages(300);
        screen = QGuiApplication::primaryScreen()->grabWindow(0);
        if (!screen.isNull() && ShowsTheDiagram(screen.toImage(), false))
            break;
    }
    if (screen.isNull() || !screen.save(QString::fromLocal8Bit(out))) {
        std::fprintf(stderr, "cannot save %s\n", out);
        return 1;
    }
    frame.DestroyWindow();
    return 0;
}

// The picture is not blank: the white ground, the red lines at the first
// and last node, and the colours of nodes, arrows, grid and labels.
bool ShowsTheDiagram(const QImage& image, bool bReport)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    const auto count = [&](QColor c) {
        const auto it = counts.find(c.rgb() | 0xFF000000u);
        return it == counts.end() ? 0 : it->second;
    };
    const int area = std::max(1, image.width() * image.height());
    // Two red lines down the window at least.
    const bool ok = counts.size() >= 16 && count(QColor(Qt::white)) > area / 4 && count(kRed) >= 800;
    if (bReport)
        std::printf("%dx%d, %zu colours, white %d, red %d\n", image.width(), image.height(), counts.size(),
                    count(QColor(Qt::white)), count(kRed));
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
    return ShowsTheDiagram(image, true) ? 0 : 1;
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
    return Show(argv[1]);
}
