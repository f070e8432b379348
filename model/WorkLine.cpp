#include "model/WorkLine.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CWorkLine, CLine, VERSIONABLE_SCHEMA | 1)

namespace {

// The work line keeps its dates as the raw eight-byte day number followed by
// the status, not in the archive's date form (status first).
void WriteRawDate(CArchive& ar, const COleDateTime& date)
{
    ar << date.m_dt << DWORD(date.m_status);
}

void ReadRawDate(CArchive& ar, COleDateTime& date)
{
    DWORD status = 0;
    ar >> date.m_dt >> status;
    date.m_status = static_cast<COleDateTime::DateTimeStatus>(status);
}

} // namespace

void CWorkLine::Serialize(CArchive& ar)
{
    SerializeLinePart(ar);
    if (ar.IsStoring()) {
        ar << DWORD(1);
        for (int value : m_nReservedRect)
            ar << value;
        ar << m_nReservedWord << m_strWorkCode;
        WriteRawDate(ar, m_dtEarlyStart);
        WriteRawDate(ar, m_dtEarlyFinish);
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, 1);
    m_nWorkLineVersion = version;
    for (int& value : m_nReservedRect)
        ar >> value;
    ar >> m_nReservedWord >> m_strWorkCode;
    ReadRawDate(ar, m_dtEarlyStart);
    ReadRawDate(ar, m_dtEarlyFinish);
}
