#pragma once
// The base of every view that shows a project: the diagrams, the time-scale
// rulers, the bar chart and the tables. It links the view to the document's
// main project and its display settings, keeps the scroll bookkeeping the
// derived views drive, and offers the operations through which frames, the
// navigation map and the print preview reach any pane without knowing its
// class. Drawing coordinates are pixels of the whole drawing; client
// coordinates differ from them by the scroll origin (drawing = client +
// origin). Scroll positions and steps are 32-bit, so large drawings never
// wrap.

#include "platform/ui/View.h"

class CPlanSetting;
class CVelkoryject;

// Sent by the navigation map: wParam the new vertical scroll position,
// lParam the new horizontal one. Views that do not scroll to it answer 0.
constexpr UINT WM_DIAGRAM_SCROLLTO = WM_USER + 101;

// The Esc key of the in-place accelerator table.
constexpr UINT ID_CANCEL_EDIT_SRVR = 32769;

class CNetPlanView : public CView {
    DECLARE_DYNCREATE(CNetPlanView)
    DECLARE_MESSAGE_MAP()
public:
    CNetPlanView();
    ~CNetPlanView() override;

    CVelkoryject* GetProject() const { return m_pProject; }
    CPlanSetting* GetPlanSetting() const { return m_pSetting; }

    // Binds the view to the document's main project and its settings, then
    // runs the first update. Derived views call it first.
    void OnInitialUpdate() override;
    // The base draws nothing.
    void OnDraw(CDC* pDC) override;
    // nScrollCode: low byte the horizontal request, high byte the vertical
    // one. Each request that is a scroll-bar code other than the thumb
    // position is sent to the view itself as WM_HSCROLL / WM_VSCROLL with
    // position 0; TRUE when anything was sent.
    BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE) override;
    // The wheel scrolls as the view's own line scrolling does: a notch is
    // the desktop's number of SB_LINEUP / SB_LINEDOWN, through the splitter's
    // shared bar when the view has one (so the panes of its row or column
    // follow), else to the view itself. Vertical, or across with Shift or
    // when the view has nothing to scroll vertically; Ctrl is not scrolling.
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;

    // The visible part of the drawing, in drawing coordinates.
    virtual void GetViewRect(LPRECT lpRect) const;
    // The whole drawing at the context's origin, for the navigation map.
    virtual void DrawOverview(CDC* pDC);
    // Size of the whole drawing in pixels; (0, 0) in the base.
    virtual CSize GetDrawingSize();
    // Draws the whole view into pDC through the view's own OnDraw, as
    // frames do to print or export a pane.
    void DrawTo(CDC* pDC);
    void ClientToDrawing(LPPOINT lpPoint) const;
    void DrawingToClient(LPPOINT lpPoint) const;

    // While set, a derived view that scrolled asks the navigation map to
    // redraw; the map clears it while it scrolls the view itself.
    BOOL m_bUpdateNavigator = 1;

protected:
    // Live drag feedback XOR-ed onto the window, so that drawing it a
    // second time takes it away again: a dotted 1-pixel line, and the
    // outline of a rectangle in a 1-pixel pen of that style.
    void XorDottedLine(int x1, int y1, int x2, int y2, COLORREF cr = RGB(0, 0, 0));
    void XorOutline(int l, int t, int r, int b, int nPenStyle, COLORREF cr);
    // The outline of an ellipse of radii rx and ry around (x, y) in a
    // dotted black 1-pixel pen, XOR-ed likewise.
    void XorDottedEllipse(int x, int y, int rx, int ry);
    void OnCancelEditSrvr();
    LRESULT OnDiagramScrollTo(WPARAM wParam, LPARAM lParam);

    CPlanSetting* m_pSetting = nullptr;
    CVelkoryject* m_pProject = nullptr;
    CSize m_sizeDrawing{0, 0};
    CPoint m_ptOrigin{0, 0};
    int m_nVScrollMax = 0;
    int m_nVScrollPos = 0;
    int m_nHScrollPos = 0;
    int m_nHScrollMax = 0;
    int m_nHPageStep = 180;
    int m_nHLineStep = 30;
    int m_nVPageStep = 180;
    int m_nVLineStep = 30;

private:
    bool CanScroll(int nBar) const;
    void ScrollLine(int nBar, UINT nCode);

    // Wheel turns smaller than a notch, kept until they add up to one.
    int m_nWheelRest = 0;
};
