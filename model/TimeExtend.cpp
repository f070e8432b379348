/*
 * Holds a date with its list of widths, copies and stores the two together, and adds the widths up
 * either entirely or as far as a given index.
 */
#include "model/TimeExtend.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CTimeExtend, CObject, VERSIONABLE_SCHEMA | 1)

CTimeExtend::CTimeExtend(const COleDateTime& date, WORD nWidth) : m_date(date)
{
    m_widths.Add(nWidth);
}

CTimeExtend::CTimeExtend(const CTimeExtend& other) : CObject(other), m_nVersion(other.m_nVersion), m_date(other.m_date)
{
    m_widths.Copy(other.m_widths);
}

CTimeExtend& CTimeExtend::operator=(const CTimeExtend& other)
{
    // Keeps the array from being copied onto itself.
    if (this != &other) {
        m_nVersion = other.m_nVersion;
        m_date = other.m_date;
        m_widths.Copy(other.m_widths);
    }
    return *this;
}

void CTimeExtend::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int(1);
        m_widths.Serialize(ar);
        ar << m_date;
        return;
    }
    int version = 0;
    ar >> version;
    RequireVersion(static_cast<DWORD>(version), 1);
    m_widths.Serialize(ar);
    ar >> m_date;
    m_nVersion = 1;
}

long long CTimeExtend::GetTotalWidth() const
{
    // Widths go up to 65535, so 32769 of the largest would already exceed a 32-bit int.
    long long sum = 0;
    for (INT_PTR i = 0; i < m_widths.GetSize(); ++i)
        sum += m_widths.GetAt(i);
    return sum;
}

long long CTimeExtend::GetOffset(int nIndex) const
{
    if (nIndex < 0)
        return 0;
    long long sum = 0;
    // With widths 10, 20 and 30, index 1 gives 30 and index 5 gives 60.
    for (INT_PTR i = 0; i < m_widths.GetSize() && i <= nIndex; ++i)
        sum += m_widths.GetAt(i);
    return sum;
}
