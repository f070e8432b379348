#pragma once
// The editing strip of a grid dialog: the grid shows an array, one data
// row per element below the header row, and one cell at a time is edited
// in an editor of its column. The editors of all columns sit in one place
// above the grid, beside 增加 and 删除; only the current column's shows.
//
// - The current cell is marked navy (0x800000) with white text; a cell
//   left is painted white with black text again (the header row keeps its
//   look). Selecting a cell marks it and gives the grid the focus.
// - A new current cell shows its column's editor loaded with the cell's
//   text (a combo box selects the item whose text equals it, or none).
// - A key in the grid, or a right-button press on it, puts the focus on the
//   shown editor (a combo box also opens its list).
// - A combo box commits when its selection changes, an edit when it loses
//   the focus (not to the strip's cancel button). Where the strip has
//   confirm and cancel buttons, they stand in for 增加 and 删除 while the
//   edit has the focus: confirm commits the text without its outer blanks,
//   cancel puts the cell's text back; both give 增加 and 删除 back and the
//   focus to the grid, as does any new current cell.
// - Enter and Esc on an editor (dialogs that ask for it) commit or abandon
//   it; the dialog closes only when the focus is elsewhere.
// - 增加 appends an element and 删除 removes the current row's after its
//   question; both refill the grid and make the last row current. 删除 and
//   the editors are disabled while the array is empty.
//
// The dialog keeps its array; the strip calls it back to fill the grid and
// to write, append and remove elements.

#include <functional>
#include <map>
#include <vector>

#include "platform/core/String.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FlexGrid.h"

class CGridEditStrip {
public:
    static constexpr unsigned long kMarkBack = 0x800000;
    static constexpr unsigned long kMarkFore = 0xFFFFFF;
    static constexpr unsigned long kPlainBack = 0xFFFFFF;
    static constexpr unsigned long kPlainFore = 0x000000;

    // Writes the rows; returns the number of elements.
    std::function<long()> Fill;
    // The cell (data row nRow, counted from 1, and column nCol) holds the
    // committed text already; the dialog writes it into its element.
    std::function<void(long nRow, long nCol, const CString& text)> Commit;
    std::function<void()> Append;
    std::function<void(long nRow)> Remove;
    // The text an edit is loaded with from a cell; the cell's own text
    // when not set.
    std::function<CString(const CString& cell)> LoadText;

    // Takes the grid's events; call once the grid and editors are bound.
    void Attach(CDialog& dialog, CFlexGrid& grid);
    // The editor of a column: an edit or a combo box. One editor may serve
    // several columns.
    void SetEditor(long nCol, CWnd& editor);
    void SetListButtons(CWnd* pAdd, CWnd* pDelete, const CString& deleteQuestion,
                        UINT nQuestionType = MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
    void SetConfirmButtons(CWnd* pConfirm, CWnd* pCancel);
    // Puts every editor in the first one's place and the confirm and cancel
    // buttons in those of 增加 and 删除, once, at OnInitDialog.
    void Arrange();

    // Fills the grid, enables by the number of elements and makes the last
    // row, column 0, current and marked, with the focus on the grid.
    void Refill();
    // Makes a cell current by program, the grid drawn white on black first.
    void MakeCurrent(long nRow, long nCol);

    // The WM_COMMAND notifications of the editors and buttons; TRUE when
    // the strip took it. The dialog calls this first from OnCommand.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Enter (OK) and Esc (Cancel) while an editor has the focus: TRUE when
    // they acted on it, so the dialog stays open.
    BOOL OnEnter();
    BOOL OnEscape();
    // Puts the current cell's text back into its editor and the focus on
    // the grid, wherever the focus was.
    void Abandon();

    CWnd* GetShownEditor() const;
    BOOL IsEditing() const { return m_bEditing; }

private:
    CWnd* EditorOf(long nCol) const;
    bool IsDataRow(long nRow) const;
    // The editor that holds the focus (an edit part counts for its box).
    CWnd* FocusedEditor() const;
    void Mark();
    void Unmark();
    void ShowEditorFor(long nCol);
    void LoadEditor();
    void FocusEditor();
    void CommitEdit(bool bTrim);
    void CommitCombo(CComboBox& combo);
    void SetEditing(bool bEditing);
    void EnableForCount(long nCount);
    void FocusGrid();

    CDialog* m_pDialog = nullptr;
    CFlexGrid* m_pGrid = nullptr;
    std::map<long, CWnd*> m_editors;
    std::vector<CWnd*> m_distinctEditors;
    CWnd* m_pAdd = nullptr;
    CWnd* m_pDelete = nullptr;
    CWnd* m_pConfirm = nullptr;
    CWnd* m_pCancel = nullptr;
    CString m_deleteQuestion;
    UINT m_nQuestionType = MB_OKCANCEL;
    bool m_bEditing = false;
    // Set while the strip itself moves the focus off an editor it has just
    // committed or reloaded, so the focus loss commits nothing more.
    bool m_bLeaving = false;
};
