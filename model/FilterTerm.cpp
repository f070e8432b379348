/*
 * Decides whether a work passes one condition. Match fetches the work's text for the field and
 * sub-index, and MatchText chooses by the field's kind whether to compare it as an integer, a
 * calendar day or text. Each comparison is wrapped in a callable that orders the work against a
 * value, and OrderedMatch applies the operator to the term's two values through it. The contains
 * and lacks operators are settled before OrderedMatch, which would answer FALSE for them.
 */
#include "model/FilterTerm.h"

#include <cstdlib>
#include <cstring>

#include "model/IntegerLiteral.h"
#include "model/RecordIo.h"
#include "model/Work.h"

IMPLEMENT_SERIAL(CFilterTerm, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Multibyte texts compare byte by byte as unsigned bytes, a prefix first.
int CompareBytes(const CString& a, const CString& b)
{
    const std::size_t na = static_cast<std::size_t>(a.GetLength());
    const std::size_t nb = static_cast<std::size_t>(b.GetLength());
    // Only the common length is compared, and only the sign of the result counts. For "ab" and
    // "abc" two bytes are equal, so the lengths decide below and give -1.
    const int n = std::memcmp(a.GetString(), b.GetString(), na < nb ? na : nb);
    if (n != 0)
        return n < 0 ? -1 : 1;
    if (na == nb)
        return 0;
    return na < nb ? -1 : 1;
}

struct Day {
    int year;
    int month;
    int day;
    int Compare(const Day& o) const
    {
        if (year != o.year)
            return year < o.year ? -1 : 1;
        if (month != o.month)
            return month < o.month ? -1 : 1;
        if (day != o.day)
            return day < o.day ? -1 : 1;
        return 0;
    }
};

// A decimal number at the start of up to nCount bytes, as atoi reads it.
int DecimalAt(const CString& str, int nStart, int nCount)
{
    // A dash that ends the text leads here with nStart equal to the length, and the part reads as
    // 0.
    if (nStart < 0 || nStart >= str.GetLength())
        return 0;
    // Mid cuts the text first so that strtol cannot run on into later digits; a piece without a
    // leading number gives 0.
    return static_cast<int>(std::strtol(str.Mid(nStart, nCount).GetString(), nullptr, 10));
}

// Year from the first four characters, month after the first dash, day after
// the second; the hour of an hour project's date text is ignored. An empty
// value stands for 2001-01-01.
Day ReadDay(const CString& str)
{
    if (str.IsEmpty())
        return {2001, 1, 1};
    // "2024-3-15" has dashes at 4 and 6: the year is 2024, the month is read from "3-" as 3 and
    // the day from "15". Parts that are absent stay 0, so "2024" sorts before "2024-1-1".
    Day d{DecimalAt(str, 0, 4), 0, 0};
    const int nFirstDash = str.Find('-');
    if (nFirstDash >= 0) {
        d.month = DecimalAt(str, nFirstDash + 1, 2);
        const int nSecondDash = str.Find('-', nFirstDash + 1);
        if (nSecondDash >= 0)
            d.day = DecimalAt(str, nSecondDash + 1, 2);
    }
    return d;
}

// Shared by the three field kinds, which differ only in the comparison they pass in.
template <class Cmp>
BOOL OrderedMatch(int nOperator, Cmp compareWithValue, const CString& v1, const CString& v2)
{
    // compareWithValue(v) < 0: the work is less than v.
    switch (nOperator) {
    case CFilterTerm::opEqual:
        // An empty value is left out, so a term may use just one of the two: 5 and an empty value
        // match only a work equal to 5.
        return (!v1.IsEmpty() && compareWithValue(v1) == 0) || (!v2.IsEmpty() && compareWithValue(v2) == 0);
    case CFilterTerm::opNotEqual:
        return (!v1.IsEmpty() && compareWithValue(v1) != 0) || (!v2.IsEmpty() && compareWithValue(v2) != 0);
    // Both bounds belong to the range: with 3 and 7, the works 3 and 7 match and 8 does not.
    // Unlike the other operators, the two range operators also compare with an empty value, which
    // for a date means 2001-01-01.
    case CFilterTerm::opBetween:
        return compareWithValue(v1) >= 0 && compareWithValue(v2) <= 0;
    case CFilterTerm::opNotBetween:
        return compareWithValue(v1) < 0 || compareWithValue(v2) > 0;
    case CFilterTerm::opLess:
        return (!v1.IsEmpty() && compareWithValue(v1) < 0) || (!v2.IsEmpty() && compareWithValue(v2) < 0);
    case CFilterTerm::opGreater:
        return (!v1.IsEmpty() && compareWithValue(v1) > 0) || (!v2.IsEmpty() && compareWithValue(v2) > 0);
    default:
        return FALSE;
    }
}

} // namespace

