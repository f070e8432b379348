/*
 * Runs the standard font dialog on the caller's record; a given colour seeds it, but is written
 * back only with bTakeColour after OK.
 */
#include "dialogs/FontChoice.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/CommonDialogs.h"

BOOL ChooseRecordFont(LOGFONT& lf, COLORREF* pColour, BOOL bTakeColour, CWnd* pParent)
{
    CFontDialog dialog(&lf, CF_SCREENFONTS | CF_EFFECTS, nullptr, pParent);
    if (pColour)
        dialog.m_cf.rgbColors = *pColour;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    dialog.GetCurrentFont(&lf);
    if (pColour && bTakeColour)
        *pColour = dialog.GetColor();
    return TRUE;
}
