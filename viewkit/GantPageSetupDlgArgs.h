#pragma once
// What the bar chart's page setup is handed: the print settings it edits in
// place, the current number of page rows (fitting to pages across is held
// to 200 / page rows) and whether the labour row is hidden (its print
// switch means nothing then). The frame marks the document modified when
// the dialog ends with OK.

#include "platform/core/ModalDialogs.h"
#include "platform/core/WinTypes.h"

class CGantPrintSetting;

constexpr UINT IDD_GANT_PAGE_SETUP = 251;

class CGantPageSetupDlgArgs : public CDialogArgs {
public:
    CGantPrintSetting* m_pSetting = nullptr;
    int m_nPageRows = 1;
    BOOL m_bLabourRowHidden = FALSE;
};
