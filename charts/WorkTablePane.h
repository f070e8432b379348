#pragma once
// What the work table and its column heads share: the bar-chart state of
// the document, the geometry of rows and columns at the pane's scroll
// position, the width of all columns, sideways scrolling by whole columns
// (so every pane of the table's splitter column stays on the same first
// column) and the outline a drag draws over the pane.

#include "charts/WorkTableGeometry.h"
#include "viewkit/NetPlanView.h"

class CGantViewDoc;

class CWorkTablePane : public CNetPlanView {
    DECLARE_DYNAMIC(CWorkTablePane)
public:
    CWorkTableGeometry GetGeometry() const;
    CGantViewDoc* GetGantDoc() const { return m_pGantDoc; }
    int GetHScrollPos() const { return m_nHScrollPos; }

    // Line steps are the previous or the next scrolled column, a page the
    // client width less the fixed part; only the scrolled part repaints.
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;

protected:
    // The document's main project and its bar-chart state.
    void Bind();
    // The indentation and every column.
    int GetTableWidth() const;
    // A rectangle drawn with the not-xor mix on the client area; drawn
    // again, it is gone.
    void DrawDragOutline(const CRect& rect);

    CGantViewDoc* m_pGantDoc = nullptr;
};
