/*
 * Holds one program-wide clock pointer that SetClock swaps and GetClock dereferences.
 */
#include "Clock.h"

#include <ctime>

namespace
{
CSystemClock g_systemClock;
IClock* g_pClock = &g_systemClock;
} // namespace

COleDateTime CSystemClock::Now() const
{
    return COleDateTime(std::time(nullptr));
}

IClock& GetClock()
{
    return *g_pClock;
}

IClock* SetClock(IClock* pClock)
{
    IClock* previous = g_pClock;
    // The fallback keeps the pointer non-null, since GetClock dereferences it unchecked.
    g_pClock = pClock ? pClock : &g_systemClock;
    return previous;
}
