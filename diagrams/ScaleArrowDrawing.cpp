// Painting the time-scaled arrow diagram: the time grid, the red lines at
// the first and last node, the numbered nodes with milestone flags and the
// end pennant, the work arrows with their pieces and progress, the dashed
// dummy arrows, bridges, labels and the progress front line.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "diagrams/ArrowDrawing.h"
#include "diagrams/ArrowPainting.h"
#include "diagrams/LineKinds.h"
#include "diagrams/ScaleArrowView.h"
#include "model/Calendar.h"
#include "model/ChildProject.h"
#include "model/RelatLine.h"
#include "model/TextShow.h"
#include "model/Work.h"
#include "model/WorkExtraList.h"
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

// Shared by all views of this class in the process. While it is set, GridBottom returns the full
// height, and DrawNodes and DrawLines walk their whole arrays instead of asking the cell indexes.
bool g_bPaintEverything = false;

constexpr COLORREF kRed = RGB(255, 0, 0);

// A dashed stretch built as a path and stroked with a geometric pen.
void StrokeDashed(CDC* pDC, const int* pattern, CPoint a, CPoint b, COLORREF cr, int nWidth)
{
    // The dashes have to be emitted between BeginPath and EndPath, so that they are collected in
    // the path and StrokePathWithPen can stroke them at the wanted width.
    pDC->BeginPath();
    CDashLine dash(pDC, pattern, 6);
    dash.MoveTo(a);
    DashTo(pDC, dash, a, b);
    pDC->EndPath();
    StrokePathWithPen(cr, pDC, nWidth, FALSE);
}

// StrokeDashed passes a count of 6 with either pattern, so both arrays must keep six entries.
constexpr int kInterruptionPattern[] = {2, 1, 1, 1, 1, 1};
constexpr int kRestPattern[] = {5, 2, 5, 2, 5, 2};


} // namespace

// The grid's dashes start at y 0 whatever is shown, so stopping them below
// the clip box changes nothing drawn; a grid as tall as a large diagram
// would otherwise cost its whole height in dashes on every paint.
int CScaleArrowView::GridBottom(CDC* pDC, int nBottom)
{
    if (g_bPaintEverything)
        return nBottom;
    CRect clip;
    pDC->GetClipBox(&clip);
    // With a clip bottom of 600, a grid of 5000 stops at 608 and one of 400 stays at 400. A
    // negative clip bottom counts as 0.
    return std::min(nBottom, std::max(0, clip.bottom) + 8);
}

// Sets the three switches together, so that culling of nodes and lines, label measuring and the
// drawing of legs agree on whether the clip box may shorten the work.
void CScaleArrowView::SetPaintEverything(bool bAll)
{
    g_bPaintEverything = bAll;
    CArrowLabelPainter::SetMeasureEverything(bAll);
    SetDrawWholeLegs(bAll);
}

// Shrinks the number as it gets longer. With both radii 12 the base is 12 * 5 / 4 = 15: one digit
// gives 15, two divide by 1.2 and give 12, three divide by 1.8 and give 8. The smaller radius
// decides, and the result is cut to a whole number.
int CScaleArrowView::NodeNumberPointSize(int rx, int ry, int nDigits)
{
    const float f = nDigits <= 1 ? 1.0f : static_cast<float>(nDigits) * 3 / 5.0f;
    return static_cast<int>(static_cast<float>(std::min(rx, ry) * 5 / 4) / f);
}

