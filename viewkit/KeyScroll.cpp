/*
 * Finds a key in a fixed table of scroll bars and scroll codes, with a second pair of columns for
 * Ctrl.
 */
#include "viewkit/KeyScroll.h"

#include "platform/ui/Messages.h"

BOOL GetKeyScroll(UINT nChar, bool bCtrl, int& nBar, UINT& nCode)
{
    struct Key {
        UINT nChar;
        int nBar;
        UINT nCode;
        int nCtrlBar;
        UINT nCtrlCode;
    };
    static constexpr Key kKeys[] = {
        {VK_PRIOR, SB_VERT, SB_PAGEUP, SB_HORZ, SB_PAGELEFT},
        {VK_NEXT, SB_VERT, SB_PAGEDOWN, SB_HORZ, SB_PAGERIGHT},
        {VK_HOME, SB_VERT, SB_TOP, SB_HORZ, SB_LEFT},
        {VK_END, SB_VERT, SB_BOTTOM, SB_HORZ, SB_RIGHT},
        {VK_LEFT, SB_HORZ, SB_LINELEFT, SB_HORZ, SB_LINELEFT},
        {VK_RIGHT, SB_HORZ, SB_LINERIGHT, SB_HORZ, SB_LINERIGHT},
        {VK_UP, SB_VERT, SB_LINEUP, SB_VERT, SB_LINEUP},
        {VK_DOWN, SB_VERT, SB_LINEDOWN, SB_VERT, SB_LINEDOWN},
    };
    for (const Key& key : kKeys) {
        if (key.nChar == nChar) {
            // Ctrl with Page Down gives SB_HORZ and SB_PAGERIGHT, without it SB_VERT and
            // SB_PAGEDOWN. A key outside the table leaves both outputs untouched, so check the
            // result before using them.
            nBar = bCtrl ? key.nCtrlBar : key.nBar;
            nCode = bCtrl ? key.nCtrlCode : key.nCode;
            return TRUE;
        }
    }
    return FALSE;
}
