/*
 * Answers where rows, columns and cells lie, which of them a point hits, and how far a scroll code
 * or key should move. The constructor copies the counts and fixed widths and works out the first
 * visible column and row; the position methods add sizes up from there, and the hit tests walk the
 * same sums the other way. Single widths and heights are still read from the document on each
 * call, so an object is good only while the document lives and its table stays unchanged. Nothing
 * here scrolls or selects: callers apply the results.
 */
#include "charts/WorkTableGeometry.h"

#include <algorithm>
#include <climits>

#include "charts/GantRowScroll.h"
#include "model/GantViewDoc.h"
#include "model/SuperNode.h"
#include "platform/ui/Messages.h"

namespace {

int Pin(long long value)
{
    // Half the int range leaves room for arithmetic: even the difference between the largest and
    // the smallest pinned value is just INT_MAX.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN / 2, INT_MAX / 2));
}

} // namespace

CWorkTableGeometry::CWorkTableGeometry(const CGantViewDoc& doc, int nHScrollPos, int nVScrollPos, CSize client)
    : m_doc(&doc), m_nHScrollPos(nHScrollPos), m_nVScrollPos(nVScrollPos), m_client(client)
{
    const CWorkTableSetting& setting = doc.GetTableSetting();
    m_nRows = doc.GetRowCount();
    m_nColumns = setting.GetColumnCount();
    // A negative lock count becomes 0 and one above the column count becomes that count, so loops
    // over the frozen columns stay within the table.
    m_nFrozen = std::clamp(setting.m_nLockedColumns, 0, m_nColumns);
    m_nIndent = doc.GetIndentWidth();
    m_nFixed = doc.GetFixedWidth();

    m_nFirstColumn = m_nFrozen;
    long long sum = 0;
    // Rounds up to whole columns and needs m_nColumns set, because GetColumnWidth checks against
    // it. With one frozen column and scrolled widths of 50, 30 and 40, position 50 gives column 2
    // and position 51 column 3. The last column is the limit, so it stays in view at any position.
    // If all columns are frozen, the result equals the column count and loops over scrolled
    // columns do nothing.
    while (m_nFirstColumn < m_nColumns - 1 && sum < nHScrollPos) {
        sum += GetColumnWidth(m_nFirstColumn);
        ++m_nFirstColumn;
    }
    m_nFirstRow = GetFirstVisibleGantRow(doc, nVScrollPos);
}

int CWorkTableGeometry::GetColumnWidth(int nColumn) const
{
    if (nColumn < 0 || nColumn >= m_nColumns)
        return 0;
    // A negative width counts as 0, so running sums of widths cannot go backwards.
    return std::max(0, m_doc->GetTableSetting().GetColumnWidth(nColumn));
}

int CWorkTableGeometry::GetRowHeight(int nRow) const
{
    return std::max(0, m_doc->GetRowHeight(nRow));
}

void CWorkTableGeometry::GetVisibleRange(int& nFirstRow, int& nLastRow, int& nFirstColumn, int& nLastColumn) const
{
    nFirstRow = m_nFirstRow;
    // One below the first, so a loop from first to last does nothing if no row is added.
    nLastRow = m_nFirstRow - 1;
    long long top = 1;
    // A row counts once its top is inside: with a client height of 50 and rows of 20, the tops 1,
    // 21 and 41 give three rows, the third cut off.
    for (int row = m_nFirstRow; row < m_nRows && top < m_client.cy; ++row) {
        nLastRow = row;
        top += GetRowHeight(row);
    }
    nFirstColumn = m_nFirstColumn;
    nLastColumn = m_nFirstColumn - 1;
    // If the fixed part fills the client width, no scrolled column is reported.
    long long left = m_nFixed;
    for (int column = m_nFirstColumn; column < m_nColumns && left < m_client.cx; ++column) {
        nLastColumn = column;
        left += GetColumnWidth(column);
    }
}

int CWorkTableGeometry::GetColumnLeft(int nColumn) const
{
    long long left = 0;
    if (nColumn < m_nFrozen) {
        left = m_nIndent;
        for (int column = 0; column < nColumn; ++column)
            left += GetColumnWidth(column);
    } else {
        left = m_nFixed;
        for (int column = m_nFirstColumn; column < nColumn; ++column)
            left += GetColumnWidth(column);
        // Columns scrolled out of view get positions left of the fixed part's end. With a fixed
        // part of 100 and column 4 first, column 3 of width 30 starts at 70. At most one of these
        // two loops runs.
        for (int column = nColumn; column < m_nFirstColumn; ++column)
            left -= GetColumnWidth(column);
    }
    return Pin(left);
}

int CWorkTableGeometry::GetRowTop(int nRow) const
{
    long long top = 1;
    for (int row = m_nFirstRow; row < nRow; ++row)
        top += GetRowHeight(row);
    // Rows above the first visible one count back from 1, so their tops come out as 1 or less.
    for (int row = nRow; row < m_nFirstRow; ++row)
        top -= GetRowHeight(row);
    return Pin(top);
}