void CScaleArrowView::OnDraw(CDC* pDC)
{
    IMainFrameServices* services = GetMainFrameServices();
    if (services == nullptr || m_pProject == nullptr)
        return;
    // Taken from the project again on each paint, before DrawDiagram, because DrawNodes and
    // DrawLines read the arrays through these two pointers.
    m_pLines = &m_pProject->m_arrDisplayLines;
    m_pNodes = &m_pProject->m_arrDisplayNodes;
    const CCalendar* scale = m_pProject->GetTimeScale();
    if (!pDC->IsPrinting()) {
        COffscreenDC dc(pDC);
        CRect client;
        GetClientRect(&client);
        // The grid fills the window even when the diagram is smaller. A diagram 1200 high in a
        // window of 800 with a layer spacing of 60 gets a grid 1260 high.
        const int height = client.Height() > m_sizeUpdated.cy ? client.Height() : m_sizeUpdated.cy + m_nLayerSpacing;
        const int width = client.Width() > m_sizeUpdated.cx ? client.Width() : m_sizeUpdated.cx + 50;
        if (scale != nullptr)
            scale->DrawGridLines(m_bStagger, &dc, -m_ptOrigin.x, -m_ptOrigin.y, GridBottom(&dc, height), width, FALSE);
        // The diagram functions subtract the scroll origin from their coordinates, so they get it
        // with a positive sign, while the grid call above takes it negated as an offset.
        DrawDiagram(&dc, m_ptOrigin.x, m_ptOrigin.y);
        services->SetNoContextMenu(FALSE);
    } else {
        const CSize size = GetDrawingSize();
        const int s = m_nLayerSpacing;
        // Room below the last row, in steps of the layer spacing: 80 gives 40, 120 gives 120 and
        // 200 gives 300.
        const int extra = s < 100 ? s / 2 : (s <= 150 ? s : 3 * s / 2);
        if (scale != nullptr)
            scale->DrawGridLines(m_bStagger, pDC, 0, 0, GridBottom(pDC, size.cy + extra), size.cx + 100, TRUE);
        DrawDiagram(pDC, 0, 0);
        services->SetNoContextMenu(TRUE);
    }
}

// The scope fills m_pLabelPainter for the length of this call, so DrawLines finds a painter and
// makes none of its own. The order sets what lies on top: arrows are drawn over nodes, and the
// front line over both.
void CScaleArrowView::DrawDiagram(CDC* pDC, int sx, int sy)
{
    CLabelPainterScope painter(m_pLabelPainter, pDC, m_pProject->m_planSetting.m_arrowSetting.m_labels);
    DrawNodes(pDC, sx, sy);
    DrawLines(pDC, sx, sy);
    if (m_pProject->m_planSetting.m_arrowSetting.m_bFrontLine)
        DrawFrontLine(pDC, sx, sy);
}

// Looks through the node's m_arrInLines and stops at the first live work line whose work is a
// milestone. Dummies and lines without a work are passed over.
BOOL CScaleArrowView::HasMilestone(CNode* pNode)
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

void CScaleArrowView::DrawNodes(CDC* pDC, int sx, int sy)
{
    const CNode* first = m_pProject->m_pFirstNode;
    const CNode* last = m_pProject->m_pLastNode;
    // Without both end nodes or without works nothing is painted, not even the red lines; the code
    // below dereferences both nodes unchecked.
    if (first == nullptr || last == nullptr || m_pProject->m_mapWorks.GetCount() == 0)
        return;
    const CPlanSetting& setting = m_pProject->m_planSetting;
    const int rx = m_nRadiusX;
    const int ry = m_nRadiusY;
    CRect clip;
    pDC->GetClipBox(&clip);

    {
        CPen red(PS_SOLID, 1, kRed);
        CPen* old = pDC->SelectObject(&red);
        const int bottom = pDC->IsPrinting() ? clip.bottom - 3 : clip.bottom;
        for (const CNode* node : {first, last}) {
            const int x = m_geometry.NodeCentre(*node).x - sx;
            pDC->MoveTo(x, clip.top);
            pDC->LineTo(x, bottom);
        }
        // The old pen goes back before the red one is destroyed at the end of the block, since a
        // GDI pen must not be deleted while a device context still holds it.
        pDC->SelectObject(old);
    }

    std::vector<int> visible;
    // The index is used only when it holds as many items as the array. With differing counts its
    // numbers could miss nodes or point past the end, so all positions are taken instead.
    if (g_bPaintEverything || m_nodeCells.GetItemCount() != static_cast<std::size_t>(m_pNodes->GetSize())) {
        for (INT_PTR i = 0; i < m_pNodes->GetSize(); ++i)
            visible.push_back(static_cast<int>(i));
    } else {
        // The clip box is in view coordinates and the cells are in diagram coordinates, so the
        // scroll offset is added: with sx 300, a clip box starting at 0 asks for cells from 300
        // on.
        m_nodeCells.Query(clip + CPoint(sx, sy), visible);
    }

    CNodePainter painter(pDC, setting, m_lfNumber, rx, ry);
    for (int i : visible) {
        CNode* node = m_pNodes->GetAt(i);
        // Deleted nodes can still occupy a place in the array, so the positions found have to be
        // checked here.
        if (node == nullptr || node->m_bDeleted)
            continue;
        const CRect rect = m_geometry.NodeRect(*node, sx, sy);
        if (pDC->RectVisible(&rect))
            painter.Draw(*node, rect, HasMilestone(node));
    }

    if (setting.m_arrowSetting.m_bEndMark)
        DrawEndPennant(pDC, m_geometry.NodeCentre(*last) - CSize(sx, sy), rx, ry);
}

