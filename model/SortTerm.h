#pragma once
// One sort key of the bar chart and work table outline.

#include "platform/core/Object.h"
#include "model/OwnedArray.h"
#include "platform/core/WinTypes.h"

class CWork;

class CSortTerm : public CObject
{
    DECLARE_SERIAL(CSortTerm)
public:
    CSortTerm();
    CSortTerm(int nField, int nSubIndex, BOOL bAscending);
    CSortTerm(const CSortTerm& other);
    CSortTerm& operator=(const CSortTerm& other);
    void Serialize(CArchive& ar) override;

    // 1 when the first work belongs after the second, -1 when before, 0 when
    // this key does not tell them apart. A descending term compares the two
    // works the other way round.
    int Compare(const CWork* pFirst, const CWork* pSecond) const;

    DWORD m_nVersion;
    int m_nField;
    int m_nSubIndex;   // classification code index for field 26, else -1
    BOOL m_bAscending;
};

using CSortTermArray = COwnedArray<CSortTerm>;
