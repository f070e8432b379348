// Painting the logic arrow diagram: the numbered nodes with milestone flags
// and the end pennant, the work arrows with their labels and heads, the
// dashed dummy arrows, and the bridges of the legs over the rows and nodes
// they pass. No grid, time scale or progress here.

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "diagrams/ArrowDrawing.h"
#include "diagrams/ArrowView.h"
#include "diagrams/LineKinds.h"
#include "diagrams/ScaleArrowView.h"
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

bool g_bPaintEverything = false;

constexpr int kRelationPattern[] = {3, 3, 3, 3, 3, 3};

// Keeps a label painter installed for the length of one paint.
class PainterScope {
public:
    PainterScope(CArrowLabelPainter*& slot, CDC* pDC, const CTextShowArray& labels)
        : m_slot(slot), m_painter(pDC, labels), m_previous(slot)
    {
        slot = &m_painter;
    }
    ~PainterScope() { m_slot = m_previous; }
    PainterScope(const PainterScope&) = delete;
    PainterScope& operator=(const PainterScope&) = delete;

private:
    CArrowLabelPainter*& m_slot;
    CArrowLabelPainter m_painter;
    CArrowLabelPainter* m_previous;
};

// Every index of a list, for paints that skip nothing.
void AllOf(INT_PTR nCount, std::vector<int>& out)
{
    out.clear();
    for (INT_PTR i = 0; i < nCount; ++i)
        out.push_back(static_cast<int>(i));
}

} // namespace

void CArrowView::SetPaintEverything(bool bAll)
{
    g_bPaintEverything = bAll;
    CArrowLabelPainter::SetMeasureEverything(bAll);
    SetDrawWholeLegs(bAll);
}

void CArrowView::OnDraw(CDC* pDC)
{
    IMainFrameServices* services = GetMainFrameServices();
    if (services == nullptr || m_pProject == nullptr || m_pLines == nullptr)
        return;
    if (!pDC->IsPrinting()) {
        COffscreenDC dc(pDC);
        DrawDiagram(&dc, m_ptOrigin.x, m_ptOrigin.y);
        services->SetNoContextMenu(FALSE);
    } else {
        DrawDiagram(pDC, 0, 0);
        services->SetNoContextMenu(TRUE);
    }
}

void CArrowView::DrawDiagram(CDC* pDC, int sx, int sy)
{
    PainterScope painter(m_pLabelPainter, pDC, m_pProject->m_planSetting.m_arrowSetting.m_labels);
    DrawNodes(pDC, sx, sy);
    DrawLines(pDC, sx, sy);
}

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
    if (g_bPaintEverything || m_nodeCells.GetItemCount() != static_cast<std::size_t>(m_pNodes->GetSize()))
        AllOf(m_pNodes->GetSize(), visible);
    else
        m_nodeCells.Query(clip + CPoint(sx, sy), visible);

    CPen critical(PS_SOLID, 1, setting.GetCriticalWorkColor());
    CPen normal(PS_SOLID, 1, setting.GetNormalWorkColor());
    std::map<int, std::unique_ptr<CFont>> fonts;
    for (int i : visible) {
        CNode* node = m_pNodes->GetAt(i);
        if (node == nullptr || node->m_bDeleted)
            continue;
        const CRect rect = m_geometry.NodeRect(*node, sx, sy);
        if (!pDC->RectVisible(&rect))
            continue;
        const CPoint c = rect.CenterPoint();
        if (HasMilestone(node))
            DrawMilestoneFlag(pDC, c, rx, ry);
        CPen* oldPen = pDC->SelectObject(node->m_bCritical ? &critical : &normal);
        pDC->Ellipse(&rect);
        pDC->SelectObject(oldPen);

        CString number;
        number.Format("%d", node->m_nOrdinal + 1);
        const int points = CScaleArrowView::NodeNumberPointSize(rx, ry, number.GetLength());
        std::unique_ptr<CFont>& font = fonts[points];
        if (!font) {
            font = std::make_unique<CFont>();
            font->CreatePointFont(points * 10, m_lfNumber.lfFaceName, pDC);
        }
        CFont* oldFont = pDC->SelectObject(font.get());
        CRect inner = rect;
        inner.DeflateRect(2, 2);
        pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(number, &inner, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        pDC->SetBkMode(OPAQUE);
        pDC->SelectObject(oldFont);
    }

    const CNode* last = m_pProject->m_pLastNode;
    if (setting.m_arrowSetting.m_bEndMark && last != nullptr && m_pProject->m_mapWorks.GetCount() > 0)
        DrawEndPennant(pDC, m_geometry.NodeCentre(*last) - CSize(sx, sy), rx, ry);
}

