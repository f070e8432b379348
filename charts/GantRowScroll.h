#pragma once
// Vertical scrolling of the bar chart in whole display rows. Positions are
// drawing y; changes are 64-bit here and clamped by the caller, so large
// drawings never wrap.

#include "platform/core/WinTypes.h"

class CGantViewDoc;

// The first row whose top is at or below the position; the last row when
// none is; 0 without rows.
int GetFirstVisibleGantRow(const CGantViewDoc& doc, int nPos);

// The change a scroll code asks for: a line is the height of the row above
// (SB_LINEUP) or of the first visible row (SB_LINEDOWN); a page is whole
// rows from the first visible one until a client height is covered; a
// dropped thumb moves by whole rows as far as it was dragged; SB_TOP and
// SB_BOTTOM go to 0 and to nMax. Other codes ask for nothing.
long long GetGantRowScrollChange(const CGantViewDoc& doc, UINT nCode, int nThumb, int nPos, int nMax,
                                 int nClientHeight);
