/*
 * Holds the painting that does not depend on how a diagram places its nodes: numbered nodes, label
 * texts, dashed dummy arrows and a reduced picture of the whole network. Positions come in as
 * rectangles, arrow points or callbacks. For labels, the texts are first collected into slots and
 * then handed to a CArrowLabelPainter, either the one a CLabelPainterScope has installed for the
 * current paint or a temporary one. Pens and fonts selected here are swapped back out after use.
 */
#include "diagrams/ArrowPainting.h"

#include <algorithm>

#include "diagrams/ArrowDrawing.h"
#include "diagrams/LineKinds.h"
#include "diagrams/ScaleArrowView.h"
#include "model/PlanSetting.h"
#include "model/RelatLine.h"
#include "model/TextShow.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"
#include "model/WorkLine.h"
#include "platform/ui/DeviceContext.h"
#include "viewkit/DashLine.h"

using LineKinds::AsRelationLine;
using LineKinds::IsLive;
using LineKinds::IsWorkLine;

namespace {

// Dash and gap lengths in turn. The 6 passed to CDashLine in this file is the length of this
// array, so the two must change together.
constexpr int kRelationPattern[] = {3, 3, 3, 3, 3, 3};

} // namespace

// The old pointer is saved in the initializer list, before the body overwrites the slot, so scopes
// can be nested. The slot is held by reference and must outlive the scope.
CLabelPainterScope::CLabelPainterScope(CArrowLabelPainter*& slot, CDC* pDC, const CTextShowArray& labels)
    : m_slot(slot), m_painter(pDC, labels), m_previous(slot)
{
    slot = &m_painter;
}

// The destructor body runs before m_painter is destroyed, so the slot never points at a dead
// painter.
CLabelPainterScope::~CLabelPainterScope() { m_slot = m_previous; }

CNodePainter::CNodePainter(CDC* pDC, const CPlanSetting& setting, const LOGFONT& numberFont, int rx, int ry)
    : m_pDC(pDC), m_critical(PS_SOLID, 1, setting.GetCriticalWorkColor()),
      m_normal(PS_SOLID, 1, setting.GetNormalWorkColor()), m_lfNumber(numberFont), m_nRadiusX(rx), m_nRadiusY(ry)
{
}