void CScaleArrowView::DrawLines(CDC* pDC, int sx, int sy)
{
    std::optional<CLabelPainterScope> painter;
    // A call that does not come through DrawDiagram may find no label painter. The scope then
    // supplies one until this function returns; the query below and the label functions rely on
    // it.
    if (m_pLabelPainter == nullptr)
        painter.emplace(m_pLabelPainter, pDC, m_pProject->m_planSetting.m_arrowSetting.m_labels);
    std::vector<int> visible;
    if (g_bPaintEverything || m_lineCells.GetItemCount() != static_cast<std::size_t>(m_pLines->GetSize())) {
        for (INT_PTR i = 0; i < m_pLines->GetSize(); ++i)
            visible.push_back(static_cast<int>(i));
    } else {
        // An arrow below the clip box can reach into it with its labels
        // above, one above it with its labels below.
        CRect reach = m_pLabelPainter->GetReach(m_labelBytes);
        // Work labels and lag labels are measured from separate text lengths. The larger value on
        // each side is kept, because one query serves both kinds of arrow.
        const CRect lagReach = m_pLabelPainter->GetReach(m_relationLabelBytes);
        reach.left = std::max(reach.left, lagReach.left);
        reach.top = std::max(reach.top, lagReach.top);
        reach.right = std::max(reach.right, lagReach.right);
        reach.bottom = std::max(reach.bottom, lagReach.bottom);
        CRect clip;
        pDC->GetClipBox(&clip);
        CRect query = clip + CPoint(sx, sy);
        // The sides are crossed on purpose: an arrow left of the clip box reaches into it with
        // what stands on its right. With reach.right 80, the query starts 80 further left.
        query.InflateRect(reach.right, reach.bottom, reach.left, reach.top);
        m_lineCells.Query(query, visible);
    }
    for (int i : visible) {
        CLine* line = m_pLines->GetAt(i);
        if (!IsLive(line))
            continue;
        if (IsWorkLine(line))
            DrawWorkArrowAt(pDC, static_cast<CWorkLine*>(line), i, sx, sy);
        else if (CRelatLine* dummy = AsRelationLine(line))
            DrawRelationLine(pDC, dummy, sx, sy);
    }
}

