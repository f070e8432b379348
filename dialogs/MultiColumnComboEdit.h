#pragma once
// The edit part of a multi-column combo box: it shows the text of the
// combo's edit column and gives back the text of its value column, asking
// the combo box (its parent) with the two private messages.

#include "platform/ui/Controls.h"

// wParam 0, lParam a value-column text: the edit-column text of the first
// item whose value-column text equals it exactly, or 0 when none.
constexpr UINT WM_MULTICOMBO_LOOKUP = 0x800C;
// wParam the buffer's size in bytes, lParam a buffer holding an edit-column
// text: 1 after copying the value-column text of the first item whose
// edit-column text equals it ignoring case into the buffer (at most wParam
// bytes, terminated), else 0 and the buffer unchanged.
constexpr UINT WM_MULTICOMBO_FIND = 0x800D;

class CMultiColumnComboEdit : public CEdit {
    DECLARE_DYNAMIC(CMultiColumnComboEdit)
public:
    // Setting a text shows the edit-column text of the item that has it in
    // the value column (nothing when none has); reading gives the value-
    // column text of the item whose edit-column text is shown, or the text
    // as typed when none matches.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
