#pragma once
// The precedence (activity-on-node) diagram: every work is a box drawn from
// the chosen node-box template, standing in the column of its logic start
// level on the row of its arrow; every relation is a link from one box side
// to another, the sides named by the relation type; an expanded sub-project
// shows a start box and an end box around its own works; row-annotation
// bands may run across the diagram.
//
// An update places every box and routes every link once and indexes them
// by their bounds (and the box centres by row for the routes' detour test);
// a paint draws only the boxes and links its clip box meets, links first so
// that boxes cover them, and a hit test looks only at what lies under the
// point.

#include <map>
#include <memory>
#include <vector>

#include "diagrams/DiagramCellIndex.h"
#include "diagrams/DiagramScrollView.h"
#include "diagrams/LinkRoute.h"
#include "diagrams/PertGrid.h"
#include "model/BaseProject.h"
#include "platform/core/OleDateTime.h"
#include "viewkit/HitRecord.h"

class CActiveBox;
class CBaseProject;
class CWork;

class CPertView : public CDiagramScrollView {
    DECLARE_DYNCREATE(CPertView)
    DECLARE_MESSAGE_MAP()
public:
    // Hit kinds of this view.
    enum HitKind {
        hitLeftThird = 0,
        hitRightThird = 1,
        hitMiddleThird = 2,
        hitRightTab = 3,  // the finish side
        hitLeftTab = 4,   // the start side
        hitLinks = 5,     // one or more links, listed in the hit records
        hitNothing = 6,
    };

    CPertView();
    ~CPertView() override;

    BOOL DestroyWindow() override;

    // Both skip everything without a main window. The first resets the
    // gesture state and scrolls to the origin; later ones keep the scroll
    // position and clear the picked row.
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    void OnDraw(CDC* pDC) override;
    // G + the widest logic end level's column, RG + the lowest row; the
    // window's own size where that is not positive.
    CSize GetDrawingSize() override;
    // Annotations, links and boxes at the context's origin.
    void DrawOverview(CDC* pDC) override;

    // Drawing in client coordinates of a view scrolled to (sx, sy).
    void DrawRowAnnotations(CDC* pDC, int sx, int sy);
    void DrawNetwork(CDC* pDC, int sx, int sy);

    // The grid of the chosen template and the precedence settings, as the
    // last update (or paint) found it.
    const CPertGrid& GetGrid() const { return m_grid; }
    int GetRowPitch() const { return m_grid.RowPitch(); }
    // The centre of a work's box (its end box: the column before its logic
    // end level) in client coordinates; FALSE when the work has no arrow to
    // give it a row.
    BOOL GetBoxCentre(const CWork* pWork, BOOL bEndBox, int sx, int sy, CPoint& centre) const;
    // The link between two works' boxes for a relation of that type, in
    // client coordinates; FALSE when either work has no box.
    BOOL RouteLink(const CWork* pFrom, BOOL bFromEndBox, const CWork* pTo, BOOL bToEndBox, int nType, int sx, int sy,
                   CLinkRoute& route) const;

    // Hit testing (PertHitTest.cpp): fills the hit records and the state for
    // a client point and sets the cursor for what it found.
    void HitTest(int x, int y, CHitState& state);
    void SetCursorForHit(int nKind);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;

    // Drag feedback in XOR on the client area: drawing a figure twice
    // erases it. The rubber line is dotted, rectangles solid, both yellow.
    void XorLine(int x1, int y1, int x2, int y2);
    void XorRect(int l, int t, int r, int b);

    // Mouse editing by the document's edit mode (PertMouse.cpp).
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;

    // The row a vertical drag dropped at client height y lands on: row 1
    // takes everything above one and a half row pitches down the drawing,
    // each further row one pitch.
    int RowAtClientY(int y) const;

    const CHitState& GetHitState() const { return m_hitState; }
    const CHitRecordArray& GetHitRecords() const { return m_arrHitRecords; }
    BOOL IsDragActive() const { return m_bDragActive; }