// The type and criticality of the first extra record choose colour and width; the later tests
// replace the colour alone, and the last one that applies wins. A critical work with nothing
// remaining thus keeps the critical width but gets the completed colour, even if it belongs to a
// subproject.
COLORREF CScaleArrowView::WorkColour(const CWork* pWork, int& nWidth) const
{
    const CPlanSetting& setting = m_pProject->m_planSetting;
    const CWorkExtraList& record = pWork->m_extra[0];
    COLORREF cr;
    if (record.m_nType == CWork::typeAuxiliary) {
        cr = setting.GetAuxWorkColor();
        nWidth = setting.GetAuxWorkWidth();
    } else if (record.m_nCritical) {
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
    if (pWork->m_time.m_spanRemaining == COleDateTimeSpan(0.0))
        cr = setting.GetCompletedWorkColor();
    return cr;
}

// Passes -1 because the line's position in m_pLines is not known here; the index is used for
// nothing but GetProgressXAt.
void CScaleArrowView::DrawWorkArrow(CDC* pDC, CWorkLine* pLine, int sx, int sy)
{
    DrawWorkArrowAt(pDC, pLine, -1, sx, sy);
}

// Draws the arrow in three parts: the leg from p.from to p.fromBend, the horizontal run to
// p.toBend, made of the work's pieces, and the leg to p.to. The labels come first, so the strokes
// lie over them.
void CScaleArrowView::DrawWorkArrowAt(CDC* pDC, CWorkLine* pLine, INT_PTR nIndex, int sx, int sy)
{
    CArrowPoints p;
    if (!GetDrawnWorkArrowPoints(pLine, p, sx, sy))
        return;
    CWork* work = WorkOf(pLine);
    if (work == nullptr)
        return;
    // Nodes with the same centre x leave no horizontal run, so the pieces are skipped further down
    // and the two legs make up the whole arrow.
    const bool vertical = m_geometry.NodeCentre(*pLine->GetFromNode()).x == m_geometry.NodeCentre(*pLine->GetToNode()).x;
    if (vertical && p.from == p.to)
        return;
    DrawWorkLabels(pDC, work, p.fromBend, p.toBend);

    int width = 1;
    const COLORREF cr = WorkColour(work, width);
    const COLORREF done = m_pProject->m_planSetting.GetCompletedWorkColor();
    CPen pen(PS_SOLID, width, cr);
    CPen donePen(PS_SOLID, width, done);
    // Decides the colour of the first leg. With 10 days planned and 10 remaining it keeps the
    // work's colour; with 7 remaining it is drawn as completed. The last leg and the arrowhead
    // take the work's colour in either case.
    const bool nothingDone = work->m_time.m_spanPlanDuration <= work->m_time.m_spanRemaining;
    CPen* old = pDC->SelectObject(nothingDone ? &pen : &donePen);
    // Sets the current position for the leg; the LineTo after the bridges carries the line on to
    // the bend.
    pDC->MoveTo(p.from);
    DrawLegWithBridges(pDC, p.from.x, p.from.y, p.fromBend.y, sx, sy);
    pDC->LineTo(p.fromBend);
    pDC->SelectObject(&pen);
    if (!vertical)
        DrawFloatPart(work, &work->m_extra[0], pDC, p.fromBend, p.toBend, width, cr,
                      GetProgressXAt(nIndex, pLine, work) - sx, sx, sy);
    pDC->SelectObject(&pen);
    pDC->MoveTo(p.toBend);
    DrawLegWithBridges(pDC, p.toBend.x, p.toBend.y, p.to.y, sx, sy);
    pDC->LineTo(p.to);
    // Both pens are locals, so neither may still be selected when the function ends.
    pDC->SelectObject(old);
    DrawWorkArrowhead(pDC, p, width, cr);
}

// Draws the horizontal run piece by piece at the height of fromBend. Pieces are stored in diagram
// coordinates and shifted by sx here, while the bends and nProgressX must arrive already shifted.
void CScaleArrowView::DrawFloatPart(CWork* pWork, CWorkExtraList* pRecord, CDC* pDC, CPoint fromBend, CPoint toBend,
                                    int nWidth, COLORREF cr, int nProgressX, int sx, int sy)
{
    const CPlanSetting& setting = m_pProject->m_planSetting;
    const COLORREF done = setting.GetCompletedWorkColor();
    const int y = fromBend.y;
    const int lo = std::min(fromBend.x, toBend.x);
    const int hi = std::max(fromBend.x, toBend.x);
    CRect clip;
    pDC->GetClipBox(&clip);
    CPen pen(PS_SOLID, nWidth, cr);
    CPen donePen(PS_SOLID, nWidth, done);
    const CBarSegmentArray& pieces = pRecord->m_arrSegments;
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
        const CBarSegment* piece = pieces.GetAt(i);
        const int from = piece->m_nXFrom - sx;
        // Keeps a piece between the bends: with bends at 100 and 300, a piece from 80 to 150 is
        // drawn from 100 to 150. One wholly outside shrinks to a point at the nearer bend, so the
        // test below drops only pieces whose ends run backwards.
        const int a = std::clamp(from, lo, hi);
        const int b = std::clamp(piece->m_nXTo - sx, lo, hi);
        if (a > b)
            continue;
        // A horizontal line has no height, so a band one unit above and below it is tested for
        // visibility.
        const CRect band(a, y - 1, b, y + 1);
        if (!pDC->RectVisible(&band))
            continue;
        switch (piece->m_nKind) {
        case CBarSegment::kindWorking: {
            CPen* old = pDC->SelectObject(&pen);
            pDC->MoveTo(a, y);
            pDC->LineTo(b, y);
            // The completed part is drawn over the piece. For a piece from 100 to 200, progress at
            // 140 recolours 100 to 140, and progress at 250 recolours the whole piece.
            if (nProgressX > a) {
                pDC->SelectObject(&donePen);
                pDC->MoveTo(a, y);
                pDC->LineTo(std::min(nProgressX, b), y);
            }
            pDC->SelectObject(old);
            break;
        }
        case CBarSegment::kindFloat: {
            // The stretch between the from node and the work's start keeps
            // the work's own pen; a float after the finish has its own.
            const bool beforeStart = from <= fromBend.x;
            CPen floatPen(PS_SOLID, beforeStart ? nWidth : setting.GetFloatWidth(),
                          beforeStart ? cr : setting.GetFloatColor());
            CPen* old = pDC->SelectObject(&floatPen);
            DrawZigzagLine(a, b, y, 2, 8, pDC);
            pDC->SelectObject(old);
            break;
        }
        case CBarSegment::kindInterruption:
            StrokeDashed(pDC, kInterruptionPattern, CPoint(a, y), CPoint(b, y), setting.GetInterruptColor(), nWidth);
            break;
        case CBarSegment::kindRest: {
            CPoint pa(a, y);
            CPoint pb(b, y);
            // Cutting the piece to the clip box first limits the number of dashes to what shows.
            // The break leaves the switch only, so the loop goes on with the next piece.
            if (!ClipSegmentToRect(clip, pa, pb))
                break;
            StrokeDashed(pDC, kRestPattern, pa, pb, cr, nWidth);
            // Starts at the same point with the same pattern as the stroke before, so the
            // completed dashes fall exactly on the ones already drawn.
            if (nProgressX > pa.x)
                StrokeDashed(pDC, kRestPattern, pa, CPoint(std::min(nProgressX, pb.x), y), done, nWidth);
            break;
        }
        default:
            break;
        }
    }
}

