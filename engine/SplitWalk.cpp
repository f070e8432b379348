#include "engine/SplitWalk.h"

#include <algorithm>

namespace {

// A sparse plan of 100 000 works has about 350 000 records, one of 10 000
// works about 35 000.
long g_nThreadedFrom = 150000;

} // namespace

namespace SplitWalk {

long ThreadedFrom()
{
    return g_nThreadedFrom;
}

long SetThreadedFrom(long records)
{
    const long previous = g_nThreadedFrom;
    g_nThreadedFrom = records;
    return previous;
}

int RangesFor(long count, long records)
{
    if (records < g_nThreadedFrom)
        return 1;
    // Four ranges keep enough loads in flight; more only crowd the other
    // programs on the machine. A range of fewer steps than a large
    // project's thousand starts a thread for nothing; tests that take small
    // projects through the split walks get ranges of a few steps.
    constexpr long kRanges = 4;
    const long fewestSteps = std::clamp(g_nThreadedFrom / 128, 1L, 1024L);
    return static_cast<int>(std::clamp(count / fewestSteps, 1L, kRanges));
}

} // namespace SplitWalk
