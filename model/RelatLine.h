#pragma once
// A dummy arrow: it stands for the relations listed in its records, all of
// one type and lag.

#include "model/Line.h"
#include "model/RelatRec.h"
#include "platform/core/OleDateTime.h"

class CRelatLine : public CLine {
    DECLARE_SERIAL(CRelatLine)
public:
    CRelatLine() : CLine(Kind::Dummy) {}
    // Scalars, and copies of the other's records.
    CRelatLine(const CRelatLine& other);
    CRelatLine& operator=(const CRelatLine& other);

    void Serialize(CArchive& ar) override;

    DWORD m_nRelatLineVersion = 1;
    int m_nType = 0; // relation type 0 FS, 1 FF, 2 SF, 3 SS
    COleDateTimeSpan m_spanLag;
    CRelatRecArray m_arrRecords;
};
