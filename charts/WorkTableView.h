#pragma once
// The work table left of the bar chart: one line per display row of the
// outline, one cell per column of the table setting after the outline's
// indentation. The user moves a current cell with the mouse and the keys
// (which selects its work in the project and scrolls the chart to it),
// drags a row's height or a row to another place in the fixed part, opens
// and closes group and sub-project rows, and adds, edits or deletes works
// by double click in the document's edit mode. It scrolls sideways by whole
// columns with its heads and up and down by whole rows with the chart,
// through the splitter's shared bars. Geometry: CWorkTableGeometry.

#include "charts/WorkTablePane.h"

class CSuperNode;

// "查找工作并把光标定位在工作上": the table takes the command and does
// nothing with it.
constexpr UINT ID_FIND_WORK = 32904;

class CWorkTableView : public CWorkTablePane {
    DECLARE_DYNCREATE(CWorkTableView)
    DECLARE_MESSAGE_MAP()
public:
    // Runs from every press to its release; scrolls only while a row is
    // moved past the top or bottom of the pane.
    static constexpr UINT_PTR kAutoScrollTimer = 513;
    // The cursor resource of the row move.
    static constexpr UINT kMoveCursor = 164;

    enum DragState {
        dragNone = 0,
        dragRowHeight = 2,
        dragRowMove = 4,
        hoverRowBorder = 6,
        hoverMoveArea = 8,
    };

    CWorkTableView();
    ~CWorkTableView() override;

    void OnInitialUpdate() override;
    // Binds the outline again, sets the scroll ranges, rolls the group
    // dates up and repaints.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // On the screen the visible rows and columns through a buffer of the
    // clip box; on a printer every row from row 0 and every scrolled column.
    void OnDraw(CDC* pDC) override;
    // Every row and every scrolled column at the context's origin, as on a
    // printer, on any context (the exported picture of the sheet); only the
    // rows that reach the clip box are drawn.
    void DrawSheet(CDC* pDC);
    // Indentation and all columns wide, all rows high.
    CSize GetDrawingSize() override;

    // One display row into rect (top to the inclusive bottom border, from
    // x 0), with the scrolled columns nFirst .. nLast after the frozen ones.
    void DrawRow(const CSuperNode* pNode, CDC* pDC, int nFirstColumn, int nLastColumn, const CRect& rect);
    // Moves the current cell; returns the previous one.
    CTableCell SetCurrentCell(int nRow, int nColumn);
    // Draws the row straight into the window when it shows.
    void RedrawRow(int nRow);
    // Puts the row before the target, in the target's parent.
    void MoveRow(CSuperNode* pRow, CSuperNode* pTarget);
    // Scrolls by splitter line steps until the cell shows.
    void EnsureCellVisible(int nRow, int nColumn);

    // Milliseconds between two auto-scroll steps, from the next press on.
    void SetAutoScrollPeriod(UINT nPeriod) { m_nTimerPeriod = nPeriod; }

    CTableCell GetCurrentCell() const { return m_current; }
    int GetDragState() const { return m_nDragState; }
    UINT_PTR GetTimerId() const { return m_nTimerId; }
    int GetVScrollPos() const { return m_nVScrollPos; }

    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;

protected:
    void OnFindWork() {}

private:
    void UpdateScrollRanges();
    // The rows in the clip box: with bSheet from row 0 and every scrolled
    // column, else the rows and columns the window shows.
    void DrawTable(CDC* dc, bool bSheet);
    int GetEditMode() const;
    // The hover test at a point: the cursor and state 6 or 8, or back to 0.
    void SetHoverState(CPoint point);
    // A line step of the shared bar, through the splitter so that the
    // other panes follow.
    void ScrollLine(int nBar, UINT nCode);
    // The page keys move the current row by the rows the page scrolled.
    void PageRows(UINT nCode, CTableCell& target);
    void InvertRowLine(int y);
    void DrawCells(const CSuperNode* pNode, CDC* pDC, int nFirstColumn, int nLastColumn, int top, int bottom,
                   bool bSummary, int& nRight);
    void DrawIndentBands(const CSuperNode* pNode, CDC* pDC, int top, int bottom);

    BOOL m_bButtonDown = FALSE;
    CPoint m_ptLast;
    CPoint m_ptDown;
    BOOL m_bRowResizing = TRUE;
    BOOL m_bRowMoving = TRUE;
    CRect m_rcDragOutline;
    UINT_PTR m_nTimerId = 0;
    // A step a tenth of a second while the row is held past the edge.
    UINT m_nTimerPeriod = 100;
    CTableCell m_current;
    int m_nDragState = dragNone;
    CTableCell m_pressed;
};
