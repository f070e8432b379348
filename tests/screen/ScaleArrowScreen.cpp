// The time-scaled arrow diagram on a real screen: a small project with
// critical and normal works, float, a weekend, a dummy arrow with a lag,
// progress and the front line, shown in a window of its own. Run under a
// virtual X server it saves what the screen shows; with --check it tells
// whether a saved picture shows the diagram.
//
//   velkory_scale_arrow_screen OUT.png        (on an X server)
//   velkory_scale_arrow_screen --check OUT.png

#include <algorithm>

#include "diagrams/ScaleArrowView.h"
#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/NetPlanDoc.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MainFrameServices.h"
#include "tests/screen/ScreenPicture.h"
#include "tests/support/EditingBuilder.h"

namespace {

// The red lines at the first and last node.
const QColor kRed(255, 0, 0);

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
    const int result =
        screenpicture::SaveScreen(frame, out, [](const QImage& image) { return ShowsTheDiagram(image, false); });
    frame.DestroyWindow();
    return result;
}

// The picture is not blank: the white ground, the red lines at the first
// and last node, and the colours of nodes, arrows, grid and labels.
bool ShowsTheDiagram(const QImage& image, bool bReport)
{
    const std::map<QRgb, int> counts = screenpicture::CountColours(image);
    const auto count = [&](QColor c) { return screenpicture::CountOf(counts, c); };
    const int area = std::max(1, image.width() * image.height());
    // Two red lines down the window at least.
    const bool ok = counts.size() >= 16 && count(QColor(Qt::white)) > area / 4 && count(kRed) >= 800;
    if (bReport)
        std::printf("%dx%d, %zu colours, white %d, red %d\n", image.width(), image.height(), counts.size(),
                    count(QColor(Qt::white)), count(kRed));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    return screenpicture::Main(argc, argv, Show, ShowsTheDiagram);
}
