/*
 * Sets the defaults of a title block and moves it to and from an archive as one versioned record.
 * The load branch reads the fields in exactly the order the store branch writes them, so a change
 * on one side needs the same change on the other.
 */
#include "model/TitlePrintSetting.h"

#include "model/RecordIo.h"

IMPLEMENT_SERIAL(CTitlePrintSetting, CObject, VERSIONABLE_SCHEMA | 1)

CTitlePrintSetting::CTitlePrintSetting()
    : m_nVersion(1),
      m_lfBrief(RecordIo::MakeFont(-12, "宋体", GB2312_CHARSET)),
      m_crBrief(0),
      m_lfTitle(RecordIo::MakeFont(-30, "宋体", GB2312_CHARSET)),
      m_crTitle(0),
      m_nBriefPlace(1),
      m_bPrintTitle(1),
      m_bPageNumbers(0)
{
}

void CTitlePrintSetting::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Stores the literal 1 whatever m_nVersion holds; loading checks this number before it
        // reads a field and does not keep it.
        ar << static_cast<DWORD>(1);
        ar << m_strTitle << m_strBrief1 << m_strBrief2 << m_strBrief3;
        RecordIo::WriteI32(ar, m_bPrintTitle);
        RecordIo::WriteI32(ar, m_bPageNumbers);
        RecordIo::WriteRaw(ar, m_lfBrief);
        RecordIo::WriteRaw(ar, m_crBrief);
        RecordIo::WriteRaw(ar, m_lfTitle);
        RecordIo::WriteRaw(ar, m_crTitle);
        RecordIo::WriteRaw(ar, m_nBriefPlace);
        return;
    }
    if (RecordIo::ReadVersion(ar) != 1)
        RecordIo::ThrowUnknownVersion();
    ar >> m_strTitle >> m_strBrief1 >> m_strBrief2 >> m_strBrief3;
    m_bPrintTitle = RecordIo::ReadI32(ar);
    m_bPageNumbers = RecordIo::ReadI32(ar);
    RecordIo::ReadRaw(ar, m_lfBrief);
    RecordIo::ReadRaw(ar, m_crBrief);
    RecordIo::ReadRaw(ar, m_lfTitle);
    RecordIo::ReadRaw(ar, m_crTitle);
    RecordIo::ReadRaw(ar, m_nBriefPlace);
}
