#pragma once
// The works that the bar chart shows on a bar row, collected once per
// refresh so that asking about one work does not walk the rows.

#include <unordered_set>

#include "platform/core/WinTypes.h"

class CGantViewDoc;
class CWork;

class CShownWorks {
public:
    void Collect(const CGantViewDoc& doc);
    void Clear() { m_works.clear(); }
    void Add(const CWork* pWork) { m_works.insert(pWork); }
    BOOL Contains(const CWork* pWork) const { return pWork != nullptr && m_works.count(pWork) != 0; }

private:
    std::unordered_set<const CWork*> m_works;
};
