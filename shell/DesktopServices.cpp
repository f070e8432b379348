/*
 * Puts the toolkit's message box, common dialogs and wait cursor in place, then fills the caller's
 * registry before publishing its address.
 */
#include "shell/DesktopServices.h"

#include "dialogs/RegisterDialogs.h"
#include "platform/core/ModalDialogs.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/QtMessageBox.h"
#include "platform/ui/ToolkitWaitCursor.h"

void InstallDesktopServices(CModalDialogRegistry& registry)
{
    InstallToolkitMessageBox();
    InstallToolkitCommonDialogs();
    InstallToolkitWaitCursor();
    RegisterDialogs(registry);
    SetModalDialogs(&registry);
}
