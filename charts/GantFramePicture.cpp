// The bar-chart frame's whole sheet as one picture, at screen scale, for
// the image export: outline, title, heads, work table and chart, labour
// curve, bottom heads and the title block.

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "charts/GantFrame.h"
#include "charts/GantLegend.h"
#include "charts/GantView.h"
#include "charts/LabourResView.h"
#include "charts/TableHeadView.h"
#include "charts/WorkTableView.h"
#include "engine/SaturatedInt.h"
#include "model/GantPrintSetting.h"
#include "model/GantViewDoc.h"
#include "model/LabourCurveSetting.h"
#include "model/NetPlanDoc.h"
#include "model/SuperNode.h"
#include "model/VelkoryProject.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "viewkit/CalandarView.h"
#include "viewkit/DrawingScopes.h"
#include "viewkit/PageFurniture.h"

namespace {

// Paints the whole chart sheet into one device context, without pages. DrawPicture first calls
// GetPictureSize, which measures the panes and also stores the table width and title height that
// the later steps read. One rectangle then passes through the steps: the heads take their height
// off its top, the title block and bottom heads take theirs off its bottom, and the table, chart
// and labour curve share what is left. That order has to stay, because the body and the labour
// band are placed from the edges the earlier steps leave behind.
constexpr int kTitleBlockHeight = 80;
// Room the picture keeps under its chart.
constexpr int kBottomRoom = 100;

// Takes the current-cell mark off the display rows for the picture and
// puts it back afterwards.
class CCurrentMarkHidden {
public:
    // Searches from the first row and stops at the first one marked current, so one mark at most
    // is taken off. With no marked row m_pRow stays null and the destructor has nothing to
    // restore.
    explicit CCurrentMarkHidden(CGantViewDoc& rows)
    {
        for (int i = 0; i < rows.GetRowCount(); ++i) {
            CSuperNode* row = rows.GetRow(i);
            if (row != nullptr && row->IsCurrent()) {
                m_pRow = row;
                // The column is read before the mark is cleared, because the destructor needs it
                // to put the mark back on the same cell.
                m_nColumn = row->GetCurrentColumn();
                row->SetCurrentMark(FALSE, m_nColumn);
                return;
            }
        }
    }
    ~CCurrentMarkHidden()
    {
        if (m_pRow != nullptr)
            m_pRow->SetCurrentMark(TRUE, m_nColumn);
    }
    // A copy would restore the mark a second time, and possibly while the picture is still being
    // drawn, so copying is ruled out.
    CCurrentMarkHidden(const CCurrentMarkHidden&) = delete;
    CCurrentMarkHidden& operator=(const CCurrentMarkHidden&) = delete;

private:
    // Not owned. The row has to outlive this object, since the destructor writes to it.
    CSuperNode* m_pRow = nullptr;
    int m_nColumn = -1;
};

} // namespace

// Returns the extent of the sheet, or 0 by 0 when the settings or a pane are absent. It is more
// than a query: it records m_nTableWidth, and m_nTitleHeight when there is a title text, for the
// drawing methods.
CSize CGantFrame::GetPictureSize()
{
    const CGantPrintSetting* setting = GetPrintSetting();
    CWorkTableView* table = GetTablePane();
    CGantView* chart = GetChartPane();
    if (setting == nullptr || table == nullptr || chart == nullptr)
        return CSize(0, 0);
    const CSize drawing = chart->GetDrawingSize();
    m_nTableWidth = table->GetDrawingSize().cx;
    // Summed in long long so that a very wide chart cannot overflow before the result is
    // saturated. A table of 400 and a chart of 1000 give 400 + 50 + 1000 = 1450.
    long long width = static_cast<long long>(m_nTableWidth) + 50 + drawing.cx;
    // The ruler height counts twice, once for the heads above the chart and once for those below.
    // A chart 600 high with a ruler of 60 gives 600 + 100 + 120 = 820.
    long long height = static_cast<long long>(drawing.cy) + kBottomRoom + 2LL * TopRulerHeight();
    if (!setting->m_title.m_strTitle.IsEmpty()) {
        // A font height may be negative in GDI, where the sign only selects how it is measured, so
        // the absolute value is used: -24 gives a title of 34.
        m_nTitleHeight = std::abs(setting->m_title.m_lfTitle.lfHeight) + 10;
        height += m_nTitleHeight;
    }
    if (setting->m_bPrintLabour && !m_bLabourHidden)
        height += LabourHeight();
    CRect client;
    chart->GetClientRect(&client);
    // The picture is never smaller than the chart pane's client area: a sheet 1450 wide in a pane
    // 1600 wide becomes 1600.
    return CSize(SaturatedInt(std::max<long long>(width, client.Width())),
                 SaturatedInt(std::max<long long>(height, client.Height())));
}

