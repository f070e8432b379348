#pragma once
// What the page setup of the logic arrow diagram is handed: the print
// settings it edits in place. The frame does not look at how the dialog
// ended.

#include "platform/core/ModalDialogs.h"
#include "platform/core/WinTypes.h"

class CArrowPrintSetting;

constexpr UINT IDD_ARROW_PAGE_SETUP = 253;

class CArrowPageSetupDlgArgs : public CDialogArgs {
public:
    CArrowPrintSetting* m_pSetting = nullptr;
};
