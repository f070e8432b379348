#pragma once
// Small date helpers shared by the model's records: the project's time units,
// the real time axis behind day numbers, and the unset date.

#include "platform/core/OleDateTime.h"

namespace DateMath {

// Project time-unit words.
constexpr int UNIT_HOUR = 0;
constexpr int UNIT_DAY = 1;

// 100-01-01 00:00, the date that marks a field as not set.
constexpr double UNSET_DATE = -657434.0;
// Half a second in days: the tolerance the program's unit counts add.
constexpr double HALF_SECOND = 5.787037037037037e-6;

// Day numbers count backward before 1899-12-30 while the fraction stays the
// time of day; these convert to and from a continuous axis.
double ToLinear(double dt);
double FromLinear(double linear);

// Seconds since 1899-12-30 00:00 on the continuous axis, rounded to the
// nearest second, as fields are read.
long long ToSeconds(double dt);
// Whole days since 1899-12-30 of the calendar day holding the date.
long long DayIndex(double dt);

// The span of one unit in days, or false for a word that is neither unit.
bool UnitSpan(int nUnit, double& dDays);

// Whole units in a span of days (days, or hours when nUnit is UNIT_HOUR),
// truncated toward zero after half a second is added away from zero; the
// tolerance works the same for negative spans, so -3 hours counts as -3.
long long WholeUnits(double dSpanDays, int nUnit);

bool IsUnset(const COleDateTime& date);

} // namespace DateMath
