/*
 * Gives the labour curve pane its default look and stores it as untagged fields in a fixed order,
 * so the storing and loading branches must list the same fields in step.
 */
#include "model/LabourCurveSetting.h"

#include "model/RecordIo.h"

// COLORREF keeps red in the low byte: 0xFF0000 is pure blue for title and axis, 0x0000FA a red of
// 250 for curve and fill.
CLabourCurveSetting::CLabourCurveSetting()
    : m_nVersion(4),
      m_strTitle("劳动力动态曲线"),
      m_nFillPattern(5),
      m_nLayerHeight(100),
      m_lfTitle(RecordIo::MakeFont(-12, "宋体", GB2312_CHARSET)),
      m_crTitle(0xFF0000),
      m_crAxis(0xFF0000),
      m_crCurve(0x0000FA),
      m_crFill(0x0000FA),
      m_bFill(1),
      m_nDrawMode(1)
{
}

void CLabourCurveSetting::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(4);
        ar << m_strTitle;
        RecordIo::WriteI32(ar, m_nFillPattern);
        RecordIo::WriteI32(ar, m_nLayerHeight);
        RecordIo::WriteRaw(ar, m_lfTitle);
        RecordIo::WriteRaw(ar, m_crTitle);
        RecordIo::WriteRaw(ar, m_crAxis);
        RecordIo::WriteRaw(ar, m_crCurve);
        RecordIo::WriteRaw(ar, m_crFill);
        RecordIo::WriteI32(ar, m_bFill);
        RecordIo::WriteI32(ar, m_nDrawMode);
        return;
    }
    // The version is tested before the first member is read. It is not kept: m_nVersion holds the
    // constructor's 4, and storing writes the literal.
    if (RecordIo::ReadVersion(ar) != 4)
        RecordIo::ThrowUnknownVersion();
    ar >> m_strTitle;
    m_nFillPattern = RecordIo::ReadI32(ar);
    m_nLayerHeight = RecordIo::ReadI32(ar);
    RecordIo::ReadRaw(ar, m_lfTitle);
    RecordIo::ReadRaw(ar, m_crTitle);
    RecordIo::ReadRaw(ar, m_crAxis);
    RecordIo::ReadRaw(ar, m_crCurve);
    RecordIo::ReadRaw(ar, m_crFill);
    m_bFill = RecordIo::ReadI32(ar);
    m_nDrawMode = RecordIo::ReadI32(ar);
}
