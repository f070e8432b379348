#pragma once
// What lay under the cursor on the bar chart at the last hit test, and the
// bar end a link drag starts from. Copied as a whole.

#include "platform/core/Geometry.h"

class CWork;

enum BarHitKind {
    BAR_START_EDGE = 0,
    BAR_FINISH_EDGE = 1,
    BAR_FIRST_SIXTH = 2,
    BAR_LAST_SIXTH = 3,
    BAR_MIDDLE = 4,
    BAR_FRONT_POINT = 5,
    BAR_LINK = 8,
    BAR_NOTHING = 9,
};

struct CGantHitInfo {
    int nKind = BAR_NOTHING;
    int nLinkFromEnd = 9;   // 0 the start, 1 the finish, 9 none
    RECT rcBar{0, 0, 0, 0}; // the hit bar, client pixels
    CWork* pWork = nullptr;
};
