#pragma once
// The time-scaled arrow diagram, the main view of a project: the
// activity-on-arrow network on the time scale, one arrow per work, the
// event nodes as numbered ellipses at their event dates. Each work's arrow
// is cut into pieces (working time, float, interruptions, rest days) laid
// out from its dates through the time scale and kept in the work's first
// drawing cache.
//
// An update does the work of the update once: the pieces of every work,
// the front-line candidates and the front line itself, the progress point
// of every work, and the indexes through which a paint finds what it must
// draw and where legs cross rows. A paint only draws, and only what lies in
// its clip box.

#include <map>
#include <memory>
#include <vector>

#include "diagrams/ArrowGeometry.h"
#include "diagrams/CrossingIndex.h"
#include "diagrams/DiagramCellIndex.h"
#include "diagrams/ArrowLabels.h"
#include "model/CalendarData.h"
#include "model/VelkoryProject.h"
#include "platform/core/LogFont.h"
#include "viewkit/HitRecord.h"
#include "viewkit/NetPlanView.h"
#include "viewkit/ToolTip2.h"

class CDashLine;
class CFont;
class CRelatLine;
class CWork;
class CWorkExtraList;
class CWorkLine;

// Work arrows of the project's line list; not owned.
using CScaleArrowItemArray = CTypedPtrArray<CObArray, CWorkLine*>;

class CScaleArrowView : public CNetPlanView {
    DECLARE_DYNCREATE(CScaleArrowView)
    DECLARE_MESSAGE_MAP()
public:
    CScaleArrowView();
    ~CScaleArrowView() override;

    // First fill: resets the gesture state, lays the diagrams out again and
    // scrolls to the origin. Later updates rebuild the drawing data and keep
    // the scroll position. Both skip everything without a main window.
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    void OnDraw(CDC* pDC) override;
    // Width of the time scale, height of the lowest node or arrow; the
    // window's own size where that is below 1.
    CSize GetDrawingSize() override;
    // The whole diagram at the context's origin for the navigation map:
    // nodes and arrows without labels, floats or bridges.
    void DrawOverview(CDC* pDC) override;

    // Rebuilds the pieces of one work arrow in the work's drawing cache.
    void LayoutWorks(CWorkLine* pLine, CWorkExtraList* pRecord);
    // The work arrows the progress front line may pass through, by y.
    void CollectFrontLineCandidates();
    void SortFrontLineCandidates();
    const CScaleArrowItemArray& GetFrontLineCandidates() const { return m_arrFrontLineCandidates; }

    // The four points of an arrow in client coordinates, as hit testing
    // and the drawing both read them.
    void GetWorkLinePoints(CLine* pLine, CPoint& from, CPoint& to, CPoint& fromBend, CPoint& toBend, int sx,
                           int sy) const;
    void GetRelationLinePoints(CLine* pLine, CPoint& from, CPoint& to, CPoint& fromBend, CPoint& toBend, int sx,
                               int sy) const;
    // The points a work arrow is drawn through. An arrow between nodes of
    // one x is a straight vertical like a dummy arrow, whatever its row; one
    // without a row (y = -1) between nodes of different x runs on its from
    // node's row. FALSE when an end node is missing.
    BOOL GetDrawnWorkArrowPoints(CLine* pLine, CArrowPoints& points, int sx, int sy) const;

    // The x of a work's progress point on the time scale: its early start
    // moved by its done time in its own calendar.
    int GetProgressX(const CWork& work) const;

    // The works the front line passes through (see FindFrontLineWorks) and
    // the works whose arrows start at a node nothing arrives at.
    void FindFrontLineWorks(CWorkPtrArray& works);
    void CollectStartWorks(CWorkPtrArray& works);
    // Whether a milestone work ends at the node.
    BOOL HasMilestone(CNode* pNode);

    // Drawing, in client coordinates of a view scrolled to (sx, sy).
    void DrawDiagram(CDC* pDC, int sx, int sy);
    void DrawNodes(CDC* pDC, int sx, int sy);
    void DrawLines(CDC* pDC, int sx, int sy);
    void DrawWorkArrow(CDC* pDC, CWorkLine* pLine, int sx, int sy);
    void DrawFloatPart(CWork* pWork, CWorkExtraList* pRecord, CDC* pDC, CPoint fromBend, CPoint toBend, int nWidth,
                       COLORREF cr, int nProgressX, int sx, int sy);
    void DrawRelationLine(CDC* pDC, CRelatLine* pLine, int sx, int sy);
    void DrawWorkLabels(CDC* pDC, CWork* pWork, CPoint fromBend, CPoint toBend);
    void DrawRelationLabels(CDC* pDC, CRelatLine* pLine, CPoint fromBend, CPoint toBend);
    void DrawLegWithBridges(CDC* pDC, int x, int y1, int y2, int sx, int sy);
    // Draws the dashed leg through to (x, y2).
    void DrawDashedLegWithBridges(CDC* pDC, CDashLine& dash, int x, int y1, int y2, int sx, int sy);
    void DrawFrontLine(CDC* pDC, int sx, int sy);