void CArrowView::DrawLines(CDC* pDC, int sx, int sy)
{
    std::unique_ptr<PainterScope> painter;
    if (m_pLabelPainter == nullptr)
        painter = std::make_unique<PainterScope>(m_pLabelPainter, pDC, m_pProject->m_planSetting.m_arrowSetting.m_labels);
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
    if (work == nullptr)
        return;
    DrawWorkLabels(pDC, work, p.fromBend, p.toBend);
    int width = 1;
    const COLORREF cr = WorkColour(work, width);
    CPen pen(PS_SOLID, width, cr);
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(p.from);
    DrawLegWithBridges(pDC, p.from.x, p.from.y, p.fromBend.y, sx, sy);
    pDC->LineTo(p.fromBend);
    pDC->LineTo(p.toBend);
    pDC->MoveTo(p.toBend);
    DrawLegWithBridges(pDC, p.toBend.x, p.toBend.y, p.to.y, sx, sy);
    pDC->LineTo(p.to);
    pDC->SelectObject(old);
    DrawWorkArrowhead(pDC, p, width, cr);
}

void CArrowView::DrawRelationLine(CDC* pDC, CRelatLine* pLine, int sx, int sy)
{
    CArrowPoints p;
    if (!m_geometry.GetRelationLinePoints(*pLine, p, sx, sy) || p.from == p.to)
        return;
    DrawRelationLabels(pDC, pLine, p.fromBend, p.toBend);
    const COLORREF cr = m_pProject->m_planSetting.GetRelationLineColor();
    CDashLine dash(pDC, kRelationPattern, 6);
    auto leg = [&](CPoint a, CPoint b) {
        CRect band(a.x - 1, a.y, b.x + 1, b.y);
        band.NormalizeRect();
        if (!pDC->RectVisible(&band))
            return;
        pDC->BeginPath();
        dash.MoveTo(a);
        DrawDashedLegWithBridges(pDC, dash, a.x, a.y, b.y, sx, sy);
        pDC->EndPath();
        StrokePathWithPen(cr, pDC, 1, FALSE);
    };
    leg(p.from, p.fromBend);
    CRect band(p.fromBend.x, p.fromBend.y - 1, p.toBend.x, p.toBend.y + 1);
    band.NormalizeRect();
    if (pDC->RectVisible(&band)) {
        // The dashes run from the from-bend whatever the clip box shows.
        pDC->BeginPath();
        dash.MoveTo(p.fromBend);
        DashTo(pDC, dash, p.fromBend, p.toBend);
        pDC->EndPath();
        StrokePathWithPen(cr, pDC, 1, FALSE);
    }
    leg(p.toBend, p.to);
    DrawRelationArrowhead(pDC, p, cr);
}

void CArrowView::DrawArrowLabels(CDC* pDC, const CString* const texts[CArrowLabelPainter::kSlots], CPoint fromBend,
                                 CPoint toBend)
{
    if (m_pLabelPainter != nullptr) {
        m_pLabelPainter->Draw(texts, fromBend, toBend);
        return;
    }
    CArrowLabelPainter painter(pDC, m_pProject->m_planSetting.m_arrowSetting.m_labels);
    painter.Draw(texts, fromBend, toBend);
}

