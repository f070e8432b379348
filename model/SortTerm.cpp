/*
 * Compares two works by one field and streams the field number, sub-index and direction that
 * define the key. Compare settles the direction once by swapping the works, then picks the
 * comparison from the field number: integer order for codes, byte order for text, and plain
 * less-than for dates, spans and quantities. A caller with several terms goes on to the next one
 * when the answer is 0.
 */
#include "model/SortTerm.h"

#include <cstring>

#include "model/IntegerLiteral.h"
#include "model/RecordIo.h"
#include "model/Work.h"

IMPLEMENT_SERIAL(CSortTerm, CObject, VERSIONABLE_SCHEMA | 1)

// Field, sub-index and direction are always given by the creator.
CSortTerm::CSortTerm() : m_nVersion(1), m_nField(0), m_nSubIndex(-1), m_bAscending(1) {}

CSortTerm::CSortTerm(int nField, int nSubIndex, BOOL bAscending)
    : m_nVersion(1), m_nField(nField), m_nSubIndex(nSubIndex), m_bAscending(bAscending)
{
}

CSortTerm::CSortTerm(const CSortTerm& other) : CObject()
{
    *this = other;
}

// The copy constructor relies on this too, so a new field has to be copied here.
CSortTerm& CSortTerm::operator=(const CSortTerm& other)
{
    m_nVersion = other.m_nVersion;
    m_nField = other.m_nField;
    m_nSubIndex = other.m_nSubIndex;
    m_bAscending = other.m_bAscending;
    return *this;
}

namespace {

// Uses nothing but the less-than operator, so two values of which neither is less count as equal.
template <class T>
int Order(const T& a, const T& b)
{
    if (a < b)
        return -1;
    return b < a ? 1 : 0;
}

// Byte by byte as unsigned bytes, a prefix before the longer text.
int OrderText(const CString& a, const CString& b)
{
    const std::size_t na = static_cast<std::size_t>(a.GetLength());
    const std::size_t nb = static_cast<std::size_t>(b.GetLength());
    // Compares the shared length first. For "ab" and "abc" the two bytes match, and the lengths 2
    // and 3 then give -1.
    const int n = std::memcmp(a.GetString(), b.GetString(), na < nb ? na : nb);
    if (n != 0)
        return n < 0 ? -1 : 1;
    return Order(na, nb);
}

// A work with no value at this index counts as having empty text, so it still takes part in the
// comparison.
CString CodeValueAt(const CWork& work, int nIndex)
{
    if (nIndex < 0 || nIndex >= work.m_arrWorkCodes.GetSize())
        return CString();
    return work.m_arrWorkCodes.GetAt(nIndex)->m_strValue;
}

} // namespace

int CSortTerm::Compare(const CWork* pFirst, const CWork* pSecond) const
{
    // Swapping the works reverses the order for a descending term without touching the cases
    // below. With keys 3 and 7, the call compares 7 with 3 and returns 1, which places the 3 after
    // the 7.
    const CWork* pa = m_bAscending ? pFirst : pSecond;
    const CWork* pb = m_bAscending ? pSecond : pFirst;
    // A missing work ties with everything. Such ties are not transitive, so a sort built on this
    // must tolerate that.
    if (pa == nullptr || pb == nullptr)
        return 0;
    const CWork& a = *pa;
    const CWork& b = *pb;
    const CTimeInfo& ta = a.m_time;
    const CTimeInfo& tb = b.m_time;
    switch (m_nField) {
    // Codes compare as numbers, so 10 comes after 9, where byte order would put it before.
    case 0: return Order(ParseIntegerLiteral(a.m_strCode), ParseIntegerLiteral(b.m_strCode));
    case 1: return OrderText(a.m_info.m_strName, b.m_info.m_strName);
    case 2: return OrderText(a.m_info.m_strForeignName, b.m_info.m_strForeignName);
    case 3: return OrderText(a.GetCalendarCode(), b.GetCalendarCode());
    case 4: return Order(a.m_nType, b.m_nType);
    case 5: return Order(ta.m_dtEarlyFinish, tb.m_dtEarlyFinish);
    case 6: return Order(ta.m_dtEarlyStart, tb.m_dtEarlyStart);
    case 7: return Order(ta.m_spanTotalFloat.m_span, tb.m_spanTotalFloat.m_span);
    case 8: return Order(ta.m_dtLateStart, tb.m_dtLateStart);
    case 9: return Order(ta.m_dtLateFinish, tb.m_dtLateFinish);
    case 10: return Order(ta.m_spanFreeFloat.m_span, tb.m_spanFreeFloat.m_span);
    case 11: return Order(ta.m_spanPlanDuration.m_span, tb.m_spanPlanDuration.m_span);
    case 12: return Order(ta.m_spanActualDuration.m_span, tb.m_spanActualDuration.m_span);
    case 13: return Order(ta.m_dtPlanFinish, tb.m_dtPlanFinish);
    case 14: return Order(ta.m_dtActualFinish, tb.m_dtActualFinish);
    case 15: return Order(ta.m_dtPlanStart, tb.m_dtPlanStart);
    case 16: return Order(ta.m_dtActualStart, tb.m_dtActualStart);
    case 17: return Order(ta.m_nConstraintType, tb.m_nConstraintType);
    case 18: return Order(ta.m_dtConstraint, tb.m_dtConstraint);
    case 19: return Order(ta.m_spanRemaining.m_span, tb.m_spanRemaining.m_span);
    case 20: return Order(ta.GetPercentComplete(), tb.GetPercentComplete());
    case 26:
        // Classification values are also compared as numbers. CSuperNode reads the keys of fields
        // 0 and 26 in advance and has to agree with these two cases.
        return Order(ParseIntegerLiteral(CodeValueAt(a, m_nSubIndex)), ParseIntegerLiteral(CodeValueAt(b, m_nSubIndex)));
    case 28: return Order(a.m_fQuantity, b.m_fQuantity);
    case 29: return Order(a.m_fCompletedQuantity, b.m_fCompletedQuantity);
    case 30: return Order(a.m_nQuantityRate, b.m_nQuantityRate);
    case 31: return OrderText(a.m_strQuantityUnit, b.m_strQuantityUnit);
    case 32: return OrderText(a.m_info.m_strElevation, b.m_info.m_strElevation);
    case 33: return OrderText(a.m_info.m_strFlowSection, b.m_info.m_strFlowSection);
    case 34: return OrderText(a.m_info.m_strStartAxis, b.m_info.m_strStartAxis);
    case 35: return OrderText(a.m_info.m_strEndAxis, b.m_info.m_strEndAxis);
    case 36: return OrderText(a.m_info.m_strCategory, b.m_info.m_strCategory);
    case 37: return OrderText(a.m_info.m_strImageProgress, b.m_info.m_strImageProgress);
    case 38: return Order(a.GetLabour(), b.GetLabour());
    default: return 0;   // relations, resources, amounts and unknown ids
    }
}

// The direction comes first and the field last in the record, unlike the order of the
// constructor's arguments.
void CSortTerm::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
        RecordIo::WriteI32(ar, m_bAscending);
        RecordIo::WriteI32(ar, m_nSubIndex);
        RecordIo::WriteRaw(ar, m_nField);
        return;
    }
    if (RecordIo::ReadVersion(ar) != 1)
        RecordIo::ThrowUnknownVersion();
    m_bAscending = RecordIo::ReadI32(ar);
    m_nSubIndex = RecordIo::ReadI32(ar);
    RecordIo::ReadRaw(ar, m_nField);
}