CFilterTerm::CFilterTerm() : m_nVersion(1), m_nField(0), m_nSubIndex(-1), m_nOperator(0) {}

CFilterTerm::CFilterTerm(int nField, int nSubIndex, int nOperator, const CString& strValue1,
                         const CString& strValue2)
    : m_nVersion(1),
      m_nField(nField),
      m_nSubIndex(nSubIndex),
      m_nOperator(nOperator),
      m_strValue1(strValue1),
      m_strValue2(strValue2)
{
}

CFilterTerm::CFilterTerm(const CFilterTerm& other) : CObject()
{
    *this = other;
}

CFilterTerm& CFilterTerm::operator=(const CFilterTerm& other)
{
    m_nVersion = other.m_nVersion;
    m_nField = other.m_nField;
    m_nSubIndex = other.m_nSubIndex;
    m_nOperator = other.m_nOperator;
    m_strValue1 = other.m_strValue1;
    m_strValue2 = other.m_strValue2;
    return *this;
}

CFilterTerm::Kind CFilterTerm::GetFieldKind(int nField)
{
    // A field not listed here has no kind, and MatchText then rejects every work.
    switch (nField) {
    case 0: case 7: case 10: case 11: case 12:
        return kindNumber;
    case 1: case 2: case 3: case 4: case 17: case 23: case 24: case 25: case 26:
        return kindText;
    case 5: case 6: case 8: case 9: case 13: case 14: case 15: case 16: case 18:
        return kindDate;
    default:
        return kindNone;
    }
}

BOOL CFilterTerm::Match(const CWork* pWork, int nUnit) const
{
    if (pWork == nullptr)
        return FALSE;
    return MatchText(pWork->GetFieldText(m_nField, m_nSubIndex, nUnit));
}

BOOL CFilterTerm::MatchText(const CString& strWork) const
{
    // A work whose field is empty fails under every operator, "not equal" and "lacks" included.
    if (strWork.IsEmpty() || m_nOperator < 0 || m_nOperator > 7)
        return FALSE;
    const CString& v1 = m_strValue1;
    const CString& v2 = m_strValue2;
    switch (GetFieldKind(m_nField)) {
    case kindNumber: {
        // Text search does not restrict a number field: any work with a non-empty text passes.
        if (m_nOperator == opContains || m_nOperator == opLacks)
            return TRUE;
        const int nWork = ParseIntegerLiteral(strWork);
        return OrderedMatch(
            m_nOperator,
            [nWork](const CString& v) {
                const int nValue = ParseIntegerLiteral(v);
                return nWork < nValue ? -1 : (nWork > nValue ? 1 : 0);
            },
            v1, v2);
    }
    case kindDate: {
        if (m_nOperator == opContains || m_nOperator == opLacks)
            return TRUE;
        const Day work = ReadDay(strWork);
        return OrderedMatch(
            m_nOperator, [&work](const CString& v) { return work.Compare(ReadDay(v)); }, v1, v2);
    }
    case kindText:
        // Searching steps by GBK character, so a value never matches across
        // a character boundary.
        if (m_nOperator == opContains)
            return (!v1.IsEmpty() && strWork.Find(v1) >= 0) || (!v2.IsEmpty() && strWork.Find(v2) >= 0);
        if (m_nOperator == opLacks)
            return (!v1.IsEmpty() && strWork.Find(v1) < 0) || (!v2.IsEmpty() && strWork.Find(v2) < 0);
        return OrderedMatch(
            m_nOperator, [&strWork](const CString& v) { return CompareBytes(strWork, v); }, v1, v2);
    case kindNone:
    default:
        return FALSE;
    }
}

void CFilterTerm::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
        // The second value precedes the first in the record, and the loading branch reads them in
        // the same order.
        ar << m_strValue2 << m_strValue1;
        RecordIo::WriteI32(ar, m_nSubIndex);
        RecordIo::WriteRaw(ar, m_nField);
        RecordIo::WriteRaw(ar, m_nOperator);
        return;
    }
    if (RecordIo::ReadVersion(ar) != 1)
        RecordIo::ThrowUnknownVersion();
    ar >> m_strValue2 >> m_strValue1;
    m_nSubIndex = RecordIo::ReadI32(ar);
    RecordIo::ReadRaw(ar, m_nField);
    RecordIo::ReadRaw(ar, m_nOperator);
}