    // When set, a paint draws every box and link instead of those its clip
    // box meets; for tests that prove the skipping changes nothing.
    static void SetPaintEverything(bool bAll);

protected:
    // Takes the feedback of a running drag along with the content.
    void ShiftGesture(int nBar, int nChange) override;

    // Gesture state of the mouse editing.
    BOOL m_bDragActive = FALSE;
    BOOL m_bFeedbackShown = FALSE;
    CPoint m_ptDragCurrent{0, 0};
    CPoint m_ptDragAnchor{0, 0};
    CWork* m_pPressWork = nullptr;
    CHitState m_hitState;
    CHitRecordArray m_arrHitRecords;

private:
    // What the update placed, in drawing coordinates.
    struct DrawnBox {
        CWork* work = nullptr;
        CPoint centre;
        COLORREF colour = 0;
        int width = 1;
    };
    struct DrawnLink {
        CLinkRoute route;
        COLORREF colour = 0;
        int width = 1;
    };
    // The box of a work of the flat work list and the links its successor
    // relations make, start box to start box, for the hit test.
    struct HitBox {
        CWork* work = nullptr;
        int index = 0; // in the flat work list
        CPoint centre;
    };
    struct HitLink {
        int box = 0; // the predecessor's place in the flat work list
        CWork* predecessor = nullptr;
        CWork* successor = nullptr;
        COleDateTimeSpan lag{0.0};
        int type = 0;
        CLinkRoute route;
    };
    // Box centres of one placement (start or end column), by centre height,
    // each row's x sorted: the boxes a link may pass over.
    using CentreRows = std::map<int, std::vector<int>>;

    BOOL HasMainWindow() const;
    int GetEditMode() const;
    // Nothing hit, nothing pressed: kind 6 in this view.
    void ResetHitState();
    // A copy of the chosen template, bound to the project; null when the
    // settings name no template.
    std::unique_ptr<CActiveBox> TakeTemplate() const;
    // The grid of that template under the current settings.
    CPertGrid GridOf(const CActiveBox* pTemplate) const;
    int LinkStyle() const;
    // The row of a work's arrow; FALSE without one.
    BOOL RowOf(const CWork* pWork, int& nRow) const;
    int ColumnOf(const CWork* pWork, BOOL bEndBox) const;
    bool BoxOnLink(const CLinkRoute& straight, BOOL bEndPlacement) const;

    // Everything an update finds: grid, boxes, links and their indexes.
    void BuildLayout();
    void PlaceBoxes(CBaseProject& project);
    void PlaceLinks(CBaseProject& project);
    void AddLink(const CWork* pFrom, BOOL bFromEnd, const CWork* pTo, BOOL bToEnd, int nType, COLORREF cr, int nWidth);
    void PlaceHitItems();
    void LinkColour(const CWork* pWork, COLORREF& cr, int& nWidth) const;
    void BoxColour(const CWork* pWork, COLORREF& cr, int& nWidth) const;
    void BeginDrag();
    void EndDrag();
    void ShowPointerStatus(CPoint point);
    void ReleaseAdd(CPoint point);
    void ReleaseAdjust(CPoint point);
    // The works of the flat work list whose boxes meet the rubber band.
    void WorksInBand(CWorkPtrArray& works) const;
    void ReleaseFlowBand();
    void ShowTotalDuration();
    void DrawBox(CDC* pDC, CActiveBox& box, const DrawnBox& item, int sx, int sy);
    // The drawing rectangle a paint must cover.
    CRect DrawingClip(CDC* pDC, int sx, int sy) const;

    CPertGrid m_grid;
    int m_nStyle = 0;
    std::vector<DrawnBox> m_boxes;  // drawing order
    std::vector<DrawnLink> m_links; // drawing order
    std::vector<HitBox> m_hitBoxes; // the flat work list's order
    std::vector<HitLink> m_hitLinks;
    CDiagramCellIndex m_boxCells;
    CDiagramCellIndex m_linkCells;
    CDiagramCellIndex m_hitBoxCells;
    CDiagramCellIndex m_hitLinkCells;
    CentreRows m_startCentres;
    CentreRows m_endCentres;
    BOOL m_bInitialising = FALSE;
};