CRect CWorkTableGeometry::GetRowRect(int nRow) const
{
    const int top = GetRowTop(nRow);
    return CRect(0, top, m_client.cx, Pin(static_cast<long long>(top) + GetRowHeight(nRow)));
}

CRect CWorkTableGeometry::GetCellRect(int nRow, int nColumn) const
{
    const CRect row = GetRowRect(nRow);
    const int left = GetColumnLeft(nColumn);
    return CRect(left, row.top, Pin(static_cast<long long>(left) + GetColumnWidth(nColumn)), row.bottom);
}

CPoint CWorkTableGeometry::GetCellOrigin(int nRow, int nColumn) const
{
    return GetCellRect(nRow, nColumn).TopLeft();
}

BOOL CWorkTableGeometry::IsValidCell(int nRow, int nColumn) const
{
    return nRow >= 0 && nRow < m_nRows && nColumn >= 0 && nColumn < m_nColumns;
}

BOOL CWorkTableGeometry::IsCellVisible(int nRow, int nColumn) const
{
    if (!IsValidCell(nRow, nColumn) || nRow < m_nFirstRow)
        return FALSE;
    // The rectangle alone would not rule these out: a column scrolled away can still have a left
    // edge of 0 or more, under the frozen columns.
    if (nColumn >= m_nFrozen && nColumn < m_nFirstColumn)
        return FALSE;
    const CRect cell = GetCellRect(nRow, nColumn);
    // A cell larger than the client area fails this at any scroll position.
    return cell.top >= 0 && cell.bottom <= m_client.cy && cell.left >= 0 && cell.right <= m_client.cx;
}

int CWorkTableGeometry::HitTestColumn(int x, BOOL bFixedPart) const
{
    if (x < 0)
        return -1;
    if (x < m_nFixed) {
        if (!bFixedPart)
            return -1;
        if (x < m_nIndent)
            return 0;
        long long left = m_nIndent;
        for (int column = 0; column < m_nFrozen; ++column) {
            // Here left is the right edge of the column being tested. A column of width 0 does not
            // move it, so it cannot be hit.
            left += GetColumnWidth(column);
            if (x < left)
                return column;
        }
        return -1;
    }
    long long left = m_nFixed;
    for (int column = m_nFirstColumn; column < m_nColumns; ++column) {
        left += GetColumnWidth(column);
        if (x < left)
            return column;
    }
    return -1;
}

CTableCell CWorkTableGeometry::HitTest(int x, int y, BOOL bFixedPart) const
{
    CTableCell cell;
    long long top = 1;
    // The first row starts at y 1, so y 0 gives no row. With rows of 20, y 20 is still the first
    // visible row and y 21 the next. Row and column are found separately; one can be -1 while the
    // other is valid.
    for (int row = m_nFirstRow; row < m_nRows && top <= y; ++row) {
        top += GetRowHeight(row);
        if (y < top) {
            cell.nRow = row;
            break;
        }
    }
    cell.nColumn = HitTestColumn(x, bFixedPart);
    return cell;
}

BOOL CWorkTableGeometry::IsOnRowBorder(CPoint point) const
{
    if (point.x < 0 || point.x >= m_nFixed)
        return FALSE;
    const int row = HitTest(point.x, point.y, TRUE).nRow;
    // Rejects a miss (-1) together with display row 0.
    if (row <= 0)
        return FALSE;
    const CRect rect = GetRowRect(row);
    // The bottom is exclusive, so the border line is on bottom - 1: a row covering 21..40 is
    // grabbed at y 38, 39 and 40.
    return rect.bottom - 1 - point.y <= kBorderTolerance;
}

BOOL CWorkTableGeometry::IsInRowMoveArea(CPoint point) const
{
    if (point.x < 0 || point.x >= m_nFixed)
        return FALSE;
    const int row = HitTest(point.x, point.y, TRUE).nRow;
    if (row <= 0)
        return FALSE;
    const CSuperNode* node = m_doc->GetRow(row);
    if (node == nullptr || node->GetWork() == nullptr ||
        (node->GetKind() != CSuperNode::kindWork && node->GetKind() != CSuperNode::kindChildProject))
        return FALSE;
    const CRect rect = GetRowRect(row);
    // For a row covering 21..40 this is y 24 to 37, clear of the zone IsOnRowBorder uses. A row
    // lower than 7 pixels has no such area.
    return point.y - rect.top > kBorderTolerance && rect.bottom - 1 - point.y > kBorderTolerance;
}

BOOL CWorkTableGeometry::IsOnColumnBorder(CPoint point, int nHeight) const
{
    if (point.y >= nHeight)
        return FALSE;
    const int column = HitTestColumn(point.x, TRUE);
    if (column < 0)
        return FALSE;
    const long long end = static_cast<long long>(GetColumnLeft(column)) + GetColumnWidth(column);
    // The zone lies left of the edge, since the next pixel already belongs to the next column: at
    // left 100 and width 60, x 158 and 159 match.
    return end - point.x <= kBorderTolerance && point.x - end <= kBorderTolerance;
}

