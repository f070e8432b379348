/*
 * Draws caption and sample pairs into the rows of a title block. The marker shapes are copied from
 * the project's settings first; then three bar rows and one float row are drawn over the same
 * horizontal span. The caption lambda ties text and sample together: it writes the text and
 * returns the row's centre line, on which the sample is then placed.
 */
#include "charts/GantLegend.h"

#include <memory>

#include "charts/GantMarkers.h"
#include "model/GantSeting.h"
#include "model/PlanSetting.h"
#include "model/Shape.h"
#include "model/VelkoryProject.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "viewkit/PageFurniture.h"
#include "viewkit/ShapeDrawing.h"

namespace {

constexpr int kStartMarker = 0;
constexpr int kFinishMarker = 3;
constexpr int kFloatMarker = 4;

void DrawBarSample(CDC* pDC, COLORREF cr, int left, int right, int y)
{
    // Pen and brush live on the stack, so both old objects must be selected back before they go
    // out of scope; a GDI object should not be destroyed while a device context holds it.
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(cr);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    // Lines between BeginPath and EndPath are recorded, not drawn; StrokeAndFillPath then outlines
    // and fills the closed figure in one step with the selected pen and brush.
    pDC->BeginPath();
    pDC->MoveTo(left, y - 3);
    pDC->LineTo(right, y - 3);
    pDC->LineTo(right, y + 3);
    pDC->LineTo(left, y + 3);
    pDC->CloseFigure();
    pDC->EndPath();
    pDC->StrokeAndFillPath();
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

} // namespace

void DrawGantLegend(CDC* pDC, const CVelkoryject& project, int x1, int x2, int top)
{
    RegisterShapeDrawing();
    const CPlanSetting& plan = project.m_planSetting;
    const CGantSeting& gant = plan.m_gantSetting;
    // A marker missing from the settings gives null here, and its sample is drawn without it.
    const std::unique_ptr<CShape> start = CopyGantMarker(gant, kStartMarker);
    const std::unique_ptr<CShape> finish = CopyGantMarker(gant, kFinishMarker);
    const std::unique_ptr<CShape> floatEnd = CopyGantMarker(gant, kFloatMarker);
    const struct {
        const char* caption;
        COLORREF cr;
    } bars[] = {
        {"关键工作", plan.GetCriticalWorkColor()},
        {"一般工作", plan.GetNormalWorkColor()},
        {"辅助工作", plan.GetAuxWorkColor()},
    };
    // With x2 = 300 the samples run from 240 to 290.
    const int left = x2 - 60, right = x2 - 10;
    auto caption = [&](int row, const char* text) {
        CRect cell = TitleBlockRow(x1 + 5, x2, top, row);
        pDC->DrawText(CString(text), &cell, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        return (cell.top + cell.bottom) / 2;
    };
    for (int row = 0; row < 3; ++row) {
        const int y = caption(row, bars[row].caption);
        DrawBarSample(pDC, bars[row].cr, left, right, y);
        // Markers come after the bar so that they lie on top of its ends.
        DrawGantMarkerAt(pDC, start.get(), left, y);
        DrawGantMarkerAt(pDC, finish.get(), right, y);
    }
    const int y = caption(3, "总时差");
    CPen pen(PS_SOLID, 1, plan.GetFloatColor());
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(left, y);
    pDC->LineTo(right, y);
    pDC->SelectObject(oldPen);
    DrawGantMarkerAt(pDC, floatEnd.get(), right, y);
}
