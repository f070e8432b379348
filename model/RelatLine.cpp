#include "model/RelatLine.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CRelatLine, CLine, VERSIONABLE_SCHEMA | 1)

CRelatLine::CRelatLine(const CRelatLine& other) : CLine()
{
    *this = other;
}

CRelatLine& CRelatLine::operator=(const CRelatLine& other)
{
    if (this == &other)
        return *this;
    CLine::operator=(other);
    m_nRelatLineVersion = other.m_nRelatLineVersion;
    m_nType = other.m_nType;
    m_spanLag = other.m_spanLag;
    m_arrRecords.DeleteAll();
    for (INT_PTR i = 0; i < other.m_arrRecords.GetSize(); ++i)
        m_arrRecords.Add(new CRelatRec(*other.m_arrRecords.GetAt(i)));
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