void CScaleArrowView::DrawRelationLine(CDC* pDC, CRelatLine* pLine, int sx, int sy)
{
    CArrowPoints p;
    if (!m_geometry.GetRelationLinePoints(*pLine, p, sx, sy) || p.from == p.to)
        return;
    DrawRelationLabels(pDC, pLine, p.fromBend, p.toBend);
    // The lambda lets the shared dashing code draw the vertical legs through this view, which adds
    // the crossings and the scroll offset needed for bridges.
    DrawDashedRelation(pDC, p, m_pProject->m_planSetting.GetRelationLineColor(), TRUE,
                       [&](CDashLine& dash, int x, int y1, int y2) { DrawDashedLegWithBridges(pDC, dash, x, y1, y2, sx, sy); });
}

void CScaleArrowView::DrawArrowLabels(CDC* pDC, const CString* const texts[CArrowLabelPainter::kSlots],
                                      CPoint fromBend, CPoint toBend)
{
    PaintArrowLabels(pDC, m_pLabelPainter, m_pProject->m_planSetting.m_arrowSetting.m_labels, texts, fromBend, toBend);
}

// Like the other two label functions, it passes on m_pLabelPainter, which the scope in DrawDiagram
// or DrawLines has filled.
void CScaleArrowView::DrawWorkLabels(CDC* pDC, CWork* pWork, CPoint fromBend, CPoint toBend)
{
    PaintWorkLabels(pDC, m_pLabelPainter, *m_pProject, m_pProject->m_planSetting.m_arrowSetting.m_labels, pWork, fromBend, toBend);
}

