/*
 * Holds the layout settings of the arrow diagrams, with defaults from the constructor and limits
 * enforced by two setters. Loading goes through the same setters, so spacing and line length read
 * from a record are held to those limits too. Older records lack some fields, and those keep the
 * value the object already had.
 */
#include "model/ArrowSetting.h"

#include <algorithm>

#include "model/RecordIo.h"

IMPLEMENT_SERIAL(CArrowSetting, CObject, VERSIONABLE_SCHEMA | 1)

CArrowSetting::CArrowSetting()
    : m_bSingleStartEnd(0),
      m_nVersion(4),
      m_bFrontLine(0),
      m_bEndMark(1),
      m_nSpare(1),
      m_nNodeRadiusX(9),
      m_nNodeRadiusY(9),
      m_bStaggerNodes(1),
      m_bShowRestDays(1),
      m_nLayerSpacing(50),
      m_nLogicLineLength(100),
      m_lfNumber(RecordIo::MakeFont(-12, "Arial", GB2312_CHARSET))
{
}

void CArrowSetting::SetLayerSpacing(int n)
{
    m_nLayerSpacing = std::clamp(n, kMinLayerSpacing, kMaxLayerSpacing);
}

// The limit itself counts as refused: 20 is stored, but the answer is FALSE, just as for 5; 21
// gives TRUE.
BOOL CArrowSetting::SetLogicLineLength(int n)
{
    if (n > kMinLogicLineLength) {
        m_nLogicLineLength = n;
        return TRUE;
    }
    m_nLogicLineLength = kMinLogicLineLength;
    return FALSE;
}

// Labels are appended to what is there, so a second call would leave twelve. The array owns them.
void CArrowSetting::CreateDefaultLabels()
{
    // (position, field): name on top, code top-left, duration bottom-left;
    // field 39 shows nothing.
    static const int kLabels[][2] = {{0, 1}, {2, 0}, {3, 39}, {1, 39}, {4, 11}, {5, 39}};
    for (const auto& label : kLabels) {
        auto* pLabel = new CTextShow;
        pLabel->SetPosition(label[0]);
        pLabel->SetField(label[1]);
        pLabel->SetFormat(-1);
        m_labels.Add(pLabel);
    }
}

void CArrowSetting::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Saving writes version 4 whatever version was loaded, so the branch must write every
        // field that version 4 reads.
        ar << static_cast<DWORD>(4);
        RecordIo::WriteI32(ar, m_bStaggerNodes);
        RecordIo::WriteI32(ar, m_bShowRestDays);
        RecordIo::WriteI32(ar, m_nSpare);
        RecordIo::WriteI32(ar, m_nNodeRadiusX);
        RecordIo::WriteI32(ar, m_nNodeRadiusY);
        RecordIo::WriteI32(ar, m_nLayerSpacing);
        RecordIo::WriteI32(ar, m_nLogicLineLength);
        RecordIo::WriteI32(ar, m_bSingleStartEnd);
        RecordIo::WriteI32(ar, m_bFrontLine);
        RecordIo::WriteI32(ar, m_bEndMark);
        RecordIo::WriteRaw(ar, m_lfNumber);
        m_labels.Serialize(ar);
        return;
    }
    // A version 1 record read into a new object leaves the front line at 0 and the end mark at 1,
    // the constructor's values.
    const DWORD nVersion = RecordIo::ReadVersion(ar);
    switch (nVersion) {
    case 1:
    case 2:
    case 4:
        m_bStaggerNodes = RecordIo::ReadI32(ar);
        m_bShowRestDays = RecordIo::ReadI32(ar);
        m_nSpare = RecordIo::ReadI32(ar);
        m_nNodeRadiusX = RecordIo::ReadI32(ar);
        m_nNodeRadiusY = RecordIo::ReadI32(ar);
        SetLayerSpacing(RecordIo::ReadI32(ar));
        SetLogicLineLength(RecordIo::ReadI32(ar));
        m_bSingleStartEnd = RecordIo::ReadI32(ar);
        // The front-line switch came with version 2, the end mark with 4.
        if (nVersion >= 2)
            m_bFrontLine = RecordIo::ReadI32(ar);
        if (nVersion == 4)
            m_bEndMark = RecordIo::ReadI32(ar);
        RecordIo::ReadRaw(ar, m_lfNumber);
        m_labels.Serialize(ar);
        break;
    case 3:
        break; // this version carries no fields
    default:
        RecordIo::ThrowUnknownVersion();
    }
}
