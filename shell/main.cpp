// The desktop program: velkory [/Embedding | /Automation | /p | /pt | /dde |
// /Unregister] [project.prj]

#include "platform/core/ModalDialogs.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/Wnd.h"
#include "shell/DesktopServices.h"
#include "shell/NetPlanApp.h"

int main(int argc, char** argv)
{
    EnsureGuiApplication();
    CModalDialogRegistry dialogs;
    InstallDesktopServices(dialogs);
    CNetPlanApp app;
    app.SetCommandLine(argc, argv);
    // A failed start first destroys the main window if one was made, then runs ExitInstance. Its
    // code is kept unless zero: 3 stays 3, but 0 becomes 1, so failure never reads as success.
    if (!app.InitInstance()) {
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        const int code = app.ExitInstance();
        return code != 0 ? code : 1;
    }
    return app.Run();
}
