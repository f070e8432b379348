#pragma once
// Where the work table and its column head put rows, columns and cells on
// the screen, for one scroll position and client size. The table is the
// indentation, the frozen columns (together the fixed part, which never
// scrolls sideways) and the scrolled columns; sideways it scrolls by whole
// columns, up and down by whole rows.
//
// Every cell and row owns its borders: a column of width w at left x covers
// x .. x + w - 1 and draws its border line on x + w - 1, so the next column
// starts at x + w. Rows alike: the rows of the client area start at y 1 and a
// row of height h at top y covers y .. y + h - 1 with its lower border on the
// last of them. The head's titles, the table's cells, the hit tests and the
// width drag of the head all use these same edges, so the borders of head and
// table line up and the drag zone lies on the border the user sees.
//
// Positions are 32-bit; sums are taken wide and pinned.

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

class CGantViewDoc;

// A cell by display row and display column; -1 for none.
struct CTableCell {
    int nRow = -1;
    int nColumn = -1;
    bool operator==(const CTableCell& other) const { return nRow == other.nRow && nColumn == other.nColumn; }
    bool operator!=(const CTableCell& other) const { return !(*this == other); }
};

// What a navigation key asks for: the new cell and the direction of the one
// further line step taken when the cell first had to be scrolled into view.
struct CTableKeyMove {
    bool bMoves = false;
    CTableCell cell;
    int nStepX = 0;   // -1 left, 1 right
    int nStepY = 0;   // -1 up, 1 down
};

class CWorkTableGeometry {
public:
    // How close to a row's lower border or a column's right edge a press
    // must be to grab it.
    static constexpr int kBorderTolerance = 2;

    CWorkTableGeometry(const CGantViewDoc& doc, int nHScrollPos, int nVScrollPos, CSize client);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nColumns; }
    // The frozen-column count, at most the column count.
    int GetFrozenCount() const { return m_nFrozen; }
    int GetIndentWidth() const { return m_nIndent; }
    int GetFixedWidth() const { return m_nFixed; }
    int GetColumnWidth(int nColumn) const;
    int GetRowHeight(int nRow) const;

    // The scrolled column drawn right after the fixed part: from the first
    // scrolled column, widths are added while their sum is below the scroll
    // position (at most the last column; the frozen count when nothing
    // scrolls).
    int GetFirstScrolledColumn() const { return m_nFirstColumn; }
    // The first row whose top is at or below the scroll position.
    int GetFirstVisibleRow() const { return m_nFirstRow; }
    // The rows and scrolled columns that show at least one pixel in the
    // client area; last < first when there is none.
    void GetVisibleRange(int& nFirstRow, int& nLastRow, int& nFirstColumn, int& nLastColumn) const;

    // Client x of a column's left edge: frozen columns after the indentation,
    // scrolled ones after the fixed part counted from the first visible one.
    int GetColumnLeft(int nColumn) const;
    // Client y of a row's top (1 for the first visible row).
    int GetRowTop(int nRow) const;
    // The row across the client width: top .. bottom - 1 are its pixels.
    CRect GetRowRect(int nRow) const;
    // The cell's pixels, right and bottom exclusive.
    CRect GetCellRect(int nRow, int nColumn) const;
    CPoint GetCellOrigin(int nRow, int nColumn) const;
    BOOL IsValidCell(int nRow, int nColumn) const;
    // Wholly inside the client area.
    BOOL IsCellVisible(int nRow, int nColumn) const;

    // The column under a client x: -1 for a negative x; in the fixed part
    // the frozen column containing it with bFixedPart (the indentation
    // counts as column 0), else -1; in the scrolled part the scrolled column
    // containing it, or -1 past the last column.
    int HitTestColumn(int x, BOOL bFixedPart) const;
    // The visible row whose pixels contain y (-1 above or below the rows),
    // and the column as HitTestColumn gives it.
    CTableCell HitTest(int x, int y, BOOL bFixedPart) const;

    // In the fixed part, within the tolerance of its row's lower border,
    // not on the first display row.
    BOOL IsOnRowBorder(CPoint point) const;
    // In the fixed part, inside a work or sub-project row that shows a work,
    // more than the tolerance away from both of its borders, not on the first
    // display row.
    BOOL IsInRowMoveArea(CPoint point) const;
    // Head, with nHeight its drawing height: above that height, on a column
    // (the fixed part included), within the tolerance left of its right
    // edge.
    BOOL IsOnColumnBorder(CPoint point, int nHeight) const;
    // Head: above the height, on a scrolled column, at least twice the
    // tolerance inside both of its edges.
    BOOL IsInColumnTitle(CPoint point, int nHeight) const;

    // Change of the horizontal position for a scroll code, in whole columns:
    // a line is the width of the previous (left) or the current (right)
    // non-empty scrolled column, a page the client width less the fixed
    // part. The caller clamps.
    long long GetHScrollChange(UINT nCode, int nThumb, int nMax) const;
    // Vertically in whole rows, as the bar chart beside the table scrolls.
    long long GetVScrollChange(UINT nCode, int nThumb, int nMax) const;

    // Tab, Shift+Tab and the arrows from the current cell; Home and End
    // (with Ctrl also up or down) set the column (and the row). The cell must
    // exist to move; columns left of the first scrolled one are never
    // reached. Other keys (PageUp and PageDown among them) give no move.
    CTableKeyMove GetKeyMove(UINT nKey, BOOL bShift, BOOL bCtrl, CTableCell current) const;

private:
    const CGantViewDoc* m_doc;
    int m_nHScrollPos;
    int m_nVScrollPos;
    CSize m_client;
    int m_nRows;
    int m_nColumns;
    int m_nFrozen;
    int m_nIndent;
    int m_nFixed;
    int m_nFirstColumn;
    int m_nFirstRow;
};
