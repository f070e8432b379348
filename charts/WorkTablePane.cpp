/*
 * Binds the pane to the project of its net plan document and answers geometry and width questions
 * from that project's bar-chart state. Bind fills the pointers that the other methods read, so it
 * has to run again whenever the document's project may have changed. Sideways scrolling changes
 * the shared position first and then invalidates the part that moved.
 */
#include "charts/WorkTablePane.h"

#include <algorithm>
#include <climits>

#include "model/GantViewDoc.h"
#include "model/NetPlanDoc.h"
#include "model/VelkoryProject.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"

IMPLEMENT_DYNAMIC(CWorkTablePane, CNetPlanView)

void CWorkTablePane::Bind()
{
    // With another kind of document, m_pProject keeps its earlier value and the bar-chart pointer
    // below is taken from that.
    if (auto* doc = dynamic_cast<CNetPlanDoc*>(GetDocument())) {
        m_pProject = &doc->GetProject();
        m_pSetting = &m_pProject->m_planSetting;
    }
    m_pGantDoc = m_pProject != nullptr ? &m_pProject->GetGantViewDoc() : nullptr;
}

CWorkTableGeometry CWorkTablePane::GetGeometry() const
{
    // An unbound pane gets a geometry over this empty outline, so callers can ask for one without
    // testing m_pGantDoc first.
    static const CGantViewDoc kEmpty;
    CRect client;
    GetClientRect(&client);
    return CWorkTableGeometry(m_pGantDoc != nullptr ? *m_pGantDoc : kEmpty, m_nHScrollPos, m_nVScrollPos,
                              client.Size());
}

int CWorkTablePane::GetTableWidth() const
{
    if (m_pGantDoc == nullptr)
        return 0;
    const CWorkTableSetting& setting = m_pGantDoc->GetTableSetting();
    // The sum is kept in 64 bits and limited on return, so very wide columns cannot wrap to a
    // negative width. A negative column width counts as 0.
    long long width = m_pGantDoc->GetIndentWidth();
    for (int i = 0; i < setting.GetColumnCount(); ++i)
        width += std::max(0, setting.GetColumnWidth(i));
    return static_cast<int>(std::clamp<long long>(width, 0, INT_MAX));
}

void CWorkTablePane::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const CWorkTableGeometry g = GetGeometry();
    const long long wanted =
        static_cast<long long>(m_nHScrollPos) + g.GetHScrollChange(nSBCode, static_cast<int>(nPos), m_nHScrollMax);
    // The step is cut to the range before the change is computed: at position 40 a step of -60
    // gives position 0 and a change of -40, which is also what the origin moves by.
    const int newPos = static_cast<int>(std::clamp<long long>(wanted, 0, std::max(0, m_nHScrollMax)));
    const int change = newPos - m_nHScrollPos;
    if (change != 0) {
        m_nHScrollPos = newPos;
        SetScrollPos(SB_HORZ, newPos, TRUE);
        m_ptOrigin.x += change;
        // The scrolled part is drawn from its first visible column on.
        CRect scrolled;
        GetClientRect(&scrolled);
        scrolled.left = std::min(static_cast<int>(scrolled.right), g.GetFixedWidth());
        InvalidateRect(&scrolled, FALSE);
    }
    CNetPlanView::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CWorkTablePane::DrawDragOutline(const CRect& rect)
{
    CClientDC dc(this);
    const int oldRop = dc.SetROP2(R2_NOTXORPEN);
    // The null brush leaves the inside of the rectangle alone, so that drawing it a second time
    // has just the border to undo.
    CBrush* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
    dc.Rectangle(&rect);
    dc.SelectObject(oldBrush);
    dc.SetROP2(oldRop);
}
