#pragma once
// One date of the time scale's extension lists: the extra pixel widths that
// push everything after the date to the right, so that diagram elements that
// fall on the same date can stand side by side.

#include "model/OwnedArray.h"
#include "platform/core/Object.h"
#include "platform/core/OleDateTime.h"
#include "platform/core/WordArrays.h"

class CArchive;

class CTimeExtend : public CObject {
    DECLARE_SERIAL(CTimeExtend)
public:
    CTimeExtend() = default;
    CTimeExtend(const COleDateTime& date, WORD nWidth);
    CTimeExtend(const CTimeExtend& other);
    CTimeExtend& operator=(const CTimeExtend& other);

    void Serialize(CArchive& ar) override;

    // The sum of every width of the entry (a loaded entry may hold more
    // widths than an int can add up).
    long long GetTotalWidth() const;
    // The sum of the widths 0 to nIndex (inclusive); an index beyond the last
    // width counts them all, a negative one none.
    long long GetOffset(int nIndex) const;

    DWORD m_nVersion = 1;
    COleDateTime m_date;
    CWordArray m_widths;
};

using CTimeExtendArray = COwnedArray<CTimeExtend>;
