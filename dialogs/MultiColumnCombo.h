#pragma once
// An owner-drawn combo box whose dropped list shows several columns per
// item (a code beside its description, say), while the box keeps one text
// per item, that of its value column. Its edit part shows the text of the
// edit column instead (CMultiColumnComboEdit). Made from a template with
// the styles drop-down, owner-drawn variable and has-strings, sorted or
// not, then bound and set up with Init.
//
// Every column keeps its texts in item order: entry i of each column
// belongs to item i, whatever place a sorted box gives a new item.

#include <vector>

#include "dialogs/MultiColumnComboEdit.h"
#include "platform/core/String.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Gdi.h"

class CMultiColumnCombo : public CComboBox {
    DECLARE_DYNAMIC(CMultiColumnCombo)
public:
    CMultiColumnCombo() = default;
    ~CMultiColumnCombo() override;

    // Sets the columns up and takes over the edit part: widths of the item
    // height less 4, left alignment, a dropped width of 6 plus the item
    // height less 3 per column; the item height is the height of " " in
    // the box's own context less 1.
    void Init(UINT nColumns, UINT nValueColumn, UINT nEditColumn);
    // One width in pixels per column; the dropped width becomes the first
    // width + 7 plus, for each further column of non-zero width, its
    // width + 1.
    void SetColumnWidths(const std::vector<int>& widths);
    // One alignment per column: 0 left, 1 centre, 2 right.
    void SetColumnAlignments(const std::vector<int>& alignments);
    // One text per column (missing ones empty); the value column's text
    // becomes the item. Returns the item's index, CB_ERR before Init.
    int AddRow(const std::vector<CString>& texts);
    // Many rows at once, with the same order and columns as one AddRow per
    // row in the order given; a sorted box takes them in its own order, so
    // each lands after the ones before it instead of pushing them along.
    void AddRows(const std::vector<std::vector<CString>>& rows);
    void ResetContent();
    // The column's text of the selected item; null with no selection or a
    // column beyond the last.
    LPCTSTR GetSelectedText(UINT nColumn) const;

    UINT GetColumnCount() const { return m_nColumns; }
    UINT GetValueColumn() const { return m_nValueColumn; }
    UINT GetEditColumn() const { return m_nEditColumn; }
    int GetColumnWidth(UINT nColumn) const;
    int GetListItemHeight() const { return m_nItemHeight; }
    // The column's text of item nIndex; null outside.
    LPCTSTR GetColumnText(int nIndex, UINT nColumn) const;

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // The two private messages of the edit part.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Column {
        int width = 0;
        int alignment = 0;
        std::vector<CString> texts;
    };
    LRESULT LookUp(LPCTSTR lpszValue) const;
    LRESULT Find(char* pBuffer, std::size_t nSize) const;

    CMultiColumnComboEdit m_edit;
    UINT m_nColumns = 0;
    UINT m_nValueColumn = 0;
    UINT m_nEditColumn = 0;
    int m_nItemHeight = 14;
    CPen m_gridPen;
    std::vector<Column> m_columns;
};
