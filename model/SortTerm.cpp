#include "model/SortTerm.h"

#include "model/RecordIo.h"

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

CSortTerm& CSortTerm::operator=(const CSortTerm& other)
{
    m_nVersion = other.m_nVersion;
    m_nField = other.m_nField;
    m_nSubIndex = other.m_nSubIndex;
    m_bAscending = other.m_bAscending;
    return *this;
}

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
