/*
 * Keeps a table's columns in two arrays: m_columns owns the column objects in creation order, and
 * m_displayOrder lists their indices in the order shown. Lookups by position go through the
 * display order, so moving a column only shifts an index. Adding and removing must change both
 * arrays together, and loading ends with a repair that lists each column exactly once. The
 * constructor leaves the table empty; default columns have to be requested.
 */
#include "model/WorkTableSetting.h"

#include <vector>

#include "model/RecordIo.h"
#include "platform/core/SystemMetrics.h"

IMPLEMENT_SERIAL(CWorkTableSetting, CObject, VERSIONABLE_SCHEMA | 1)

CWorkTableSetting::CWorkTableSetting()
    : m_nVersion(1),
      m_nLockedColumns(1),
      m_nReservedSize(100),
      m_nRowHeight(16),
      m_crHeaderBack(GetSysColor(COLOR_BTNFACE)),
      m_crReserved(0xC0C0C0),
      m_nReservedFlag(1),
      m_nIndentStep(4),
      m_lfHeader(RecordIo::MakeFont(-12, "宋体", GB2312_CHARSET)),
      m_crHeaderText(GetSysColor(COLOR_WINDOWTEXT)),
      m_lfData(RecordIo::MakeFont(-12, "宋体", GB2312_CHARSET)),
      m_crDataText(GetSysColor(COLOR_WINDOWTEXT)),
      m_crCellBack(0xFFFFFF),
      m_crCurrentCell(0xCC6600),
      m_crCurrentRow(0xFFFF66),
      m_nHeaderAlignment(0),
      m_crSysWindowText(GetSysColor(COLOR_WINDOWTEXT)),
      m_crSysWindow(GetSysColor(COLOR_WINDOW)),
      m_crSysButtonFace(GetSysColor(COLOR_BTNFACE)),
      m_crSysButtonShadow(GetSysColor(COLOR_BTNSHADOW)),
      m_crFurther(0xC0C0C0)
{
    m_columns.SetSize(0, 1);
    m_displayOrder.SetSize(0, 1);
}

int CWorkTableSetting::GetColumnCount() const
{
    return static_cast<int>(m_columns.GetSize());
}

// With columns A, B, C and display order 2, 0, 1, position 0 yields C. The result is null when the
// position or the index found there is out of range, and the array remains the owner.
CColumn* CWorkTableSetting::GetColumn(int nPosition) const
{
    if (nPosition < 0 || nPosition >= GetColumnCount() || nPosition >= m_displayOrder.GetSize())
        return nullptr;
    const int nIndex = m_displayOrder.GetAt(nPosition);
    if (nIndex >= GetColumnCount())
        return nullptr;
    return m_columns.GetAt(nIndex);
}

int CWorkTableSetting::GetColumnWidth(int nPosition) const
{
    const CColumn* pColumn = GetColumn(nPosition);
    return pColumn ? pColumn->GetWidth() : 0;
}

int CWorkTableSetting::GetColumnAlignment(int nPosition) const
{
    const CColumn* pColumn = GetColumn(nPosition);
    return pColumn ? pColumn->GetAlignment() : 0;
}

// The locked columns are the first display positions. With the default widths, one locked column
// gives 40 and two give 190; a locked count above the number of columns stops at the last one.
int CWorkTableSetting::GetFixedWidth() const
{
    int nWidth = 0;
    for (int i = 0; i < m_nLockedColumns && i < GetColumnCount(); ++i)
        nWidth += GetColumnWidth(i);
    return nWidth;
}

// The new column goes to the end of m_columns and only its index is placed at nPosition. A
// position outside the display order means its end. The array owns the returned column, so the
// caller must not delete it.
CColumn* CWorkTableSetting::AddColumn(int nPosition)
{
    auto* pColumn = new CColumn;
    const auto nIndex = m_columns.Add(pColumn);
    const int nSize = static_cast<int>(m_displayOrder.GetSize());
    if (nPosition < 0 || nPosition > nSize)
        nPosition = nSize;
    m_displayOrder.InsertAt(nPosition, static_cast<WORD>(nIndex));
    return pColumn;
}

// nTo is the position the column has after the move, counted once its old entry is gone. Moving 0
// to 2 in the order 0, 1, 2, 3 leaves 1, 2, 3 and then gives 1, 2, 0, 3.
void CWorkTableSetting::MoveColumn(int nFrom, int nTo)
{
    const int nSize = static_cast<int>(m_displayOrder.GetSize());
    if (nFrom == nTo || nFrom < 0 || nFrom >= nSize)
        return;
    const WORD nEntry = m_displayOrder.GetAt(nFrom);
    m_displayOrder.RemoveAt(nFrom);
    if (nTo < 0)
        nTo = 0;
    if (nTo >= m_displayOrder.GetSize())
        m_displayOrder.Add(nEntry);
    else
        m_displayOrder.InsertAt(nTo, nEntry);
}

