/*
 * Binds a dialog's OK and Cancel buttons by id and then gives them their bitmaps and style.
 */
#include "dialogs/KitButtons.h"

#include "platform/ui/ResourceImages.h"

void CKitOkCancel::Exchange(CDataExchange* pDX)
{
    DDX_Control(pDX, static_cast<int>(m_nOkId), m_btnOk);
    DDX_Control(pDX, static_cast<int>(m_nCancelId), m_btnCancel);
}

void CKitOkCancel::Dress()
{
    // A button without a window is skipped, so dressing before Exchange has bound them has no
    // effect.
    if (m_btnOk.m_hWnd) {
        m_btnOk.SetBitmap(CSize(16, 16), IDB_KIT_OK, TRUE);
        m_btnOk.SetXButtonStyle(kKitOkCancelStyle, TRUE);
    }
    if (m_btnCancel.m_hWnd) {
        m_btnCancel.SetBitmap(CSize(16, 16), IDB_KIT_CANCEL, TRUE);
        m_btnCancel.SetXButtonStyle(kKitOkCancelStyle, TRUE);
    }
}

void DressKitPushButton(CXTButton& button)
{
    if (button.m_hWnd)
        button.SetXButtonStyle(kKitPushStyle, TRUE);
}
