#pragma once
// Event time, level and critical flag of a node from the works whose arrows
// meet there.

#include <vector>

class CBaseProject;
class CLine;
class CNode;
class CWork;

namespace NodeTimes {

// One node, each arrow's work looked up by code in the project.
void ComputeNodeTime(const CBaseProject& project, CNode* pNode);

// The works of a node's arrows, found by their codes before the node's time
// is computed: lines[k] is the node's k-th leaving (arriving) line and
// works[k] what the project's FindWork gave for its code.
struct KnownWorks {
    std::vector<const CLine*> lines;
    std::vector<const CWork*> works;
};

// The same as ComputeNodeTime, reading the works of the lines the lists name
// from the lists; any other line's work is looked up.
void ComputeNodeTime(const CBaseProject& project, CNode* pNode, const KnownWorks& leaving,
                     const KnownWorks& arriving);

// Every node of the project's own network. Each arrow's work is looked up
// once instead of from both of its nodes, and what the times read of it is
// kept in a table, so the nodes' loop does not reach into the works.
void ComputeAllNodeTimes(CBaseProject& project);

// Asks for the memory a node's time reads of the work (none for null).
void PrefetchTimes(const CWork* work);

// Asks for the memory of the works a few places after position i of the
// project's work order, and of their arrows: the walk that copies each
// work's dates to its arrow reads them scattered over the heap.
void PrefetchWorkOrder(const CBaseProject& project, long i);

} // namespace NodeTimes
