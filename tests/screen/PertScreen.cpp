// The precedence diagram on a real screen: a small project with critical
// and normal works, a milestone, links of every type and a row-annotation
// band, shown in its own frame. Run under a virtual X server it saves what
// the screen shows; with --check it tells whether a saved picture shows
// the diagram.
//
//   velkory_pert_screen OUT.png        (on an X server)
//   velkory_pert_screen --check OUT.png

#include "diagrams/PertView.h"
#include "model/NetPlanDoc.h"
#include "model/PlanSetting.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MainFrameServices.h"
#include "tests/screen/ScreenPicture.h"
#include "tests/support/EditingBuilder.h"
#include "viewkit/ActiveBoxDrawing.h"

namespace {

bool ShowsTheDiagram(const QImage& image, bool bReport);

int Show(const char* out)
{
    CMainFrameServicesStub services;
    RegisterActiveBoxDrawing();
    CNetPlanDoc doc;
    doc.m_bAutoDelete = FALSE;
    CVelkoryject& project = doc.GetProject();
    project.InitNewProject();
    project.m_planInfo.SetPlanStart(COleDateTime(2007, 3, 12, 0, 0, 0));
    EditingBuilder builder(project);
    builder.Add("S", 1, {}, "开工准备");
    builder.Add("P", 6, {{"S"}}, "基础施工");
    builder.Add("Q", 3, {{"P"}}, "主体结构");
    builder.Add("X", 12, {{"S"}}, "设备采购");
    builder.Add("Y", 3, {{"P", relationSS, 2}}, "安装调试");
    builder.Add("Z", 2, {{"Y", relationFF}, {"X"}}, "竣工验收");
    builder.Add("W", 2, {{"S"}, {"Q", relationFS, 2}}, "外墙装饰");
    builder.Add("M", 0, {{"Z"}, {"W"}}, "竣工");
    CRowFlagSetting& rows = project.m_planSetting.m_rowFlagSetting;
    rows.SetShown(TRUE);
    auto* item = new CRowFlagShow;
    item->SetCaption("土建");
    item->SetRowCount(3);
    rows.GetColumns().Add(item);

    CFrameWnd frame;
    frame.m_bAutoDelete = FALSE;
    if (!frame.Create(nullptr, "单代号网络图", WS_OVERLAPPEDWINDOW, RECT{10, 10, 1010, 710}))
        return 1;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CPertView);
    context.m_pCurrentDoc = &doc;
    auto* view = static_cast<CPertView*>(frame.CreateView(&context, AFX_IDW_PANE_FIRST));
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

// The picture is not blank: the white ground, the red of the critical
// boxes and links, and text.
bool ShowsTheDiagram(const QImage& image, bool bReport)
{
    return screenpicture::ShowsWhiteAndCriticalRed(image, bReport, 4, 1500);
}

} // namespace

int main(int argc, char** argv)
{
    return screenpicture::Main(argc, argv, Show, ShowsTheDiagram);
}
