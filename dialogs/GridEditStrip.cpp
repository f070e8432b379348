/*
 * Keeps one shown editor in step with a grid's current cell and carries text between them. Grid
 * events load the editor and mark the cell; notifications from editors and buttons write the text
 * to the cell and then to the dialog's callback. Commits go to whichever cell is current at that
 * moment, so the order of focus changes and cell moves matters. Arrange and Refill do nothing
 * until Attach has supplied the dialog and the grid, and Arrange places only what was registered
 * before it.
 */
#include "dialogs/GridEditStrip.h"

#include <algorithm>

#include "platform/core/MessageBox.h"

namespace {

// Lays a window over another's rectangle, keeping its own height.
void MoveOnto(CDialog& dialog, CWnd* pWnd, CWnd* pPlace)
{
    if (!pWnd || !pPlace || pWnd == pPlace || !pWnd->m_hWnd || !pPlace->m_hWnd)
        return;
    CRect place;
    pPlace->GetWindowRect(&place);
    // GetWindowRect gives screen coordinates, while MoveWindow expects a child's position in its
    // parent's client area.
    dialog.ScreenToClient(&place);
    CRect own;
    pWnd->GetWindowRect(&own);
    pWnd->MoveWindow(place.left, place.top, place.Width(), own.Height());
}

void Show(CWnd* pWnd, bool bShow)
{
    if (pWnd && pWnd->m_hWnd)
        pWnd->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// The up-down arrows that belong to an editor, if any.
CSpinButtonCtrl* SpinOf(CWnd* pEditor)
{
    // The arrows are found among the editor's siblings by their buddy, so dialogs need not
    // register them.
    CWnd* parent = pEditor ? pEditor->GetParent() : nullptr;
    for (int i = 0; parent && i < parent->GetChildCount(); ++i)
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(parent->GetChild(i)); spin && spin->GetBuddy() == pEditor)
            return spin;
    return nullptr;
}

// Shows or hides an editor together with its arrows.
void ShowEditor(CWnd* pEditor, bool bShow)
{
    Show(pEditor, bShow);
    Show(SpinOf(pEditor), bShow);
}

bool Owns(const CWnd* pWnd, LPARAM lParam)
{
    // lParam of a control's WM_COMMAND is its window handle. It is 0 for menus and accelerators,
    // which the handle test keeps from matching an unbound control.
    return pWnd && pWnd->m_hWnd && reinterpret_cast<HWND>(lParam) == pWnd->m_hWnd;
}

} // namespace

void CGridEditStrip::Attach(CDialog& dialog, CFlexGrid& grid)
{
    m_pDialog = &dialog;
    m_pGrid = &grid;
    FlexGridEvents& e = grid.m_events;
    // Unmark paints the current cell, so it has to run while the cell being left is still current.
    e.LeaveCell = [this] { Unmark(); };
    e.RowColChange = [this] {
        SetEditing(false);
        ShowEditorFor(m_pGrid->GetCol());
        LoadEditor();
    };
    e.SelChange = [this] {
        SetEditing(false);
        Mark();
        FocusGrid();
    };
    e.KeyDown = [this](short*, short) { FocusEditor(); };
    e.MouseDown = [this](short nButton, short, long, long) {
        if (nButton == 2)
            FocusEditor();
    };
}

void CGridEditStrip::SetEditor(long nCol, CWnd& editor)
{
    m_editors[nCol] = &editor;
    // An editor serving several columns is listed once, so loops over this list treat it once. The
    // editor registered first sets the place of the others in Arrange.
    if (std::find(m_distinctEditors.begin(), m_distinctEditors.end(), &editor) == m_distinctEditors.end())
        m_distinctEditors.push_back(&editor);
}

void CGridEditStrip::SetListButtons(CWnd* pAdd, CWnd* pDelete, const CString& deleteQuestion, UINT nQuestionType)
{
    m_pAdd = pAdd;
    m_pDelete = pDelete;
    m_deleteQuestion = deleteQuestion;
    m_nQuestionType = nQuestionType;
}

void CGridEditStrip::SetConfirmButtons(CWnd* pConfirm, CWnd* pCancel)
{
    m_pConfirm = pConfirm;
    m_pCancel = pCancel;
}

void CGridEditStrip::Arrange()
{
    if (!m_pDialog)
        return;
    for (CWnd* editor : m_distinctEditors) {
        MoveOnto(*m_pDialog, editor, m_distinctEditors.front());
        // The arrows stay at the editor's right edge.
        if (CSpinButtonCtrl* spin = SpinOf(editor)) {
            // Read after the editor has moved, so the arrows follow it to its new place.
            CRect box, arrows;
            editor->GetWindowRect(&box);
            spin->GetWindowRect(&arrows);
            m_pDialog->ScreenToClient(&box);
            spin->MoveWindow(box.right, box.top, arrows.Width(), box.Height());
        }
    }
    MoveOnto(*m_pDialog, m_pConfirm, m_pAdd);
    MoveOnto(*m_pDialog, m_pCancel, m_pDelete);
    SetEditing(false);
    if (m_pGrid)
        ShowEditorFor(m_pGrid->GetCol());
}

