#pragma once
// The bar chart pane of the bar-chart frame: one band per display row of
// the outline of works, the bar of each work and sub-project row on the
// project's time scale, relation links between the bars and the progress
// front line. Everything the chart derives from the project (the bar
// pieces and classes in each work's bar record, the links, the front line)
// is rebuilt once per document update; drawing and hit testing only read it.
//
// Drawing coordinates: x is the time scale's x of a date without extension
// widths, y the sum of the heights of the rows above plus the offset in the
// row. Client coordinates are drawing coordinates minus the scroll origin.
// The chart scrolls sideways in pixels and up and down in whole rows,
// together with the other panes of its splitter row and column.

#include <vector>

#include "charts/FrontPoint.h"
#include "charts/FrontPointIndex.h"
#include "charts/GantHitInfo.h"
#include "charts/GantLinkBoxes.h"
#include "charts/GantLinkRec.h"
#include "charts/GantRowTops.h"
#include "charts/ShownWorks.h"
#include "model/BaseProject.h"
#include "model/RowBands.h"
#include "viewkit/HitRecord.h"
#include "viewkit/NetPlanView.h"
#include "viewkit/ToolTip2.h"

class CGantSeting;
class CGantViewDoc;
class CSuperNode;
class CWorkExtraList;

// Sent by the work table when its current row changes: lParam the display
// row to bring into view. Returns 0.
constexpr UINT WM_GANT_SCROLLTOROW = WM_USER + 100;

class CGantView : public CNetPlanView {
    DECLARE_DYNCREATE(CGantView)
    DECLARE_MESSAGE_MAP()
public:
    CGantView();
    ~CGantView() override;

    // The view's window, then its live tip.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;

    // Both do nothing while the program has no main window.
    // The first update also resets the hit and drag state and the scroll
    // position, and clears the rebuild flags of the works and the project.
    void OnInitialUpdate() override;
    // A full refresh whatever the hint.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // The scale's width without extensions by the height of all rows.
    CSize GetDrawingSize() override;

    // The time grid, the plan start and finish lines, the links, the rows
    // and the front line; on the screen through a buffer at the scroll
    // origin, on a printer or preview straight at the origin (0, 0).
    void OnDraw(CDC* pDC) override;
    // Every row meeting the context's clip box and the line under the last
    // row. The origins are the scroll origin (0, 0 when printing); bar
    // centres passed to the row helpers are drawing y.
    void DrawRows(CDC* pDC, int x0, int y0);
    // The pieces of the work's bar with its progress and float lines.
    void DrawBar(CDC* pDC, const CWork* pWork, const CWorkExtraList& record, int yBar, int x0, int y0) const;
    // The start, finish and late markers and the milestone and end flags.
    void DrawEndShapes(CDC* pDC, const CWork* pWork, int yBar, int x0, int y0) const;
    void DrawSummaryBar(CDC* pDC, const CWork* pSummary, int yBar, int x0, int y0) const;
    // Label slot nSlot of the work at x; xRight is the bar's end for the
    // centred slots 0 and 3. The y values are client pixels.
    void DrawLabels(CDC* pDC, const CWork* pWork, int x, int yTop, int nSlot, int nBandHeight, int xRight) const;
    void DrawLinks(CDC* pDC, int x0, int y0) const;
    // When set, every paint visits every row and every link, whatever its
    // clip box; what it draws must be the same. For tests.
    static void SetPaintEveryRow(bool bAll);

    // The layout of a display row whose top lies at yTop.
    void GetRowLayout(const CSuperNode* pNode, int yTop, int (&heights)[kLabelSlotCount], int& top, int& middle,
                      int& bottom, int& barY) const;
    void BuildBarSegments(CWork* pWork, CWorkExtraList& record) const;
    void BuildLinks(CGantLinkRecArray& links) const;
    // The points of every qualifying row and the corners of the line
    // through the works on the front.
    void BuildFrontLine();
    // The line as the last update found it, moved by minus the scroll
    // position given.
    void DrawFrontLine(CDC* pDC, int nScrollX, int nScrollY) const;
    void CollectStartWorks(CWorkPtrArray& works) const;
    void CollectFrontWorks(CWorkPtrArray& works) const;
    // Whether a work or sub-project row showed the work at the last update.
    BOOL IsWorkShown(const CWork* pWork) const { return m_shownWorks.Contains(pWork); }
    int GetFirstVisibleRow() const;
    // Binds the view to its own document's main project.
    void RebindProject();

    // The pane-5 text of the project's total duration.
    void SetTotalDurationText();

    const CGantLinkRecArray& GetLinks() const { return m_links; }
    const CFrontPointArray& GetFrontPoints() const { return m_frontPoints; }
    const std::vector<CPoint>& GetFrontLine() const { return m_frontLine; }
    const CGantHitInfo& GetHitInfo() const { return m_hit; }
    CGantViewDoc* GetGantDoc() const { return m_pGantDoc; }
    CGantSeting* GetGantSetting() const { return m_pGantSetting; }
    int GetVScrollPos() const { return m_nVScrollPos; }
    int GetHScrollPos() const { return m_nHScrollPos; }
    CPoint GetScrollOrigin() const { return m_ptOrigin; }

    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;