void CScaleArrowView::DrawRelationLabels(CDC* pDC, CRelatLine* pLine, CPoint fromBend, CPoint toBend)
{
    PaintLagLabels(pDC, m_pLabelPainter, m_pProject->m_planSetting.m_arrowSetting.m_labels, *pLine, fromBend, toBend);
}

// The member hides the free function of the same name, so the leading :: is needed to reach it.
// The same holds for the dashed variant below.
void CScaleArrowView::DrawLegWithBridges(CDC* pDC, int x, int y1, int y2, int sx, int sy)
{
    ::DrawLegWithBridges(pDC, m_crossings, x, y1, y2, sx, sy);
}

void CScaleArrowView::DrawDashedLegWithBridges(CDC* pDC, CDashLine& dash, int x, int y1, int y2, int sx, int sy)
{
    ::DrawDashedLegWithBridges(pDC, dash, m_pProject->m_planSetting.GetRelationLineColor(), m_crossings, x, y1, y2,
                               sx, sy, TRUE);
}

void CScaleArrowView::DrawFrontLine(CDC* pDC, int sx, int sy)
{
    // Switched on since the last update.
    if (!m_bFrontLineBuilt)
        BuildFrontLine();
    // Also protects front() and back() below, which must not be called on an empty vector.
    if (m_frontLine.empty())
        return;
    const CPlanSetting& setting = m_pProject->m_planSetting;
    CPen pen(PS_SOLID, setting.GetFrontLineWidth(), setting.GetFrontLineColor());
    CPen* old = pDC->SelectObject(&pen);
    CRect clip;
    pDC->GetClipBox(&clip);
    // Begins at y 0 of the device context without subtracting sy, so the line enters from the top
    // edge however far the view is scrolled, and it leaves through the bottom of the clip box.
    pDC->MoveTo(m_frontLine.front().x - sx, 0);
    for (const CPoint& point : m_frontLine)
        pDC->LineTo(point.x - sx, point.y - sy);
    pDC->LineTo(m_frontLine.back().x - sx, clip.bottom);
    pDC->SelectObject(old);
}

void CScaleArrowView::DrawOverview(CDC* pDC)
{
    if (m_pProject == nullptr)
        return;
    const CPlanSetting& setting = m_pProject->m_planSetting;
    // The overview takes the arrow points with no scroll offset. Its colours follow the same order
    // as WorkColour but leave out the completed colour, so finished works look like the others.
    DrawArrowOverview(
        pDC, *m_pProject, m_geometry, [this](CLine* pLine, CArrowPoints& p) { return GetDrawnWorkArrowPoints(pLine, p, 0, 0); },
        [this, &setting](const CWork& work, int& nWidth) {
            COLORREF cr;
            if (work.m_extra[0].m_nType == CWork::typeAuxiliary) {
                cr = setting.GetAuxWorkColor();
                nWidth = setting.GetNormalWorkWidth();
            } else if (work.m_extra[0].m_nCritical) {
                cr = setting.GetCriticalWorkColor();
                nWidth = setting.GetCriticalWorkWidth();
            } else {
                cr = setting.GetNormalWorkColor();
                nWidth = setting.GetNormalWorkWidth();
            }
            if (work.GetOwnerProject() != m_pProject)
                cr = setting.GetSubProjectWorkColor();
            if (work.IsKindOf(RUNTIME_CLASS(CChildProject)))
                cr = setting.GetSubProjectColor();
            return cr;
        });
}
