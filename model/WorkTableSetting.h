#pragma once
// Layout of the work table beside the bar chart: its columns (kept in
// creation order), the order in which they are displayed, fonts and colours.
// Moving a column changes only the display order.

#include "model/Column.h"
#include "platform/core/LogFont.h"
#include "platform/core/Object.h"
#include "model/OwnedArray.h"
#include "platform/core/WinTypes.h"
#include "platform/core/WordArrays.h"

using CColumnArray = COwnedArray<CColumn>;

class CWorkTableSetting : public CObject
{
    DECLARE_SERIAL(CWorkTableSetting)
public:
    CWorkTableSetting();
    CWorkTableSetting(const CWorkTableSetting&) = delete;
    CWorkTableSetting& operator=(const CWorkTableSetting&) = delete;
    void Serialize(CArchive& ar) override;

    // Display positions are 0-based here.
    CColumn* GetColumn(int nPosition) const;
    int GetColumnWidth(int nPosition) const;
    int GetColumnAlignment(int nPosition) const;
    int GetColumnCount() const;
    // Width of the locked display columns.
    int GetFixedWidth() const;

    // Appends a column with the defaults and shows it at nPosition; the
    // caller fills it in.
    CColumn* AddColumn(int nPosition);
    void MoveColumn(int nFrom, int nTo);
    // nPosition is 1-based, as the table head counts its columns.
    void RemoveColumn(int nPosition);
    void SetDefaultColumns();

    const CColumnArray& GetColumns() const { return m_columns; }
    const CWordArray& GetDisplayOrder() const { return m_displayOrder; }

    DWORD m_nVersion;
    int m_nLockedColumns;
    int m_nReservedSize;       // stored and restored only
    int m_nRowHeight;
    COLORREF m_crHeaderBack;
    COLORREF m_crReserved;     // stored and restored only
    int m_nReservedFlag;       // stored and restored only
    int m_nIndentStep;
    LOGFONT m_lfHeader;
    COLORREF m_crHeaderText;
    LOGFONT m_lfData;
    COLORREF m_crDataText;
    COLORREF m_crCellBack;
    COLORREF m_crCurrentCell;
    COLORREF m_crCurrentRow;
    int m_nHeaderAlignment;    // as a column's alignment
    // Taken from the system at construction; not stored.
    COLORREF m_crSysWindowText;
    COLORREF m_crSysWindow;
    COLORREF m_crSysButtonFace;
    COLORREF m_crSysButtonShadow;
    COLORREF m_crFurther;

private:
    // A display order read from a file may name columns that do not exist or
    // name one twice; keep the first mention of every real column and show
    // the unmentioned ones after them.
    void RepairDisplayOrder();

    CColumnArray m_columns;
    CWordArray m_displayOrder;
};
