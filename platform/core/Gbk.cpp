#include "platform/core/Gbk.h"

namespace gbk {

const char* PrevChar(const char* begin, const char* p)
{
    if (p <= begin)
        return begin;
    const char* last = p - 1;
    std::size_t leads = 0;
    for (const char* q = last; q > begin && IsLeadByte(q[-1]); --q)
        ++leads;
    // From the sure boundary the lead-range bytes pair off; an odd count
    // leaves the byte before `last` as the lead of last's character.
    return (leads % 2 == 1) ? last - 1 : last;
}

} // namespace gbk
