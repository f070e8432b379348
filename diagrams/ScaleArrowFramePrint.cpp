// The time-scaled arrow frame on paper: one page of the page grid, and the
// whole sheet as one picture.

#include <algorithm>
#include <cstdlib>

#include "diagrams/ArrowLegend.h"
#include "diagrams/ScaleArrowFrame.h"
#include "model/Calendar.h"
#include "model/NetPlanDoc.h"
#include "model/VelkoryProject.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/PrintInfo.h"
#include "viewkit/CalandarView.h"
#include "viewkit/DrawingScopes.h"
#include "viewkit/PageFurniture.h"
#include "viewkit/SidePanes.h"

namespace {

// Paginate reserves the block's room from a constant of the same name in ScaleArrowFrame.cpp. The
// two must stay equal, or the block no longer fits its reserved room.
constexpr int kTitleBlockHeight = 80;

// The drawer holds a reference to the setting, so the setting must outlive it. Both callers pass
// the project's own setting and use the drawer at once.
LegendDrawer ScaleArrowLegend(const CPlanSetting& setting)
{
    return [&setting](CDC* pDC, int x1, int x2, int top, int) { DrawArrowLegend(pDC, setting, x1, x2, top, TRUE); };
}

// The old pen is selected back before the local one is destroyed, because GDI cannot delete an
// object that is still selected.
void SolidLine(CDC* pDC, int width, COLORREF cr, int x0, int y0, int x1, int y1)
{
    CPen pen(PS_SOLID, width, cr);
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(x0, y0);
    pDC->LineTo(x1, y1);
    pDC->SelectObject(old);
}

// Pen and brush share one colour so that the outline does not show against the filling.
void Arrowhead(CDC* pDC, COLORREF cr, const POINT (&points)[3])
{
    CPen pen(PS_SOLID, 1, cr);
    CBrush brush(cr);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->Polygon(points, 3);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

} // namespace

// A null pane is skipped, so callers can pass a getter's result for a hidden pane directly. On
// later pages x and y are often negative; the caller's clip cuts the drawing down to the part that
// belongs there.
void CScaleArrowFrame::DrawPaneAt(CDC* pDC, CNetPlanView* pPane, int x, int y)
{
    if (pPane == nullptr)
        return;
    COriginShift shift(pDC, x, y);
    pPane->DrawTo(pDC);
}

// On pages the callers pass the width of the whole page grid, not of one page, because the ruler
// is shifted left by the page column and clipped.
void CScaleArrowFrame::DrawRulerAt(CDC* pDC, CCalandarView* pRuler, int x, int y, int nWidth)
{
    if (pRuler == nullptr)
        return;
    COriginShift shift(pDC, x, y);
    pRuler->PrintScale(pDC, nWidth);
}

// Tells whether there is a labour chart to draw at all; the print switch is not looked at here.
// PrintsLabour tests that switch, so drawing the chart needs both.
BOOL CScaleArrowFrame::HasLabourBand() const
{
    const CVelkoryject* project = GetProject();
    return !m_bLabourRowHidden && project != nullptr && project->m_pFirstNode != nullptr &&
           project->m_pLastNode != nullptr && project->m_mapWorks.GetCount() > 0;
}

// Draws one page from the pagination left by Repaginate. The steps share m_nPageRow, m_nPageColumn
// and m_rcDraw, and their order matters because later steps work in the rectangle earlier ones
// leave.
void CScaleArrowFrame::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (GetPrintSetting() == nullptr || m_arrPages.empty())
        return;
    const CPagePlace place = PagePlaceOf(pInfo->m_nCurPage, m_nPageColumns, m_nPageRows);
    // The steps index m_arrPages by row without a check of their own, so a page outside the list
    // has to stop here.
    if (place.nRow >= static_cast<int>(m_arrPages.size()))
        return;
    m_nPageRow = place.nRow;
    m_nPageColumn = place.nColumn;
    // Rebuilt for each page, since the steps change it as they go.
    m_rcDraw = CRect(pInfo->m_rectDraw.left + m_rectInset.left, pInfo->m_rectDraw.top + m_rectInset.top,
                     pInfo->m_rectDraw.right - m_rectInset.right, pInfo->m_rectDraw.bottom - m_rectInset.bottom);
    CClipTo clip(pDC, m_rcDraw);
    DrawBorder(pDC, pInfo);
    DrawTitle(pDC, pInfo);
    DrawTopScale(pDC, pInfo);
    DrawTitleBlock(pDC, pInfo);
    DrawDiagramStrip(pDC, pInfo);
    DrawLabourBand(pDC, pInfo);
}

