/*
 * Holds one annotation column and streams it as a version 3 record: row span, caption, colour,
 * then font.
 */
#include "model/RowFlagShow.h"

#include <algorithm>

#include "model/RecordIo.h"

IMPLEMENT_SERIAL(CRowFlagShow, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// The annotation dialog accepts 1 to 256 rows; the views divide by the span.
constexpr int kMinRows = 1;
constexpr int kMaxRows = 256;
}

CRowFlagShow::CRowFlagShow()
    : m_nVersion(3), m_lf(RecordIo::MakeFont(-12, "宋体", GB2312_CHARSET)), m_crText(0), m_nRowCount(1)
{
}

// Copying goes through the assignment operator, so a new field needs to be added there for both.
CRowFlagShow::CRowFlagShow(const CRowFlagShow& other) : CObject()
{
    *this = other;
}

CRowFlagShow& CRowFlagShow::operator=(const CRowFlagShow& other)
{
    m_nVersion = other.m_nVersion;
    m_lf = other.m_lf;
    m_crText = other.m_crText;
    m_strCaption = other.m_strCaption;
    m_nRowCount = other.m_nRowCount;
    return *this;
}

void CRowFlagShow::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(3);
        RecordIo::WriteI32(ar, m_nRowCount);
        ar << m_strCaption;
        RecordIo::WriteRaw(ar, m_crText);
        RecordIo::WriteRaw(ar, m_lf);
        return;
    }
    if (RecordIo::ReadVersion(ar) != 3)
        RecordIo::ThrowUnknownVersion();
    // The clamp keeps the divisor within range whatever the file holds: a stored 0 becomes 1 and a
    // stored 1000 becomes 256.
    m_nRowCount = std::clamp(RecordIo::ReadI32(ar), kMinRows, kMaxRows);
    ar >> m_strCaption;
    RecordIo::ReadRaw(ar, m_crText);
    RecordIo::ReadRaw(ar, m_lf);
}
