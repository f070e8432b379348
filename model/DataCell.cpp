#include "model/DataCell.h"

#include "model/RecordIo.h"

IMPLEMENT_SERIAL(CDataCell, CObject, VERSIONABLE_SCHEMA | 1)

// A cell made without a rectangle is filled by loading or assignment; until
// then it shows nothing.
CDataCell::CDataCell() : m_nVersion(1), m_nAlign(1), m_nField(39), m_nSubIndex(-1), m_rect{0, 0, 0, 0} {}

// The maker sets the sub-index where the field takes one.
CDataCell::CDataCell(int left, int top, int right, int bottom)
    : m_nVersion(1), m_nAlign(1), m_nField(0), m_nSubIndex(-1), m_rect{left, top, right, bottom}
{
}

CDataCell::CDataCell(const CDataCell& other) : CObject(), m_nVersion(1)
{
    *this = other;
}

CDataCell& CDataCell::operator=(const CDataCell& other)
{
    m_rect = other.m_rect;
    m_nAlign = other.m_nAlign;
    m_nField = other.m_nField;
    m_nSubIndex = other.m_nSubIndex;
    return *this;
}

void CDataCell::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
        RecordIo::WriteRaw(ar, m_rect);
        RecordIo::WriteRaw(ar, m_nAlign);
        RecordIo::WriteRaw(ar, m_nField);
        RecordIo::WriteI32(ar, m_nSubIndex);
        return;
    }
    if (RecordIo::ReadVersion(ar) != 1)
        RecordIo::ThrowUnknownVersion();
    RecordIo::ReadRaw(ar, m_rect);
    RecordIo::ReadRaw(ar, m_nAlign);
    RecordIo::ReadRaw(ar, m_nField);
    m_nSubIndex = RecordIo::ReadI32(ar);
}
