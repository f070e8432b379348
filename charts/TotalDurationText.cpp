#include "charts/TotalDurationText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Half a second, in days, keeps an exact number of hours from reading one
// short after the conversion to hours.
constexpr double kHalfSecondInDays = 0.5 / (24.0 * 3600.0);

int WholeNonNegative(double value)
{
    const double whole = std::trunc(value);
    if (!(whole > 0.0))
        return 0;
    return static_cast<int>(std::min(whole, static_cast<double>(std::numeric_limits<int>::max())));
}

} // namespace

BOOL FormatTotalDuration(const COleDateTimeSpan& duration, int nTimeUnit, CString& text)
{
    const double days = duration.m_span;
    if (nTimeUnit == 1) {
        text.Format("总工期:%d天", WholeNonNegative(days));
        return TRUE;
    }
    if (nTimeUnit == 0) {
        text.Format("总工期:%d小时", WholeNonNegative(days * 24.0 + kHalfSecondInDays));
        return TRUE;
    }
    return FALSE;
}
