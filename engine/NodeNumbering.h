#pragma once
// The order in which the display nodes are numbered (CNode::Compare).

#include <vector>

class CNode;

namespace NodeNumbering {

// The exchange sort as the numbering defines it.
void SortLiteral(std::vector<CNode*>& nodes);
// The same result with fewer comparisons; an event time that is not a
// number leaves it to the exchange sort.
void Sort(std::vector<CNode*>& nodes);

} // namespace NodeNumbering
