// Painting the logic arrow diagram: the numbered nodes with milestone flags
// and the end pennant, the work arrows with their labels and heads, the
// dashed dummy arrows, and the bridges of the legs over the rows and nodes
// they pass. No grid, time scale or progress here.

#include <algorithm>
#include <optional>
#include <vector>

#include "diagrams/ArrowDrawing.h"
#include "diagrams/ArrowPainting.h"
#include "diagrams/ArrowView.h"
#include "diagrams/LineKinds.h"
#include "model/ChildProject.h"
#include "model/RelatLine.h"
#include "model/TextShow.h"
#include "model/Work.h"
#include "model/WorkLine.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MainFrameServices.h"
#include "viewkit/DashLine.h"
#include "viewkit/OffscreenDC.h"

using LineKinds::AsRelationLine;
using LineKinds::IsLive;
using LineKinds::IsWorkLine;

namespace {

// Turns the project's lists into strokes on a device context, nodes first and arrows after them.
// Both passes ask a cell index which items can reach the clip box, and walk the whole list when
// the index has a different number of entries. Indexes and geometry hold drawing coordinates: the
// scroll offset is subtracted to draw and added back to query. One label painter, held in a member
// for the length of the paint, serves all the arrows. The colour and width rule for works is
// shared by the normal paint and the overview.
bool g_bPaintEverything = false;



// Every index of a list, for paints that skip nothing.
void AllOf(INT_PTR nCount, std::vector<int>& out)
{
    out.clear();
    for (INT_PTR i = 0; i < nCount; ++i)
        out.push_back(static_cast<int>(i));
}

} // namespace

// The three switches change together, so that no shortcut in labels or legs stays on while the
// item skipping is off. They are not tied to one view.
void CArrowView::SetPaintEverything(bool bAll)
{
    g_bPaintEverything = bAll;
    CArrowLabelPainter::SetMeasureEverything(bAll);
    SetDrawWholeLegs(bAll);
}

void CArrowView::OnDraw(CDC* pDC)
{
    IMainFrameServices* services = GetMainFrameServices();
    // The list pointer stays null until an update has taken the project's settings.
    if (services == nullptr || m_pProject == nullptr || m_pLines == nullptr)
        return;
    if (!pDC->IsPrinting()) {
        COffscreenDC dc(pDC);
        DrawDiagram(&dc, m_ptOrigin.x, m_ptOrigin.y);
        services->SetNoContextMenu(FALSE);
    } else {
        // Printing starts at the drawing's origin, wherever the window is scrolled.
        DrawDiagram(pDC, 0, 0);
        services->SetNoContextMenu(TRUE);
    }
}

void CArrowView::DrawDiagram(CDC* pDC, int sx, int sy)
{
    // The scope must outlive both calls below, as the label drawing takes its painter from the
    // member.
    CLabelPainterScope painter(m_pLabelPainter, pDC, m_pProject->m_planSetting.m_arrowSetting.m_labels);
    DrawNodes(pDC, sx, sy);
    DrawLines(pDC, sx, sy);
}

// Looks only at the arrows entering the node. The work-line test must come before WorkOf, which
// casts without checking.
BOOL CArrowView::HasMilestone(CNode* pNode)
{
    for (INT_PTR k = 0; k < pNode->m_arrInLines.GetSize(); ++k) {
        const CLine* in = pNode->m_arrInLines.GetAt(k);
        if (!IsLive(in) || !IsWorkLine(in))
            continue;
        const CWork* work = WorkOf(in);
        if (work != nullptr && work->m_nType == CWork::typeMilestone)
            return TRUE;
    }
    return FALSE;
}

