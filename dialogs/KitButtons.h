#pragma once
// The kit's buttons of every dialog: OK and Cancel carry the 16 x 16
// bitmaps 321 and 322 and the kit's style 0x11; other push buttons may take
// the flat style 0x40. A dialog binds them in DoDataExchange and dresses
// them once in OnInitDialog, after the base class bound them.

#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"

constexpr DWORD kKitOkCancelStyle = 0x11;
constexpr DWORD kKitPushStyle = 0x40;

class CKitOkCancel {
public:
    // Most dialogs use IDOK and IDCANCEL; a few name their own ids.
    explicit CKitOkCancel(UINT nOkId = IDOK, UINT nCancelId = IDCANCEL) : m_nOkId(nOkId), m_nCancelId(nCancelId) {}

    void Exchange(CDataExchange* pDX);
    void Dress();

    CXTButton m_btnOk;
    CXTButton m_btnCancel;

private:
    UINT m_nOkId;
    UINT m_nCancelId;
};

// A push button in the kit's flat style.
void DressKitPushButton(CXTButton& button);
