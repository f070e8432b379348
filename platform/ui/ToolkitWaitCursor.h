#pragma once
// The wait cursor of long operations (platform/core/WaitCursor.h) on the
// screen: the toolkit's busy shape over every window of the program while
// any wait lasts; nested waits end with the outermost.

#include "platform/core/WaitCursor.h"

// The one handler of the program (not to be deleted).
IWaitCursor* ToolkitWaitCursor();
// Installs it; the program does so once at start-up.
void InstallToolkitWaitCursor();