void CScaleArrowFrame::DrawBorder(CDC* pDC, CPrintInfo*)
{
    const CPlanSetting& plan = GetProject()->m_planSetting;
    // Turns row and column back into the page number, counted from 1: row 1, column 0 of a grid
    // three columns wide is 1 * 3 + 0 + 1 = 4.
    DrawPageOutline(pDC, m_rcDraw, PagePlaceOf(m_nPageRow * m_nPageColumns + m_nPageColumn + 1, m_nPageColumns, m_nPageRows),
                    GetPrintSetting()->m_bBorderEveryPage, plan.GetFrameWidth(), plan.GetFrameColor());
}

void CScaleArrowFrame::DrawTitle(CDC* pDC, CPrintInfo*)
{
    const CTitlePrintSetting& title = GetPrintSetting()->m_title;
    // The same formula as in Paginate, which sets the height only when the title is printed. The
    // two must agree for the title to fit its room.
    m_nTitleHeight = std::abs(title.m_lfTitle.lfHeight) + 10;
    DrawPageTitle(pDC, m_rcDraw, PagePlaceOf(m_nPageRow * m_nPageColumns + m_nPageColumn + 1, m_nPageColumns, m_nPageRows),
                  m_nPageWidth, m_nTitleHeight, title);
}

void CScaleArrowFrame::DrawTopScale(CDC* pDC, CPrintInfo*)
{
    const CScaleArrowPrintSetting* setting = GetPrintSetting();
    const CScaleArrowPageRec& page = m_arrPages[static_cast<size_t>(m_nPageRow)];
    const int S = TopRulerHeight();
    // The band sits directly on top of the strip: a strip starting at 140 with a ruler 40 high
    // puts it at 100.
    const int y0 = page.nTopOffset - S;
    // How far the sheet is shifted left for this page column. With pages 980 wide, column 2 shifts
    // it by 1960, and the clip leaves that page's slice.
    const int c = m_nPageColumn * m_nPageWidth;
    const bool bandHere = m_nPageRow == 0 || setting->m_bScaleEveryPage;
    bool drawn = false;
    CClipTo clip(pDC, m_rcDraw);
    if (PrintsTable() && bandHere) {
        if (auto* head = dynamic_cast<IRowFlagHeadPane*>(GetHeadPane())) {
            COriginShift shift(pDC, -c, y0);
            head->DrawForPrint(pDC);
            drawn = true;
        }
    }
    if ((setting->m_nScalePosition == 0 || setting->m_nScalePosition == 2) && bandHere) {
        // The ruler starts where the table ends, in step with the diagram: a table of 300 on page
        // column 1 with pages of 980 gives x = -680.
        DrawRulerAt(pDC, GetTopRuler(), m_nTableWidth - c, y0, m_nPageWidth * m_nPageColumns);
        drawn = true;
    }
    // Table header and ruler stand side by side in one band, so the top moves by S once even when
    // both were drawn.
    if (drawn)
        m_rcDraw.top += S;
}

void CScaleArrowFrame::DrawTitleBlock(CDC* pDC, CPrintInfo*)
{
    const CScaleArrowPrintSetting* setting = GetPrintSetting();
    const CVelkoryject& project = *GetProject();
    DrawPageTitleBlock(pDC, m_rcDraw, PagePlaceOf(m_nPageRow * m_nPageColumns + m_nPageColumn + 1, m_nPageColumns, m_nPageRows),
                       kTitleBlockHeight, project, setting->m_title, ScaleArrowLegend(project.m_planSetting));

    const bool lastRow = m_nPageRow == m_nPageRows - 1;
    // Positions 1 and 2 ask for a bottom ruler. It goes on the last page row, or on every row when
    // the scale is printed on each page.
    if ((setting->m_nScalePosition != 1 && setting->m_nScalePosition != 2) || !(lastRow || setting->m_bScaleEveryPage))
        return;
    const CScaleArrowPageRec& page = m_arrPages[static_cast<size_t>(m_nPageRow)];
    // The foot of the page's diagram area, not of the strip: with an offset of 140 and an area 900
    // high the band is at 1040, even if the strip is only 860.
    const int y1 = page.rcPage.Height() + page.nTopOffset;
    const int c = m_nPageColumn * m_nPageWidth;
    if (PrintsTable())
        if (auto* head = dynamic_cast<IRowFlagHeadPane*>(GetHeadPane())) {
            COriginShift shift(pDC, -c, y1);
            head->DrawForPrint(pDC);
        }
    DrawRulerAt(pDC, GetBottomRuler(), m_nTableWidth - c, y1, m_nPageWidth * m_nPageColumns);
}