BOOL CWorkTableGeometry::IsInColumnTitle(CPoint point, int nHeight) const
{
    if (point.y >= nHeight || point.x < m_nFixed)
        return FALSE;
    const int column = HitTestColumn(point.x, FALSE);
    if (column < 0)
        return FALSE;
    const long long left = GetColumnLeft(column);
    const long long end = left + GetColumnWidth(column);
    // For the same column x 104 to 156 match; a column narrower than 8 has no title zone and
    // cannot be dragged by it.
    return point.x - left >= 2 * kBorderTolerance && end - point.x >= 2 * kBorderTolerance;
}

long long CWorkTableGeometry::GetHScrollChange(UINT nCode, int nThumb, int nMax) const
{
    switch (nCode) {
    case SB_LINELEFT:
        if (m_nHScrollPos <= 0)
            return 0;
        // Columns of width 0 are passed over; stopping at one would give a change of 0 and the
        // line step would stick there.
        for (int column = m_nFirstColumn - 1; column >= m_nFrozen; --column)
            if (GetColumnWidth(column) > 0)
                return -static_cast<long long>(GetColumnWidth(column));
        return 0;
    case SB_LINERIGHT:
        // Adding the current column's width moves to the next one: from position 0 with widths of
        // 50 and 30, the new position 50 makes the second column first.
        for (int column = m_nFirstColumn; column < m_nColumns; ++column)
            if (GetColumnWidth(column) > 0)
                return GetColumnWidth(column);
        return 0;
    case SB_PAGELEFT:
        return -(static_cast<long long>(m_client.cx) - m_nFixed);
    case SB_PAGERIGHT:
        return static_cast<long long>(m_client.cx) - m_nFixed;
    // SB_THUMBTRACK falls to the default, so the table moves when the thumb is released, not while
    // it is dragged.
    case SB_THUMBPOSITION:
        return static_cast<long long>(nThumb) - m_nHScrollPos;
    case SB_LEFT:
        return -static_cast<long long>(m_nHScrollPos);
    case SB_RIGHT:
        return static_cast<long long>(nMax) - m_nHScrollPos;
    default:
        return 0;
    }
}

long long CWorkTableGeometry::GetVScrollChange(UINT nCode, int nThumb, int nMax) const
{
    return GetGantRowScrollChange(*m_doc, nCode, nThumb, m_nVScrollPos, nMax, m_client.cy);
}

CTableKeyMove CWorkTableGeometry::GetKeyMove(UINT nKey, BOOL bShift, BOOL bCtrl, CTableCell current) const
{
    CTableKeyMove move;
    const int r = current.nRow;
    const int c = current.nColumn;
    const int first = m_nFrozen;
    const int last = m_nColumns - 1;
    // Starts as the current cell, so a key that cannot move leaves it equal and the final test
    // reports no move.
    CTableCell target = current;
    switch (nKey) {
    case VK_TAB:
        if (!bShift) {
            if (c < last) {
                target.nColumn = c + 1;
                move.nStepX = 1;
            } else if (r < m_nRows - 1) {
                // Tab wraps to the next row and Shift+Tab to the one before. With five columns,
                // one frozen, Tab from row 0, column 4 goes to row 1, column 1, and Shift+Tab goes
                // back. The step is then vertical, though the column changes too.
                target = {r + 1, first};
                move.nStepY = 1;
            }
        } else if (c > first) {
            target.nColumn = c - 1;
            move.nStepX = -1;
        } else if (r > 0) {
            target = {r - 1, last};
            move.nStepY = -1;
        }
        break;
    case VK_RIGHT:
        if (c + 1 <= last) {
            target.nColumn = c + 1;
            move.nStepX = 1;
        }
        break;
    case VK_LEFT:
        if (c - 1 >= first) {
            target.nColumn = c - 1;
            move.nStepX = -1;
        }
        break;
    case VK_DOWN:
        if (r + 1 <= m_nRows - 1) {
            target.nRow = r + 1;
            move.nStepY = 1;
        }
        break;
    case VK_UP:
        if (r - 1 >= 0) {
            target.nRow = r - 1;
            move.nStepY = -1;
        }
        break;
    case VK_HOME:
        // Home and End leave both steps at 0, as the target can be any distance away.
        target.nColumn = first;
        if (bCtrl)
            target.nRow = 0;
        break;
    case VK_END:
        target.nColumn = last;
        if (bCtrl)
            target.nRow = m_nRows - 1;
        break;
    default:
        break;
    }
    // The validity test also covers an empty table, where the keys above can produce row or column
    // -1. The last condition rejects moves that would end in a frozen column, such as Down from
    // one. The steps are then cleared, so a refused move asks for no scrolling.
    if (target != current && IsValidCell(target.nRow, target.nColumn) && target.nColumn >= first) {
        move.bMoves = true;
        move.cell = target;
    } else {
        move.nStepX = move.nStepY = 0;
    }
    return move;
}
