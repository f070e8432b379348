#pragma once
// The ruler pane: shows the time-scale header of the document's main
// project above (top ruler) or below (bottom ruler) a time-scaled chart, and
// scrolls horizontally with the chart through the splitter's shared scroll
// bar. It keeps no data of its own beyond its two flags; the header comes
// from the project's time scale.

#include "platform/core/WinTypes.h"
#include "viewkit/NetPlanView.h"

class CCalendar;

class CCalandarView : public CNetPlanView {
    DECLARE_DYNCREATE(CCalandarView)
public:
    CCalandarView();
    ~CCalandarView() override;

    // 1: the top ruler (elapsed days at the top, the scale's own unit next
    // to the chart below); 0: the bottom ruler, mirrored.
    void SetTopRuler(BYTE bTop) { m_bTopRuler = bTop; }
    BYTE IsTopRuler() const { return m_bTopRuler; }
    // Whether the scale is drawn and sized with its extension widths.
    void SetUseExtends(BYTE bUse) { m_bUseExtends = bUse; }
    BYTE GetUseExtends() const { return m_bUseExtends; }

    // The scale's width and the header's height.
    CSize GetDrawingSize() override;
    // Draws the header into a printer or preview context at (0, 0) over
    // nWidth pixels; frames place the context's origin first.
    void PrintScale(CDC* pDC, int nWidth);

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // Screen paints only, double-buffered; printing goes through PrintScale.
    void OnDraw(CDC* pDC) override;
    // Scrolls by the base view's steps, moves the pixels already shown and
    // repaints only the uncovered strip. Thumb tracking does not scroll;
    // the thumb position at the end of the drag does.
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;

private:
    CCalendar* GetScale() const;
    // The drawing size and, with a shared scroll bar, its range.
    void UpdateSize();

    BYTE m_bTopRuler = 1;
    BYTE m_bUseExtends = 0;
};
