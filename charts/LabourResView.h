#pragma once
// The labour curve pane of the labour row, under the time-scaled arrow
// diagram and under the bar chart: the project's daily labour as a step
// curve over the same time axis, with an amount axis, its ticks and the red
// line of the last node. It shows either the curve computed from the works'
// labour (drawing mode 1) or the ranges the user entered (mode 0); only in
// mode 0 can a drag along the pane enter a new range through the labour-range
// dialog. The pane scrolls sideways with its column through the splitter's
// shared bar.
//
// Client coordinates are drawing coordinates less the scroll origin; dates
// are placed with the time scale's extension widths exactly when the arrow
// diagram above staggers its nodes (never in the bar-chart frame).

#include <cstdint>

#include "model/BaseProject.h"
#include "model/LabourResLine.h"
#include "platform/core/WinTypes.h"
#include "viewkit/NetPlanView.h"
#include "viewkit/SidePanes.h"
#include "viewkit/ToolTip2.h"

class CLabourCurveSetting;
class CNode;

class CLabourResView : public CNetPlanView, public ILabourPane {
    DECLARE_DYNCREATE(CLabourResView)
public:
    CLabourResView();
    ~CLabourResView() override;

    // The window, then its tip.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;

    void SetInGantFrame(BYTE bInGantFrame) override { m_bInGantFrame = bInGantFrame; }
    BYTE IsInGantFrame() const { return m_bInGantFrame; }
    void SetUseExtends(BYTE bUseExtends) override { m_bUseExtends = bUseExtends; }
    BYTE GetUseExtends() const { return m_bUseExtends; }
    void SetOwnCaption(BYTE bOwnCaption) override { m_bOwnCaption = bOwnCaption; }
    BYTE HasOwnCaption() const { return m_bOwnCaption; }

    // Both bind the project, take the extension flag from the frame the pane
    // sits in, size the drawing and the shared bar and compute the curve.
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // Nothing while the program has no main window. The computed curve is
    // computed again first when the works changed since it last was.
    void OnDraw(CDC* pDC) override;
    // The scale's width by the client's height.
    CSize GetDrawingSize() override;

    // Axis, end line, curve and arrowhead, moved by minus the origin.
    void DrawLabour(CDC* pDC, int nOriginX, int nOriginY);
    // Scale and step curve between top and bottom.
    void DrawCurve(CDC* pDC, int nOriginX, int nOriginY, int nAxisX, int nTop, int nBottom);
    // Unit label, title and ticks; returns the point of the largest amount
    // on the axis (y 0 when the amount has no scale).
    CPoint DrawScale(CDC* pDC, int nAxisX, int nTop, int nBottom, int nMaxAmount);
    // The largest daily amount of the shown list, 0 at least.
    int GetMaxAmount() const;
    // The dotted XOR rectangle of the range drag; drawn again it goes.
    void DrawTrackRect(int x1, int y1, int x2, int y2);

    BOOL IsTracking() const { return m_bTracking; }
    CToolTip2& GetTip() { return m_tip; }
    int GetHScrollPos() const { return m_nHScrollPos; }
    CPoint GetScrollOrigin() const { return m_ptOrigin; }
    // How often the computed curve was computed, for tests of when it is.
    int GetCurveComputations() const { return m_nCurveComputations; }

    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

private:
    void Refresh();
    void BindProject();
    // A first and a last node and at least one work.
    bool HasNetwork() const;
    // Only the entered ranges can be dragged out, in the modes that do not
    // edit with the mouse otherwise.
    bool CanDragRange() const;
    const CLabourCurveSetting* GetLabourSetting() const;
    const CLabourResLineArray* GetShownList() const;
    // Where a node stands on the pane's scale, in drawing pixels.
    int NodeX(const CNode* pNode) const;
    // Computes the project's curve and notes the works it was computed from.
    void ComputeCurve();
    std::uint64_t CurveSourceStamp() const;
    // The start and end of a drag from the press to x (client).
    void DragDates(int x, COleDateTime& start, COleDateTime& end) const;
    void ShowStatus(CPoint point);
    void ShowDragTip(CPoint point);
    void AutoScroll(CPoint point);
    BOOL IsTitleShown(CDC* pDC) const;
    void DrawTitle(CDC* pDC, const CRect& area, int nOriginX, int nOriginY);

    CPoint m_ptPress{0, 0};
    CPoint m_ptCurrent{0, 0};
    BOOL m_bTracking = FALSE;
    CToolTip2 m_tip;
    BYTE m_bInGantFrame = 0;
    BYTE m_bUseExtends = 0;
    BYTE m_bOwnCaption = 1;
    const CLabourResLineArray* m_pCurve = nullptr;
    const CLabourResLineArray* m_pRanges = nullptr;
    const CWorkPtrArray* m_pWorks = nullptr;

    std::uint64_t m_nCurveStamp = 0;
    bool m_bCurveComputed = false;
    int m_nCurveComputations = 0;
};
