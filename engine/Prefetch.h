#pragma once
// The walks over a whole project visit thousands of works, nodes and lines
// scattered over the heap, and wait for memory far longer than they compute.
// A walk that asks for an object's memory some steps before it reads the
// object lets those loads overlap. Asking never changes what is read, and a
// prefetch never faults, so any address may be asked for, null included.

namespace Prefetch {

// How many objects ahead a walk asks.
constexpr long kAhead = 8;

// The optimiser counts a plain __builtin_prefetch as doing nothing and may
// drop it, or the loop around it, in inlined code; the instruction written
// out is always kept. The address goes in a register: GCC and Clang both
// accept that form, and the pointer is never dereferenced in C++ terms.
inline void Read(const void* p)
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 (%0)" : : "r"(p));
#else
    __builtin_prefetch(p, 0);
    asm volatile("" : : "r"(p));
#endif
}

inline void Write(const void* p)
{
#if defined(__x86_64__) || defined(__i386__)
    // Without the write-intent instruction on every processor, a read
    // prefetch still brings the line in.
    asm volatile("prefetcht0 (%0)" : : "r"(p));
#else
    __builtin_prefetch(p, 1);
    asm volatile("" : : "r"(p));
#endif
}


// Every cache line of an object of that many bytes.
template <unsigned long Bytes>
void Object(const void* object)
{
    if (object == nullptr)
        return;
    const char* first = static_cast<const char*>(object);
    for (unsigned long offset = 0; offset < Bytes; offset += 64)
        Read(first + offset);
    Read(first + Bytes - 1);
}

// Every element of an array of object pointers.
template <class Element, class Array>
void Elements(const Array& array)
{
    const auto* elements = array.GetData();
    for (long i = 0; i < static_cast<long>(array.GetSize()); ++i)
        Object<sizeof(Element)>(elements[i]);
}
} // namespace Prefetch
