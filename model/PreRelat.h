#pragma once
// A predecessor relation, held by the successor work: it names the
// predecessor, the relation type and the lag. The predecessor holds the
// mirror image as a CPosRelat with the same type and lag.

#include "model/OwnedArray.h"
#include "platform/core/Object.h"
#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"

class CArchive;
class CWork;

// Relation types.
enum RelationType : int { relationFS = 0, relationFF = 1, relationSF = 2, relationSS = 3 };

class CPreRelat : public CObject {
    DECLARE_SERIAL(CPreRelat)
public:
    CPreRelat() = default;
    // Takes the other work's code.
    CPreRelat(CWork* pWork, int nType, const COleDateTimeSpan& lag);
    CPreRelat(const CPreRelat& other) = default;
    CPreRelat& operator=(const CPreRelat& other) = default;

    void Serialize(CArchive& ar) override;

    // Same code (byte for byte), type and lag (value and status).
    bool operator==(const CPreRelat& other) const;
    bool operator!=(const CPreRelat& other) const { return !(*this == other); }

    // FALSE when the counts differ; otherwise TRUE when every element of a
    // has an equal element in b. Only a's elements are looked for, so
    // (X, X) and (X, Y) count as the same list.
    static BOOL IsSameList(const COwnedArray<CPreRelat>& a, const COwnedArray<CPreRelat>& b);

    DWORD m_nVersion = 1;
    CWork* m_pWork = nullptr; // the predecessor; resolved by code, not owned
    int m_nType = relationFS;
    COleDateTimeSpan m_spanLag;
    CString m_strWorkCode;
};

using CPreRelatArray = COwnedArray<CPreRelat>;
