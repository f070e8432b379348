#pragma once
// What the program installs for a user at the screen before it starts: the
// toolkit's message box, file, font, colour and print dialogs and wait
// cursor, and the dialogs the model and engine open by id. Tests install
// scripted ones instead.

class CModalDialogRegistry;

// The registry (not owned) must live as long as the program runs.
void InstallDesktopServices(CModalDialogRegistry& registry);