CWnd* CGridEditStrip::EditorOf(long nCol) const
{
    const auto it = m_editors.find(nCol);
    return it == m_editors.end() ? nullptr : it->second;
}

CWnd* CGridEditStrip::GetShownEditor() const { return m_pGrid ? EditorOf(m_pGrid->GetCol()) : nullptr; }

bool CGridEditStrip::IsDataRow(long nRow) const
{
    return m_pGrid && nRow >= m_pGrid->GetFixedRows() && nRow < m_pGrid->GetRows();
}

CWnd* CGridEditStrip::FocusedEditor() const
{
    CWnd* focus = CWnd::GetFocus();
    for (CWnd* editor : m_distinctEditors)
        if (focus && (focus == editor || focus->GetParent() == editor))
            return editor;
    return nullptr;
}

void CGridEditStrip::Mark()
{
    if (!m_pGrid || !IsDataRow(m_pGrid->GetRow()))
        return;
    m_pGrid->SetCellBackColor(kMarkBack);
    m_pGrid->SetCellForeColor(kMarkFore);
}

void CGridEditStrip::Unmark()
{
    if (!m_pGrid || !IsDataRow(m_pGrid->GetRow()))
        return;
    m_pGrid->SetCellBackColor(kPlainBack);
    m_pGrid->SetCellForeColor(kPlainFore);
}

void CGridEditStrip::ShowEditorFor(long nCol)
{
    CWnd* shown = EditorOf(nCol);
    // Editors are compared by pointer, so one shared by the old and new columns is not hidden in
    // between. In a column without an editor all of them are hidden.
    for (CWnd* editor : m_distinctEditors)
        if (editor != shown)
            ShowEditor(editor, false);
    ShowEditor(shown, true);
}

void CGridEditStrip::LoadEditor()
{
    CWnd* editor = GetShownEditor();
    if (!editor || !m_pGrid)
        return;
    const CString text = m_pGrid->GetText();
    if (auto* combo = dynamic_cast<CComboBox*>(editor)) {
        // A failed search also gives -1, so text missing from the list clears the selection.
        // Selecting by program sends no CBN_SELCHANGE, hence loading commits nothing.
        combo->SetCurSel(text.IsEmpty() ? -1 : combo->FindStringExact(-1, text));
        return;
    }
    editor->SetWindowText(LoadText ? LoadText(text) : text);
}

void CGridEditStrip::FocusEditor()
{
    CWnd* editor = GetShownEditor();
    if (!editor || !editor->IsWindowEnabled() || !(editor->GetStyle() & WS_VISIBLE))
        return;
    editor->SetFocus();
    if (auto* combo = dynamic_cast<CComboBox*>(editor))
        combo->ShowDropDown(TRUE);
}

void CGridEditStrip::FocusGrid()
{
    if (!m_pGrid)
        return;
    // SetFocus delivers the old editor's EN_KILLFOCUS before it returns, and OnCommand must see
    // the flag by then. The former value is restored so that a nested call does not clear it
    // early.
    const bool was = m_bLeaving;
    m_bLeaving = true;
    m_pGrid->SetFocus();
    m_bLeaving = was;
}

void CGridEditStrip::CommitEdit(bool bTrim)
{
    CWnd* editor = GetShownEditor();
    // Combo boxes are left out because they commit through CommitCombo, and header rows are never
    // written.
    if (!editor || !m_pGrid || !IsDataRow(m_pGrid->GetRow()) || dynamic_cast<CComboBox*>(editor))
        return;
    CString text;
    editor->GetWindowText(text);
    if (bTrim)
        text.Trim();
    m_pGrid->SetText(text);
    if (Commit)
        Commit(m_pGrid->GetRow(), m_pGrid->GetCol(), text);
}

void CGridEditStrip::CommitCombo(CComboBox& combo)
{
    if (!m_pGrid || !IsDataRow(m_pGrid->GetRow()) || combo.GetCurSel() < 0)
        return;
    CString text;
    combo.GetLBText(combo.GetCurSel(), text);
    m_pGrid->SetText(text);
    if (Commit)
        Commit(m_pGrid->GetRow(), m_pGrid->GetCol(), text);
    FocusGrid();
}

