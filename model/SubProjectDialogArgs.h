#pragma once
// What the import of another project file into a work asks the user: the
// file (through the open-file seam) and how to bring it in.

#include "platform/core/ModalDialogs.h"
#include "platform/core/WinTypes.h"

constexpr UINT IDD_IMPORT_MODE = 288; // "引入方式"

// The dialog opens on the mode it is handed and writes the chosen one back
// on OK.
class CImportModeDlgArgs : public CDialogArgs {
public:
    enum Mode { modeMerge = 0, modeEmbed = 1 };
    int m_nMode = modeMerge; // "归并方式" or "嵌入方式"
};
