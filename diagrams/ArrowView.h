#pragma once
// The logic arrow diagram: the project's activity-on-arrow network without
// a time scale. Every node stands in the column of its logic level, W (the
// logic line length) wide, centred at (level + 1) x W - W / 2; every work
// arrow leaves its node vertically, runs along its own row and enters its
// to node vertically; dummy arrows are dashed. The view scrolls by its own
// bars.
//
// An update takes the settings and the network from the project and builds
// the indexes a paint finds its nodes, arrows and leg crossings through; a
// paint only draws, and only what reaches its clip box.

#include <vector>

#include "diagrams/ArrowGeometry.h"
#include "diagrams/ArrowLabels.h"
#include "diagrams/CrossingIndex.h"
#include "diagrams/DiagramCellIndex.h"
#include "diagrams/DiagramScrollView.h"
#include "model/VelkoryProject.h"
#include "platform/core/LogFont.h"
#include "viewkit/HitRecord.h"

class CDashLine;
class CRelatLine;
class CWork;
class CWorkLine;

class CArrowView : public CDiagramScrollView {
    DECLARE_DYNCREATE(CArrowView)
public:
    CArrowView();
    ~CArrowView() override;

    // First fill: resets the gesture state, lays the diagrams out again,
    // clears the picked row and scrolls to the origin. Later updates keep
    // the scroll position and the gesture. Nothing without a main window.
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // The paint fills the background itself.
    BOOL OnEraseBkgnd(CDC* pDC) override;

    void OnDraw(CDC* pDC) override;
    // Width: the largest (level + 1) x W of the nodes; height: the lowest
    // node or arrow row. The window's own size where either is not
    // positive.
    CSize GetDrawingSize() override;
    // The whole diagram at the context's origin: plain nodes and arrows
    // with their heads; no numbers, labels, flags or bridges.
    void DrawOverview(CDC* pDC) override;

    // The four points of an arrow in client coordinates of a view scrolled
    // to (sx, sy). FALSE when an end node is missing.
    BOOL GetWorkArrowPoints(CLine* pLine, CPoint& from, CPoint& to, CPoint& fromBend, CPoint& toBend, int sx,
                            int sy) const;
    BOOL GetRelationLinePoints(CLine* pLine, CPoint& from, CPoint& to, CPoint& fromBend, CPoint& toBend, int sx,
                               int sy) const;
    // The node's centre in drawing coordinates.
    CPoint NodeCentre(const CNode& node) const { return m_geometry.NodeCentre(node); }
    int GetColumnWidth() const { return m_nColumnWidth; }

    // Drawing, in client coordinates of a view scrolled to (sx, sy).
    void DrawDiagram(CDC* pDC, int sx, int sy);
    void DrawNodes(CDC* pDC, int sx, int sy);
    void DrawLines(CDC* pDC, int sx, int sy);
    void DrawWorkArrow(CDC* pDC, CWorkLine* pLine, int sx, int sy);
    void DrawRelationLine(CDC* pDC, CRelatLine* pLine, int sx, int sy);
    void DrawWorkLabels(CDC* pDC, CWork* pWork, CPoint fromBend, CPoint toBend);
    void DrawRelationLabels(CDC* pDC, CRelatLine* pLine, CPoint fromBend, CPoint toBend);
    void DrawLegWithBridges(CDC* pDC, int x, int y1, int y2, int sx, int sy);
    // Draws the dashed leg through to (x, y2).
    void DrawDashedLegWithBridges(CDC* pDC, CDashLine& dash, int x, int y1, int y2, int sx, int sy);
    // Whether a milestone work ends at the node.
    BOOL HasMilestone(CNode* pNode);

    // When set, a paint visits every node and arrow instead of those its
    // clip box can show; for tests that prove the skipping changes nothing.
    static void SetPaintEverything(bool bAll);

    // Hit testing (ArrowViewHitTest.cpp): fills the hit records and the
    // state for a client point and sets the cursor for what it found.
    void HitTest(int x, int y, CHitState& state);
    void SetCursorForHit(int nKind);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    // "FF", "SF", "SS", or "FS" for anything else.
    static CString GetRelationTypeName(int nType);

    // Drag feedback in XOR on the client area: drawing a figure twice
    // erases it.
    void XorLine(int x1, int y1, int x2, int y2);
    void XorRect(int l, int t, int r, int b);
    void XorNode(int x, int y);

    // Mouse editing by the document's edit mode (ArrowViewMouse.cpp).
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;

    const CHitState& GetHitState() const { return m_hitState; }
    const CHitRecordArray& GetHitRecords() const { return m_arrHitRecords; }
    BOOL IsDragActive() const { return m_bDragActive; }

protected:
    // Takes the drag feedback off before the content scrolls and moves
    // what it is anchored on with the content.
    void ShiftGesture(int nBar, int nChange) override;

    // The members the drawing and the gestures share, taken from the main
    // project on every update; the lists are the project's.
    CLinePtrArray* m_pLines = nullptr;
    CNodePtrArray* m_pNodes = nullptr;
    LOGFONT m_lfNumber{};
    int m_nRadiusY = 9;
    int m_nRadiusX = 9;
    int m_nColumnWidth = 100;
    BOOL m_bDragActive = FALSE;
    BOOL m_bFeedbackShown = FALSE;
    CPoint m_ptDragCurrent{0, 0};
    CPoint m_ptDragAnchor{0, 0};
    CWork* m_pAdjustedWork = nullptr;
    CHitState m_hitState;
    CHitRecordArray m_arrHitRecords;

private:
    // Node centres of this diagram: the column of the logic level.
    class CGeometry : public CArrowGeometry {
    public:
        CPoint NodeCentre(const CNode& node) const override;
        int m_nColumnWidth = 100;
    };

    BOOL HasMainWindow() const;
    int GetEditMode() const;
    void TakeProjectSettings();
    void ShowTotalDuration();
    // The indexes of nodes, arrows and leg crossings, and the longest label
    // texts, for the paints until the next update.
    void BuildIndexes();
    // The work of a work arrow, found by its code in the arrow's project.
    CWork* WorkOf(const CLine* pLine) const;
    COLORREF WorkColour(const CWork* pWork, int& nWidth) const;
    void DrawArrowLabels(CDC* pDC, const CString* const texts[CArrowLabelPainter::kSlots], CPoint fromBend,
                         CPoint toBend);

    // Hit testing and gestures.
    BOOL HitWorkArrow(CLine* pLine, int x, int y, CHitState& state);
    void HitDummyArrow(CLine* pLine, int x, int y);
    void BeginGesture();
    void EndGesture();
    // The drag's figure: the rubber line, the rubber rectangle, or in
    // adjust mode the moved rectangle or node ghost.
    void XorGestureFigure();
    void ShowPointerStatus(CPoint point);
    void ReleaseAdd(CPoint point);
    void ReleaseAdjust(CPoint point);
    void ReleaseDeleteBand();
    void ReleaseFlowBand();
    int RowAtClientY(int y) const;

    CGeometry m_geometry;
    CCrossingIndex m_crossings;
    CDiagramCellIndex m_nodeCells;
    CDiagramCellIndex m_lineCells;
    int m_labelBytes[CArrowLabelPainter::kSlots] = {-1, -1, -1, -1, -1, -1};
    int m_relationLabelBytes[CArrowLabelPainter::kSlots] = {-1, -1, -1, -1, -1, -1};
    BOOL m_bInitialising = FALSE;
    // The painter of the paint in progress; null outside a paint.
    CArrowLabelPainter* m_pLabelPainter = nullptr;
};