void CWorkTableSetting::RemoveColumn(int nPosition)
{
    const int i = nPosition - 1;
    if (i < 0 || i >= m_displayOrder.GetSize())
        return;
    const int nIndex = m_displayOrder.GetAt(i);
    if (nIndex >= GetColumnCount())
        return;
    m_columns.DeleteAt(nIndex);
    m_displayOrder.RemoveAt(i);
    // Deleting from m_columns shifts the later columns down by one, so larger indices must follow.
    // With the order 2, 0, 1, removing the second shown column deletes index 0 and leaves 2, 1,
    // which becomes 1, 0.
    for (int k = 0; k < m_displayOrder.GetSize(); ++k) {
        if (m_displayOrder.GetAt(k) > nIndex)
            m_displayOrder.SetAt(k, static_cast<WORD>(m_displayOrder.GetAt(k) - 1));
    }
}

// Appends after whatever columns exist, so a second call would add the five again. The field
// numbers are WorkFieldId values, and the sub-index is -1 because none of them is a classification
// code.
void CWorkTableSetting::SetDefaultColumns()
{
    struct Default {
        const char* caption;
        int field;
        int width;
        int alignment;
    };
    static const Default kDefaults[] = {
        {"代码", 0, 40, 1},
        {"名称", 1, 150, 1},
        {"计划时长", 11, 30, 2},
        {"最早开始", 6, 80, 2},
        {"最早结束", 5, 80, 2},
    };
    for (const Default& d : kDefaults) {
        CColumn* pColumn = AddColumn(static_cast<int>(m_displayOrder.GetSize()));
        pColumn->SetCaption(d.caption);
        pColumn->SetField(d.field);
        pColumn->SetSubIndex(-1);
        pColumn->SetWidth(d.width);
        pColumn->SetAlignment(d.alignment);
    }
}

// For three columns and a stored order of 2, 2, 5, the first pass keeps a single 2 and the second
// appends 0 and 1.
void CWorkTableSetting::RepairDisplayOrder()
{
    const int nColumns = GetColumnCount();
    std::vector<bool> shown(static_cast<std::size_t>(nColumns), false);
    CWordArray repaired;
    for (int k = 0; k < m_displayOrder.GetSize(); ++k) {
        const int nIndex = m_displayOrder.GetAt(k);
        if (nIndex < nColumns && !shown[static_cast<std::size_t>(nIndex)]) {
            shown[static_cast<std::size_t>(nIndex)] = true;
            repaired.Add(static_cast<WORD>(nIndex));
        }
    }
    for (int nIndex = 0; nIndex < nColumns; ++nIndex) {
        if (!shown[static_cast<std::size_t>(nIndex)])
            repaired.Add(static_cast<WORD>(nIndex));
    }
    m_displayOrder.Copy(repaired);
}

// Both branches must name the fields in the same order, since nothing in the record marks where
// one ends.
void CWorkTableSetting::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
        RecordIo::WriteRaw(ar, m_crDataText);
        RecordIo::WriteRaw(ar, m_lfData);
        RecordIo::WriteRaw(ar, m_crHeaderText);
        RecordIo::WriteRaw(ar, m_lfHeader);
        RecordIo::WriteRaw(ar, m_nHeaderAlignment);
        RecordIo::WriteI32(ar, m_nLockedColumns);
        RecordIo::WriteI32(ar, m_nRowHeight);
        RecordIo::WriteI32(ar, m_nReservedSize);
        RecordIo::WriteI32(ar, m_nReservedFlag);
        RecordIo::WriteI32(ar, m_nIndentStep);
        ar << static_cast<DWORD>(m_crHeaderBack);
        ar << static_cast<DWORD>(m_crReserved);
        ar << static_cast<DWORD>(m_crCellBack);
        ar << static_cast<DWORD>(m_crCurrentRow);
        ar << static_cast<DWORD>(m_crCurrentCell);
        m_displayOrder.Serialize(ar);
        m_columns.Serialize(ar);
        return;
    }
    if (RecordIo::ReadVersion(ar) != 1)
        RecordIo::ThrowUnknownVersion();
    RecordIo::ReadRaw(ar, m_crDataText);
    RecordIo::ReadRaw(ar, m_lfData);
    RecordIo::ReadRaw(ar, m_crHeaderText);
    RecordIo::ReadRaw(ar, m_lfHeader);
    RecordIo::ReadRaw(ar, m_nHeaderAlignment);
    m_nLockedColumns = RecordIo::ReadI32(ar);
    m_nRowHeight = RecordIo::ReadI32(ar);
    m_nReservedSize = RecordIo::ReadI32(ar);
    m_nReservedFlag = RecordIo::ReadI32(ar);
    m_nIndentStep = RecordIo::ReadI32(ar);
    ar >> m_crHeaderBack;
    ar >> m_crReserved;
    ar >> m_crCellBack;
    ar >> m_crCurrentRow;
    ar >> m_crCurrentCell;
    m_displayOrder.Serialize(ar);
    m_columns.Serialize(ar);
    // The repair needs the number of columns, so it can run only after both arrays are read.
    RepairDisplayOrder();
}
