#pragma once
// A successor relation, held by the predecessor work; the mirror of the
// successor's CPreRelat. It also remembers the dummy arrow that draws it.

#include "model/OwnedArray.h"
#include "model/PreRelat.h"
#include "platform/core/Object.h"
#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"

class CArchive;
class CWork;

class CPosRelat : public CObject {
    DECLARE_SERIAL(CPosRelat)
public:
    CPosRelat() = default;
    // Takes the other work's code.
    CPosRelat(CWork* pWork, int nType, const COleDateTimeSpan& lag);
    CPosRelat(const CPosRelat& other) = default;
    CPosRelat& operator=(const CPosRelat& other) = default;

    void Serialize(CArchive& ar) override;

    // Same code (byte for byte), type and lag; the arrow index is not compared.
    bool operator==(const CPosRelat& other) const;
    bool operator!=(const CPosRelat& other) const { return !(*this == other); }

    // As CPreRelat::IsSameList: only a's elements are looked for in b.
    static BOOL IsSameList(const COwnedArray<CPosRelat>& a, const COwnedArray<CPosRelat>& b);

    DWORD m_nVersion = 1;
    CWork* m_pWork = nullptr; // the successor; resolved by code, not owned
    int m_nType = relationFS;
    COleDateTimeSpan m_spanLag;
    CString m_strWorkCode;
    // Position of the dummy arrow standing for this relation in the project's
    // lines; -1 until the network is compacted.
    int m_nRelatLineIndex = -1;
};

using CPosRelatArray = COwnedArray<CPosRelat>;
