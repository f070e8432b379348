/*
 * Sets the defaults of a new page setting and moves the record to and from the archive as a
 * version word, seven 32-bit fields and the title settings.
 */
#include "model/PrintSetting.h"

#include "model/RecordIo.h"

IMPLEMENT_SERIAL(CPrintSetting, CObject, VERSIONABLE_SCHEMA | 1)

CPrintSetting::CPrintSetting()
    : m_nVersion(1),
      m_nLeftMargin(18),
      m_nTopMargin(15),
      m_nRightMargin(15),
      m_nBottomMargin(15),
      m_nReserved(1),
      m_bBorderEveryPage(1),
      m_bScaleEveryPage(1)
{
}

void CPrintSetting::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
        RecordIo::WriteI32(ar, m_nLeftMargin);
        RecordIo::WriteI32(ar, m_nTopMargin);
        RecordIo::WriteI32(ar, m_nRightMargin);
        RecordIo::WriteI32(ar, m_nBottomMargin);
        RecordIo::WriteI32(ar, m_nReserved);
        RecordIo::WriteI32(ar, m_bBorderEveryPage);
        RecordIo::WriteI32(ar, m_bScaleEveryPage);
    } else {
        // The version is checked before the first assignment, so an unknown one throws with the
        // settings unchanged. m_nVersion is not set from the file; the constructor's 1 is also the
        // one value accepted here.
        if (RecordIo::ReadVersion(ar) != 1)
            RecordIo::ThrowUnknownVersion();
        m_nLeftMargin = RecordIo::ReadI32(ar);
        m_nTopMargin = RecordIo::ReadI32(ar);
        m_nRightMargin = RecordIo::ReadI32(ar);
        m_nBottomMargin = RecordIo::ReadI32(ar);
        m_nReserved = RecordIo::ReadI32(ar);
        m_bBorderEveryPage = RecordIo::ReadI32(ar);
        m_bScaleEveryPage = RecordIo::ReadI32(ar);
    }
    // Runs for both directions: the title record follows the last field, so neither branch may
    // return early.
    m_title.Serialize(ar);
}
