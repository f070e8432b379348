// The logic arrow frame on paper: one page of the page grid, and the whole
// sheet as one picture.

#include <algorithm>
#include <cstdlib>

#include "diagrams/ArrowFrame.h"
#include "diagrams/ArrowLegend.h"
#include "diagrams/ArrowView.h"
#include "model/VelkoryProject.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/PrintInfo.h"
#include "viewkit/DrawingScopes.h"
#include "viewkit/PageFurniture.h"

namespace {

// The paged print and the single picture share this height: GetPictureSize reserves it and both
// title block calls draw with it, so the three have to agree.
constexpr int kTitleBlockHeight = 80;

// The legend without the time-scaled diagram's float row.
LegendDrawer LogicArrowLegend(const CPlanSetting& setting)
{
    // The plan setting is captured by reference, so a drawer must not outlive it. Both callers
    // pass the drawer as a temporary argument, built on the project's own setting.
    return [&setting](CDC* pDC, int x1, int x2, int top, int) { DrawArrowLegend(pDC, setting, x1, x2, top, FALSE); };
}

} // namespace

void CArrowFrame::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (GetPrintSetting() == nullptr || GetArrowView() == nullptr || m_arrPages.empty())
        return;
    // Turns the running page number into a row and column of the grid. The row also indexes
    // m_arrPages, so a page whose row has no entry there is left blank.
    const CPagePlace place = PagePlaceOf(pInfo->m_nCurPage, m_nPageColumns, m_nPageRows);
    if (place.nRow >= static_cast<int>(m_arrPages.size()))
        return;
    // DrawDiagramStrip reads the row and column from these members and not from pInfo, and all
    // four drawing steps read m_rcDraw, so the members must be set before the first step.
    m_nPageRow = place.nRow;
    m_nPageColumn = place.nColumn;
    m_rcDraw = CRect(pInfo->m_rectDraw.left + m_rectInset.left, pInfo->m_rectDraw.top + m_rectInset.top,
                     pInfo->m_rectDraw.right - m_rectInset.right, pInfo->m_rectDraw.bottom - m_rectInset.bottom);
    CClipTo clip(pDC, m_rcDraw);
    DrawBorder(pDC, pInfo);
    DrawTitle(pDC, pInfo);
    DrawTitleBlock(pDC, pInfo);
    DrawDiagramStrip(pDC, pInfo);
}

void CArrowFrame::DrawBorder(CDC* pDC, CPrintInfo* pInfo)
{
    const CPlanSetting& plan = GetProject()->m_planSetting;
    DrawPageOutline(pDC, m_rcDraw, PagePlaceOf(pInfo->m_nCurPage, m_nPageColumns, m_nPageRows),
                    GetPrintSetting()->m_bBorderEveryPage, plan.GetFrameWidth(), plan.GetFrameColor());
}

void CArrowFrame::DrawTitle(CDC* pDC, CPrintInfo* pInfo)
{
    const CTitlePrintSetting& title = GetPrintSetting()->m_title;
    // A LOGFONT height is negative when it gives the character height and positive when it gives
    // the cell height, hence the absolute value. An lfHeight of -24 gives a title 34 high.
    m_nTitleHeight = std::abs(title.m_lfTitle.lfHeight) + 10;
    DrawPageTitle(pDC, m_rcDraw, PagePlaceOf(pInfo->m_nCurPage, m_nPageColumns, m_nPageRows), m_nPageWidth,
                  m_nTitleHeight, title);
}

void CArrowFrame::DrawTitleBlock(CDC* pDC, CPrintInfo* pInfo)
{
    const CVelkoryject& project = *GetProject();
    DrawPageTitleBlock(pDC, m_rcDraw, PagePlaceOf(pInfo->m_nCurPage, m_nPageColumns, m_nPageRows), kTitleBlockHeight,
                       project, GetPrintSetting()->m_title, LogicArrowLegend(project.m_planSetting));
}

void CArrowFrame::DrawDiagramStrip(CDC* pDC, CPrintInfo*)
{
    DrawPageStrip(pDC, m_rcDraw, m_arrPages, m_nPageRow, m_nPageRows, m_nPageColumn, m_nPageWidth, GetArrowView());
}

// Adds up the size of the whole sheet and, when there is a title, sets m_nTitleHeight on the way.
// A drawing of 1000 x 600 with a frame width of 2, a title of lfHeight -24 and a layer spacing of
// 40 gives 1054 x 754.
CSize CArrowFrame::GetPictureSize()
{
    CVelkoryject* project = GetProject();
    CArrowView* view = GetArrowView();
    const CArrowPrintSetting* setting = GetPrintSetting();
    if (project == nullptr || view == nullptr || setting == nullptr)
        return CSize(0, 0);
    const int b = project->m_planSetting.GetFrameWidth();
    const CSize drawing = view->GetDrawingSize();
    const int width = drawing.cx + 50 + 2 * b;
    int height = drawing.cy;
    if (!setting->m_title.m_strTitle.IsEmpty()) {
        m_nTitleHeight = std::abs(setting->m_title.m_lfTitle.lfHeight) + 10;
        height += m_nTitleHeight;
    }
    height += kTitleBlockHeight + project->m_planSetting.m_arrowSetting.GetLayerSpacing();
    CRect client;
    view->GetClientRect(&client);
    // The picture is at least as large as the view's client area, so a small network still gets a
    // sheet of that size.
    return CSize(std::max(width, client.Width()), std::max(height, client.Height()));
}

void CArrowFrame::DrawPicture(CDC* pDC)
{
    CVelkoryject* project = GetProject();
    CArrowView* view = GetArrowView();
    const CArrowPrintSetting* setting = GetPrintSetting();
    if (project == nullptr || view == nullptr || setting == nullptr)
        return;
    const CPlanSetting& plan = project->m_planSetting;
    const CTitlePrintSetting& title = setting->m_title;
    // This call comes before the title is drawn because it also updates m_nTitleHeight, which
    // DrawPictureTitle is given below.
    const CSize size = GetPictureSize() + CSize(10, 10);
    CRect r = DrawPictureGround(pDC, size);
    CClipTo whole(pDC, r);
    DrawPictureOutline(pDC, r, plan.GetFrameWidth(), plan.GetFrameColor());
    DrawPictureTitle(pDC, r, m_nTitleHeight, title);
    ::DrawTitleBlock(pDC, r, kTitleBlockHeight, *project, title, LogicArrowLegend(plan));
    // The view draws from its drawing's top-left corner.
    view->SendMessage(WM_DIAGRAM_SCROLLTO, 0, 0);
    // The clip is set before the origin moves because r is in unshifted coordinates. After the
    // shift the view's point (0, 0) falls on r's top-left corner.
    CClipTo clip(pDC, r);
    COriginShift shift(pDC, r.left, r.top);
    view->DrawTo(pDC);
}
