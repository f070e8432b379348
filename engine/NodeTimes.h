#pragma once
// Event time, level and critical flag of a node from the works whose arrows
// meet there.

class CBaseProject;
class CNode;

namespace NodeTimes {

// One node, each arrow's work looked up by code in the project.
void ComputeNodeTime(const CBaseProject& project, CNode* pNode);

// Every node of the project's own network. Each arrow's work is looked up
// once instead of from both of its nodes, and what the times read of it is
// kept in a table, so the nodes' loop does not reach into the works.
void ComputeAllNodeTimes(CBaseProject& project);

// Asks for the memory of the works a few places after position i of the
// project's work order, and of their arrows: the walk that copies each
// work's dates to its arrow reads them scattered over the heap.
void PrefetchWorkOrder(const CBaseProject& project, long i);

} // namespace NodeTimes
