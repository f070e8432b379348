#pragma once
// The keys that scroll the bar chart and the time-scaled diagram, and the
// panes of their frames with them: Page Up, Page Down, Home and End scroll
// up and down, or sideways with Ctrl; the arrows scroll a line their way
// whether Ctrl is down or not.

#include "platform/core/WinTypes.h"

// The bar (SB_HORZ or SB_VERT) and scroll code of the key; FALSE for a key
// that does not scroll.
BOOL GetKeyScroll(UINT nChar, bool bCtrl, int& nBar, UINT& nCode);
