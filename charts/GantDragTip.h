#pragma once
// The six texts of the tip an edit drag on the bar chart shows: captions,
// then values. A start-edge drag moves the whole work (its start at the
// pointer, its finish the planned duration later in calendar time); a
// finish-edge drag keeps the start and counts the working time up to the
// pointer; a front-point drag counts the work done up to the pointer.

#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CBaseProject;
class CWork;

struct CGantDragTip {
    CString texts[6];
};

// The working time of the work from its early start to the date, counted
// in the calendars of the project that owns it; before the start, none.
COleDateTimeSpan CountWorkDoneUntil(const CWork& work, const COleDateTime& date);

// The tip of a drag of hit kind nKind (start edge, finish edge or front
// point) with the pointer at the date. At the press the tip shows the work
// as it stands: the early finish of a start-edge drag, the planned
// duration of a finish-edge drag. Every finish shows as the work's last
// unit. FALSE for another kind or a time unit other than days or hours.
BOOL MakeGantDragTip(const CWork& work, int nKind, const COleDateTime& date, bool bAtPress, int nTimeUnit,
                     CGantDragTip& tip);
