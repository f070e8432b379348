#pragma once
// Dialog templates: the controls of a dialog, registered under the dialog's
// numeric id. Each item names its kind, id, text and style and its cell on
// the dialog's grid of rows and columns (the toolkit lays the cells out); a
// group item draws a group box around a grid of its own, a row item lines
// its items up side by side in one cell. Template order is creation order
// and tab order.
//
// Templates are written with the builders of namespace dlg:
//
//   using namespace dlg;
//   AfxRegisterDialogTemplate(115, Dialog("增加一个新过滤", {
//       Label("过滤代号：").At(0, 0), Label("FL-").At(0, 1), Edit(1128).At(0, 2),
//       ButtonRow(),
//   }));
//
// A run of radio buttons that follow one another in the template is one
// group; give the first radio of a second run that follows directly the
// style WS_GROUP.

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/MessageBox.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/Controls.h"

class CWnd;

constexpr UINT IDC_STATIC = 0xFFFF;

enum class DlgItemKind { Static, Button, Edit, ComboBox, ListBox, Spin, DateTime, Tree, Grid, Custom, Group, Row, ButtonRow };

struct DLGITEM {
    DlgItemKind kind = DlgItemKind::Static;
    UINT id = IDC_STATIC;
    CString text;
    DWORD style = 0;
    // The cell on the grid that holds the item (the dialog's, or its
    // group's); -1 while not placed. Items of a row need none.
    int row = -1;
    int col = -1;
    int rowSpan = 1;
    int colSpan = 1;
    // Made hidden or disabled; the dialog shows or enables it later.
    bool hidden = false;
    bool disabled = false;
    // Least size in pixels; 0 takes what the control asks for.
    int cx = 0;
    int cy = 0;
    // The items of a group or a row, in order.
    std::vector<DLGITEM> items;
    // Custom controls (a window class of the program's own): makes the
    // control object and its window, a child of pParent with the item's id
    // and style (given as the dialog works it out: child, visible unless
    // hidden, disabled when so made); the dialog owns it.
    std::function<CWnd*(CWnd* pParent, const DLGITEM& item)> create;

    DLGITEM& At(int nRow, int nCol) &
    {
        row = nRow;
        col = nCol;
        return *this;
    }
    DLGITEM&& At(int nRow, int nCol) && { return std::move(At(nRow, nCol)); }
    DLGITEM& Span(int nRows, int nCols) &
    {
        rowSpan = nRows;
        colSpan = nCols;
        return *this;
    }
    DLGITEM&& Span(int nRows, int nCols) && { return std::move(Span(nRows, nCols)); }
    // Adds style bits to the builder's.
    DLGITEM& Style(DWORD dwAdd) &
    {
        style |= dwAdd;
        return *this;
    }
    DLGITEM&& Style(DWORD dwAdd) && { return std::move(Style(dwAdd)); }
    DLGITEM& Hidden() &
    {
        hidden = true;
        return *this;
    }
    DLGITEM&& Hidden() && { return std::move(Hidden()); }
    DLGITEM& Disabled() &
    {
        disabled = true;
        return *this;
    }
    DLGITEM&& Disabled() && { return std::move(Disabled()); }
    DLGITEM& Size(int nWidth, int nHeight) &
    {
        cx = nWidth;
        cy = nHeight;
        return *this;
    }
    DLGITEM&& Size(int nWidth, int nHeight) && { return std::move(Size(nWidth, nHeight)); }
};

struct DLGTEMPLATE {
    CString caption;
    std::vector<DLGITEM> items;
    // Smallest client size in pixels (0: what the controls need).
    int cx = 0;
    int cy = 0;
    // A resizable dialog: its grid stretches these rows and columns. The
    // controls of a fixed dialog stay where they were first laid out until
    // the program moves them.
    bool resizable = false;
    std::vector<int> stretchRows;
    std::vector<int> stretchCols;

    DLGTEMPLATE& MinSize(int nWidth, int nHeight) &
    {
        cx = nWidth;
        cy = nHeight;
        return *this;
    }
    DLGTEMPLATE&& MinSize(int nWidth, int nHeight) && { return std::move(MinSize(nWidth, nHeight)); }
    DLGTEMPLATE& Resizable(std::vector<int> rows, std::vector<int> cols) &
    {
        resizable = true;
        stretchRows = std::move(rows);
        stretchCols = std::move(cols);
        return *this;
    }
    DLGTEMPLATE&& Resizable(std::vector<int> rows, std::vector<int> cols) &&
    {
        return std::move(Resizable(std::move(rows), std::move(cols)));
    }
};

namespace dlg {

DLGTEMPLATE Dialog(LPCTSTR lpszCaption, std::vector<DLGITEM> items);
// A static text, with the static id or one of its own.
DLGITEM Label(LPCTSTR lpszText);
DLGITEM Label(UINT nID, LPCTSTR lpszText);
DLGITEM Edit(UINT nID);
// A drop-down list unless told otherwise (CBS_DROPDOWN takes free text,
// CBS_SORT sorts).
DLGITEM Combo(UINT nID, DWORD dwStyle = CBS_DROPDOWNLIST);
DLGITEM List(UINT nID, DWORD dwStyle = 0);
DLGITEM Check(UINT nID, LPCTSTR lpszText);
DLGITEM Radio(UINT nID, LPCTSTR lpszText);
DLGITEM Button(UINT nID, LPCTSTR lpszText);
// Up-down arrows that take the control made just before as their buddy.
DLGITEM Spin(UINT nID);
// An edit with its up-down arrows beside it, in one cell.
DLGITEM SpinEdit(UINT nEditID, UINT nSpinID);
DLGITEM Date(UINT nID);
DLGITEM Tree(UINT nID);
DLGITEM Grid(UINT nID);
DLGITEM Custom(UINT nID, std::function<CWnd*(CWnd* pParent, const DLGITEM& item)> create);
// A group box with a caption around its items, placed on its own grid.
DLGITEM Group(LPCTSTR lpszCaption, std::vector<DLGITEM> items);
DLGITEM Group(UINT nID, LPCTSTR lpszCaption, std::vector<DLGITEM> items);
// Items side by side in one cell, in order.
DLGITEM Row(std::vector<DLGITEM> items);
// Push buttons at the right end of one row. Without At it takes the row
// below every other item, across all columns. With no buttons given:
// OkButton() and CancelButton().
DLGITEM ButtonRow(std::vector<DLGITEM> buttons);
DLGITEM ButtonRow();
// The default button IDOK "确定(&O)", and the cancel button "取消(&C)".
DLGITEM OkButton();
DLGITEM CancelButton(UINT nID = IDCANCEL);

} // namespace dlg

// Registers a dialog template under its id (replacing one of that id). A
// template that names one control id twice, puts two items in one cell or
// leaves an item without a cell is refused: FALSE, nothing registered, and
// the reason, naming the dialog id, goes to pError and to the error output.
BOOL AfxRegisterDialogTemplate(UINT nIDTemplate, DLGTEMPLATE dialogTemplate, CString* pError = nullptr);
const DLGTEMPLATE* AfxFindDialogTemplate(UINT nIDTemplate);
// The ids of every registered template, in increasing order.
std::vector<UINT> AfxGetDialogTemplateIds();