void CArrowView::DrawNodes(CDC* pDC, int sx, int sy)
{
    const CPlanSetting& setting = m_pProject->m_planSetting;
    const int rx = m_nRadiusX;
    const int ry = m_nRadiusY;
    CRect clip;
    pDC->GetClipBox(&clip);
    std::vector<int> visible;
    // A differing count means the list has changed since the indexes were built, so their
    // positions can't be relied on.
    if (g_bPaintEverything || m_nodeCells.GetItemCount() != static_cast<std::size_t>(m_pNodes->GetSize()))
        AllOf(m_pNodes->GetSize(), visible);
    else
        m_nodeCells.Query(clip + CPoint(sx, sy), visible);

    CNodePainter painter(pDC, setting, m_lfNumber, rx, ry);
    for (int i : visible) {
        CNode* node = m_pNodes->GetAt(i);
        if (node == nullptr || node->m_bDeleted)
            continue;
        const CRect rect = m_geometry.NodeRect(*node, sx, sy);
        // Also spares the search for milestones on nodes outside the clip when the whole list is
        // walked.
        if (pDC->RectVisible(&rect))
            painter.Draw(*node, rect, HasMilestone(node));
    }

    const CNode* last = m_pProject->m_pLastNode;
    // Drawn apart from the loop, so it doesn't depend on the last node being among the visible
    // ones. A project without works gets no pennant.
    if (setting.m_arrowSetting.m_bEndMark && last != nullptr && m_pProject->m_mapWorks.GetCount() > 0)
        DrawEndPennant(pDC, m_geometry.NodeCentre(*last) - CSize(sx, sy), rx, ry);
}

void CArrowView::DrawLines(CDC* pDC, int sx, int sy)
{
    std::optional<CLabelPainterScope> painter;
    // Called on its own, this pass makes its own painter, which lives until the method returns;
    // within DrawDiagram it uses the one already set.
    if (m_pLabelPainter == nullptr)
        painter.emplace(m_pLabelPainter, pDC, m_pProject->m_planSetting.m_arrowSetting.m_labels);
    std::vector<int> visible;
    if (g_bPaintEverything || m_lineCells.GetItemCount() != static_cast<std::size_t>(m_pLines->GetSize())) {
        AllOf(m_pLines->GetSize(), visible);
    } else {
        // An arrow below the clip box can reach into it with its labels
        // above, one above it with its labels below.
        CRect reach = m_pLabelPainter->GetReach(m_labelBytes);
        const CRect lagReach = m_pLabelPainter->GetReach(m_relationLabelBytes);
        reach.left = std::max(reach.left, lagReach.left);
        reach.top = std::max(reach.top, lagReach.top);
        reach.right = std::max(reach.right, lagReach.right);
        reach.bottom = std::max(reach.bottom, lagReach.bottom);
        CRect clip;
        pDC->GetClipBox(&clip);
        CRect query = clip + CPoint(sx, sy);
        // The sides are swapped on purpose. If labels reach 20 above their arrow and 5 below, an
        // arrow up to 20 under the clip can still show, so the bottom grows by 20 and the top by
        // 5.
        query.InflateRect(reach.right, reach.bottom, reach.left, reach.top);
        m_lineCells.Query(query, visible);
    }
    for (int i : visible) {
        CLine* line = m_pLines->GetAt(i);
        if (!IsLive(line))
            continue;
        if (IsWorkLine(line))
            DrawWorkArrow(pDC, static_cast<CWorkLine*>(line), sx, sy);
        else if (CRelatLine* dummy = AsRelationLine(line))
            DrawRelationLine(pDC, dummy, sx, sy);
    }
}

// The type and the critical flag settle the width, with auxiliary tested first. The later tests
// replace only the colour, and the last match wins: a critical work of another project keeps the
// critical width but takes the sub-project work colour.
COLORREF CArrowView::WorkColour(const CWork* pWork, int& nWidth) const
{
    const CPlanSetting& setting = m_pProject->m_planSetting;
    COLORREF cr;
    if (pWork->m_nType == CWork::typeAuxiliary) {
        cr = setting.GetAuxWorkColor();
        nWidth = setting.GetAuxWorkWidth();
    } else if (pWork->m_nCritical) {
        cr = setting.GetCriticalWorkColor();
        nWidth = setting.GetCriticalWorkWidth();
    } else {
        cr = setting.GetNormalWorkColor();
        nWidth = setting.GetNormalWorkWidth();
    }
    if (pWork->GetOwnerProject() != m_pProject)
        cr = setting.GetSubProjectWorkColor();
    if (pWork->IsKindOf(RUNTIME_CLASS(CChildProject)))
        cr = setting.GetSubProjectColor();
    return cr;
}