void CArrowView::DrawWorkLabels(CDC* pDC, CWork* pWork, CPoint fromBend, CPoint toBend)
{
    const CTextShowArray& labels = m_pProject->m_planSetting.m_arrowSetting.m_labels;
    CString texts[CArrowLabelPainter::kSlots];
    const CString* used[CArrowLabelPainter::kSlots] = {};
    for (int s = 0; s < CArrowLabelPainter::kSlots && s < labels.GetSize(); ++s) {
        const CTextShow* label = labels.GetAt(s);
        if (label->GetField() == CArrowLabelPainter::kNoField)
            continue;
        texts[s] = m_pProject->GetWorkFieldText(pWork, label->GetField(), label->GetFormat());
        used[s] = &texts[s];
    }
    DrawArrowLabels(pDC, used, fromBend, toBend);
}

void CArrowView::DrawRelationLabels(CDC* pDC, CRelatLine* pLine, CPoint fromBend, CPoint toBend)
{
    if (pLine->m_spanLag == COleDateTimeSpan(0.0))
        return;
    const CTextShowArray& labels = m_pProject->m_planSetting.m_arrowSetting.m_labels;
    CString text;
    text.Format("%ld", pLine->m_spanLag.GetDays());
    const CString* used[CArrowLabelPainter::kSlots] = {};
    for (int s = 0; s < CArrowLabelPainter::kSlots && s < labels.GetSize(); ++s) {
        if (labels.GetAt(s)->GetField() == CArrowLabelPainter::kDurationField)
            used[s] = &text;
    }
    DrawArrowLabels(pDC, used, fromBend, toBend);
}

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
    const CPlanSetting& setting = m_pProject->m_planSetting;
    const CLinePtrArray& lines = m_pProject->m_arrDisplayLines;
    const CNodePtrArray& nodes = m_pProject->m_arrDisplayNodes;
    CPen critical(PS_SOLID, 1, setting.GetCriticalWorkColor());
    CPen normal(PS_SOLID, 1, setting.GetNormalWorkColor());
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        const CNode* node = nodes.GetAt(i);
        if (node == nullptr || node->m_bDeleted)
            continue;
        CPen* old = pDC->SelectObject(node->m_bCritical ? &critical : &normal);
        const CRect rect = m_geometry.NodeRect(*node, 0, 0);
        pDC->Ellipse(&rect);
        pDC->SelectObject(old);
    }
    const COLORREF relation = setting.GetRelationLineColor();
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CLine* line = lines.GetAt(i);
        if (!IsLive(line))
            continue;
        CArrowPoints p;
        if (IsWorkLine(line)) {
            const CWork* work = WorkOf(line);
            if (work == nullptr || !m_geometry.GetWorkLinePoints(*line, p, 0, 0))
                continue;
            int width = 1;
            const COLORREF cr = WorkColour(work, width);
            // An auxiliary work keeps its colour but takes the normal width.
            if (work->m_nType == CWork::typeAuxiliary)
                width = setting.GetNormalWorkWidth();
            CPen pen(PS_SOLID, width, cr);
            CPen* old = pDC->SelectObject(&pen);
            const POINT points[4] = {p.from, p.fromBend, p.toBend, p.to};
            pDC->Polyline(points, 4);
            pDC->SelectObject(old);
            DrawWorkArrowhead(pDC, p, width, cr);
        } else if (AsRelationLine(line) != nullptr) {
            if (!m_geometry.GetRelationLinePoints(*line, p, 0, 0) || p.from == p.to)
                continue;
            CPen pen(PS_SOLID, 1, relation);
            CPen* old = pDC->SelectObject(&pen);
            CDashLine dash(pDC, kRelationPattern, 6);
            dash.MoveTo(p.from);
            dash.LineTo(p.fromBend);
            dash.LineTo(p.toBend);
            dash.LineTo(p.to);
            pDC->SelectObject(old);
            DrawRelationArrowhead(pDC, p, relation);
        }
    }
}
