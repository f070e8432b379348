#pragma once
// Attaches the dummies an installation makes to their end nodes as
// CNode::AddOutLine and AddInLine do, without the search those make on every
// call for a line already attached with the new dummy's id. A new dummy's id
// is past every line id in use, so once a node's highest attached id on a
// side is known (one walk over that side at the node's first attachment,
// kept up as dummies are added), a dummy above it cannot be attached already.
// A node of a dense network takes dozens of new dummies, and the search
// walked its whole list for each of them.
//
// Only plain nodes standing at their own place in the project's nodes are
// tracked; any other node, and a dummy not above the highest id, is attached
// through the node's own AddOutLine/AddInLine.

#include <vector>

class CBaseProject;
class CLine;
class CNode;

class DummyAttachment {
public:
    explicit DummyAttachment(const CBaseProject& project);

    // Equivalent to from->AddOutLine(dummy) then to->AddInLine(dummy), as
    // long as nothing else changes the nodes' lists between calls.
    void Attach(CNode* from, CNode* to, CLine* dummy);

private:
    // The slot holding a node's highest id on one side, filled at the first
    // request; null for a node that is not tracked.
    int* Highest(CNode* node, bool inSide);

    const CBaseProject& m_project;
    std::vector<int> m_highest; // two per node id: out-lines, in-lines
};