void CArrowView::DrawWorkArrow(CDC* pDC, CWorkLine* pLine, int sx, int sy)
{
    CArrowPoints p;
    if (!m_geometry.GetWorkLinePoints(*pLine, p, sx, sy))
        return;
    CWork* work = WorkOf(pLine);
    // An arrow whose work can't be found is not drawn at all.
    if (work == nullptr)
        return;
    DrawWorkLabels(pDC, work, p.fromBend, p.toBend);
    int width = 1;
    const COLORREF cr = WorkColour(work, width);
    CPen pen(PS_SOLID, width, cr);
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(p.from);
    DrawLegWithBridges(pDC, p.from.x, p.from.y, p.fromBend.y, sx, sy);
    // Runs from wherever the leg helper left the pen to the bend, so the leg always joins the row.
    pDC->LineTo(p.fromBend);
    pDC->LineTo(p.toBend);
    pDC->MoveTo(p.toBend);
    DrawLegWithBridges(pDC, p.toBend.x, p.toBend.y, p.to.y, sx, sy);
    pDC->LineTo(p.to);
    // The old pen must be selected again before the local one is destroyed, since GDI can't delete
    // a pen still in use.
    pDC->SelectObject(old);
    DrawWorkArrowhead(pDC, p, width, cr);
}

void CArrowView::DrawRelationLine(CDC* pDC, CRelatLine* pLine, int sx, int sy)
{
    CArrowPoints p;
    // Ends that meet draw nothing, not even a lag label.
    if (!m_geometry.GetRelationLinePoints(*pLine, p, sx, sy) || p.from == p.to)
        return;
    DrawRelationLabels(pDC, pLine, p.fromBend, p.toBend);
    DrawDashedRelation(pDC, p, m_pProject->m_planSetting.GetRelationLineColor(), FALSE,
                       [&](CDashLine& dash, int x, int y1, int y2) { DrawDashedLegWithBridges(pDC, dash, x, y1, y2, sx, sy); });
}

void CArrowView::DrawArrowLabels(CDC* pDC, const CString* const texts[CArrowLabelPainter::kSlots], CPoint fromBend,
                                 CPoint toBend)
{
    PaintArrowLabels(pDC, m_pLabelPainter, m_pProject->m_planSetting.m_arrowSetting.m_labels, texts, fromBend, toBend);
}

// Uses the same label settings that BuildIndexes measured, which keeps the reach in DrawLines
// valid.
void CArrowView::DrawWorkLabels(CDC* pDC, CWork* pWork, CPoint fromBend, CPoint toBend)
{
    PaintWorkLabels(pDC, m_pLabelPainter, *m_pProject, m_pProject->m_planSetting.m_arrowSetting.m_labels, pWork, fromBend, toBend);
}

void CArrowView::DrawRelationLabels(CDC* pDC, CRelatLine* pLine, CPoint fromBend, CPoint toBend)
{
    PaintLagLabels(pDC, m_pLabelPainter, m_pProject->m_planSetting.m_arrowSetting.m_labels, *pLine, fromBend, toBend);
}

// The leading :: is needed, because inside the class the bare name finds this member and hides the
// free function.
void CArrowView::DrawLegWithBridges(CDC* pDC, int x, int y1, int y2, int sx, int sy)
{
    ::DrawLegWithBridges(pDC, m_crossings, x, y1, y2, sx, sy);
}

void CArrowView::DrawDashedLegWithBridges(CDC* pDC, CDashLine& dash, int x, int y1, int y2, int sx, int sy)
{
    // Node arcs always run from the top of the grown ellipse to its bottom.
    ::DrawDashedLegWithBridges(pDC, dash, m_pProject->m_planSetting.GetRelationLineColor(), m_crossings, x, y1, y2,
                               sx, sy, FALSE);
}

void CArrowView::DrawOverview(CDC* pDC)
{
    if (m_pProject == nullptr)
        return;
    // The callbacks supply unscrolled points and this view's colours, so the overview follows the
    // same geometry as the main drawing.
    DrawArrowOverview(
        pDC, *m_pProject, m_geometry, [this](CLine* pLine, CArrowPoints& p) { return m_geometry.GetWorkLinePoints(*pLine, p, 0, 0); },
        [this](const CWork& work, int& nWidth) {
            const COLORREF cr = WorkColour(&work, nWidth);
            // An auxiliary work keeps its colour but takes the normal width.
            if (work.m_nType == CWork::typeAuxiliary)
                nWidth = m_pProject->m_planSetting.GetNormalWorkWidth();
            return cr;
        });
}
