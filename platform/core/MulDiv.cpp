/*
 * Divides unsigned magnitudes and restores the sign last, which makes rounding symmetrical about
 * zero.
 */
#include "platform/core/MulDiv.h"

#include <cstdint>
#include <limits>

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(nNumber) * nNumerator;
    const bool negative = (product < 0) != (nDenominator < 0);
    // |INT_MIN * INT_MIN| = 2^62 still fits, so the magnitudes cannot overflow.
    const std::uint64_t magnitude = product < 0 ? static_cast<std::uint64_t>(-product) : static_cast<std::uint64_t>(product);
    // Widening before negating matters for INT_MIN, whose negation does not fit in an int.
    const std::uint64_t divisor =
        nDenominator < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(nDenominator)) : static_cast<std::uint64_t>(nDenominator);
    // Adding half the divisor before truncating rounds halves up in magnitude.
    const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
    // For -7 * 1 / 2 the quotient is (7 + 1) / 2 = 4, returned as -4.
    if (negative) {
        // The negative range reaches one further, so a quotient of 2^31 is accepted and becomes
        // INT_MIN.
        if (quotient > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) + 1)
            return -1;
        return static_cast<int>(-static_cast<std::int64_t>(quotient));
    }
    if (quotient > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return -1;
    return static_cast<int>(quotient);
}
