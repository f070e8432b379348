#pragma once
// The list comparison both relation classes share.

namespace RelationList {

// FALSE when the counts differ; TRUE when both are empty; otherwise TRUE when
// every element of a has an equal element somewhere in b. Duplicates in a are
// not counted, which makes the test one-sided on purpose.
template <class Array>
bool IsSameList(const Array& a, const Array& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (int i = 0; i < a.GetSize(); ++i) {
        bool found = false;
        for (int j = 0; j < b.GetSize() && !found; ++j)
            found = *a.GetAt(i) == *b.GetAt(j);
        if (!found)
            return false;
    }
    return true;
}

} // namespace RelationList
