/*
 * Runs ParseIntegerLiteral over a table of texts and compares the int it returns for decimal,
 * octal, hexadecimal, signed, malformed and out-of-range input.
 */
#include <climits>

#include <gtest/gtest.h>

#include "model/IntegerLiteral.h"

namespace {

TEST(IntegerLiteralTest, ReadsLikeA32BitStrtolWithBaseZero)
{
    struct Case {
        const char* text;
        int value;
    };
    // A leading 0 selects octal, so "08" stops before the 8 and gives 0. Out-of-range values
    // clamp: "0xFFFFFFFF" gives INT_MAX, not -1.
    const Case cases[] = {
        {"10", 10},       {"010", 8},       {"08", 0},        {"0x1A", 26},  {"0X1a", 26},
        {"0x", 0},        {"0xg", 0},       {"  \t42abc", 42}, {"-17", -17}, {"+5", 5},
        {"- 5", 0},       {"", 0},          {"abc", 0},       {"2", 2},      {"0", 0},
        {"2147483647", INT_MAX},            {"2147483648", INT_MAX},         {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},           {"-2147483649", INT_MIN},        {"0xFFFFFFFF", INT_MAX},
        {"1e5", 1},       {"07.5", 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseIntegerLiteral(c.text), c.value) << '"' << c.text << '"';
}

} // namespace
