#pragma once
// The order in which the display nodes are numbered (CNode::Compare).

#include <vector>

class CNode;

namespace NodeNumbering {

// The exchange sort as the numbering defines it.
void SortLiteral(std::vector<CNode*>& nodes);
// The same result, faster where the comparison allows it.
void Sort(std::vector<CNode*>& nodes);

} // namespace NodeNumbering
