/*
 * Checks MulDiv, which multiplies two ints, divides by a third and rounds to the nearest int,
 * through one table of named cases covering signs, halves, wide products and failures.
 */
#include "platform/core/MulDiv.h"

#include <climits>

#include <gtest/gtest.h>

TEST(MulDiv, RoundsHalvesAwayFromZeroAndFailsWithMinusOne)
{
    struct Case {
        const char* name;
        int number, numerator, denominator;
        int expected;
    };
    // Halves move away from zero whatever the signs: 5 * 1 / -2 = -2.5 gives -3. Only the final
    // result has to fit: INT_MAX * 2 / 2 succeeds although the product exceeds 32 bits, while
    // INT_MIN * -1 / 1 = 2^31 fails. The failure value -1 can also be a true result, as in the
    // minus one half case, so a caller can't tell the two apart by value.
    const Case cases[] = {
        {"exact", 6, 4, 3, 8},
        {"one half up", 1, 1, 2, 1},
        {"minus one half down", -1, 1, 2, -1},
        {"three halves", 3, 1, 2, 2},
        {"minus three halves", -3, 1, 2, -2},
        {"negative denominator", 5, 1, -2, -3},
        {"both negative", -5, 1, -2, 3},
        {"negative numerator and denominator", 1, -1, -2, 1},
        {"a third rounds down", 1, 1, 3, 0},
        {"two thirds round up", 2, 1, 3, 1},
        {"points to pixels", 9, 96, 72, 12},
        {"pixels to points", -16, 72, 96, -12},
        {"product beyond 32 bits", 100000, 100000, 1000000, 10000},
        {"largest result", INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {"smallest result", INT_MIN, 1, 1, INT_MIN},
        {"division by zero", 5, 7, 0, -1},
        {"zero by zero", 0, 0, 0, -1},
        {"overflow upward", INT_MAX, 2, 1, -1},
        {"overflow downward", INT_MIN, 2, 1, -1},
        {"negating the smallest", INT_MIN, -1, 1, -1},
        {"rounding past the largest", INT_MAX, 2, 2, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected);
    }
}
