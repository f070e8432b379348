#pragma once
// Where the current date and time come from. Code that needs "now" calls
// COleDateTime::GetCurrentTime(), which asks the installed clock; tests
// install a scripted one so results do not depend on when they run.

#include "OleDateTime.h"

class IClock
{
public:
    virtual ~IClock() = default;
    // The current local date and time.
    virtual COleDateTime Now() const = 0;
};

// The system's local time, to the second.
class CSystemClock : public IClock
{
public:
    COleDateTime Now() const override;
};

// The installed clock; the system clock until another is installed.
IClock& GetClock();

// Installs a clock (not owned; it must outlive its installation) and returns
// the one it replaces. Null installs the system clock again.
IClock* SetClock(IClock* pClock);
