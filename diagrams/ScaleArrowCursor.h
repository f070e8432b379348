#pragma once
// The cursor the time-scaled arrow diagram shows over each kind of hit in
// each edit mode.

#include "platform/core/WinTypes.h"

// Leaves the cursor as it is.
constexpr UINT kKeepCursor = 0;

// The cursor resource (IDC_ARROW for the standard arrow) or kKeepCursor.
UINT GetScaleArrowCursorId(int nEditMode, int nKind);
