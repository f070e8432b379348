/*
 * Keeps a table of texts beside a combo box's own items and paints each item as a row of columns.
 * Init must come first, since it sizes the column table that the widths, alignments and rows are
 * stored in. Adding a row puts the value text in the box and the texts of the row in the column
 * lists at the index the box returns. Drawing reads those lists by item index, and the edit part
 * reaches them through two private messages that translate between value text and edit text.
 */
#include "dialogs/MultiColumnCombo.h"

#include <algorithm>
#include <cstring>

#include "platform/core/SystemMetrics.h"
#include "platform/ui/Wnd.h"

IMPLEMENT_DYNAMIC(CMultiColumnCombo, CComboBox)

CMultiColumnCombo::~CMultiColumnCombo()
{
    // The edit part goes before the box it belongs to.
    if (m_edit.m_hWnd)
        m_edit.DestroyWindow();
}

void CMultiColumnCombo::Init(UINT nColumns, UINT nValueColumn, UINT nEditColumn)
{
    m_nColumns = nColumns;
    // Out-of-range column numbers fall back to the last column, so with 3 columns a request for 5
    // becomes 2. LookUp and Find index m_columns with these values unchecked and rely on this.
    m_nValueColumn = std::min(nValueColumn, nColumns > 0 ? nColumns - 1 : 0);
    m_nEditColumn = std::min(nEditColumn, nColumns > 0 ? nColumns - 1 : 0);
    m_columns.assign(nColumns, Column{});
    // The low two style bits hold the combo type as a number, not as flags, hence the mask and
    // comparison. For an item height of 16 and 3 columns, each width is 12 and the dropped width
    // is 6 + 3 * 13 = 45.
    if ((GetStyle() & 0x3) != CBS_SIMPLE) {
        const int listHeight = GetItemHeight(0);
        int dropped = 6;
        for (Column& column : m_columns) {
            column.width = listHeight - 4;
            dropped += listHeight - 3;
        }
        SetDroppedWidth(static_cast<UINT>(std::max(dropped, 0)));
    }
    // On a repeated Init the edit part may already be m_edit, which must not be subclassed twice.
    if (CWnd* edit = GetEditPart(); edit && edit != &m_edit)
        SubclassControl(edit, &m_edit);
    // Releases the pen of an earlier Init, so that the member can take a new one.
    m_gridPen.DeleteObject();
    m_gridPen.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DLIGHT));
    // The text height of the box's own context as it comes.
    CClientDC dc(this);
    const int height = dc.GetTextExtent(" ", 1).cy;
    m_nItemHeight = height - 1;
    // Index -1 addresses the selection field rather than a list item.
    SetItemHeight(-1, static_cast<UINT>(std::max(m_nItemHeight, 1)));
}

void CMultiColumnCombo::SetColumnWidths(const std::vector<int>& widths)
{
    for (std::size_t i = 0; i < m_columns.size() && i < widths.size(); ++i)
        m_columns[i].width = widths[i];
    if (m_columns.empty())
        return;
    // Zero-width columns are hidden and add nothing: widths of 60, 0 and 100 give 67 + 101 = 168.
    int total = m_columns[0].width + 7;
    for (std::size_t i = 1; i < m_columns.size(); ++i)
        if (m_columns[i].width != 0)
            total += m_columns[i].width + 1;
    if ((GetStyle() & 0x3) == CBS_SIMPLE) {
        CRect r;
        GetWindowRect(&r);
        if (CWnd* parent = GetParent())
            parent->ScreenToClient(&r);
        // A simple combo has no drop-down, so the control itself is resized. MoveWindow takes a
        // child's position in parent client coordinates, hence the conversion above.
        MoveWindow(r.left, r.top, total, r.Height());
    } else {
        SetDroppedWidth(static_cast<UINT>(std::max(total, 0)));
    }
}

void CMultiColumnCombo::SetColumnAlignments(const std::vector<int>& alignments)
{
    for (std::size_t i = 0; i < m_columns.size() && i < alignments.size(); ++i)
        m_columns[i].alignment = alignments[i];
}