void CScaleArrowFrame::DrawDiagramStrip(CDC* pDC, CPrintInfo*)
{
    const CScaleArrowPageRec& page = m_arrPages[static_cast<size_t>(m_nPageRow)];
    // The strip starts where the pagination put it; the steps above may have
    // left the top higher (the sheet's outline without a page outline).
    m_rcDraw.top = page.nTopOffset;
    // The extra 1 keeps the strip's closing line inside the clip, since a rectangle's bottom edge
    // is not part of it. A strip of 860 from 140 ends at 1001.
    m_rcDraw.bottom = m_rcDraw.top + page.nStripHeight + 1;
    if (m_nPageRow == m_nPageRows - 1) {
        CNetPlanView* labour = GetLabourPane();
        const int L = labour != nullptr && PrintsLabour() ? labour->GetDrawingSize().cy : 0;
        // The dividing line lies above the labour chart, or at the foot of the strip when no chart
        // is printed. With the bottom at 1001 and a chart of 200 it is at 801; a chart taller than
        // the strip puts it at the strip's top.
        const int y = std::max(m_rcDraw.bottom - L, m_rcDraw.top);
        SolidLine(pDC, 2, RGB(0, 0, 0), m_rcDraw.left, y, m_rcDraw.right, y);
    }
    int above = 0;
    for (int row = 0; row < m_nPageRow; ++row)
        above += m_arrPages[static_cast<size_t>(row)].nStripHeight;
    const int c = m_nPageColumn * m_nPageWidth;
    // Without this clip the rows of neighbouring strips would run over the title and the rulers.
    CClipTo clip(pDC, m_rcDraw);
    DrawPaneAt(pDC, GetDiagramPane(), m_nTableWidth - c, page.nTopOffset - above);
    if (PrintsTable())
        DrawPaneAt(pDC, GetTablePane(), -c, page.nTopOffset - above);
}

// Works on the last page row and starts from the m_rcDraw.top that DrawDiagramStrip leaves, so it
// has to follow that step.
void CScaleArrowFrame::DrawLabourBand(CDC* pDC, CPrintInfo*)
{
    if (!HasLabourBand() || m_nPageRow != m_nPageRows - 1)
        return;
    const CVelkoryject& project = *GetProject();
    const CScaleArrowPageRec& page = m_arrPages[static_cast<size_t>(m_nPageRow)];
    CNetPlanView* labour = GetLabourPane();
    const int L = labour != nullptr ? labour->GetDrawingSize().cy : 0;
    m_rcDraw.bottom = m_rcDraw.top + page.nStripHeight + 1;
    const int y = m_rcDraw.bottom;
    if (PrintsLabour()) {
        const COLORREF axis = project.m_planSetting.m_labourCurveSetting.m_crAxis;
        // The axis runs 3 above the bottom so that its arrowhead, which reaches from y - 6 to y,
        // fits. The head goes on the last page column, where the axis ends.
        SolidLine(pDC, 1, axis, m_rcDraw.left, y - 3, m_rcDraw.right, y - 3);
        if (m_nPageColumn == m_nPageColumns - 1)
            Arrowhead(pDC, axis, {{m_rcDraw.right, y - 3}, {m_rcDraw.right - 12, y - 6}, {m_rcDraw.right - 12, y}});
        // Lifts the bottom clear of the axis line before the chart's clip is set.
        m_rcDraw.DeflateRect(0, 3);
    }
    // A labour chart taller than the page is drawn into the strip, never
    // over the furniture above it.
    m_rcDraw.top = std::max(m_rcDraw.bottom - L + 3, page.nTopOffset);
    if (!PrintsLabour())
        return;
    int above = 0;
    for (int row = 0; row < m_nPageRow; ++row)
        above += m_arrPages[static_cast<size_t>(row)].nStripHeight;
    const int c = m_nPageColumn * m_nPageWidth;
    CClipTo clip(pDC, m_rcDraw);
    DrawPaneAt(pDC, labour, m_nTableWidth - c, page.nTopOffset - above);
    if (PrintsTable())
        DrawPaneAt(pDC, GetCaptionPane(), -c, page.nTopOffset - above);
}

