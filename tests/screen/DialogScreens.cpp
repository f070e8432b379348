// The dialog library on a real screen: the work information dialog (137)
// and the flow durations (294) with a cell being edited, side by side on a
// small project. Run under a virtual X server it saves what the screen
// shows; with --check it tells whether a saved picture shows them.
//
//   velkory_dialog_screens OUT.png        (on an X server)
//   velkory_dialog_screens --check OUT.png

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <map>

#include "dialogs/FlowDurationDlg.h"
#include "dialogs/RegisterDialogs.h"
#include "dialogs/WorkInfoDlg.h"
#include "model/CalendarData.h"
#include "model/VelkoryProject.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndPrivate.h"
#include "tests/screen/ScreenPicture.h"
#include "tests/support/EditingBuilder.h"

namespace {

// The grid's mark on the edited cell.
const QColor kMark(0x00, 0x00, 0x80);

using screenpicture::Exposed;

bool ShowsTheDialogs(const QImage& image, bool bReport);

int Show(const char* out)
{
    RegisterDialogTemplates();
    CVelkoryject project;
    project.InitNewProject();
    project.m_planInfo.SetPlanStart(COleDateTime(2024, 1, 1, 0, 0, 0));
    project.FindCalendar("1")->SetRange(COleDateTime(2024, 1, 1, 0, 0, 0), COleDateTimeSpan(400.0));
    EditingBuilder builder(project);
    builder.Add({"A", 4, "基础开挖", {}, {}});
    builder.Add({"B", 6, "主体结构", {{"A"}}, {}});
    builder.Add({"C", 3, "装修", {{"B"}}, {}});

    CWork copy(*project.FindWork("B"));
    CWorkInfoDlg work(&project, &copy);
    work.SetCheckPredecessors(TRUE);
    CWorkPtrArray chain;
    for (const char* code : {"A", "B", "C"})
        chain.Add(project.FindWork(code));
    CFlowDurationDlg durations(&project, chain, 3);
    if (!work.CreateDialogWindow() || !durations.CreateDialogWindow())
        return 1;
    work.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    durations.SetWindowPos(nullptr, 520, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    work.ShowWindow(SW_SHOW);
    work.OnInitDialog();
    durations.ShowWindow(SW_SHOW);
    durations.OnInitDialog();
    if (auto* grid = dynamic_cast<CFlexGrid*>(durations.GetDlgItem(1378)))
        grid->ClickCell(2, 2);
    if (!Exposed(work) || !Exposed(durations)) {
        std::fprintf(stderr, "the dialogs never showed\n");
        return 1;
    }
    // On a slow machine the windows may still be painting: grab again a
    // little later until the picture shows them (the check decides).
    QPixmap screen;
    for (int attempt = 0; attempt < 10; ++attempt) {
        AfxPumpMessages(300);
        screen = QGuiApplication::primaryScreen()->grabWindow(0);
        if (!screen.isNull() && ShowsTheDialogs(screen.toImage(), false))
            break;
    }
    if (screen.isNull() || !screen.save(QString::fromLocal8Bit(out))) {
        std::fprintf(stderr, "cannot save %s\n", out);
        return 1;
    }
    durations.DestroyWindow();
    work.DestroyWindow();
    return 0;
}

// The picture is not blank: white fields, the dialogs' face and the grid's
// navy mark are there, among many other colours.
bool ShowsTheDialogs(const QImage& image, bool bReport)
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
    const bool ok = counts.size() >= 16 && largest < area * 9 / 10 && has(QColor(Qt::white)) && has(kMark);
    if (bReport)
        std::printf("%dx%d, %zu colours, largest share %d%%, white %d, mark %d\n", image.width(), image.height(),
                    counts.size(), largest * 100 / area, has(QColor(Qt::white)), has(kMark));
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
    return ShowsTheDialogs(image, true) ? 0 : 1;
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