int CMultiColumnCombo::AddRow(const std::vector<CString>& texts)
{
    if (m_nColumns == 0)
        return CB_ERR;
    const auto textOf = [&texts](UINT nColumn) { return nColumn < texts.size() ? texts[nColumn] : CString(); };
    // The box picks the position, and the columns follow it. If a sorted box holds A and C, adding
    // B returns 1, and inserting at 1 in each column keeps entry i with item i.
    const int index = AddString(textOf(m_nValueColumn));
    if (index < 0)
        return index;
    for (UINT c = 0; c < m_nColumns; ++c) {
        std::vector<CString>& list = m_columns[c].texts;
        list.insert(list.begin() + std::min<std::size_t>(static_cast<std::size_t>(index), list.size()), textOf(c));
    }
    return index;
}

void CMultiColumnCombo::AddRows(const std::vector<std::vector<CString>>& rows)
{
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (GetStyle() & CBS_SORT) {
        // A stable sort keeps equal texts in the order given, as a sorted
        // box puts a new item after its equals.
        const UINT value = m_nValueColumn;
        // Treats a row too short for the value column as an empty text, as AddRow does. The
        // pointers stay valid during the sort because it moves indices, not rows.
        const auto textOf = [&rows, value](std::size_t i) -> LPCTSTR {
            return value < rows[i].size() ? static_cast<LPCTSTR>(rows[i][value]) : "";
        };
        std::stable_sort(order.begin(), order.end(), [&textOf](std::size_t a, std::size_t b) {
            return CComboBox::CompareItemTexts(textOf(a), textOf(b)) < 0;
        });
    }
    for (UINT c = 0; c < m_nColumns; ++c)
        m_columns[c].texts.reserve(m_columns[c].texts.size() + rows.size());
    for (std::size_t i : order)
        AddRow(rows[i]);
}

void CMultiColumnCombo::ResetContent()
{
    // The lists go first: emptying the box empties the edit part, which
    // looks its text up in them.
    for (Column& column : m_columns)
        column.texts.clear();
    CComboBox::ResetContent();
}

// The pointer refers to the stored string, so use or copy it before rows are added or the content
// is reset.
LPCTSTR CMultiColumnCombo::GetColumnText(int nIndex, UINT nColumn) const
{
    if (nColumn >= m_nColumns || nIndex < 0)
        return nullptr;
    const std::vector<CString>& list = m_columns[nColumn].texts;
    return static_cast<std::size_t>(nIndex) < list.size() ? static_cast<LPCTSTR>(list[static_cast<std::size_t>(nIndex)])
                                                          : nullptr;
}

// With no selection GetCurSel gives a negative index, which GetColumnText answers with null.
LPCTSTR CMultiColumnCombo::GetSelectedText(UINT nColumn) const { return GetColumnText(GetCurSel(), nColumn); }

int CMultiColumnCombo::GetColumnWidth(UINT nColumn) const
{
    return nColumn < m_columns.size() ? m_columns[nColumn].width : 0;
}

void CMultiColumnCombo::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(std::max(m_nItemHeight, 1));
}