    // The point size of a node number of that many digits in a node of
    // these radii: min(rx, ry) x 5 / 4, divided by 1 for one digit and by
    // digits x 3 / 5 (single precision) for more.
    static int NodeNumberPointSize(int rx, int ry, int nDigits);
    // "总工期:%d天" or "总工期:%d小时" for a duration in days; empty for a
    // time unit that is neither.
    static CString TotalDurationText(const COleDateTimeSpan& duration, int nTimeUnit);

    // When set, a paint visits every node and arrow instead of those its
    // clip box can show, measures every label and draws every leg whole;
    // for tests that prove the skipping changes nothing.
    static void SetPaintEverything(bool bAll);

    // The window comes first, then its tooltip, which it owns.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;

    // Hit testing (ScaleArrowHitTest.cpp): fills the hit records and the
    // state for a client point and sets the cursor for what it found.
    void HitTest(int x, int y, CHitState& state);
    void SetCursorForHit(int nKind);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;

    // Drag feedback in XOR on the client area: drawing a figure twice
    // erases it (ScaleArrowFeedback.cpp).
    void XorLine(int x1, int y1, int x2, int y2);
    void XorRect(int l, int t, int r, int b);
    void XorNode(int x, int y);

    // Mouse editing by the document's edit mode (ScaleArrowMouse.cpp).
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;

    // Scrolling and keys, always through the frame's splitter so that the
    // rulers and side panes follow (ScaleArrowScroll.cpp).
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    LRESULT OnScrollToPoint(WPARAM wParam, LPARAM lParam);

    const CHitState& GetHitState() const { return m_hitState; }
    const CHitRecordArray& GetHitRecords() const { return m_arrHitRecords; }
    const CToolTip2& GetToolTip() const { return m_toolTip; }
    BOOL IsDragActive() const { return m_bDragActive; }
    int GetLayerSpacing() const { return m_nLayerSpacing; }
    BOOL GetStagger() const { return m_bStagger; }

protected:
    // Feedback and gesture state of the mouse editing.
    CRect m_rectMoved{0, 0, 0, 0};
    BOOL m_bFeedbackDrawn = FALSE;
    CWork* m_pDraggedWork = nullptr;
    CScaleArrowItemArray m_arrFrontLineCandidates;
    // Press point (left, top) and current point (right, bottom).
    CRect m_rectRubberBand{0, 0, 0, 0};
    BOOL m_bDragActive = FALSE;
    CHitState m_hitState;
    CHitRecordArray m_arrHitRecords;
    CToolTip2 m_toolTip;

    // Taken from the project on every update.
    int m_nLayerSpacing = 50;
    LOGFONT m_lfNumber{};
    int m_nRadiusY = 9;
    int m_nRadiusX = 9;
    BYTE m_bStagger = 1;
    CLinePtrArray* m_pLines = nullptr;
    CNodePtrArray* m_pNodes = nullptr;

private:
    // Node centres of this diagram: their place on the time scale.
    class CGeometry : public CArrowGeometry {
    public:
        CPoint NodeCentre(const CNode& node) const override;
    };

    struct LineCache {
        const CLine* line = nullptr;
        const CWork* work = nullptr;
        int progressX = -1;
    };

