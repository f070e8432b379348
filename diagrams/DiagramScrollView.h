#pragma once
// A diagram view that scrolls by its own two scroll bars, as the logic
// arrow diagram and the precedence diagram do (no splitter, no rulers that
// follow): lines, pages, thumb, top and bottom on both axes, the keys,
// scrolling by a line while a drag nears an edge, and the navigation map's
// scroll-to message. Positions are clamped to 0..range maximum in 32 bits.
//
// The content moves with the scroll origin. A derived view that draws drag
// feedback on the window takes it away, and moves what it anchors on the
// drawing, in ShiftGesture, which runs before the content moves.

#include "viewkit/NetPlanView.h"

class CDiagramScrollView : public CNetPlanView {
    DECLARE_DYNAMIC(CDiagramScrollView)
    DECLARE_MESSAGE_MAP()
public:
    // Both scroll bars belong to the window from its creation.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Vertical: line = the vertical line step, page = the client height.
    // A move shorter than the client height scrolls the window and repaints
    // only the strip it uncovers; a longer one repaints everything.
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    // Horizontal: line and page = the horizontal steps; always a whole
    // repaint.
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    // Page Up, Page Down, Home and End scroll up and down (sideways with
    // Ctrl); the arrows scroll a line their way.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The navigation map's request: wParam the vertical position, lParam
    // the horizontal one; the horizontal scroll runs first. Answers 0.
    LRESULT OnScrollToPoint(WPARAM wParam, LPARAM lParam);

protected:
    // Ranges 0..cx and 0..cy on the bars and in m_nHScrollMax and
    // m_nVScrollMax. bToOrigin puts both positions and the origin at 0;
    // otherwise the positions stay, pulled back inside a range that shrank.
    void SetScrollRanges(const CSize& size, BOOL bToOrigin);
    // While a drag runs: one line right when x is past the right edge less
    // 2, left when x is before the left edge plus 2, and likewise down and
    // up, on the axes asked for.
    void ScrollAtEdge(CPoint point, BOOL bHorizontal, BOOL bVertical);
    // Runs before the content moves nChange pixels along nBar (SB_HORZ or
    // SB_VERT; positive is right or down). The base does nothing.
    virtual void ShiftGesture(int nBar, int nChange);

private:
    // Moves the position of nBar to nNew (already clamped) and the content
    // with it.
    void MoveTo(int nBar, int nNew);
    void RefreshNavigator();
};
