#pragma once
// One relation carried by a dummy arrow, as the codes of its two works.

#include "model/OwnedArray.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CArchive;

class CRelatRec : public CObject {
    DECLARE_SERIAL(CRelatRec)
public:
    CRelatRec() = default;
    CRelatRec(const CString& strPredecessor, const CString& strSuccessor)
        : m_strPredecessorCode(strPredecessor), m_strSuccessorCode(strSuccessor)
    {
    }
    CRelatRec(const CRelatRec& other) = default;
    CRelatRec& operator=(const CRelatRec& other) = default;

    void Serialize(CArchive& ar) override;

    DWORD m_nVersion = 1;
    CString m_strPredecessorCode;
    CString m_strSuccessorCode;
};

using CRelatRecArray = COwnedArray<CRelatRec>;