// Draws nothing unless the settings, the project, the table and the chart are all there. The
// helpers below rely on this test and use those pointers without asking again.
void CGantFrame::DrawPicture(CDC* pDC)
{
    const CGantPrintSetting* setting = GetPrintSetting();
    CVelkoryject* project = GetProject();
    if (setting == nullptr || project == nullptr || GetTablePane() == nullptr || GetChartPane() == nullptr)
        return;
    const CPlanSetting& plan = project->m_planSetting;
    // This call has to come before the title and the heads are drawn, as it sets the title height
    // and table width they use.
    const CSize size = GetPictureSize() + CSize(10, 10);
    CRect r = DrawPictureGround(pDC, size);
    CClipTo whole(pDC, r);
    DrawPictureOutline(pDC, r, plan.GetFrameWidth(), plan.GetFrameColor());
    DrawPictureTitle(pDC, r, m_nTitleHeight, setting->m_title);

    // The heads and the table show every column from the first.
    if (CScrollBar* bar = GetTablePane()->GetScrollBarCtrl(SB_HORZ))
        m_wndSplitter.OnHScroll(SB_LEFT, static_cast<UINT>(bar->GetScrollPos()), bar);
    DrawPictureHeads(pDC, r);
    DrawPictureTitleBlock(pDC, r);

    // Every pane of the chart's row and column starts at its origin.
    CGantView* chart = GetChartPane();
    if (CScrollBar* bar = chart->GetScrollBarCtrl(SB_HORZ))
        m_wndSplitter.OnHScroll(SB_LEFT, static_cast<UINT>(bar->GetScrollPos()), bar);
    if (CScrollBar* bar = chart->GetScrollBarCtrl(SB_VERT))
        m_wndSplitter.OnVScroll(SB_TOP, static_cast<UINT>(bar->GetScrollPos()), bar);
    DrawPictureBody(pDC, r);
    DrawPictureLabour(pDC, r);
}

// Draws the table head at the left and the top ruler to the right of the table width, then moves
// r.top below them.
void CGantFrame::DrawPictureHeads(CDC* pDC, CRect& r)
{
    const CGantPrintSetting* setting = GetPrintSetting();
    {
        // Each head row keeps to its band: the table head paints its
        // picture through a buffer of the whole clip box.
        CClipTo clip(pDC, CRect(r.left, r.top, r.right, r.top + TopRulerHeight()));
        if (CTableHeadView* head = GetHeadPane()) {
            COriginShift shift(pDC, r.left, r.top);
            head->DrawForPrint(pDC);
        }
        CCalandarView* ruler = GetTopRuler();
        // Scale positions 0 and 2 put a ruler above the chart. Without it the table head is still
        // drawn.
        if (ruler != nullptr && setting->m_bPrintChart &&
            (setting->m_nScalePosition == 0 || setting->m_nScalePosition == 2)) {
            COriginShift shift(pDC, SaturatedInt(static_cast<long long>(r.left) + m_nTableWidth), r.top);
            ruler->PrintScale(pDC, r.Width());
        }
    }
    // The height is taken off even when no head was drawn, so the body starts where the size
    // calculation expects it.
    r.top += TopRulerHeight();
}

// Works upwards from the bottom edge: the title block first, then the bottom heads directly above
// it. Both heights come off r.bottom.
void CGantFrame::DrawPictureTitleBlock(CDC* pDC, CRect& r)
{
    const CGantPrintSetting* setting = GetPrintSetting();
    const CVelkoryject& project = *GetProject();
    CClipTo clip(pDC, r);
    const int place = setting->m_title.m_nBriefPlace;
    // Places 0 to 2 draw the block with the legend inside it. Any other value draws no block but
    // still keeps its 80 units free.
    if (place >= 0 && place <= 2)
        ::DrawTitleBlock(pDC, r, kTitleBlockHeight, project, setting->m_title,
                         [&project](CDC* dc, int x1, int x2, int top, int) { DrawGantLegend(dc, project, x1, x2, top); });
    else
        r.bottom -= kTitleBlockHeight;

    CCalandarView* ruler = GetBottomRuler();
    // Without a bottom ruler the band has no height and r.bottom stays where it is.
    const int rb = ruler != nullptr ? ruler->GetDrawingSize().cy : 0;
    CClipTo band(pDC, CRect(r.left, r.bottom - rb, r.right, r.bottom));
    if (CTableHeadView* head = GetHeadPane()) {
        COriginShift shift(pDC, r.left, r.bottom - rb);
        head->DrawForPrint(pDC);
    }
    if (ruler != nullptr && setting->m_bPrintChart && (setting->m_nScalePosition == 1 || setting->m_nScalePosition == 2)) {
        COriginShift shift(pDC, SaturatedInt(static_cast<long long>(r.left) + m_nTableWidth), r.bottom - rb);
        ruler->PrintScale(pDC, r.Width());
    }
    r.bottom -= rb;
}