    // Mouse editing, in client pixels. What lies under the point: a part of
    // a work's bar, its front-line point, relation links or nothing. Stored
    // as the hit record (the link end of a link drag stays), with the bar
    // centre of every work row looked at recorded in its work, and the
    // cursor set for the edit mode.
    CGantHitInfo HitTest(int x, int y);
    // The links near the point become the link candidates; the record gets
    // kind 8 and the last candidate's predecessor, or kind 9 and no work.
    void HitTestLinks(CGantHitInfo& hit, int x, int y);
    void SetHitCursor(const CGantHitInfo& hit);
    // "FF", "SF", "SS", or "FS" for any other type.
    static CString GetRelationTypeText(int nType);
    const CHitRecordArray& GetLinkHits() const { return m_linkHits; }
    BOOL IsDragging() const { return m_bDragging; }
    const CToolTip2& GetTip() const { return m_tip; }

    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    // The pointer's position, date and work in the status bar, and the
    // feedback of a running drag.
    void OnMouseMove(UINT nFlags, CPoint point) override;
    // Starts the drag of the edit mode and the part pressed: a link from a
    // bar end, a bar's start or finish, its progress, or a band.
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    // Ends a drag and hands its gesture to the project that owns the works.
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    // Adds, edits or deletes the work or relation under the pointer.
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    // Scrolls the chart with the other panes of its frame.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

protected:
    LRESULT OnScrollToRow(WPARAM wParam, LPARAM lParam);

    // A 1-pixel dotted XOR line or rectangle outline on the client area;
    // drawing it again removes it.
    void DrawXorLine(int x1, int y1, int x2, int y2);
    void DrawXorRect(int x1, int y1, int x2, int y2);
    // The marks of an edge drag from the origin to the point: the line along
    // the bar, its twin nOffset pixels above (negative) or below, and the
    // upright joining them at the point.
    void DrawXorEdgeMarks(CPoint last, int nOffset);

    int GetEditMode() const;
    bool HasWorks() const;
    // Everything after the grid, for a project with works.
    void DrawChart(CDC* pDC, int x0, int y0);
    void Bind();
    void UpdateScrollRanges();
    // Lays out every bar row: bar centre, class and critical copy, and the
    // pieces of every work (bAll) or only of those that ask for it.
    void LayOutBarRows(bool bAll);
    // The work's front-line point in client pixels; false without one.
    bool FindFrontPoint(const CWork* pWork, CPoint& point) const;
    // A line or page of the shared bar, through the splitter.
    void ScrollThroughSplitter(int nBar, UINT nCode);
    CPoint ToDrawing(CPoint point) const;
    // The date under a client x.
    COleDateTime DateAtClientX(int x) const;
    // A drag keeps the mouse and the cursor inside the client area, between
    // the two client x given.
    void BeginDrag(CPoint origin, int nClipLeft, int nClipRight);
    void EndDrag();
    void ShowDragTipAtPress(CPoint point);
    void ShowPointerStatus(CPoint point, const COleDateTime& date);
    void MoveDragFeedback(CPoint point, const COleDateTime& date);
    void AutoScroll(CPoint point, bool bVertical);
    void ReleaseLinkDrag(CPoint point);
    void ReleaseEditDrag(CPoint point);
    void ReleaseBandDrag(bool bFlow);
    // Moves a running drag along with a scroll of the content.
    void ShiftDragForVScroll(int nChange);
    void ShiftDragForHScroll(int nChange);

    CPlanSetting* m_pPlanSetting = nullptr;
    CGantSeting* m_pGantSetting = nullptr;
    CGantViewDoc* m_pGantDoc = nullptr;
    CGantLinkRecArray m_links;
    BOOL m_bDragging = FALSE;
    CPoint m_ptDragLast;
    CPoint m_ptDragOrigin;
    CWork* m_pLinkSourceWork = nullptr;
    // Where an edit drag was pressed, in drawing pixels: released on the
    // same spot it is a click and changes nothing.
    CPoint m_ptPressDrawing;
    CGantHitInfo m_hit;
    CHitRecordArray m_linkHits;   // the links under the cursor at the last link hit test
    CFrontPointArray m_frontPoints;
    CToolTip2 m_tip;

    // Derived at each update: the works on bar rows and the corners of the
    // front line.
    CShownWorks m_shownWorks;
    std::vector<CPoint> m_frontLine;
    // Each work's front-line point, for the hit test.
    CFrontPointIndex m_frontPointIndex;
    // The tops of the display rows and the boxes of the links at the last
    // update, for painting.
    CGantRowTops m_rowTops;
    CGantLinkBoxes m_linkBoxes;
};
