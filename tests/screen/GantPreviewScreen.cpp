// The bar chart's print preview on a real screen: examples/office-building.prj
// opened through a document template into the bar-chart frame inside a main
// window of 1000 x 700, then the frame's print preview of its first page on
// the default printer. Run under a virtual X server it saves what the screen
// shows; with --check it tells whether a saved picture shows a printed page.
//
//   velkory_gant_preview_screen OUT.png        (on an X server)
//   velkory_gant_preview_screen --check OUT.png

#include "charts/GantFrame.h"
#include "charts/GantView.h"
#include "charts/SidePaneClasses.h"
#include "model/NetPlanDoc.h"
#include "platform/core/TextCodec.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/MainFrameServices.h"
#include "shell/PreviewViewEx.h"
#include "tests/screen/ScreenPicture.h"

namespace {

bool ShowsAPage(const QImage& image, bool bReport);

int Show(const char* out)
{
    RegisterSidePaneClasses();
    RegisterPreviewViewEx();
    CWinApp app("Velkory");
    CMainFrameServicesStub services;
    auto* main = new CMDIFrameWnd;
    if (!main->Create(nullptr, "Velkory", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 1000, 700}))
        return 1;
    app.m_pMainWnd = main;
    CDocTemplate bars(0, RUNTIME_CLASS(CNetPlanDoc), RUNTIME_CLASS(CGantFrame), RUNTIME_CLASS(CGantView));
    if (bars.OpenDocumentFile(GbkFromUtf8(VELKORY_SOURCE_DIR "/examples/office-building.prj")) == nullptr) {
        std::fprintf(stderr, "the bar chart did not open the sample\n");
        return 1;
    }
    auto* gant = dynamic_cast<CGantFrame*>(main->MDIGetActive());
    if (gant == nullptr)
        return 1;
    gant->OnFilePrintPreview();
    if (!gant->IsPreviewShown()) {
        std::fprintf(stderr, "no preview\n");
        return 1;
    }
    const int result = screenpicture::SaveScreen(*main, out, [](const QImage& image) { return ShowsAPage(image, false); });
    main->DestroyWindow();
    app.m_pMainWnd = nullptr;
    return result;
}

// A white page on the preview's ground with the chart's red critical bars
// and many other colours on it.
bool ShowsAPage(const QImage& image, bool bReport)
{
    return screenpicture::ShowsWhiteAndCriticalRed(image, bReport, 10, 20);
}

} // namespace

int main(int argc, char** argv)
{
    return screenpicture::Main(argc, argv, Show, ShowsAPage);
}
