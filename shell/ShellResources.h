#pragma once
// The resources of the desktop program: the string table, menus 128 (no
// document open) and 129 (a document open), tool bar 128 with its
// pictures, and accelerator table 128.

#include <vector>

#include "platform/core/WinTypes.h"

constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDR_PRJTYPE = 129;
// "verudu": the application's name until the configuration file names one.
constexpr UINT AFX_IDS_APP_TITLE = 57344;
constexpr UINT IDP_OLE_INIT_FAILED = 100;

// Registers everything above; the program calls it once at start-up.
void RegisterShellResources();

// The commands of tool bar 128, 0 for a separator.
const std::vector<UINT>& MainToolBarCommands();
