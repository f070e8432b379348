#pragma once
// The layout walks visit thousands of nodes, lines and works scattered over
// the heap, and wait for memory far longer than they compute. A walk that
// asks for an object's memory some steps before it reads the object lets
// those loads overlap. Asking never changes what is read.

namespace Prefetch {

// How many objects ahead a walk asks.
constexpr long kAhead = 8;

inline void Read(const void* p)
{
    __builtin_prefetch(p, 0);
}

inline void Write(const void* p)
{
    __builtin_prefetch(p, 1);
}

} // namespace Prefetch