// Besides the size it sets m_nTableWidth and m_nTitleHeight when those parts are printed, and
// DrawPicture reads both.
CSize CScaleArrowFrame::GetPictureSize()
{
    CVelkoryject* project = GetProject();
    CNetPlanView* diagram = GetDiagramPane();
    const CScaleArrowPrintSetting* setting = GetPrintSetting();
    if (project == nullptr || diagram == nullptr || setting == nullptr)
        return CSize(0, 0);
    const int b = project->m_planSetting.GetFrameWidth();
    const CSize drawing = diagram->GetDrawingSize();
    int width = drawing.cx + 50 + 2 * b;
    if (PrintsTable()) {
        m_nTableWidth = GetHeadPane()->GetDrawingSize().cx;
        width += m_nTableWidth;
    }
    int height = drawing.cy;
    if (PrintsLabour())
        height += GetLabourPane()->GetDrawingSize().cy;
    if (!setting->m_title.m_strTitle.IsEmpty()) {
        m_nTitleHeight = std::abs(setting->m_title.m_lfTitle.lfHeight) + 10;
        height += m_nTitleHeight;
    }
    // Both ruler bands count whatever the ruler position, because DrawPicture takes S off the top
    // and off the bottom in every case.
    height += project->m_planSetting.m_arrowSetting.GetLayerSpacing() + kTitleBlockHeight + 2 * TopRulerHeight();
    CRect client;
    diagram->GetClientRect(&client);
    // The picture is made no smaller than the diagram pane's client area.
    return CSize(std::max(width, client.Width()), std::max(height, client.Height()));
}

