#pragma once
// The row-annotation table left of the time-scaled arrow diagram: one white
// cell per column of the row-annotation setting, each labelling a band of the
// diagram's rows with its caption. The cells stand one under the other; a
// cell of n rows spans n layer spacings, so every band ends half a frame
// height's rest above a row boundary of the diagram. The table scrolls up and
// down with the diagram through the splitter's shared bar of their row.

#include "viewkit/NetPlanView.h"

class CRowFlagTableView : public CNetPlanView {
    DECLARE_DYNCREATE(CRowFlagTableView)
public:
    CRowFlagTableView();
    ~CRowFlagTableView() override;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // Screen paints through a buffer; a printer gets the table from the
    // drawing's origin.
    void OnDraw(CDC* pDC) override;
    // The window's width by the lowest row of the diagram's live lines and
    // nodes (the window's height while there is none).
    CSize GetDrawingSize() override;

    // Scrolls by the base view's line step and the client height; thumb
    // tracking does not scroll, the thumb's release does.
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;

    // The bands into pDC: from the drawing's origin on a printer, else
    // moved up by the scroll position.
    void DrawBands(CDC* pDC);

    int GetVScrollPos() const { return m_nVScrollPos; }
    CPoint GetScrollOrigin() const { return m_ptOrigin; }

private:
    void UpdateSize();
    bool HasNetwork() const;
};
