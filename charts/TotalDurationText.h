#pragma once
// The project's total duration as the bar chart shows it in the status bar:
// whole days or whole hours, a negative duration as 0.

#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

// "总工期:%d天" (time unit 1) or "总工期:%d小时" (time unit 0); FALSE, leaving
// the text alone, for any other unit.
BOOL FormatTotalDuration(const COleDateTimeSpan& duration, int nTimeUnit, CString& text);
