// The logic arrow diagram on a real screen: a small project in columns of
// logic levels with critical and normal works, dummy arrows (one with a
// lag), a milestone and the end pennant, shown in a window of its own. Run
// under a virtual X server it saves what the screen shows; with --check it
// tells whether a saved picture shows the diagram.
//
//   velkory_arrow_screen OUT.png        (on an X server)
//   velkory_arrow_screen --check OUT.png

#include <algorithm>

#include "diagrams/ArrowView.h"
#include "model/NetPlanDoc.h"
#include "model/TextShow.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MainFrameServices.h"
#include "tests/screen/ScreenPicture.h"
#include "tests/support/EditingBuilder.h"

namespace {

// The milestone's flag and the end pennant.
const QColor kRed(255, 0, 0);

bool ShowsTheDiagram(const QImage& image, bool bReport);

int Show(const char* out)
{
    CMainFrameServicesStub services;
    CNetPlanDoc doc;
    doc.m_bAutoDelete = FALSE;
    CVelkoryject& project = doc.GetProject();
    project.InitNewProject();
    project.m_planInfo.SetPlanStart(COleDateTime(2007, 3, 12, 0, 0, 0));
    project.m_planSetting.m_arrowSetting.m_bEndMark = TRUE;
    EditingBuilder builder(project);
    builder.Add("S", 1, {}, "开工准备");
    builder.Add("P", 6, {{"S"}}, "基础施工");
    builder.Add("Q", 3, {{"P"}}, "主体结构");
    builder.Add("X", 12, {{"S"}}, "设备采购");
    builder.Add("Y", 3, {{"P"}}, "安装调试");
    builder.Add("Z", 2, {{"Y"}, {"X"}}, "竣工验收");
    builder.Add("W", 2, {{"S"}, {"Q", relationFS, 2}}, "外墙装饰");
    builder.Add("M", 0, {{"Z"}, {"W"}}, "交付");
    if (CWork* m = project.FindWork("M"))
        m->m_nType = CWork::typeMilestone;

    CFrameWnd frame;
    frame.m_bAutoDelete = FALSE;
    if (!frame.Create(nullptr, "逻辑双代号图", WS_OVERLAPPEDWINDOW, RECT{10, 10, 1010, 710}))
        return 1;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CArrowView);
    context.m_pCurrentDoc = &doc;
    auto* view = static_cast<CArrowView*>(frame.CreateView(&context, AFX_IDW_PANE_FIRST));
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

// The picture is not blank: the white ground, the red of the flag and the
// pennant, and the colours of nodes, arrows and labels.
bool ShowsTheDiagram(const QImage& image, bool bReport)
{
    const std::map<QRgb, int> counts = screenpicture::CountColours(image);
    const auto count = [&](QColor c) { return screenpicture::CountOf(counts, c); };
    const int area = std::max(1, image.width() * image.height());
    const bool ok = counts.size() >= 8 && count(QColor(Qt::white)) > area / 4 && count(kRed) >= 60;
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
