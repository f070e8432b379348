#pragma once
// An interruption of a work: a start, a length and the reason.

#include "model/OwnedArray.h"
#include "platform/core/Object.h"
#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"

class CArchive;

class CSplitRec : public CObject {
    DECLARE_SERIAL(CSplitRec)
public:
    CSplitRec() = default;
    CSplitRec(const CSplitRec& other) = default;
    CSplitRec& operator=(const CSplitRec& other) = default;

    void Serialize(CArchive& ar) override;

    // Length, start and reason.
    bool operator==(const CSplitRec& o) const;
    bool operator!=(const CSplitRec& o) const { return !(*this == o); }

    DWORD m_nVersion = 1;
    COleDateTime m_dtStart;
    COleDateTimeSpan m_spanLength;
    CString m_strReason;
};

using CSplitRecArray = COwnedArray<CSplitRec>;