void CMultiColumnCombo::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    const CRect item(lpDrawItemStruct->rcItem);
    const bool selected =
        (lpDrawItemStruct->itemState & ODS_SELECTED) != 0 || (lpDrawItemStruct->itemAction & ODA_FOCUS) != 0;
    COLORREF text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    if (!IsWindowEnabled()) {
        back = GetSysColor(COLOR_BTNFACE);
        text = GetSysColor(COLOR_WINDOWTEXT);
    }
    dc.FillSolidRect(&item, back);
    if (selected)
        dc.DrawFocusRect(&item);
    // An item ID of -1 means there is no item to draw, so the background alone is painted.
    const auto index = static_cast<int>(lpDrawItemStruct->itemID);
    if (index < 0 || m_nColumns == 0) {
        // The context belongs to the sender of the draw request. Without Detach, the CDC
        // destructor would delete it.
        dc.Detach();
        return;
    }
    CFont font;
    font.CreateFontIndirect(&DialogLogFont());
    CFont* oldFont = dc.SelectObject(&font);
    CPen* oldPen = dc.SelectObject(&m_gridPen);
    if (!selected) {
        dc.MoveTo(item.left, item.bottom - 1);
        dc.LineTo(item.right, item.bottom - 1);
    }
    dc.SetTextColor(text);
    dc.SetBkMode(TRANSPARENT);
    // With item.left 0 and widths 60, 0 and 100, the first cell spans 3 to 62 and x becomes 62.
    // The hidden column is skipped, the grid line falls at 63, the last cell spans 64 to 163, and
    // x ends at 163.
    int x = item.left + 2;
    for (UINT c = 0; c < m_nColumns; ++c) {
        const Column& column = m_columns[c];
        if (column.width == 0)
            continue;
        // The second column gets a separator when the first is visible. Later visible columns get
        // one regardless of what is hidden before them.
        if (c >= 2 || (c == 1 && m_columns[0].width != 0)) {
            x += 1;
            if (!selected) {
                dc.MoveTo(x, item.top);
                dc.LineTo(x, item.bottom);
            }
        }
        CRect cell(x + 1, item.top, x + column.width, item.bottom);
        const UINT align = column.alignment == 1 ? DT_CENTER : column.alignment == 2 ? DT_RIGHT : DT_LEFT;
        if (LPCTSTR s = GetColumnText(index, c))
            dc.DrawText(s, static_cast<int>(std::strlen(s)), &cell,
                        DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP | align);
        x += column.width;
    }
    // The local font is destroyed on return and must not still be selected then, so the old
    // objects go back first.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
    dc.Detach();
}

// The result is a pointer into the edit column's stored string, passed as an LRESULT. The receiver
// must use it before the lists change.
LRESULT CMultiColumnCombo::LookUp(LPCTSTR lpszValue) const
{
    if (m_nColumns == 0 || !lpszValue)
        return 0;
    const std::vector<CString>& values = m_columns[m_nValueColumn].texts;
    const std::vector<CString>& shown = m_columns[m_nEditColumn].texts;
    for (std::size_t i = 0; i < values.size() && i < shown.size(); ++i)
        if (values[i] == lpszValue)
            return reinterpret_cast<LRESULT>(static_cast<LPCTSTR>(shown[i]));
    return 0;
}

// The buffer is both key and result, so the typed text is copied out before the match overwrites
// it.
LRESULT CMultiColumnCombo::Find(char* pBuffer, std::size_t nSize) const
{
    if (m_nColumns == 0 || !pBuffer || nSize == 0)
        return 0;
    const CString typed(pBuffer, static_cast<int>(strnlen(pBuffer, nSize)));
    const std::vector<CString>& values = m_columns[m_nValueColumn].texts;
    const std::vector<CString>& shown = m_columns[m_nEditColumn].texts;
    for (std::size_t i = 0; i < values.size() && i < shown.size(); ++i) {
        if (shown[i].CompareNoCase(typed) != 0)
            continue;
        // One byte is kept for the terminator: with a 4-byte buffer, the value ABCDE is returned
        // as ABC.
        const std::size_t n = std::min(static_cast<std::size_t>(values[i].GetLength()), nSize - 1);
        std::memcpy(pBuffer, static_cast<LPCTSTR>(values[i]), n);
        pBuffer[n] = '\0';
        return 1;
    }
    return 0;
}

LRESULT CMultiColumnCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MULTICOMBO_LOOKUP)
        return LookUp(reinterpret_cast<LPCTSTR>(lParam));
    if (message == WM_MULTICOMBO_FIND)
        return Find(reinterpret_cast<char*>(lParam), static_cast<std::size_t>(wParam));
    return CComboBox::WindowProc(message, wParam, lParam);
}
