#pragma once
// What the bar chart writes into the status bar as the pointer moves: its
// position in drawing pixels with the date under it (pane 0), and the code
// and name, planned duration, total float and free float of the work under
// it (panes 1 to 4).

#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CWork;

// "位置X:%d,Y:%d 时间:..." with the date by the unit; FALSE, leaving the
// text alone, for a unit other than days or hours.
BOOL FormatGantPointerText(int x, int y, const COleDateTime& date, int nTimeUnit, CString& text);

// Panes 1 to 4 for the work; null leaves all four empty. In a unit other
// than days or hours only the code and name are written (FALSE).
BOOL FormatGantWorkPanes(const CWork* pWork, int nTimeUnit, CString (&panes)[4]);
