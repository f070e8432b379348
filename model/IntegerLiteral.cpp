#include "model/IntegerLiteral.h"

#include <cstdint>
#include <limits>

namespace {

bool IsSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

int DigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'z')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'Z')
        return ch - 'A' + 10;
    return 99;
}

} // namespace

int ParseIntegerLiteral(const char* psz)
{
    if (psz == nullptr)
        return 0;
    const char* p = psz;
    while (IsSpace(*p))
        ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-') {
        bNegative = *p == '-';
        ++p;
    }
    int nBase = 10;
    if (p[0] == '0') {
        // "0x" counts as a prefix only when a hexadecimal digit follows;
        // otherwise the literal is the single "0" before the 'x'.
        if ((p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) {
            nBase = 16;
            p += 2;
        } else {
            nBase = 8;
        }
    }
    // Accumulated as a magnitude with saturation at 2^31, enough for both signs.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t nMagnitude = 0;
    for (; DigitValue(*p) < nBase; ++p) {
        nMagnitude = nMagnitude * nBase + DigitValue(*p);
        if (nMagnitude > kLimit)
            nMagnitude = kLimit;
    }
    if (bNegative)
        return static_cast<int>(-nMagnitude);  // -2^31 fits
    if (nMagnitude > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(nMagnitude);
}
