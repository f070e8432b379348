#pragma once
// Dates and spans as the bar chart's tip and status bar show them, in the
// project's time unit: 1 days, 0 hours. Other units show nothing.

#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

inline bool IsGantDayUnit(int nTimeUnit) { return nTimeUnit == 1; }
inline bool IsGantHourUnit(int nTimeUnit) { return nTimeUnit == 0; }
inline bool IsGantKnownUnit(int nTimeUnit) { return IsGantDayUnit(nTimeUnit) || IsGantHourUnit(nTimeUnit); }

// "%Y-%m-%d", or "%Y-%m-%d-%H" in hours.
CString FormatGantDate(const COleDateTime& date, int nTimeUnit);
// A finish date, stored as the first instant after the work, shown as its
// last unit: a minute (days) or a second (hours) earlier.
CString FormatGantFinish(const COleDateTime& finish, int nTimeUnit);
// Whole days, or whole hours with half a second to spare, truncated toward
// zero; a negative total shows 0.
int GantSpanUnits(const COleDateTimeSpan& span, int nTimeUnit);
// "%d天" or "%d小时" with the whole units; the prefix goes before the number.
CString FormatGantSpan(const COleDateTimeSpan& span, int nTimeUnit, const char* pszPrefix = "");
// Percent complete from the planned and remaining time in whole units. A
// planned time below one whole unit leaves nothing to divide by: 100 when
// nothing remains, else 0.
int GantCompletionPercent(const COleDateTimeSpan& planned, const COleDateTimeSpan& remaining, int nTimeUnit);
