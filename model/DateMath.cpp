#include "model/DateMath.h"

#include <cmath>

namespace DateMath {

double ToLinear(double dt)
{
    if (dt >= 0.0)
        return dt;
    // -1.25 is 1899-12-29 06:00: the day counts backward, the fraction forward.
    const double day = std::trunc(dt);
    return day + (day - dt);
}

double FromLinear(double linear)
{
    if (linear >= 0.0)
        return linear;
    const double day = std::floor(linear);
    return day - (linear - day);
}

long long ToSeconds(double dt)
{
    // Far outside every valid date, yet small enough that day arithmetic on
    // the result cannot overflow, whatever a damaged file holds.
    constexpr double kLimitDays = 1.0e9;
    double linear = ToLinear(dt);
    if (!(linear > -kLimitDays))
        linear = -kLimitDays;
    if (!(linear < kLimitDays))
        linear = kLimitDays;
    return std::llround(linear * 86400.0);
}

long long DayIndex(double dt)
{
    const long long seconds = ToSeconds(dt);
    long long day = seconds / 86400;
    if (seconds % 86400 < 0)
        --day;
    return day;
}

bool UnitSpan(int nUnit, double& dDays)
{
    if (nUnit == UNIT_DAY) {
        dDays = 1.0;
        return true;
    }
    if (nUnit == UNIT_HOUR) {
        dDays = 1.0 / 24.0;
        return true;
    }
    return false;
}

long long WholeUnits(double dSpanDays, int nUnit)
{
    const double perUnit = nUnit == UNIT_HOUR ? 24.0 : 1.0;
    double units = dSpanDays * perUnit + std::copysign(HALF_SECOND * perUnit, dSpanDays);
    // Far beyond any date range; keeps the conversion defined for any stored value.
    constexpr double kLimit = 4.0e12;
    if (!(units > -kLimit))
        units = -kLimit;
    if (!(units < kLimit))
        units = kLimit;
    return static_cast<long long>(std::trunc(units));
}

bool IsUnset(const COleDateTime& date)
{
    return DayIndex(date.m_dt) == static_cast<long long>(UNSET_DATE);
}

} // namespace DateMath
