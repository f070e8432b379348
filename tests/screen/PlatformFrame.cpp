// The platform's pieces on a real screen: a frame with a tool bar of
// pictures and a status bar, and over it a dialog whose grid of 200 rows is
// scrolled to row 150. Run under a virtual X server it saves what the screen
// shows; with --check it tells whether a saved picture shows them.
//
//   velkory_platform_frame OUT.png        (on an X server)
//   velkory_platform_frame --check OUT.png

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <map>

#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/ResourceImages.h"
#include "platform/ui/Resources.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndPrivate.h"
#include "tests/screen/ScreenPicture.h"

namespace {

constexpr UINT kBar = 9400;
constexpr UINT kDialog = 9401;
constexpr UINT kGrid = 9402;
// Commands of the bar; the first two show the platform's OK and Cancel
// pictures, the third the program icon, the last has no picture.
constexpr UINT kCommands[] = {9410, 9411, 0, 9412, 9413};
// The green of the OK picture.
const QColor kTick(0, 128, 0);

void Register()
{
    AfxRegisterImage(ImageKind::ToolButton, 9410, ":/velkory/images/bitmap-ok.png");
    AfxRegisterImage(ImageKind::ToolButton, 9411, ":/velkory/images/bitmap-cancel.png");
    AfxRegisterImage(ImageKind::ToolButton, 9412, ":/velkory/images/icon-program.png");
    AfxRegisterString(9410, "确定\n确定");
    AfxRegisterString(9411, "取消\n取消");
    AfxRegisterString(9412, "程序\n程序");
    AfxRegisterString(9413, "没有图片的按钮\n文字");
    AfxRegisterToolBar(kBar, std::vector<UINT>(std::begin(kCommands), std::end(kCommands)), SIZE{16, 16});
    using namespace dlg;
    AfxRegisterDialogTemplate(kDialog, Dialog("工作表", {
                                           Label("第150行起的工作：").At(0, 0),
                                           Grid(kGrid).At(1, 0).Size(520, 260),
                                           ButtonRow(),
                                       }));
}

using screenpicture::Exposed;

bool ShowsTheFrame(const QImage& image, bool bReport);

int Show(const char* out)
{
    Register();
    CFrameWnd frame;
    frame.m_bAutoDelete = FALSE;
    if (!frame.Create(nullptr, "Velkory platform frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 900, 620}))
        return 1;
    CToolBar bar;
    bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS);
    bar.LoadToolBar(kBar);
    CStatusBar status;
    status.Create(&frame);
    const UINT panes[] = {0, 0};
    status.SetIndicators(panes, 2);
    status.SetPaneText(0, "就绪");
    status.SetPaneText(1, "第150行");
    frame.RecalcLayout();

    CDialog dialog(kDialog, &frame);
    if (!dialog.CreateDialogWindow(&frame))
        return 1;
    auto* grid = dynamic_cast<CFlexGrid*>(dialog.GetDlgItem(kGrid));
    if (!grid)
        return 1;
    grid->SetRows(201);
    grid->SetCols(12);
    grid->SetFixedRows(1);
    for (long c = 0; c < 12; ++c) {
        CString caption;
        caption.Format("列%ld", c + 1);
        grid->SetTextMatrix(0, c, caption);
    }
    for (long r = 1; r <= 200; ++r)
        for (long c = 0; c < 12; ++c) {
            CString cell;
            cell.Format("%ld-%ld", r, c + 1);
            grid->SetTextMatrix(r, c, cell);
        }
    grid->SetRow(150);
    dialog.SetWindowPos(nullptr, 160, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.ShowWindow(SW_SHOW);
    if (!Exposed(frame) || !Exposed(dialog)) {
        std::fprintf(stderr, "the windows never showed\n");
        return 1;
    }
    // On a slow machine the windows may still be painting: grab again a
    // little later until the picture shows them (the check decides).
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
    dialog.DestroyWindow();
    frame.DestroyWindow();
    return 0;
}

// The picture is not blank: the colours of the bars' faces, of the grid's
// cells and of the tool bar's OK picture are there, among many others.
bool ShowsTheFrame(const QImage& image, bool bReport)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    int largest = 0;
    for (const auto& [colour, n] : counts)
        largest = std::max(largest, n);
    const auto has = [&](QColor c) { return counts.count(c.rgb() | 0xFF000000u) != 0; };
    const int area = std::max(1, image.width() * image.height());
    const bool ok = counts.size() >= 16 && largest < area * 9 / 10 && has(QColor(0xC0, 0xC0, 0xC0)) &&
                    has(QColor(Qt::white)) && has(kTick);
    if (bReport)
        std::printf("%dx%d, %zu colours, largest share %d%%, face %d, white %d, tool bar picture %d\n", image.width(),
                    image.height(), counts.size(), largest * 100 / area, has(QColor(0xC0, 0xC0, 0xC0)),
                    has(QColor(Qt::white)), has(kTick));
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
    EnsureGuiApplication();
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0)
        return Check(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png | --check OUT.png\n", argv[0]);
        return 2;
    }
    return Show(argv[1]);
}
