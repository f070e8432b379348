/*
 * Stores a labour amount as version, amount, start and end, in that order although the class
 * declares the end first, with both dates passing through one pair of helpers that must mirror
 * each other.
 */
#include "model/LabourResLine.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CLabourResLine, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Dates of this record are the raw eight-byte day number, then the status.
void WriteRawDate(CArchive& ar, const COleDateTime& date)
{
    ar << date.m_dt << DWORD(date.m_status);
}

void ReadRawDate(CArchive& ar, COleDateTime& date)
{
    DWORD status = 0;
    // The status is an enum, so it travels as a DWORD and is cast back after the read.
    ar >> date.m_dt >> status;
    date.m_status = static_cast<COleDateTime::DateTimeStatus>(status);
}

} // namespace

void CLabourResLine::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(4) << m_nAmount;
        WriteRawDate(ar, m_dtStart);
        WriteRawDate(ar, m_dtEnd);
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, 4);
    m_nVersion = static_cast<int>(version);
    ar >> m_nAmount;
    ReadRawDate(ar, m_dtStart);
    ReadRawDate(ar, m_dtEnd);
}
