/*
 * Dialog layouts are built here as trees of plain items, checked once, and kept in a registry
 * keyed by template id. The dlg functions only fill in item values and create no windows; groups
 * and rows carry their children inside them. Registration first gives unplaced button rows a cell,
 * then checks ids and cells through the whole tree, and stores the template only if no problem was
 * found. Lookups hand out pointers into that registry, so callers don't own what they get.
 */
#include "platform/ui/DialogTemplate.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace {

// The map is created on the first call, so registration from another file's static initializer
// works whatever the initialization order. Map nodes don't move, so a pointer to one template
// survives the registration of others.
std::map<UINT, DLGTEMPLATE>& Templates()
{
    static std::map<UINT, DLGTEMPLATE> t;
    return t;
}

DLGITEM Item(DlgItemKind kind, UINT nID, LPCTSTR lpszText, DWORD dwStyle)
{
    DLGITEM item;
    item.kind = kind;
    item.id = nID;
    item.text = lpszText ? lpszText : "";
    item.style = dwStyle;
    return item;
}

bool IsRow(const DLGITEM& item) { return item.kind == DlgItemKind::Row || item.kind == DlgItemKind::ButtonRow; }

// Rows only arrange their children, which is why the duplicate check passes over their ids.
bool HasWindow(const DLGITEM& item) { return !IsRow(item); }

// How a message names an item: by id, else by kind and cell.
CString Describe(const DLGITEM& item)
{
    CString s;
    if (item.id != IDC_STATIC && HasWindow(item)) {
        s.Format("id %u", item.id);
        return s;
    }
    const char* kind = item.kind == DlgItemKind::Group ? "group"
                       : IsRow(item)                    ? "row"
                                                       : "static item";
    s.Format("%s at (%d, %d)", kind, item.row, item.col);
    return s;
}

// Checks one grid's items (and the grids inside them); ids are unique
// across the whole template.
CString CheckItems(const std::vector<DLGITEM>& items, bool placed, std::set<UINT>& ids)
{
    // Returns the first problem found, or an empty string. The cell map belongs to one call, so
    // each group counts cells from its own origin, while ids is shared by the whole recursion.
    std::map<std::pair<int, int>, const DLGITEM*> cells;
    for (const DLGITEM& item : items) {
        // The insert comes last in the condition so that IDC_STATIC and rows never enter the set
        // and may repeat.
        if (item.id != IDC_STATIC && HasWindow(item) && !ids.insert(item.id).second) {
            CString s;
            s.Format("control id %u is named twice", item.id);
            return s;
        }
        if (placed) {
            if (item.row < 0 || item.col < 0)
                return Describe(item) + " has no cell";
            if (item.rowSpan < 1 || item.colSpan < 1)
                return Describe(item) + " spans no cell";
            // A span claims every cell it covers: an item at (0, 0) with colSpan 2 takes (0, 0)
            // and (0, 1), so another item at (0, 1) is refused.
            for (int r = item.row; r < item.row + item.rowSpan; ++r)
                for (int c = item.col; c < item.col + item.colSpan; ++c) {
                    // When the cell is taken, emplace keeps the old entry, so the message can name
                    // the earlier item first.
                    const auto [it, fresh] = cells.emplace(std::make_pair(r, c), &item);
                    if (!fresh) {
                        CString s;
                        s.Format(" share cell (%d, %d)", r, c);
                        return Describe(*it->second) + " and " + Describe(item) + s;
                    }
                }
        }
        // A row's items sit side by side; a group's on its own grid.
        const CString inner = CheckItems(item.items, !IsRow(item), ids);
        if (!inner.IsEmpty())
            return inner;
    }
    return CString();
}

// A button row left unplaced goes below everything, across all columns.
void PlaceButtonRows(std::vector<DLGITEM>& items)
{
    // With nothing placed, these starting values put the first button row at (0, 0), one column
    // wide. If the lowest item starts at row 1 and spans 2, rows becomes 3 and the button row goes
    // there.
    int rows = 0;
    int cols = 1;
    for (const DLGITEM& item : items)
        if (item.row >= 0 && item.col >= 0) {
            rows = std::max(rows, item.row + item.rowSpan);
            cols = std::max(cols, item.col + item.colSpan);
        }
    // Only the list passed in is handled, not nested groups. An item with just one coordinate
    // negative is left alone, and CheckItems then refuses it.
    for (DLGITEM& item : items)
        if (item.kind == DlgItemKind::ButtonRow && item.row < 0 && item.col < 0) {
            item.row = rows++;
            item.col = 0;
            item.colSpan = cols;
        }
}

} // namespace