// Draws the table, the labour curve's caption beneath it and the chart to its right. It takes r as
// const, because the labour curve is placed from the same rectangle afterwards.
void CGantFrame::DrawPictureBody(CDC* pDC, const CRect& r)
{
    const CGantPrintSetting* setting = GetPrintSetting();
    CVelkoryject& project = *GetProject();
    CClipTo clip(pDC, r);
    {
        // The mark is hidden only inside this block, so it is back on its row before the chart is
        // drawn.
        CCurrentMarkHidden hidden(project.GetGantViewDoc());
        COriginShift shift(pDC, r.left, r.top);
        GetTablePane()->DrawSheet(pDC);
    }
    const int lh = LabourHeight();
    if (setting->m_bPrintLabour && !m_bLabourHidden) {
        const CLabourCurveSetting& curve = project.m_planSetting.m_labourCurveSetting;
        CFont font;
        font.CreateFontIndirect(&curve.m_lfTitle);
        CFont* oldFont = pDC->SelectObject(&font);
        const COLORREF oldColour = pDC->SetTextColor(curve.m_crTitle);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        CRect box(r.left, r.bottom - lh, SaturatedInt(static_cast<long long>(r.left) + m_nTableWidth - 1),
                  SaturatedInt(static_cast<long long>(r.bottom) + r.top));
        box.DeflateRect(2, 4, 2, 2);
        CRect text = box;
        // DT_CALCRECT draws nothing; it only shrinks the copy to the wrapped text's size, while
        // box keeps the full room.
        pDC->DrawText(curve.m_strTitle, &text, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
        // DrawText cannot centre wrapped text vertically, so the box is shifted by the distance
        // between the two centres, less 40. With a box from 500 to 700 and text from 500 to 560
        // that is 600 - 530 - 40 = 30.
        const int down = (box.top + box.bottom) / 2 - (text.top + text.bottom) / 2 - 40;
        box.OffsetRect(0, down);
        pDC->DrawText(curve.m_strTitle, &box, DT_WORDBREAK | DT_CENTER | DT_EDITCONTROL | DT_NOPREFIX);
        pDC->SetBkMode(oldMode);
        pDC->SetTextColor(oldColour);
        // The old font goes back before the local one is destroyed, as a GDI font must not be
        // deleted while it is selected into a device context.
        pDC->SelectObject(oldFont);
    }
    const int left = SaturatedInt(static_cast<long long>(r.left) + m_nTableWidth);
    // Keeps the chart from painting over the table at its left.
    CClipTo right(pDC, CRect(left, r.top, r.right, r.bottom));
    COriginShift shift(pDC, left, r.top);
    GetChartPane()->DrawTo(pDC);
}

// Runs last, so the curve lies over the foot of the chart area. A hidden labour row needs no test
// of its own here, because GetLabourPane then returns null.
void CGantFrame::DrawPictureLabour(CDC* pDC, const CRect& r)
{
    const CGantPrintSetting* setting = GetPrintSetting();
    CLabourResView* labour = GetLabourPane();
    if (labour == nullptr || !setting->m_bPrintLabour || !HasLabourCurve())
        return;
    // The band starts one unit below the labour height's edge: with a bottom of 900 and a height
    // of 120 it runs from 781 to 900.
    const CRect band(SaturatedInt(static_cast<long long>(r.left) + m_nTableWidth), r.bottom - LabourHeight() + 1, r.right,
                     r.bottom);
    CClipTo clip(pDC, band);
    COriginShift shift(pDC, band.left, band.top);
    labour->DrawTo(pDC);
}
