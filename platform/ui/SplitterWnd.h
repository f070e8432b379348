#pragma once
// The static splitter: a grid of panes (views) separated by dividers, with
// scroll bars shared by the panes of a column (horizontal) and of a row
// (vertical). A bar's scroll message reaches every pane of its column or
// row; DoScroll moves the whole row and column of a view together.
//
// Panes are child windows with ids AFX_IDW_PANE_FIRST + 16 * row + column.
// One row and one column may be hidden at a time: the panes below a hidden
// row (right of a hidden column) are renumbered, so they answer with the
// smaller row (column) number until the row (column) is shown again.

#include <vector>

#include "platform/ui/View.h"
#include "platform/ui/Wnd.h"

struct CRowColInfo {
    int nMinSize;   // below this the row or column is not shown
    int nIdealSize; // the size asked for
    int nCurSize;   // the size of the last layout
};

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    // Hit-test codes: dividers between rows (vSplitterBar1 + row above),
    // between columns (hSplitterBar1 + column to the left), and their
    // crossings (splitterIntersection1 + 15 * row + column).
    enum ESplitType {
        noHit = 0,
        vSplitterBox = 1,
        hSplitterBox = 2,
        bothSplitterBox = 3,
        vSplitterBar1 = 101,
        vSplitterBar15 = 115,
        hSplitterBar1 = 201,
        hSplitterBar15 = 215,
        splitterIntersection1 = 301,
        splitterIntersection225 = 525,
    };

    CSplitterWnd();

    // dwStyle may hold WS_HSCROLL and WS_VSCROLL: then every column gets a
    // shared horizontal bar (id AFX_IDW_HSCROLL_FIRST + column) and every
    // row a shared vertical bar (AFX_IDW_VSCROLL_FIRST + row).
    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST);
    // The pane's view, made by run-time class; sizeInit becomes the ideal
    // width of its column and height of its row.
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetMaxRowCount() const { return m_nMaxRows; }
    int GetMaxColumnCount() const { return m_nMaxCols; }
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    // The height asked for, which the layout gives only to rows that do not
    // take the spare height.
    int GetRowIdealSize(int row) const { return m_pRowInfo.at(static_cast<std::size_t>(row)).nIdealSize; }
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    void SetColumnInfo(int col, int cxIdeal, int cxMin);

    CWnd* GetPane(int row, int col) const;
    BOOL IsChildPane(const CWnd* pWnd, int* pRow, int* pCol) const;
    int IdFromRowCol(int row, int col) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + col; }
    CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr);
    void SetActivePane(int row, int col, CWnd* pWnd = nullptr);

    virtual void RecalcLayout();
    // Client coordinates; one of ESplitType.
    virtual int HitTest(CPoint pt) const;
    // nScrollCode: low byte horizontal, high byte vertical, 0xFF none. The
    // view scrolls, then every other pane of its row (vertically) and of its
    // column (horizontally), each from the same bar position.
    virtual BOOL DoScroll(CView* pViewFrom, UINT nScrollCode, BOOL bDoScroll = TRUE);
    virtual BOOL DoScrollBy(CView* pViewFrom, CSize sizeScroll, BOOL bDoScroll = TRUE);

    // Hiding leaves at least one row (column); showing puts the hidden one
    // back at its place and does nothing when none is hidden.
    void HideRow(int rowHide);
    void ShowRow();
    void HideColumn(int colHide);
    void ShowColumn();
    int GetHiddenRow() const { return m_nHiddenRow; }
    int GetHiddenColumn() const { return m_nHiddenCol; }

    // A shared bar's message goes to every pane of its column (row), the
    // bar set back to its old position before each pane, so that all move
    // by the same amount.
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;

    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnCaptureChanged(CWnd* pWnd) override;

protected:
    // The top-left corner of every visible row (column) after the last
    // layout, in client coordinates.
    int RowTop(int row) const;
    int ColumnLeft(int col) const;
    // Sizes the rows or columns into nSize, the last one taking the rest.
    static void LayoutRowCol(std::vector<CRowColInfo>& info, int nCount, int nSize, int nGap);
    virtual void StartTracking(int ht, CPoint point);
    virtual void StopTracking(BOOL bAccept);

    int m_nMaxRows = 0;
    int m_nMaxCols = 0;
    int m_nRows = 0;
    int m_nCols = 0;
    std::vector<CRowColInfo> m_pRowInfo;
    std::vector<CRowColInfo> m_pColInfo;
    int m_cxSplitterGap = 4;
    int m_cySplitterGap = 4;
    int m_cxBorder = 0;
    int m_cyBorder = 0;
    BOOL m_bHasHScroll = FALSE;
    BOOL m_bHasVScroll = FALSE;
    int m_nHiddenRow = -1;
    int m_nHiddenCol = -1;
    CRowColInfo m_hiddenRowInfo{};
    CRowColInfo m_hiddenColInfo{};
    BOOL m_bTracking = FALSE;
    int m_htTrack = noHit;
    CPoint m_ptTrack;
};

// The splitter whose pane pWnd is, or null.
CSplitterWnd* AfxGetParentSplitter(const CWnd* pWnd);