void CScaleArrowFrame::DrawPicture(CDC* pDC)
{
    CVelkoryject* project = GetProject();
    CNetPlanView* diagram = GetDiagramPane();
    const CScaleArrowPrintSetting* setting = GetPrintSetting();
    if (project == nullptr || diagram == nullptr || setting == nullptr)
        return;
    const CPlanSetting& plan = project->m_planSetting;
    const CTitlePrintSetting& title = setting->m_title;
    // GetPictureSize leaves this value alone when the table is not printed, so the width from an
    // earlier print is cleared first. That call has to precede the title and ruler drawing, which
    // use what it sets.
    m_nTableWidth = 0;
    const CSize size = GetPictureSize() + CSize(10, 10);
    CRect r = DrawPictureGround(pDC, size);
    CClipTo whole(pDC, r);
    DrawPictureOutline(pDC, r, plan.GetFrameWidth(), plan.GetFrameColor());
    DrawPictureTitle(pDC, r, m_nTitleHeight, title);

    const int S = TopRulerHeight();
    const int position = setting->m_nScalePosition;
    {
        CClipTo clip(pDC, r);
        if (PrintsTable())
            if (auto* head = dynamic_cast<IRowFlagHeadPane*>(GetHeadPane())) {
                COriginShift shift(pDC, r.left, r.top);
                head->DrawForPrint(pDC);
            }
        if (position == 0 || position == 2)
            DrawRulerAt(pDC, GetTopRuler(), r.left + m_nTableWidth, r.top, r.Width());
        // Moves down even if neither header nor ruler was drawn, matching the height counted in
        // GetPictureSize.
        r.top += S;
    }
    // Other places mean no title block. The leading colons are needed because the frame's own
    // DrawTitleBlock hides the free function.
    if (title.m_nBriefPlace >= 0 && title.m_nBriefPlace <= 2)
        ::DrawTitleBlock(pDC, r, kTitleBlockHeight, *project, title, ScaleArrowLegend(plan));
    {
        CClipTo clip(pDC, r);
        if (PrintsTable())
            if (auto* head = dynamic_cast<IRowFlagHeadPane*>(GetHeadPane())) {
                COriginShift shift(pDC, r.left, r.bottom - S);
                head->DrawForPrint(pDC);
            }
        if (position == 1 || position == 2)
            DrawRulerAt(pDC, GetBottomRuler(), r.left + m_nTableWidth, r.bottom - S, r.Width());
        r.bottom -= S;
    }

    // Every pane draws from its drawing's top-left corner.
    if (CScrollBar* bar = diagram->GetScrollBarCtrl(SB_HORZ))
        m_wndSplitter.OnHScroll(SB_LEFT, 0, bar);
    if (CScrollBar* bar = diagram->GetScrollBarCtrl(SB_VERT))
        m_wndSplitter.OnVScroll(SB_TOP, 0, bar);

    CNetPlanView* labour = GetLabourPane();
    // Stays 0 unless the chart is both shown and switched on, so L > 0 below stands for both
    // conditions.
    const int L = labour != nullptr && PrintsLabour() ? labour->GetDrawingSize().cy : 0;
    {
        // Within this block coordinates count from the corner of r, so r.Height() is the bottom
        // edge. The blocks after it use sheet coordinates, as DrawPaneAt does its own shifting.
        COriginShift shift(pDC, r.left, r.top);
        if (PrintsTable()) {
            const int T = GetTablePane()->GetDrawingSize().cx;
            {
                // A pane drawing on the screen's kind of context paints its
                // whole clip box: the table's is its column, not the sheet.
                CClipTo clip(pDC, CRect(0, 0, T, r.Height()));
                GetTablePane()->DrawTo(pDC);
            }
            if (L > 0) {
                const int bandTop = r.Height() - L;
                // Paints out the table's last pixel column over the height of the labour band.
                SolidLine(pDC, 1, RGB(255, 255, 255), T - 1, bandTop, T - 1, r.Height());
                const CLabourCurveSetting& curve = plan.m_labourCurveSetting;
                CFont font;
                font.CreateFontIndirect(&curve.m_lfTitle);
                CFont* oldFont = pDC->SelectObject(&font);
                const COLORREF oldColour = pDC->SetTextColor(curve.m_crTitle);
                CRect text(0, 0, T - 1, 0);
                // This call measures the wrapped text and draws nothing; its height is needed to
                // place the caption.
                pDC->DrawText(curve.m_strTitle, &text, DT_CENTER | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
                // The caption is centred 40 above the middle of the band. With a height of 1000
                // and L = 200 the band starts at 800 and the middle is 860; text 31 high then runs
                // from 845 to 876. Rounding up in the lower half keeps an odd height whole.
                const int middle = bandTop + L / 2 - 40;
                text = CRect(0, middle - text.Height() / 2, T - 1, middle + (text.Height() + 1) / 2);
                pDC->DrawText(curve.m_strTitle, &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
                pDC->SetTextColor(oldColour);
                pDC->SelectObject(oldFont);
            }
        }
    }
    {
        // Starts to the right of the table, so that the diagram cannot paint over the column just
        // drawn.
        CRect clipRect(r.left + m_nTableWidth, r.top, r.right, r.bottom);
        CClipTo clip(pDC, clipRect);
        DrawPaneAt(pDC, diagram, r.left + m_nTableWidth, r.top);
    }
    // Comes after the diagram because the diagram's clip reaches down to r.bottom and would cover
    // the band.
    if (HasLabourBand() && PrintsLabour()) {
        SolidLine(pDC, 2, RGB(0, 0, 0), r.left, r.bottom - L, r.right, r.bottom - L);
        const COLORREF axis = plan.m_labourCurveSetting.m_crAxis;
        SolidLine(pDC, 1, axis, r.left, r.bottom, r.right, r.bottom);
        Arrowhead(pDC, axis, {{r.right, r.bottom}, {r.right - 12, r.bottom - 3}, {r.right - 12, r.bottom + 3}});
        // Starts 1 below the dividing line so that the chart does not paint over the line's
        // position.
        CRect band(r.left + m_nTableWidth, r.bottom - L + 1, r.right, r.bottom);
        CClipTo clip(pDC, band);
        DrawPaneAt(pDC, labour, band.left, band.top);
    }
}
