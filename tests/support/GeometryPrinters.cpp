/*
 * Prints geometry values for GoogleTest in constructor form, so a point at 3 and 4 reads CPoint(3,
 * 4).
 */
#include "tests/support/GeometryPrinters.h"

void PrintTo(const POINT& value, std::ostream* os)
{
    *os << "CPoint(" << value.x << ", " << value.y << ")";
}

void PrintTo(const SIZE& value, std::ostream* os)
{
    *os << "CSize(" << value.cx << ", " << value.cy << ")";
}

void PrintTo(const RECT& value, std::ostream* os)
{
    *os << "CRect(" << value.left << ", " << value.top << ", " << value.right << ", " << value.bottom << ")";
}
