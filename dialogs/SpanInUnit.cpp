/*
 * Converts between time spans and whole numbers in the project's unit, and supplies the matching
 * unit label and picker format. Durations and lags share one truncating conversion; durations are
 * then floored at 0.
 */
#include "dialogs/SpanInUnit.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr double kHalfSecondInDays = 5.787037037037037e-6;

// Whole units toward zero, held within an int (a damaged file may hold any span).
int WholeUnits(const COleDateTimeSpan& span, int nTimeUnit)
{
    const double days = span.GetTotalDays();
    // Truncation drops part days: 1.9 days gives 1, and -1.9 gives -1.
    const double units = IsDayUnit(nTimeUnit) ? days : days * 24.0 + (days < 0.0 ? -kHalfSecondInDays : kHalfSecondInDays);
    if (!std::isfinite(units))
        return 0;
    // The clamp comes before the cast because converting an out-of-range double to int is
    // undefined.
    return static_cast<int>(std::clamp(std::trunc(units), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

} // namespace

int SpanToUnits(const COleDateTimeSpan& span, int nTimeUnit) { return std::max(0, WholeUnits(span, nTimeUnit)); }

int LagToUnits(const COleDateTimeSpan& lag, int nTimeUnit) { return WholeUnits(lag, nTimeUnit); }

COleDateTimeSpan UnitsToSpan(int nUnits, int nTimeUnit)
{
    return IsDayUnit(nTimeUnit) ? COleDateTimeSpan(nUnits, 0, 0, 0) : COleDateTimeSpan(0, nUnits, 0, 0);
}

LPCTSTR UnitLabel(int nTimeUnit) { return IsDayUnit(nTimeUnit) ? "天" : "小时"; }

LPCTSTR DatePickerFormat(int nTimeUnit) { return IsDayUnit(nTimeUnit) ? "yyyy-MM-dd" : "yyyy-MM-dd:HH"; }
