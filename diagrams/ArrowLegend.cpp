/*
 * Draws the legend as a list of rows, each with a caption on the left and a short line sample on
 * the right in the colour and width the plan setting gives. The list is built first and then drawn
 * by index, so a row's place follows from its position in the list.
 */
#include "diagrams/ArrowLegend.h"

#include <vector>

#include "diagrams/ArrowDrawing.h"
#include "model/PlanSetting.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "viewkit/DashLine.h"
#include "viewkit/PageFurniture.h"

void DrawArrowLegend(CDC* pDC, const CPlanSetting& setting, int x1, int x2, int top, BOOL bTimeScaled)
{
    struct Sample {
        const char* caption;
        COLORREF cr;
        int width;
        enum { solid, zigzag, dashed } kind;
    };
    std::vector<Sample> rows = {
        {"关键工作", setting.GetCriticalWorkColor(), setting.GetCriticalWorkWidth(), Sample::solid},
        {"一般工作", setting.GetNormalWorkColor(), setting.GetNormalWorkWidth(), Sample::solid},
        {"辅助工作", setting.GetAuxWorkColor(), setting.GetAuxWorkWidth(), Sample::solid},
    };
    // The float row goes in before the relation row, which therefore moves from index 3 to index 4
    // in the time-scaled legend.
    if (bTimeScaled)
        rows.push_back({"自由时差", setting.GetFloatColor(), setting.GetFloatWidth(), Sample::zigzag});
    rows.push_back({"关系线", setting.GetRelationLineColor(), setting.GetRelationLineWidth(), Sample::dashed});

    for (size_t i = 0; i < rows.size(); ++i) {
        const Sample& sample = rows[i];
        const int row = static_cast<int>(i);
        CRect cell = TitleBlockRow(x1 + 5, x2, top, row);
        pDC->DrawText(CString(sample.caption), &cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
        const int y = (cell.top + cell.bottom) / 2;
        if (sample.kind == Sample::dashed) {
            static const int kPattern[] = {3, 3};
            // The dashes are collected in a path and stroked in one go with the sample's colour
            // and width, so this kind skips the pen selection below.
            pDC->BeginPath();
            CDashLine dash(pDC, kPattern, 2);
            dash.MoveTo(x2 - 60, y);
            dash.LineTo(x2 - 10, y);
            pDC->EndPath();
            StrokePathWithPen(sample.cr, pDC, sample.width, FALSE);
            continue;
        }
        CPen pen(PS_SOLID, sample.width, sample.cr);
        CPen* oldPen = pDC->SelectObject(&pen);
        if (sample.kind == Sample::zigzag) {
            DrawZigzagLine(x2 - 60, x2 - 10, y, 2, 8, pDC);
        } else {
            pDC->MoveTo(x2 - 60, y);
            pDC->LineTo(x2 - 10, y);
        }
        // The pen lives for one pass of the loop and must be out of the context before it is
        // destroyed.
        pDC->SelectObject(oldPen);
    }
}