    BOOL HasMainWindow() const;
    int GetEditMode() const;
    // A work arrow's part of the hit test; TRUE when it hit.
    BOOL HitWorkArrow(CLine* pLine, int x, int y, int sx, int sy, CHitState& state);
    void HitDummyArrow(CLine* pLine, int x, int y, int sx, int sy);
    // Gesture helpers (ScaleArrowMouse.cpp, ScaleArrowFeedback.cpp).
    void BeginGesture(const CRect& clip);
    void EndGesture();
    COleDateTime DateAtClientX(int x) const;
    int RowAtClientY(int y) const;
    void ShowPointerStatus(CPoint point);
    void MoveFeedback(CPoint point);
    void ShowAddTip(CPoint point);
    void ShowEditTipAtPress(CPoint point);
    void UpdateEditTip(CPoint point);
    void AutoScroll(CPoint point, int nMode);
    void ReleaseAdd(CPoint point);
    void ReleaseEdit(CPoint point);
    void ReleaseAdjust(CPoint point);
    void ReleaseDeleteBand();
    void ReleaseFlowBand();
    void ScrollThroughSplitter(int nBar, UINT nCode, int nPos);
    // Erases the feedback of a gesture and moves it by a scroll's change.
    void ShiftGestureForHScroll(int nChange);
    void ShiftGestureForVScroll(int nChange);
    static int GridBottom(CDC* pDC, int nBottom);
    // Steps shared by both updates: settings and lists from the project.
    void TakeProjectSettings();
    // Every work's pieces and what the paints need of every line and node;
    // returns the drawing size.
    CSize UpdateDrawingData();
    CSize SizeFor(bool bAnything, LONG nLowest);
    void UpdateScrollBars(const CSize& size);
    void ShowTotalDuration();
    // The indexes a paint finds nodes, arrows and crossings through, and
    // the front line.
    void BuildIndexes();
    bool IsFrontLineCandidate(const CLine* pLine, const CWork* pWork) const;
    void TakeFrontLineCandidates();
    // Walks of the calendars, kept while an update lasts.
    const CWorkingTimeWalk& WalkOf(const CWork& work) const;
    const CWorkingTimeWalk& FindWalk(const CBaseProject& owner, const CString& strCode) const;
    int ComputeProgressX(const CWork& work) const;
    // The cached progress x of the line at that display index when the
    // cache still holds this line and work.
    int GetProgressXAt(INT_PTR nIndex, const CLine* pLine, const CWork* pWork) const;
    // DrawWorkArrow with the arrow's display index for the caches.
    void DrawWorkArrowAt(CDC* pDC, CWorkLine* pLine, INT_PTR nIndex, int sx, int sy);
    // The work of a work arrow, found by its code in the arrow's project.
    CWork* WorkOf(const CLine* pLine) const;
    // The same through the table the update fills as it goes, for the
    // update's own many look-ups.
    CWork* UpdatedWorkOf(const CLine* pLine) const;
    // The work the table holds for the line; null when it holds none.
    CWork* TableWorkOf(const CLine* pLine) const;
    struct LineWork;
    // The table's entry for the line, made when missing; null for a line
    // whose id is no position in its project's lines.
    LineWork* TableEntry(const CLine* pLine) const;
    bool DummyLetsThrough(const CRelatLine* pDummy) const;
    // Asks for the memory the walk over the lines reads some steps ahead.
    void PrefetchLinesAhead(std::size_t nIndex, std::size_t nCount) const;
    void NoteLineWork(const CLine* pLine, CWork* pWork);
    // The front line's points from the works it passes through.
    void BuildFrontLine();
    void DrawArrowLabels(CDC* pDC, const CString* const texts[CArrowLabelPainter::kSlots], CPoint fromBend,
                         CPoint toBend);
    // The box of the points an arrow is drawn through, given its plain
    // work-arrow points.
    CRect LineBox(const CLine* pLine, const CArrowPoints& plain) const;
    COLORREF WorkColour(const CWork* pWork, int& nWidth) const;

    CGeometry m_geometry;
    CCrossingIndex m_crossings;
    CDiagramCellIndex m_nodeCells;
    CDiagramCellIndex m_lineCells;
    std::vector<LineCache> m_lineCaches; // by display line index
    std::vector<CPoint> m_frontLine;     // drawing coordinates, in drawing order
    BOOL m_bFrontLineBuilt = FALSE;      // m_frontLine holds this update's line
    // Per project, by line id: the work arrow and its work, for this update.
    // The answer of DummyLetsThrough for a dummy arrow: -1 not asked yet.
    struct LineWork {
        const CLine* line = nullptr;
        CWork* work = nullptr;
        signed char letsThrough = -1;
    };
    mutable std::vector<std::pair<const CBaseProject*, std::vector<LineWork>>> m_lineWorks;
    int m_labelBytes[CArrowLabelPainter::kSlots] = {-1, -1, -1, -1, -1, -1};
    int m_relationLabelBytes[CArrowLabelPainter::kSlots] = {-1, -1, -1, -1, -1, -1};
    CSize m_sizeUpdated{0, 0}; // the drawing size the last update found
    BOOL m_bInitialising = FALSE;
    BOOL m_bUpdating = FALSE;
    mutable std::vector<std::pair<const CCalendarData*, std::unique_ptr<CWorkingTimeWalk>>> m_walks;
    mutable const CBaseProject* m_pLastWalkOwner = nullptr;
    mutable CString m_strLastWalkCode;
    mutable const CWorkingTimeWalk* m_pLastWalk = nullptr;
    CTimePeriodArray m_runs; // working runs of one work, reused
    std::vector<CWorkLine*> m_candidatesFound;
    // Boxes gathered by the update for the indexes.
    std::vector<CRect> m_nodeBoxes;
    std::vector<CRect> m_lineBoxes;
    // The painter of the paint in progress, so that labels of every arrow
    // share its fonts; null outside a paint.
    CArrowLabelPainter* m_pLabelPainter = nullptr;
};
