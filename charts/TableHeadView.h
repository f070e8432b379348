#pragma once
// The column titles of the work table, above it and again below it in the
// bar-chart frame: the indentation cell, then one title per column of the
// table setting, frozen columns first, as tall as the time-scale header
// beside it. The user drags a column's right border to change its width
// and a scrolled column's title to move it among the scrolled columns. It
// scrolls sideways with the table by whole columns. It also draws the
// titles of printed pages and of the exported picture of the sheet.

#include "charts/WorkTablePane.h"

class CTableHeadView : public CWorkTablePane {
    DECLARE_DYNCREATE(CTableHeadView)
public:
    // The cursor resource over a title that can be moved.
    static constexpr UINT kMoveCursor = 163;

    enum DragState {
        dragNone = 0,
        dragWidth = 3,
        dragColumn = 5,
        hoverBorder = 7,
        hoverTitle = 9,
    };

    CTableHeadView();
    ~CTableHeadView() override;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;
    // Indentation and all columns wide, the time-scale header high.
    CSize GetDrawingSize() override;

    // Raised title cells from the first visible scrolled column, through a
    // buffer of the clip box.
    void DrawForScreen(CDC* pDC);
    // Outlined title cells at the context's origin: on a printer from the
    // first scrolled column, on any other context (the exported picture)
    // from the first visible one.
    void DrawForPrint(CDC* pDC);

    int GetFirstScrolledColumn() const { return GetGeometry().GetFirstScrolledColumn(); }
    int HitTestColumn(int x, int y, BOOL bFixedPart) const;
    int GetColumnLeft(int nColumn) const { return GetGeometry().GetColumnLeft(nColumn); }
    BOOL IsOnColumnBorder(CPoint point) const;
    BOOL IsInColumnTitle(CPoint point) const;

    int GetDragState() const { return m_nDragState; }

    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;

private:
    void UpdateScrollRange(bool bReset);
    void SetHoverState(CPoint point);
    void InvertColumnLine(int x);
    // The caption in the cell's text area, centred from top to bottom.
    void DrawCaption(CDC* pDC, int nColumn, const CRect& cell) const;

    int m_nDragState = dragNone;
    BOOL m_bButtonDown = FALSE;
    CPoint m_ptLast;
    CPoint m_ptDown;
    int m_nPressedColumn = -1;
    CRect m_rcDragOutline;
};