namespace dlg {

DLGTEMPLATE Dialog(LPCTSTR lpszCaption, std::vector<DLGITEM> items)
{
    DLGTEMPLATE t;
    t.caption = lpszCaption ? lpszCaption : "";
    t.items = std::move(items);
    return t;
}

DLGITEM Label(LPCTSTR lpszText) { return Item(DlgItemKind::Static, IDC_STATIC, lpszText, SS_LEFT); }
DLGITEM Label(UINT nID, LPCTSTR lpszText) { return Item(DlgItemKind::Static, nID, lpszText, SS_LEFT); }
DLGITEM Edit(UINT nID) { return Item(DlgItemKind::Edit, nID, "", ES_AUTOHSCROLL | WS_TABSTOP); }
DLGITEM Combo(UINT nID, DWORD dwStyle) { return Item(DlgItemKind::ComboBox, nID, "", dwStyle | WS_TABSTOP); }
DLGITEM List(UINT nID, DWORD dwStyle) { return Item(DlgItemKind::ListBox, nID, "", dwStyle | WS_TABSTOP); }
DLGITEM Check(UINT nID, LPCTSTR lpszText)
{
    return Item(DlgItemKind::Button, nID, lpszText, BS_AUTOCHECKBOX | WS_TABSTOP);
}
DLGITEM Radio(UINT nID, LPCTSTR lpszText)
{
    return Item(DlgItemKind::Button, nID, lpszText, BS_AUTORADIOBUTTON | WS_TABSTOP);
}
DLGITEM Button(UINT nID, LPCTSTR lpszText)
{
    return Item(DlgItemKind::Button, nID, lpszText, BS_PUSHBUTTON | WS_TABSTOP);
}
DLGITEM Spin(UINT nID)
{
    // There is no WS_TABSTOP, so Tab passes over the arrows. UDS_AUTOBUDDY pairs the spin with the
    // control before it, so SpinEdit must list the edit first.
    DLGITEM item = Item(DlgItemKind::Spin, nID, "", UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT);
    item.cx = 16;
    return item;
}
DLGITEM SpinEdit(UINT nEditID, UINT nSpinID) { return Row({Edit(nEditID).Style(ES_NUMBER), Spin(nSpinID)}); }
DLGITEM Date(UINT nID) { return Item(DlgItemKind::DateTime, nID, "", WS_TABSTOP); }
DLGITEM Tree(UINT nID) { return Item(DlgItemKind::Tree, nID, "", WS_TABSTOP); }
DLGITEM Grid(UINT nID) { return Item(DlgItemKind::Grid, nID, "", WS_TABSTOP); }

DLGITEM Custom(UINT nID, std::function<CWnd*(CWnd* pParent, const DLGITEM& item)> create)
{
    DLGITEM item = Item(DlgItemKind::Custom, nID, "", 0);
    item.create = std::move(create);
    return item;
}

DLGITEM Group(LPCTSTR lpszCaption, std::vector<DLGITEM> items) { return Group(IDC_STATIC, lpszCaption, std::move(items)); }

DLGITEM Group(UINT nID, LPCTSTR lpszCaption, std::vector<DLGITEM> items)
{
    DLGITEM item = Item(DlgItemKind::Group, nID, lpszCaption, BS_GROUPBOX);
    item.items = std::move(items);
    return item;
}

DLGITEM Row(std::vector<DLGITEM> items)
{
    DLGITEM item = Item(DlgItemKind::Row, IDC_STATIC, "", 0);
    item.items = std::move(items);
    return item;
}

DLGITEM ButtonRow(std::vector<DLGITEM> buttons)
{
    DLGITEM item = Row(std::move(buttons));
    // The changed kind is what PlaceButtonRows looks for; a plain Row without a cell is refused at
    // the top level.
    item.kind = DlgItemKind::ButtonRow;
    return item;
}

DLGITEM ButtonRow() { return ButtonRow({OkButton(), CancelButton()}); }

DLGITEM OkButton() { return Button(IDOK, "确定(&O)").Style(BS_DEFPUSHBUTTON); }

DLGITEM CancelButton(UINT nID) { return Button(nID, "取消(&C)"); }

} // namespace dlg

BOOL AfxRegisterDialogTemplate(UINT nIDTemplate, DLGTEMPLATE dialogTemplate, CString* pError)
{
    // Must run before the check, which would refuse a button row that still has no cell.
    PlaceButtonRows(dialogTemplate.items);
    std::set<UINT> ids;
    const CString problem = CheckItems(dialogTemplate.items, true, ids);
    if (!problem.IsEmpty()) {
        CString message;
        message.Format("Dialog template %u refused: %s", nIDTemplate, static_cast<LPCTSTR>(problem));
        if (pError)
            *pError = message;
        std::fprintf(stderr, "%s\n", static_cast<LPCTSTR>(message));
        return FALSE;
    }
    // Registering an id again replaces its template, while a refused one leaves the earlier entry
    // untouched.
    Templates()[nIDTemplate] = std::move(dialogTemplate);
    return TRUE;
}

// Returns null for an unknown id.
const DLGTEMPLATE* AfxFindDialogTemplate(UINT nIDTemplate)
{
    const auto it = Templates().find(nIDTemplate);
    return it == Templates().end() ? nullptr : &it->second;
}

// The ids come out in ascending order, because the map is sorted by key.
std::vector<UINT> AfxGetDialogTemplateIds()
{
    std::vector<UINT> ids;
    ids.reserve(Templates().size());
    for (const auto& [id, t] : Templates())
        ids.push_back(id);
    return ids;
}
