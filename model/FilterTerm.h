#pragma once
// One condition of a work filter: the display text of a work field compared
// with one or two values under one of eight operators.

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CWork;

class CFilterTerm : public CObject
{
    DECLARE_SERIAL(CFilterTerm)
public:
    enum Operator {
        opEqual = 0,        // "等于"
        opNotEqual = 1,     // "不等于"
        opBetween = 2,      // "在两者之间"
        opNotBetween = 3,   // "不在两者之间"
        opLess = 4,         // "小于"
        opGreater = 5,      // "大于"
        opContains = 6,     // "包含"
        opLacks = 7,        // "不包含"
    };

    CFilterTerm();
    CFilterTerm(int nField, int nSubIndex, int nOperator, const CString& strValue1, const CString& strValue2);
    CFilterTerm(const CFilterTerm& other);
    CFilterTerm& operator=(const CFilterTerm& other);
    void Serialize(CArchive& ar) override;

    // nUnit is the project's time unit word (1 days, otherwise hours); it
    // only chooses the text form of dates and spans.
    BOOL Match(const CWork* pWork, int nUnit) const;

    int GetField() const { return m_nField; }
    void SetField(int n) { m_nField = n; }
    int GetSubIndex() const { return m_nSubIndex; }
    void SetSubIndex(int n) { m_nSubIndex = n; }
    int GetOperator() const { return m_nOperator; }
    void SetOperator(int n) { m_nOperator = n; }
    CString GetValue1() const { return m_strValue1; }
    void SetValue1(CString str) { m_strValue1 = str; }
    CString GetValue2() const { return m_strValue2; }
    void SetValue2(CString str) { m_strValue2 = str; }

    // The comparison applied to a work field's text.
    enum Kind { kindNone, kindNumber, kindText, kindDate };
    static Kind GetFieldKind(int nField);
    // The same test on a text already obtained from the work.
    BOOL MatchText(const CString& strWork) const;

private:
    DWORD m_nVersion;
    int m_nField;
    int m_nSubIndex;
    int m_nOperator;
    CString m_strValue1;
    CString m_strValue2;
};
