/*
 * Gives the program a time that stands still between readings, and counts the readings.
 */
#include "tests/support/ScriptedClock.h"

CScriptedClock::CScriptedClock(const COleDateTime& now)
    : m_now(now)
    , m_previous(SetClock(this))
{
}

CScriptedClock::~CScriptedClock()
{
    SetClock(m_previous);
}

COleDateTime CScriptedClock::Now() const
{
    ++m_reads;
    return m_now;
}
