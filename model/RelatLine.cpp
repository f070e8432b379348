/*
 * Copies and stores a dummy line with the relation records it owns. The copy constructor starts
 * from an empty dummy line and leaves the rest to the assignment, which makes new records, so two
 * lines do not share one.
 */
#include "model/RelatLine.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CRelatLine, CLine, VERSIONABLE_SCHEMA | 1)

CRelatLine::CRelatLine(const CRelatLine& other) : CLine(Kind::Dummy)
{
    *this = other;
}

CRelatLine& CRelatLine::operator=(const CRelatLine& other)
{
    // Without this test a self-assignment would delete the very records it is about to copy.
    if (this == &other)
        return *this;
    CLine::operator=(other);
    m_nRelatLineVersion = other.m_nRelatLineVersion;
    m_nType = other.m_nType;
    m_spanLag = other.m_spanLag;
    m_arrRecords.DeleteAll();
    const INT_PTR count = other.m_arrRecords.GetSize();
    if (count == 0)
        return *this;
    // One allocation for the places; a failed copy leaves only the records
    // made before it.
    m_arrRecords.SetSize(count);
    INT_PTR filled = 0;
    try {
        for (; filled < count; ++filled)
            m_arrRecords.SetAt(filled, new CRelatRec(*other.m_arrRecords.GetAt(filled)));
    } catch (...) {
        // If the third of five copies fails, filled is 2 and the array shrinks to the two records
        // made, leaving no empty places. The scalars already hold the other line's values by then.
        m_arrRecords.SetSize(filled);
        throw;
    }
    return *this;
}

void CRelatLine::Serialize(CArchive& ar)
{
    SerializeLinePart(ar);
    if (ar.IsStoring()) {
        ar << DWORD(1) << m_spanLag << m_nType;
        m_arrRecords.Serialize(ar);
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, 1);
    m_nRelatLineVersion = version;
    ar >> m_spanLag >> m_nType;
    m_arrRecords.Serialize(ar);
}
