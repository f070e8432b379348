#pragma once
// Fonts of settings records are chosen with the standard font dialog, opened
// on the record's own LOGFONT with screen fonts and effects (0x101) and, where
// the record keeps a text colour, that colour as the initial one.

#include "platform/core/LogFont.h"
#include "platform/core/WinTypes.h"

class CWnd;

// On OK the chosen font replaces lf and, when bTakeColour, the chosen colour
// replaces *pColour; TRUE then. Cancel changes nothing.
BOOL ChooseRecordFont(LOGFONT& lf, COLORREF* pColour = nullptr, BOOL bTakeColour = TRUE, CWnd* pParent = nullptr);
