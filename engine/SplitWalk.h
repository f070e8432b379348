#pragma once
// A walk over the records of a large project whose steps are independent
// of each other (each step reads what no step writes, and writes only its
// own slot or record) runs as a few contiguous ranges, each on a thread of
// its own. The walks wait for memory far longer than they compute, and
// threads side by side keep more loads in flight than one thread's
// prefetches can. Every step runs exactly once, whatever the split, so the
// results are those of one walk from the first step to the last.

#include <cstddef>
#include <future>
#include <vector>

namespace SplitWalk {

// Records (nodes, lines and works together) from which the walks split; a
// smaller project fits the processor's caches, where threads only pull the
// records away from each other.
long ThreadedFrom();
// Sets that number and returns the one before; tests lower it to take small
// projects through the split walks.
long SetThreadedFrom(long records);

// How many ranges a walk of count steps over a project of that many
// records runs in: one below ThreadedFrom(), or when the steps are too few.
int RangesFor(long count, long records);

// walk(begin, end, range) for the contiguous ranges 0, 1, ... that together
// cover [0, count) in order, range 0 on the calling thread; returns when
// every range is done. What a range collects it keeps under its number, so
// that the ranges' findings can be taken in the order one walk finds them.
template <class Walk>
void Run(long count, long records, Walk&& walk)
{
    const long ranges = RangesFor(count, records);
    if (ranges <= 1) {
        walk(0L, count, 0);
        return;
    }
    std::vector<std::future<void>> others;
    others.reserve(static_cast<std::size_t>(ranges - 1));
    for (long r = 1; r < ranges; ++r) {
        const long begin = count * r / ranges;
        const long end = count * (r + 1) / ranges;
        const int range = static_cast<int>(r);
        others.push_back(std::async(std::launch::async, [&walk, begin, end, range] { walk(begin, end, range); }));
    }
    // The futures wait for their threads even when this range throws.
    walk(0L, count / ranges, 0);
    for (std::future<void>& other : others)
        other.get();
}

} // namespace SplitWalk
