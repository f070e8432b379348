/*
 * Creates the process-wide QApplication on first need, selecting Qt's offscreen platform
 * beforehand when the environment names neither a platform nor a display.
 */
#include "platform/ui/GuiApplication.h"

#include <QApplication>

#include <cstdlib>

void EnsureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps references to argc and argv, so both must live as long as it does.
    static int argc = 1;
    static char name[] = "velkory";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv); // lives as long as the process
    (void)app;
}
