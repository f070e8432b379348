#pragma once
// Positions laid out from what a file holds may pass the ends of int: a date
// outside the time scale has its x at an end of int (the largest int far in
// the future, -1 before the start), and a row number from the file times the
// row height may not fit. Such sums, differences and products are taken in
// 64 bits and saturated back; values within int come out as plain int
// arithmetic gives them.

#include <algorithm>
#include <climits>

inline int SaturatedInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
