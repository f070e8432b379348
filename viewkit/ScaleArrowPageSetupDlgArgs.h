#pragma once
// What the page setup of the time-scaled arrow diagram is handed: the print
// settings it edits in place, the current number of page rows, and which of
// the frame's optional panes are hidden (their print switches mean nothing
// then). The frame does not look at how the dialog ended.

#include "platform/core/ModalDialogs.h"
#include "platform/core/WinTypes.h"

class CScaleArrowPrintSetting;

constexpr UINT IDD_SCALE_ARROW_PAGE_SETUP = 252;

class CScaleArrowPageSetupDlgArgs : public CDialogArgs {
public:
    CScaleArrowPrintSetting* m_pSetting = nullptr;
    int m_nPageRows = 1;
    BOOL m_bTableColumnHidden = FALSE;
    BOOL m_bLabourRowHidden = FALSE;
};
