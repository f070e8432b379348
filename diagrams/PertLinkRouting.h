#pragma once
// How a link of the precedence diagram runs between two boxes: its ends
// follow the relation type (finish on the right tab or the far end of an
// edge, start on the left tab or the near end of an edge), and its bends
// follow the relation line style of the precedence settings (0 direct,
// 1 shared, 2 separate; any other value is straight).

#include <functional>

#include "diagrams/LinkRoute.h"
#include "diagrams/PertGrid.h"

// Whether the centre of a box lies on a straight link (p1 = p2 = p0); a
// link that skips columns on its row then dips below the row.
using BoxOnLink = std::function<bool(const CLinkRoute& straight)>;

// The route from the box centred on from to the box whose left tab's outer
// edge is at toLeft and whose centre is at height toY.
CLinkRoute RoutePertLink(const CPertGrid& grid, int nStyle, int nType, CPoint from, int toLeft, int toY,
                         const BoxOnLink& boxOnLink);
