#pragma once
// What the project hands to the work information dialog. The dialog writes
// its fields straight into the work it was given (and its sub-dialogs do too),
// so after IDOK the work holds the user's entries.

#include "platform/core/ModalDialogs.h"
#include "platform/core/WinTypes.h"

class CBaseProject;
class CWork;

constexpr UINT IDD_WORK_INFO = 137; // "工作信息"

class CWorkDialogArgs : public CDialogArgs {
public:
    CBaseProject* m_pProject = nullptr;
    CWork* m_pWork = nullptr;
    // Set for editing an existing work and for adding one at a date: the
    // dialog then lets the remaining time be entered when the progress of
    // the work's neighbours allows it.
    BOOL m_bCheckPredecessors = FALSE;
};
