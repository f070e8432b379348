#pragma once
// A date outside the time scale's range has an x at an end of int (the
// largest int far in the future, -1 before the start), and files may hold
// such dates. Sums and differences of x positions are therefore taken in 64
// bits and saturated back; in-range values come out as plain int arithmetic
// gives them.

#include <algorithm>
#include <climits>

inline int SaturatedX(long long x)
{
    return static_cast<int>(std::clamp<long long>(x, INT_MIN, INT_MAX));
}
