/*
 * Carries one grouping level's code name, sort direction, colours, font and summary position, with
 * copying and a version 1 record. A new term starts with a look of its own but an empty code name,
 * which the caller sets.
 */
#include "model/GroupTerm.h"

#include "model/RecordIo.h"

IMPLEMENT_SERIAL(CGroupTerm, CObject, VERSIONABLE_SCHEMA | 1)

CGroupTerm::CGroupTerm()
    : m_nVersion(1),
      m_bAscending(1),
      m_crBack(0x32BBE0),
      m_lf(RecordIo::MakeFont(-12, "宋体", GB2312_CHARSET)),
      m_crFore(0),
      m_nSummaryPosition(2)
{
}

// Members are default-built, then overwritten by the assignment, so a field added later needs
// copying only in operator=.
CGroupTerm::CGroupTerm(const CGroupTerm& other) : CObject()
{
    *this = other;
}

CGroupTerm& CGroupTerm::operator=(const CGroupTerm& other)
{
    m_nVersion = other.m_nVersion;
    m_strCodeName = other.m_strCodeName;
    m_bAscending = other.m_bAscending;
    m_crBack = other.m_crBack;
    m_lf = other.m_lf;
    m_crFore = other.m_crFore;
    m_nSummaryPosition = other.m_nSummaryPosition;
    return *this;
}

void CGroupTerm::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
        ar << m_strCodeName;
        RecordIo::WriteI32(ar, m_bAscending);
        RecordIo::WriteRaw(ar, m_crBack);
        RecordIo::WriteRaw(ar, m_crFore);
        RecordIo::WriteRaw(ar, m_lf);
        RecordIo::WriteRaw(ar, m_nSummaryPosition);
        return;
    }
    if (RecordIo::ReadVersion(ar) != 1)
        RecordIo::ThrowUnknownVersion();
    // Fields come back in the order written, where the text colour precedes the font, unlike in
    // the class declaration.
    ar >> m_strCodeName;
    m_bAscending = RecordIo::ReadI32(ar);
    RecordIo::ReadRaw(ar, m_crBack);
    RecordIo::ReadRaw(ar, m_crFore);
    RecordIo::ReadRaw(ar, m_lf);
    RecordIo::ReadRaw(ar, m_nSummaryPosition);
}
