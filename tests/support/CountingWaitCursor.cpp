/*
 * Counts wait-cursor calls for tests; depth is begins minus ends, so only Begin can raise the
 * maximum.
 */
#include "tests/support/CountingWaitCursor.h"

CountingWaitCursor::CountingWaitCursor() : m_previous(SetWaitCursor(this)) {}

CountingWaitCursor::~CountingWaitCursor()
{
    SetWaitCursor(m_previous);
}

void CountingWaitCursor::Begin()
{
    ++m_begins;
    if (GetDepth() > m_maxDepth)
        m_maxDepth = GetDepth();
}

void CountingWaitCursor::End()
{
    ++m_ends;
}