void CGridEditStrip::SetEditing(bool bEditing)
{
    // Only a strip with confirm and cancel buttons swaps them in.
    if (!m_pConfirm || !m_pCancel)
        bEditing = false;
    m_bEditing = bEditing;
    Show(m_pAdd, !bEditing);
    Show(m_pDelete, !bEditing);
    Show(m_pConfirm, bEditing);
    Show(m_pCancel, bEditing);
}

void CGridEditStrip::EnableForCount(long nCount)
{
    // 增加 is not touched, so an empty array can still get its first element.
    const BOOL enable = nCount > 0;
    if (m_pDelete && m_pDelete->m_hWnd)
        m_pDelete->EnableWindow(enable);
    for (CWnd* editor : m_distinctEditors) {
        if (editor->m_hWnd)
            editor->EnableWindow(enable);
        if (CSpinButtonCtrl* spin = SpinOf(editor))
            spin->EnableWindow(enable);
    }
}

void CGridEditStrip::Refill()
{
    if (!m_pGrid)
        return;
    // Without a Fill callback the data rows already in the grid are counted: 5 rows with 1 fixed
    // give 4.
    const long count = Fill ? Fill() : m_pGrid->GetRows() - m_pGrid->GetFixedRows();
    EnableForCount(count);
    // For an empty array under one header row this is row 0, which Mark passes over.
    MakeCurrent(m_pGrid->GetRows() - 1, 0);
    // These steps are called outright, so the result does not depend on which events MakeCurrent
    // raised.
    SetEditing(false);
    ShowEditorFor(0);
    LoadEditor();
    Mark();
    FocusGrid();
}

void CGridEditStrip::MakeCurrent(long nRow, long nCol)
{
    if (!m_pGrid)
        return;
    m_pGrid->SetBackColor(kPlainBack);
    m_pGrid->SetForeColor(kPlainFore);
    m_pGrid->SetRow(nRow);
    m_pGrid->SetCol(nCol);
}

BOOL CGridEditStrip::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT code = HIWORD(wParam);
    for (CWnd* editor : m_distinctEditors) {
        if (!Owns(editor, lParam))
            continue;
        if (auto* combo = dynamic_cast<CComboBox*>(editor)) {
            if (code == CBN_SELCHANGE) {
                CommitCombo(*combo);
                return TRUE;
            }
            return FALSE;
        }
        if (code == EN_SETFOCUS && !m_bLeaving) {
            SetEditing(true);
            return TRUE;
        }
        if (code == EN_KILLFOCUS) {
            // Focus going to the cancel button must not commit, or its reload would find the cell
            // already changed. Focus going to confirm commits here untrimmed and again on the
            // click: " 12 " is written first, then "12". The Commit callback must therefore accept
            // repeated calls and text with blanks.
            if (!m_bLeaving && CWnd::GetFocus() != m_pCancel)
                CommitEdit(false);
            return TRUE;
        }
        return FALSE;
    }
    if (code != BN_CLICKED)
        return FALSE;
    if (Owns(m_pAdd, lParam)) {
        if (Append)
            Append();
        // Refill selects the last row, which is where an element added at the end appears.
        Refill();
        return TRUE;
    }
    if (Owns(m_pDelete, lParam)) {
        const long row = m_pGrid ? m_pGrid->GetRow() : -1;
        // Only IDOK deletes, so the question type must offer an OK button; with MB_YESNO neither
        // answer would remove the row.
        if (IsDataRow(row) && AfxMessageBox(m_deleteQuestion, m_nQuestionType) == IDOK) {
            if (Remove)
                Remove(row);
            Refill();
        }
        return TRUE;
    }
    if (Owns(m_pConfirm, lParam)) {
        CommitEdit(true);
        SetEditing(false);
        FocusGrid();
        return TRUE;
    }
    if (Owns(m_pCancel, lParam)) {
        LoadEditor();
        SetEditing(false);
        FocusGrid();
        return TRUE;
    }
    return FALSE;
}

BOOL CGridEditStrip::OnEnter()
{
    CWnd* editor = FocusedEditor();
    if (!editor)
        return FALSE;
    if (auto* combo = dynamic_cast<CComboBox*>(editor))
        CommitCombo(*combo);
    else
        CommitEdit(false);
    // The text is committed by now, and FocusGrid suppresses the commit that the focus loss would
    // otherwise repeat.
    SetEditing(false);
    FocusGrid();
    return TRUE;
}

BOOL CGridEditStrip::OnEscape()
{
    if (!FocusedEditor())
        return FALSE;
    Abandon();
    return TRUE;
}

void CGridEditStrip::Abandon()
{
    // The cell still holds the last committed text, so reloading from it discards whatever was
    // typed since.
    LoadEditor();
    SetEditing(false);
    FocusGrid();
}
