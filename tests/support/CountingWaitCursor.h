#pragma once
// A wait cursor that counts: how often waiting began and ended, and how deep
// it is now. Constructing one installs it; destroying it puts the previous
// one back.

#include "platform/core/WaitCursor.h"

class CountingWaitCursor : public IWaitCursor {
public:
    CountingWaitCursor();
    ~CountingWaitCursor() override;
    CountingWaitCursor(const CountingWaitCursor&) = delete;
    CountingWaitCursor& operator=(const CountingWaitCursor&) = delete;

    void Begin() override;
    void End() override;
    void Restore() override { ++m_restores; }

    int GetBegins() const { return m_begins; }
    int GetEnds() const { return m_ends; }
    int GetRestores() const { return m_restores; }
    // Begins not yet ended; never negative unless End came without Begin.
    int GetDepth() const { return m_begins - m_ends; }
    // The deepest nesting seen.
    int GetMaxDepth() const { return m_maxDepth; }

private:
    int m_begins = 0;
    int m_ends = 0;
    int m_restores = 0;
    int m_maxDepth = 0;
    IWaitCursor* m_previous;
};
