#pragma once
// Where a project's own node and line arrays were first flagged deleted
// since their last compaction. An edit flags a few elements near the end of
// networks of many thousands; the compaction then sweeps from the first
// flagged place instead of over every element, which it would leave as they
// are: before that place every element keeps its position and its id.
//
// The record only vouches for what it was told. Elements are flagged through
// NetworkSupport::MarkDeleted, and whatever replaces the arrays wholesale
// (loading, copying, restoring an undo step) forgets the record, so that the
// next compaction sweeps everything again.

#include <algorithm>

#include "platform/core/WinTypes.h"

class NetworkDeletions {
public:
    // Nothing is known: the next compaction sweeps the whole arrays.
    void Forget() { m_known = false; }

    // The arrays were just compacted: every id equals its position and no
    // element is flagged.
    void Compacted(INT_PTR nodeCount, INT_PTR lineCount)
    {
        m_known = true;
        m_nodeCount = nodeCount;
        m_lineCount = lineCount;
        m_firstNode = nodeCount;
        m_firstLine = lineCount;
    }

    // An element at this position of the project's own array was flagged.
    void NodeFlagged(INT_PTR position) { m_firstNode = std::min(m_firstNode, position); }
    void LineFlagged(INT_PTR position) { m_firstLine = std::min(m_firstLine, position); }

    // Where the sweep over arrays of these sizes must begin: the first
    // flagged place or the first element appended since the compaction,
    // whichever comes first; 0 when nothing is known or the arrays shrank.
    INT_PTR NodeSweepStart(INT_PTR nodeCount) const { return Start(m_firstNode, m_nodeCount, nodeCount); }
    INT_PTR LineSweepStart(INT_PTR lineCount) const { return Start(m_firstLine, m_lineCount, lineCount); }

private:
    INT_PTR Start(INT_PTR first, INT_PTR compacted, INT_PTR count) const
    {
        if (!m_known || count < compacted)
            return 0;
        return std::min(first, compacted);
    }

    bool m_known = false;
    INT_PTR m_nodeCount = 0;
    INT_PTR m_lineCount = 0;
    INT_PTR m_firstNode = 0;
    INT_PTR m_firstLine = 0;
};
