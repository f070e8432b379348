#pragma once
// The static splitter of the time-scaled arrow frame and the bar-chart
// frame. Its panes scroll together (every pane of a column horizontally,
// every pane of a row vertically, through the splitter's scroll handlers),
// and it differs from the plain splitter in three ways:
// - a column's horizontal bar and a row's vertical bar are laid along the
//   pane that owns them, not along the splitter's edges;
// - the divider below the first row and the one above the last row can be
//   locked, so the user cannot drag them;
// - with the bottom divider locked, the row above the last one takes the
//   spare height instead of the last row.

#include "platform/ui/SplitterWnd.h"

class CPlanSplitterWnd : public CSplitterWnd {
    DECLARE_DYNAMIC(CPlanSplitterWnd)
public:
    CPlanSplitterWnd();
    ~CPlanSplitterWnd() override;

    // Makes pane (row, col) the owner of exactly the bars given: the
    // horizontal bar of its column and/or the vertical bar of its row (other
    // panes of that column or row lose it). Bars are made when first needed
    // and shown only while their column or row has an owner; a pane owning
    // both also gets a size box in the corner. Throws CResourceException*
    // when a bar cannot be made.
    void SetPaneScrollBars(int row, int col, BOOL bHorz, BOOL bVert);
    BOOL OwnsHorzScrollBar(int row, int col) const;
    BOOL OwnsVertScrollBar(int row, int col) const;

    // Before the first layout: FALSE locks the divider below row 0, or the
    // one above the last row.
    void EnableTopDivider(BOOL bEnable) { m_bTopDividerMovable = bEnable; }
    void EnableBottomDivider(BOOL bEnable) { m_bBottomDividerMovable = bEnable; }
    BOOL IsTopDividerEnabled() const { return m_bTopDividerMovable; }
    BOOL IsBottomDividerEnabled() const { return m_bBottomDividerMovable; }

    void RecalcLayout() override;
    // Locked dividers are no hit: no sizing cursor, no drag. Their crossing
    // with a column divider is that column divider alone.
    int HitTest(CPoint pt) const override;

protected:
    // Sizes the rows into the inside height.
    virtual void LayoutRows(int nHeight);
    // Sizes one row from what is left (nLeft, updated), leaving room for
    // the divider below it. Rows are sized in LayoutRows' order.
    virtual void LayoutRow(CRowColInfo& info, int row, int& nLeft, int nDividerSize);

private:
    bool IsLockedDivider(int rowAbove) const;
    CScrollBar* GetBar(UINT nId) const;
    CScrollBar* MakeBar(UINT nId, DWORD dwStyle);

    BOOL m_owners[16][16][2]{}; // by row, then column: horizontal, vertical
    BOOL m_bTopDividerMovable = TRUE;
    BOOL m_bBottomDividerMovable = TRUE;
    int m_nPrevLaidOutRow = -1;
};
