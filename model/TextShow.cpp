/*
 * Fills, stores and loads one label record, and translates between position numbers and captions
 * through a single table.
 */
#include "model/TextShow.h"

#include <cstring>

#include "model/RecordVersion.h"
#include "model/WorkFieldCatalogue.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CTextShow, CObject, VERSIONABLE_SCHEMA | 1)

CTextShow::CTextShow()
{
    // The zeros also end the face name: the copy below takes only the name's own bytes, without a
    // terminator.
    std::memset(&m_logFont, 0, sizeof(m_logFont));
    m_logFont.lfHeight = -12;
    m_logFont.lfCharSet = 134;
    const CString face("宋体");
    std::memcpy(m_logFont.lfFaceName, face.GetString(), static_cast<std::size_t>(face.GetLength()));
}

void CTextShow::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(1) << m_nFormat << DWORD(m_crText) << m_nField << m_nPosition;
        // The font goes out as the raw bytes of the structure, so its size and field layout are
        // part of the file format; changing either makes stored records unreadable.
        ar.Write(&m_logFont, sizeof(m_logFont));
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, 1);
    m_nVersion = version;
    DWORD colour = 0;
    ar >> m_nFormat >> colour >> m_nField >> m_nPosition;
    m_crText = colour;
    ar.Read(&m_logFont, sizeof(m_logFont));
    // Fonts are used as C strings; a face name without its terminator in a
    // damaged file must not run past the record.
    if (std::memchr(m_logFont.lfFaceName, 0, LF_FACESIZE) == nullptr)
        m_logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
}

CString CTextShow::GetPositionName(int nIndex)
{
    if (nIndex < 0 || nIndex >= LABEL_POSITION_COUNT)
        return CString();
    return g_strLabelPositions[nIndex];
}

BOOL CTextShow::GetPositionIndex(const CString& strCaption, int& nIndex)
{
    // The first equal caption wins, and its place in the table is the position number that
    // GetPositionName takes.
    for (int i = 0; i < LABEL_POSITION_COUNT; ++i) {
        if (g_strLabelPositions[i] == strCaption) {
            nIndex = i;
            return TRUE;
        }
    }
    return FALSE;
}
