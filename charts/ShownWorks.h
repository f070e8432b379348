#pragma once
// The works that the bar chart shows on a bar row, collected once per
// refresh so that asking about one work does not walk the rows. An open
// table of addresses: a question usually costs one look into one array.

#include <cstddef>
#include <vector>

#include "platform/core/WinTypes.h"

class CGantViewDoc;
class CWork;

class CShownWorks {
public:
    void Collect(const CGantViewDoc& doc);
    // Empties the table and makes room for about nExpected works.
    void Clear(size_t nExpected = 0);
    void Add(const CWork* pWork);
    BOOL Contains(const CWork* pWork) const;
    size_t GetCount() const { return m_nCount; }

private:
    size_t SlotOf(const CWork* pWork) const;
    void Grow();

    std::vector<const CWork*> m_slots;   // null: free; the size is a power of two
    size_t m_nCount = 0;
};
