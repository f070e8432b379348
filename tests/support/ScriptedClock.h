#pragma once
// A clock that tells the time it is told. Constructing one installs it as the
// program's clock; destroying it puts the previous clock back.

#include "platform/core/Clock.h"

class CScriptedClock : public IClock
{
public:
    explicit CScriptedClock(const COleDateTime& now);
    ~CScriptedClock() override;
    CScriptedClock(const CScriptedClock&) = delete;
    CScriptedClock& operator=(const CScriptedClock&) = delete;

    COleDateTime Now() const override;

    void Set(const COleDateTime& now) { m_now = now; }
    void Advance(const COleDateTimeSpan& span) { m_now += span; }
    // How often the program asked for the time.
    int GetReadCount() const { return m_reads; }

private:
    COleDateTime m_now;
    mutable int m_reads = 0;
    IClock* m_previous;
};
