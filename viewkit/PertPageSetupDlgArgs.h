#pragma once
// What the page setup of the precedence diagram is handed: the print
// settings it edits in place. The frame does not look at how the dialog
// ended.

#include "platform/core/ModalDialogs.h"
#include "platform/core/WinTypes.h"

class CPertPrintSetting;

constexpr UINT IDD_PERT_PAGE_SETUP = 254;

class CPertPageSetupDlgArgs : public CDialogArgs {
public:
    CPertPrintSetting* m_pSetting = nullptr;
};
