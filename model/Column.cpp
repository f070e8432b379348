/*
 * Keeps one column's settings, converts alignments to and from their texts, and moves the whole to
 * and from an archive. Loading takes the members in the order storing wrote them: version, field,
 * alignment, sub-index, caption, width.
 */
#include "model/Column.h"

#include "model/RecordIo.h"

IMPLEMENT_SERIAL(CColumn, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// The position in this table is the alignment number in both conversions below, so a reordering
// would change what stored numbers mean.
const char* const kAlignmentTexts[] = {"居中", "左对齐", "右对齐"};
}

CColumn::CColumn() : m_nVersion(1), m_nField(0), m_nSubIndex(-1), m_nAlignment(0), m_nWidth(100) {}

CColumn::CColumn(const CColumn& other) : CObject()
{
    *this = other;
}

CColumn& CColumn::operator=(const CColumn& other)
{
    m_nVersion = other.m_nVersion;
    m_nField = other.m_nField;
    m_nSubIndex = other.m_nSubIndex;
    m_nAlignment = other.m_nAlignment;
    m_strCaption = other.m_strCaption;
    m_nWidth = other.m_nWidth;
    return *this;
}

void CColumn::SetWidth(int n)
{
    m_nWidth = n < kMinWidth ? kMinWidth : n;
}

CString CColumn::AlignmentToText(int nAlignment)
{
    if (nAlignment < 0 || nAlignment > 2)
        return CString();
    return CString(kAlignmentTexts[nAlignment]);
}

int CColumn::TextToAlignment(const CString& str)
{
    for (int i = 0; i < 3; ++i) {
        if (str == kAlignmentTexts[i])
            return i;
    }
    return 0;
}

void CColumn::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
        RecordIo::WriteRaw(ar, m_nField);
        RecordIo::WriteRaw(ar, m_nAlignment);
        RecordIo::WriteI32(ar, m_nSubIndex);
        ar << m_strCaption;
        RecordIo::WriteI32(ar, m_nWidth);
        return;
    }
    if (RecordIo::ReadVersion(ar) != 1)
        RecordIo::ThrowUnknownVersion();
    RecordIo::ReadRaw(ar, m_nField);
    RecordIo::ReadRaw(ar, m_nAlignment);
    m_nSubIndex = RecordIo::ReadI32(ar);
    ar >> m_strCaption;
    // Goes through SetWidth so that too small a width in a record is raised: a stored 3 becomes
    // 10.
    SetWidth(RecordIo::ReadI32(ar));
}
