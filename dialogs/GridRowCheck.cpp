/*
 * Checks grid rows and single integer cells before a dialog accepts them. The row check stops at
 * the first faulty row and changes no cell.
 */
#include "dialogs/GridRowCheck.h"

#include <cerrno>
#include <cstdlib>

#include "platform/core/MessageBox.h"

namespace {

bool IsFilled(const CFlexGrid& grid, long nRow, long nCol)
{
    // A column outside the grid counts as empty.
    if (nCol < 0 || nCol >= grid.GetCols())
        return false;
    CString text = grid.GetTextMatrix(nRow, nCol);
    text.Trim();
    return !text.IsEmpty();
}

} // namespace

int CheckGridRows(CFlexGrid& grid, const std::vector<long>& required, const std::vector<long>& optional,
                  LPCTSTR lpszPrefix)
{
    for (long row = grid.GetFixedRows(); row < grid.GetRows(); ++row) {
        std::size_t filled = 0;
        for (long col : required)
            filled += IsFilled(grid, row, col) ? 1 : 0;
        bool extra = false;
        for (long col : optional)
            extra = extra || IsFilled(grid, row, col);
        // With two required columns, 2 filled pass, 1 fails, and 0 pass only when no optional
        // column is filled.
        const bool sound = filled == required.size() || (filled == 0 && !extra);
        if (sound)
            continue;
        const int n = static_cast<int>(row - grid.GetFixedRows() + 1);
        CString message;
        message.Format("%s%d行数据有错,列数据不能为空。", lpszPrefix ? lpszPrefix : "", n);
        ShowMessageBox(message, "错误", MB_ICONERROR);
        grid.SetFocus();
        return n;
    }
    return 0;
}

BOOL CheckWholeNumber1To256(const CString& text)
{
    CString s = text;
    s.Trim();
    // strtol reports overflow only through errno, so an old value must be cleared first. The end
    // test refuses leftovers, such as ".5" in "12.5".
    errno = 0;
    char* end = nullptr;
    const long value = s.IsEmpty() ? 0 : std::strtol(s, &end, 10);
    if (!s.IsEmpty() && errno == 0 && end && *end == '\0' && value >= 1 && value <= 256)
        return TRUE;
    AfxMessageBox("数据输入错误？你必须输入1-256的整数！", MB_OK);
    return FALSE;
}
