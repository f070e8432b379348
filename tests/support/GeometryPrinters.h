#pragma once
// Readable GoogleTest output for points, sizes and rectangles: a failing
// comparison shows "(1, 2, 3, 4)" instead of sixteen bytes.

#include <ostream>

#include "platform/core/Geometry.h"

void PrintTo(const POINT& value, std::ostream* os);
void PrintTo(const SIZE& value, std::ostream* os);
void PrintTo(const RECT& value, std::ostream* os);
inline void PrintTo(const CPoint& value, std::ostream* os) { PrintTo(static_cast<const POINT&>(value), os); }
inline void PrintTo(const CSize& value, std::ostream* os) { PrintTo(static_cast<const SIZE&>(value), os); }
inline void PrintTo(const CRect& value, std::ostream* os) { PrintTo(static_cast<const RECT&>(value), os); }