void CNodePainter::Draw(const CNode& node, const CRect& rect, BOOL bMilestone)
{
    CDC* pDC = m_pDC;
    if (bMilestone)
        DrawMilestoneFlag(pDC, rect.CenterPoint(), m_nRadiusX, m_nRadiusY);
    CPen* oldPen = pDC->SelectObject(node.m_bCritical ? &m_critical : &m_normal);
    pDC->Ellipse(&rect);
    pDC->SelectObject(oldPen);

    CString number;
    number.Format("%d", node.m_nOrdinal + 1);
    // The size depends on the number of digits, so the fonts are cached by point size and nodes
    // with the same result share one. CreatePointFont takes tenths of a point, hence the factor 10
    // below.
    const int points = CScaleArrowView::NodeNumberPointSize(m_nRadiusX, m_nRadiusY, number.GetLength());
    std::unique_ptr<CFont>& font = m_fonts[points];
    if (!font) {
        font = std::make_unique<CFont>();
        font->CreatePointFont(points * 10, m_lfNumber.lfFaceName, pDC);
    }
    CFont* oldFont = pDC->SelectObject(font.get());
    CRect inner = rect;
    inner.DeflateRect(2, 2);
    // The number is written without a background box so that the ellipse behind it stays visible.
    // Afterwards the mode is OPAQUE whatever it was before, so a caller that wants transparent
    // text has to set it again after drawing nodes.
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(number, &inner, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    pDC->SetBkMode(OPAQUE);
    pDC->SelectObject(oldFont);
}

// The used pointers point into the caller's texts array, so that array must live until the labels
// are drawn. A slot beyond the label list or set to kNoField stays null and takes no share of the
// slot width.
void WorkLabelTexts(const CBaseProject& project, const CTextShowArray& labels, CWork* pWork,
                    CString (&texts)[CArrowLabelPainter::kSlots], const CString* (&used)[CArrowLabelPainter::kSlots])
{
    for (int s = 0; s < CArrowLabelPainter::kSlots; ++s) {
        used[s] = nullptr;
        if (s >= labels.GetSize())
            continue;
        const CTextShow* label = labels.GetAt(s);
        if (label->GetField() == CArrowLabelPainter::kNoField)
            continue;
        texts[s] = project.GetWorkFieldText(pWork, label->GetField(), label->GetFormat());
        used[s] = &texts[s];
    }
}

BOOL LagLabelTexts(const CTextShowArray& labels, const CRelatLine& dummy, CString& text,
                   const CString* (&used)[CArrowLabelPainter::kSlots])
{
    for (const CString*& slot : used)
        slot = nullptr;
    if (dummy.m_spanLag == COleDateTimeSpan(0.0))
        return FALSE;
    // GetDays drops the fraction, so a lag of 2.5 days prints as 2 and one of half a day as 0;
    // only a lag of exactly zero is left out. All matching slots point to this one string.
    text.Format("%ld", dummy.m_spanLag.GetDays());
    for (int s = 0; s < CArrowLabelPainter::kSlots && s < labels.GetSize(); ++s) {
        if (labels.GetAt(s)->GetField() == CArrowLabelPainter::kDurationField)
            used[s] = &text;
    }
    return TRUE;
}

void DrawDashedRelation(CDC* pDC, const CArrowPoints& p, COLORREF cr, BOOL bClipHorizontal,
                        const std::function<void(CDashLine& dash, int x, int y1, int y2)>& dashedLeg)
{
    CDashLine dash(pDC, kRelationPattern, 6);
    auto leg = [&](CPoint a, CPoint b) {
        // A vertical leg has no width, and an empty rectangle would never count as visible, so the
        // band is a pixel wider on each side. It is normalized because a leg may run upwards.
        CRect band(a.x - 1, a.y, b.x + 1, b.y);
        band.NormalizeRect();
        if (!pDC->RectVisible(&band))
            return;
        pDC->BeginPath();
        dash.MoveTo(a);
        dashedLeg(dash, a.x, a.y, b.y);
        pDC->EndPath();
        StrokePathWithPen(cr, pDC, 1, FALSE);
    };
    leg(p.from, p.fromBend);
    CRect band(p.fromBend.x, p.fromBend.y - 1, p.toBend.x, p.toBend.y + 1);
    band.NormalizeRect();
    if (pDC->RectVisible(&band)) {
        CPoint a = p.fromBend;
        CPoint b = p.toBend;
        CRect clip;
        pDC->GetClipBox(&clip);
        // Clipping shortens the local copies a and b, leaving p intact for the second leg and the
        // arrowhead. When the segment misses the clip box altogether, only the horizontal part is
        // skipped.
        if (!bClipHorizontal || ClipSegmentToRect(clip, a, b)) {
            pDC->BeginPath();
            dash.MoveTo(a);
            if (bClipHorizontal)
                dash.LineTo(b);
            else
                DashTo(pDC, dash, a, b);
            pDC->EndPath();
            StrokePathWithPen(cr, pDC, 1, FALSE);
        }
    }
    leg(p.toBend, p.to);
    DrawRelationArrowhead(pDC, p, cr);
}

// Nodes go first and arrows after them, so the lines lie on top of the ellipses. Work arrows take
// their points and colour from the callbacks, while dummies use the geometry directly at scroll
// origin (0, 0).
void DrawArrowOverview(CDC* pDC, const CVelkoryject& project, const CArrowGeometry& geometry,
                       const std::function<BOOL(CLine*, CArrowPoints&)>& workPoints,
                       const std::function<COLORREF(const CWork&, int& nWidth)>& workColour)
{
    const CPlanSetting& setting = project.m_planSetting;
    const CLinePtrArray& lines = project.m_arrDisplayLines;
    const CNodePtrArray& nodes = project.m_arrDisplayNodes;
    CPen critical(PS_SOLID, 1, setting.GetCriticalWorkColor());
    CPen normal(PS_SOLID, 1, setting.GetNormalWorkColor());
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        const CNode* node = nodes.GetAt(i);
        if (node == nullptr || node->m_bDeleted)
            continue;
        CPen* old = pDC->SelectObject(node->m_bCritical ? &critical : &normal);
        const CRect rect = geometry.NodeRect(*node, 0, 0);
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
            // A line may carry its own project, and its work code is then looked up there;
            // otherwise the project being drawn is searched. An arrow whose work is not found is
            // skipped.
            const CBaseProject* owner = line->m_pProject != nullptr ? line->m_pProject : &project;
            const CWork* work = owner->FindWork(static_cast<const CWorkLine*>(line)->m_strWorkCode);
            if (work == nullptr || !workPoints(line, p))
                continue;
            // This is the width used if the callback leaves its second argument alone.
            int width = 1;
            const COLORREF cr = workColour(*work, width);
            CPen pen(PS_SOLID, width, cr);
            CPen* old = pDC->SelectObject(&pen);
            const POINT points[4] = {p.from, p.fromBend, p.toBend, p.to};
            pDC->Polyline(points, 4);
            pDC->SelectObject(old);
            DrawWorkArrowhead(pDC, p, width, cr);
        } else if (AsRelationLine(line) != nullptr) {
            // The ends can meet when two nodes share an x and their centres either coincide or
            // stand exactly two vertical radii apart, for example 18 with a radius of 9. There is
            // then no line to draw and no direction for a head.
            if (!geometry.GetRelationLinePoints(*line, p, 0, 0) || p.from == p.to)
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

void PaintArrowLabels(CDC* pDC, CArrowLabelPainter* pShared, const CTextShowArray& labels,
                      const CString* const texts[CArrowLabelPainter::kSlots], CPoint fromBend, CPoint toBend)
{
    // A shared painter uses the label list it was built with, so labels matters here only for the
    // temporary painter. Callers should pass the same list in both cases, because the texts are
    // matched to labels by slot number.
    if (pShared != nullptr) {
        pShared->Draw(texts, fromBend, toBend);
        return;
    }
    CArrowLabelPainter painter(pDC, labels);
    painter.Draw(texts, fromBend, toBend);
}

void PaintWorkLabels(CDC* pDC, CArrowLabelPainter* pShared, const CBaseProject& project, const CTextShowArray& labels,
                     CWork* pWork, CPoint fromBend, CPoint toBend)
{
    // Both arrays are locals of this function, which keeps the strings alive while the painter
    // reads them through the pointers.
    CString texts[CArrowLabelPainter::kSlots];
    const CString* used[CArrowLabelPainter::kSlots];
    WorkLabelTexts(project, labels, pWork, texts, used);
    PaintArrowLabels(pDC, pShared, labels, used, fromBend, toBend);
}

void PaintLagLabels(CDC* pDC, CArrowLabelPainter* pShared, const CTextShowArray& labels, const CRelatLine& dummy,
                    CPoint fromBend, CPoint toBend)
{
    CString text;
    const CString* used[CArrowLabelPainter::kSlots];
    // With a lag of zero nothing is painted, and no temporary painter is built.
    if (LagLabelTexts(labels, dummy, text, used))
        PaintArrowLabels(pDC, pShared, labels, used, fromBend, toBend);
}
