#pragma once
// The cursor the bar chart shows for what lies under the pointer in each
// edit mode: a connector on bar ends where links can be drawn, arrows for
// adding works before, after or beside a work, resize cursors on the ends
// and a pencil on bodies and links while editing, a hand on the front-line
// point, a crossed box while deleting.

#include "platform/core/WinTypes.h"

// The cursor resource id for the edit mode and hit kind, or 0 where the
// cursor stays as it is.
UINT GetGantHitCursorId(int nEditMode, int nHitKind, BOOL bRelationLines);
