/*
 * Puts a list of owned terms under a name and answers whether they accept a work. Terms enter
 * through AddTerm or the list from GetTerms, and Match reads that same list on each call, so an
 * edit counts from the next call on.
 */
#pragma once
// A named work filter of the bar chart and work table: a list of terms
// combined by "all" or "any".

#include "model/FilterTerm.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "model/OwnedArray.h"
#include "platform/core/WinTypes.h"

class CWork;

using CFilterTermArray = COwnedArray<CFilterTerm>;

class CFilter : public CObject
{
    DECLARE_SERIAL(CFilter)
public:
    CFilter();
    CFilter(const CString& strName, const CString& strDescription);
    CFilter(const CFilter& other);
    CFilter& operator=(const CFilter& other);
    void Serialize(CArchive& ar) override;

    // An empty term list accepts every work, even a null pointer; nUnit goes on unchanged to the
    // terms.
    BOOL Match(const CWork* pWork, int nUnit) const;

    CString GetName() const { return m_strName; }
    void SetName(CString str) { m_strName = str; }
    BOOL GetMatchAll() const { return m_bMatchAll; }
    void SetMatchAll(BOOL b) { m_bMatchAll = b; }
    CString GetDescription() const { return m_strDescription; }
    void SetDescription(CString str) { m_strDescription = str; }

    CFilterTermArray& GetTerms() { return m_terms; }
    const CFilterTermArray& GetTerms() const { return m_terms; }
    // Takes ownership.
    void AddTerm(CFilterTerm* pTerm) { m_terms.Add(pTerm); }

private:
    DWORD m_nVersion;
    CString m_strName;
    CFilterTermArray m_terms;
    // Non-zero asks every term to pass, zero asks for one.
    BOOL m_bMatchAll;
    CString m_strDescription;
};

using CFilterArray = COwnedArray<CFilter>;
