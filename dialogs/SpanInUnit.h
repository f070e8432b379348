#pragma once
// Spans and dates in the project's time unit, as every dialog shows them.
// The unit is the project's time-unit word: 1 a day, any other value an
// hour. A span shows as a whole number: whole days, or days x 24 plus half
// a second (5.787037037037037e-6, so that a span worked out from two dates
// a hair short of the hour still counts it) in hours, truncated toward zero.

#include "platform/core/OleDateTime.h"
#include "platform/core/WinTypes.h"

inline bool IsDayUnit(int nTimeUnit) { return nTimeUnit == 1; }

// A duration or float: negative totals show 0.
int SpanToUnits(const COleDateTimeSpan& span, int nTimeUnit);
// A lag keeps its sign (the relation dialogs take -20000 to 20000).
int LagToUnits(const COleDateTimeSpan& lag, int nTimeUnit);
// n days, or 0 days and n hours.
COleDateTimeSpan UnitsToSpan(int nUnits, int nTimeUnit);

// "天" or "小时", beside a span field.
LPCTSTR UnitLabel(int nTimeUnit);
// The display format of a date picker: "yyyy-MM-dd" or "yyyy-MM-dd:HH".
LPCTSTR DatePickerFormat(int nTimeUnit);
