// The bar-chart frame on paper: page setup, the page grid and the scale
// fitted to it, print mode, and the drawing of one page.

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "charts/GantFrame.h"
#include "charts/GantLegend.h"
#include "charts/GantScaleFit.h"
#include "charts/GantView.h"
#include "charts/LabourResView.h"
#include "charts/RowFlagHeadView.h"
#include "charts/TableHeadView.h"
#include "charts/WorkTableView.h"
#include "engine/SaturatedInt.h"
#include "model/Calendar.h"
#include "model/GantPrintSetting.h"
#include "model/GantViewDoc.h"
#include "model/NetPlanDoc.h"
#include "model/VelkoryProject.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/PrintInfo.h"
#include "viewkit/CalandarView.h"
#include "viewkit/DrawingScopes.h"
#include "viewkit/GantPageSetupDlgArgs.h"
#include "viewkit/PageFurniture.h"

namespace {

// Prints the sheet over a grid of pages, numbered across first and then down. OnBeginPrinting
// counts the grid, narrows the time scale if the sheet has to fit, and counts the columns again;
// OnPrint then turns a page number into a grid cell and draws that cell's share. Counting fills
// m_arrPages, m_nTableWidth and m_nPageWidth, and the drawing methods read them, so no page can be
// drawn before the count. Within a page the parts share m_rcDraw, the room still free, which makes
// their order matter. BeginPrintMode has to save the scale before fitting changes it, so that
// EndPrintMode can put it back.
constexpr int kLabourRow = 2;
// This row number holds only while the labour row is shown. With the labour row hidden the bottom
// ruler moves up into row 2.
constexpr int kBottomRow = 3;
constexpr int kTitleBlockHeight = 80;
// The preview shows at most this many pages; the grid is cut to stay within.
constexpr long long kMaxPages = 200;

// Position 0 is above the chart, 1 below and 2 both, so 2 satisfies this test and the next one.
// Any other value prints no ruler.
bool RulerOnTop(int nPosition)
{
    return nPosition == 0 || nPosition == 2;
}

bool RulerAtBottom(int nPosition)
{
    return nPosition == 1 || nPosition == 2;
}

} // namespace

// Returns null before the splitter window exists and also when the pane is of another class, so
// the typed getters below can return null and their callers have to test for it.
CNetPlanView* CGantFrame::PaneAt(int row, int col) const
{
    if (m_wndSplitter.m_hWnd == nullptr)
        return nullptr;
    return dynamic_cast<CNetPlanView*>(m_wndSplitter.GetPane(row, col));
}

CTableHeadView* CGantFrame::GetHeadPane() const
{
    return dynamic_cast<CTableHeadView*>(PaneAt(0, 0));
}

CCalandarView* CGantFrame::GetTopRuler() const
{
    return dynamic_cast<CCalandarView*>(PaneAt(0, 1));
}

CWorkTableView* CGantFrame::GetTablePane() const
{
    return dynamic_cast<CWorkTableView*>(PaneAt(1, 0));
}

CGantView* CGantFrame::GetChartPane() const
{
    return dynamic_cast<CGantView*>(PaneAt(1, 1));
}

CRowFlagHeadView* CGantFrame::GetCaptionPane() const
{
    // While the labour row is hidden its row number belongs to the bottom ruler, so the pane is
    // not looked up at all.
    return m_bLabourHidden ? nullptr : dynamic_cast<CRowFlagHeadView*>(PaneAt(kLabourRow, 0));
}

CLabourResView* CGantFrame::GetLabourPane() const
{
    return m_bLabourHidden ? nullptr : dynamic_cast<CLabourResView*>(PaneAt(kLabourRow, 1));
}

CCalandarView* CGantFrame::GetBottomRuler() const
{
    return dynamic_cast<CCalandarView*>(PaneAt(m_bLabourHidden ? kLabourRow : kBottomRow, 1));
}

CVelkoryject* CGantFrame::GetProject() const
{
    CNetPlanDoc* doc = GetPlanDoc();
    return doc != nullptr ? &doc->GetProject() : nullptr;
}

CGantPrintSetting* CGantFrame::GetPrintSetting() const
{
    // The setting lives inside the project, so a non-null setting also proves that there is a
    // document and a project. Several methods below rely on that and do not test them again.
    CVelkoryject* project = GetProject();
    return project != nullptr ? &project->m_gantPrintSetting : nullptr;
}

int CGantFrame::TopRulerHeight() const
{
    CCalandarView* ruler = GetTopRuler();
    return ruler != nullptr ? ruler->GetDrawingSize().cy : 0;
}

int CGantFrame::LabourHeight() const
{
    // A hidden labour row gives height 0, because GetLabourPane returns null for it.
    CLabourResView* labour = GetLabourPane();
    return labour != nullptr ? labour->GetDrawingSize().cy : 0;
}

// A curve needs both end nodes of the plan and at least one work.
BOOL CGantFrame::HasLabourCurve() const
{
    const CVelkoryject* project = GetProject();
    return project != nullptr && project->m_pFirstNode != nullptr && project->m_pLastNode != nullptr &&
           project->m_mapWorks.GetCount() > 0;
}

void CGantFrame::PageSetup()
{
    CGantPageSetupDlgArgs args;
    // The dialog is handed the project's own settings, not a copy, so OK only has to mark the
    // document as modified.
    args.m_pSetting = GetPrintSetting();
    args.m_nPageRows = m_nPageRows;
    args.m_bLabourRowHidden = m_bLabourHidden;
    if (args.m_pSetting == nullptr)
        return;
    if (RunModalDialog(IDD_GANT_PAGE_SETUP, args) == IDOK)
        GetPlanDoc()->SetModifiedFlag(TRUE);
}

void CGantFrame::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CFrame::OnPrepareDC(pDC, pInfo);
    // Set after the base class has prepared the context, so this origin is the one that holds. A
    // negative origin pushes the drawing inwards: with insets of 20 and 30, logical point 0, 0
    // lands 20 to the right and 30 down.
    pDC->SetWindowOrg(-m_rectInset.left, -m_rectInset.top);
}

// Has to run before OnBeginPrinting, which may change the unit width to fit the sheet. Without a
// project or a time scale nothing is saved.
void CGantFrame::BeginPrintMode()
{
    CVelkoryject* project = GetProject();
    if (project == nullptr || project->GetTimeScale() == nullptr)
        return;
    m_nSavedUnit = project->GetTimeScale()->GetUnit();
    m_nSavedUnitWidth = project->GetTimeScale()->GetUnitWidth();
}

void CGantFrame::EndPrintMode()
{
    // The unit and width go back as they were: zooming back would pass the
    // unit switches and could land elsewhere.
    CNetPlanDoc* doc = GetPlanDoc();
    CCalendar* scale = doc != nullptr ? doc->GetProject().GetTimeScale() : nullptr;
    // A saved width above zero means that a scale is waiting to be restored. It is reset to 0
    // below, so a second call does not restore again.
    if (scale != nullptr && m_nSavedUnitWidth > 0) {
        scale->RestoreScale(m_nSavedUnit, m_nSavedUnitWidth);
        m_nSavedUnitWidth = 0;
        // The diagrams are laid out on the restored scale before the views are told to update, or
        // they would show the printing layout.
        doc->GetProject().RelayoutDiagrams();
        doc->UpdateTableViews(nullptr, 0);
        doc->RefreshTimeScaleViews(nullptr, 0);
    }
    // With no page records left OnPrint draws nothing until the next count.
    m_arrPages.clear();
}

// Splits the rows into page rows, stores one record for each in m_arrPages and returns their
// number through pRows. It also sets the table width, and the title height when a title is
// printed.
void CGantFrame::Paginate(int* pRows)
{
    m_arrPages.clear();
    m_nTableWidth = 0;
    const CGantPrintSetting* setting = GetPrintSetting();
    const CVelkoryject* project = GetProject();
    CWorkTableView* table = GetTablePane();
    if (setting == nullptr || project == nullptr) {
        // Without settings or a project the result is a single page holding no rows, so the caller
        // still gets a count of 1.
        m_arrPages.push_back(CGantPageRec{m_rectMarginLP, 0, 0});
        *pRows = 1;
        return;
    }
    const CTitlePrintSetting& title = setting->m_title;
    CGantPageFurniture furniture;
    furniture.rcMargin = m_rectMarginLP;
    furniture.nFrameWidth = project->m_planSetting.GetFrameWidth();
    furniture.bBorderEveryPage = setting->m_bBorderEveryPage;
    furniture.bScaleEveryPage = setting->m_bScaleEveryPage;
    if (title.m_bPrintTitle) {
        // The sign of a font height does not matter here: -24 gives a title height of 34.
        m_nTitleHeight = std::abs(title.m_lfTitle.lfHeight) + 10;
        furniture.nTitleHeight = m_nTitleHeight;
    }
    furniture.bPrintTable = setting->m_bPrintTable;
    furniture.bPrintChart = setting->m_bPrintChart;
    furniture.nScalePosition = setting->m_nScalePosition;
    furniture.nRulerHeight = TopRulerHeight();
    furniture.nBriefPlace = title.m_nBriefPlace;
    furniture.bPageNumbers = title.m_bPageNumbers;
    if (setting->m_bPrintTable && table != nullptr)
        m_nTableWidth = table->GetDrawingSize().cx;

    // The labour curve, when printed, takes rows of row 0's height.
    const CGantViewDoc& rows = project->GetGantViewDoc();
    const int n = rows.GetRowCount();
    // An empty sheet has no row 0 to measure. Unit 0 then also keeps the labour branch below from
    // dividing by zero.
    const int unit = n > 0 ? rows.GetRowHeight(0) : 0;
    int total = n;
    if (setting->m_bPrintLabour && !m_bLabourHidden && unit > 0) {
        const long long lh = std::max(0, LabourHeight());
        // Rounds up to whole rows. A curve 95 high with rows of 20 takes (95 + 19) / 20 = 5 rows,
        // so 40 rows become 45.
        total = SaturatedInt(n + (lh + unit - 1) / unit);
    }
    // Indices from n on are the added labour rows. The document has no such rows, so they must not
    // be looked up there.
    auto height = [&rows, n, unit](int k) { return k < n ? rows.GetRowHeight(k) : unit; };
    m_arrPages = PaginateGantRows(GantPageBodies(furniture), m_rectMarginLP.top, total, height, n);
    *pRows = static_cast<int>(m_arrPages.size());
}

// Sets m_nPageWidth, which fitting and drawing both use, and returns the number of pages across. A
// table or chart that is not printed counts as width 0.
int CGantFrame::CountPageColumns(int* pColumns)
{
    const CGantPrintSetting* setting = GetPrintSetting();
    const CVelkoryject* project = GetProject();
    const int w = project != nullptr ? project->m_planSetting.GetFrameWidth() : 0;
    const BOOL every = setting != nullptr ? setting->m_bBorderEveryPage : TRUE;
    m_nPageWidth = GantPageBodyWidth(m_rectMarginLP.Width(), w, every);
    int tw = 0, cw = 0;
    if (setting != nullptr && setting->m_bPrintTable)
        if (CWorkTableView* table = GetTablePane())
            tw = table->GetDrawingSize().cx;
    if (setting != nullptr && setting->m_bPrintChart)
        if (CGantView* chart = GetChartPane())
            cw = chart->GetDrawingSize().cx;
    *pColumns = GantPageColumns(GantSheetWidth(tw, cw, w, every), m_nPageWidth);
    return *pColumns;
}

void CGantFrame::CountPages(int* pColumns, int* pRows)
{
    Paginate(pRows);
    CountPageColumns(pColumns);
}

// Changes the time scale so that the sheet takes nPages pages across. The table keeps its width,
// and only the chart gives way. It needs m_nPageWidth from an earlier CountPageColumns.
void CGantFrame::FitToPagesWide(int nPages)
{
    CNetPlanDoc* doc = GetPlanDoc();
    const CGantPrintSetting* setting = GetPrintSetting();
    CCalendar* scale = doc != nullptr ? doc->GetProject().GetTimeScale() : nullptr;
    CWorkTableView* table = GetTablePane();
    CGantView* chart = GetChartPane();
    if (scale == nullptr || setting == nullptr || table == nullptr || chart == nullptr || nPages <= 0)
        return;
    const int tw = table->GetDrawingSize().cx;
    const int cw = chart->GetDrawingSize().cx;
    const int margin = m_rectMarginLP.Width();
    // Gives up when the table alone fills the pages asked for: a table of 2500 on a margin width
    // of 1000 gives 2, which leaves no room for a chart on 2 pages. The margin test also guards
    // the division.
    if (setting->m_bPrintTable && (margin <= 0 || tw / margin >= nPages))
        return;
    // What is left for the chart: three pages of 1000 less a table of 800 leave 2200.
    const long long target = static_cast<long long>(m_nPageWidth) * nPages - (setting->m_bPrintTable ? tw : 0);
    if (!FitGantScaleToWidth(*scale, SaturatedInt(target), cw))
        return;
    // Reached only when the scale was fitted. The diagrams have to follow the new scale before
    // their width is measured again.
    doc->GetProject().RelayoutDiagrams();
    doc->UpdateTimeScaleViews(nullptr, 0);
}

// Counts the pages, fits the sheet if it has to, and reports the grid through pColumns, pRows and
// the print info.
void CGantFrame::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, int* pColumns, int* pRows)
{
    const CGantPrintSetting* setting = GetPrintSetting();
    CFrame::OnBeginPrinting(pDC, pInfo, pColumns, pRows);
    if (setting != nullptr)
        ReadPageGeometry(pDC, setting->m_nLeftMargin, setting->m_nTopMargin, setting->m_nRightMargin,
                         setting->m_nBottomMargin);
    // The first count is needed even when a fit follows, because it supplies the page width and
    // the number of page rows that the fit works from.
    CountPages(&m_nPageColumns, &m_nPageRows);
    const CVelkoryject* project = GetProject();
    if (setting != nullptr && project != nullptr && project->m_mapWorks.GetCount() > 0) {
        // A width chosen by the user goes before the page cap, which is not checked in that case.
        if (setting->m_nFitPagesWide != 0) {
            FitToPagesWide(setting->m_nFitPagesWide);
        } else if (static_cast<long long>(m_nPageRows) * m_nPageColumns > kMaxPages) {
            // Page rows beyond the cap would leave no column: the sheet is
            // then fitted to one page across and keeps all its rows.
            FitToPagesWide(std::max(1, static_cast<int>(kMaxPages / m_nPageRows)));
        }
        // Only the columns are counted again, because fitting changes the chart's width while the
        // page rows stay as first counted.
        CountPageColumns(&m_nPageColumns);
    }
    *pColumns = m_nPageColumns;
    *pRows = m_nPageRows;
    pInfo->SetMinPage(0);
    const long long pages = static_cast<long long>(m_nPageColumns) * m_nPageRows;
    pInfo->SetMaxPage(static_cast<UINT>(std::min<long long>(pages, UINT_MAX)));
}

// Draws one page. Page numbers start at 1, and a number outside the grid, or a call without page
// records, draws nothing.
void CGantFrame::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (GetPrintSetting() == nullptr || m_arrPages.empty() || pInfo->m_nCurPage < 1 || m_nPageColumns < 1)
        return;
    const long long page = static_cast<long long>(pInfo->m_nCurPage) - 1;
    // Pages run across before they run down: with 3 columns, page 5 has index 4 and becomes row 1,
    // column 1.
    const long long row = page / m_nPageColumns;
    if (row >= static_cast<long long>(m_arrPages.size()) || row >= m_nPageRows)
        return;
    m_nPageRow = static_cast<int>(row);
    m_nPageColumn = static_cast<int>(page % m_nPageColumns);
    const CRect& draw = pInfo->m_rectDraw;
    // Starts each page with its full room inside the insets. The steps below cut this rectangle
    // down, so it has to be set anew for every page.
    m_rcDraw = CRect(draw.left + m_rectInset.left, draw.top + m_rectInset.top, draw.right - m_rectInset.right,
                     draw.bottom - m_rectInset.bottom);
    CClipTo clip(pDC, m_rcDraw);
    PrintBorder(pDC);
    PrintTitle(pDC);
    PrintHeads(pDC);
    DrawTitleBlock(pDC);
    PrintBody(pDC);
    PrintLabour(pDC);
}

namespace {

CPagePlace PlaceOf(int nRow, int nColumn, int nRows, int nColumns)
{
    CPagePlace place;
    place.nRow = nRow;
    place.nColumn = nColumn;
    place.nRows = nRows;
    place.nColumns = nColumns;
    return place;
}

} // namespace

// Uses the project and the settings untested, as the other page steps do, because OnPrint has
// already made sure of them.
void CGantFrame::PrintBorder(CDC* pDC)
{
    const CPlanSetting& plan = GetProject()->m_planSetting;
    const BOOL every = GetPrintSetting()->m_bBorderEveryPage;
    // Without an outline on every page the page draws its edges of the
    // sheet's outline and keeps its whole room.
    CRect outline = m_rcDraw;
    DrawPageOutline(pDC, outline, PlaceOf(m_nPageRow, m_nPageColumn, m_nPageRows, m_nPageColumns), every,
                    plan.GetFrameWidth(), plan.GetFrameColor());
    if (every)
        m_rcDraw = outline;
}

void CGantFrame::PrintTitle(CDC* pDC)
{
    DrawPageTitle(pDC, m_rcDraw, PlaceOf(m_nPageRow, m_nPageColumn, m_nPageRows, m_nPageColumns), m_nPageWidth,
                  m_nTitleHeight, GetPrintSetting()->m_title);
}

// Draws the table head and the top ruler directly above the page's rows, then takes the head's
// height off the free room.
void CGantFrame::PrintHeads(CDC* pDC)
{
    const CGantPrintSetting* setting = GetPrintSetting();
    const CGantPageRec& page = m_arrPages[static_cast<size_t>(m_nPageRow)];
    // Counts back from where the rows begin: rows at 160 under a ruler of 60 put the heads at 100.
    const int y = page.nTopOffset - TopRulerHeight();
    const int x = SheetLeft();
    CTableHeadView* head = GetHeadPane();
    bool drawn = false;
    CClipTo clip(pDC, m_rcDraw);
    if (setting->m_bPrintTable && head != nullptr) {
        COriginShift shift(pDC, x, y);
        head->DrawTo(pDC);
        drawn = true;
    }
    CCalandarView* ruler = GetTopRuler();
    if (setting->m_bPrintChart && RulerOnTop(setting->m_nScalePosition) &&
        (setting->m_bScaleEveryPage || m_nPageRow == 0) && ruler != nullptr) {
        COriginShift shift(pDC, SaturatedInt(static_cast<long long>(x) + m_nTableWidth), y);
        // The scale is drawn for the width of all page columns together. SheetLeft has shifted it,
        // and the clip leaves this page's share.
        ruler->PrintScale(pDC, SaturatedInt(static_cast<long long>(m_nPageWidth) * m_nPageColumns));
        drawn = true;
    }
    if (drawn && head != nullptr)
        m_rcDraw.top += head->GetDrawingSize().cy;
}

void CGantFrame::DrawTitleBlock(CDC* pDC)
{
    const CVelkoryject& project = *GetProject();
    // Keeps the room as it was before the title block is drawn, so the bottom heads are clipped to
    // it and not to what that call leaves in m_rcDraw.
    const CRect room = m_rcDraw;
    DrawPageTitleBlock(pDC, m_rcDraw, PlaceOf(m_nPageRow, m_nPageColumn, m_nPageRows, m_nPageColumns),
                       kTitleBlockHeight, project, GetPrintSetting()->m_title,
                       [&project](CDC* dc, int x1, int x2, int top, int) { DrawGantLegend(dc, project, x1, x2, top); });
    CClipTo clip(pDC, room);
    PrintBottomHeads(pDC);
}

void CGantFrame::PrintBottomHeads(CDC* pDC)
{
    const CGantPrintSetting* setting = GetPrintSetting();
    if (!setting->m_bPrintChart || !RulerAtBottom(setting->m_nScalePosition))
        return;
    // Without a scale on every page the bottom heads appear on the last page row only.
    if (!setting->m_bScaleEveryPage && m_nPageRow != m_nPageRows - 1)
        return;
    const CGantPageRec& page = m_arrPages[static_cast<size_t>(m_nPageRow)];
    // Measured from the height of the page body, not of its rows, so the heads stay at the foot of
    // a page whose rows end early.
    const int y = page.nTopOffset + page.rcBody.Height();
    const int x = SheetLeft();
    if (CTableHeadView* head = GetHeadPane(); head != nullptr && setting->m_bPrintTable) {
        COriginShift shift(pDC, x, y);
        head->DrawTo(pDC);
    }
    if (CCalandarView* ruler = GetBottomRuler()) {
        COriginShift shift(pDC, SaturatedInt(static_cast<long long>(x) + m_nTableWidth), y);
        ruler->PrintScale(pDC, SaturatedInt(static_cast<long long>(m_nPageWidth) * m_nPageColumns));
    }
}

// The labour band closes the rows: it stands on the last page row that
// holds rows. That is the last page row, unless the rows ran out above the
// last page's furniture and left that page row nothing but the furniture.
int CGantFrame::LabourPageRow() const
{
    int row = static_cast<int>(m_arrPages.size()) - 1;
    // Page rows of heights 700, 400 and 0 give row 1. The search stops at row 0 even when that is
    // empty too.
    while (row > 0 && m_arrPages[static_cast<size_t>(row)].nRowsHeight == 0)
        --row;
    return row;
}

// The sheet begins right of the outline's left edge, whether every page has
// an outline or only the sheet: page column c shows the sheet from bw x c on.
int CGantFrame::SheetLeft() const
{
    const int w = GetProject()->m_planSetting.GetFrameWidth();
    // With a frame 2 wide and pages 1000 wide, column 0 starts at 2 and column 2 at -1998, which
    // brings the third page's share into view.
    return SaturatedInt(static_cast<long long>(w) - static_cast<long long>(m_nPageWidth) * m_nPageColumn);
}

// Adds up the rows printed on the page rows before r. It is 0 for the first, and r must not exceed
// the number of page records.
int CGantFrame::HeightAbove(int r) const
{
    long long height = 0;
    for (int i = 0; i < r; ++i)
        height += m_arrPages[static_cast<size_t>(i)].nRowsHeight;
    return SaturatedInt(height);
}

void CGantFrame::PrintBody(CDC* pDC)
{
    const CGantPrintSetting* setting = GetPrintSetting();
    const CGantPageRec& page = m_arrPages[static_cast<size_t>(m_nPageRow)];
    const int x = SheetLeft();
    // Shifts the whole sheet up by what earlier page rows have shown. With 700 above and a top
    // offset of 100 the origin is -600, so the row at 700 lands at 100.
    const int y = SaturatedInt(static_cast<long long>(page.nTopOffset) - HeightAbove(m_nPageRow));
    const CRect band(m_rcDraw.left, page.nTopOffset, m_rcDraw.right,
                     SaturatedInt(static_cast<long long>(page.nTopOffset) + page.nRowsHeight + 1));
    // The table and chart draw the sheet from its origin, so this clip is what keeps rows of
    // neighbouring pages, and the heads, free of them.
    CClipTo clip(pDC, band);
    if (CWorkTableView* table = GetTablePane(); table != nullptr && setting->m_bPrintTable) {
        COriginShift shift(pDC, x, y);
        table->DrawTo(pDC);
    }
    if (CGantView* chart = GetChartPane(); chart != nullptr && setting->m_bPrintChart) {
        COriginShift shift(pDC, SaturatedInt(static_cast<long long>(x) + m_nTableWidth), y);
        chart->DrawTo(pDC);
    }
}

// Draws the axis, the curve and its caption at the end of the rows. It runs after PrintBody, whose
// clip band covers the same place.
void CGantFrame::PrintLabour(CDC* pDC)
{
    if (m_bLabourHidden || !HasLabourCurve() || m_nPageRow != LabourPageRow())
        return;
    const CGantPrintSetting* setting = GetPrintSetting();
    const CGantPageRec& page = m_arrPages[static_cast<size_t>(m_nPageRow)];
    // The lower edge of the rows, the same as the bottom of PrintBody's band: a top offset of 100
    // and rows of 600 give 701.
    int b = SaturatedInt(static_cast<long long>(page.nTopOffset) + page.nRowsHeight + 1);
    if (setting->m_bPrintLabour) {
        const COLORREF axis = GetProject()->m_planSetting.m_labourCurveSetting.m_crAxis;
        CPen pen(PS_SOLID, 1, axis);
        CBrush brush(axis);
        CPen* oldPen = pDC->SelectObject(&pen);
        CBrush* oldBrush = pDC->SelectObject(&brush);
        pDC->MoveTo(m_rcDraw.left, b - 3);
        pDC->LineTo(m_rcDraw.right, b - 3);
        // The arrow head belongs at the end of the axis, so only the last page column gets it.
        // With x at 500 and b at 701 its tip is at 500, 698 and its back runs from 695 to 701 at x
        // 488.
        if (m_nPageColumn == m_nPageColumns - 1) {
            const int x = m_rcDraw.right;
            pDC->BeginPath();
            pDC->MoveTo(x, b - 3);
            pDC->LineTo(x - 12, b - 6);
            pDC->LineTo(x - 12, b - 3);
            pDC->LineTo(x - 12, b);
            pDC->LineTo(x, b - 3);
            pDC->EndPath();
            pDC->StrokeAndFillPath();
        }
        // The old brush and pen go back before the local ones are destroyed, as GDI objects must
        // not be deleted while selected.
        pDC->SelectObject(oldBrush);
        pDC->SelectObject(oldPen);
        // Ends the curve's band at the axis line, so the curve does not paint over the axis and
        // its arrow.
        b -= 3;
    }
    const CRect band(m_rcDraw.left, b - LabourHeight(), m_rcDraw.right, b);
    const int x = SheetLeft();
    const int y = SaturatedInt(static_cast<long long>(page.nTopOffset) - HeightAbove(m_nPageRow));
    CClipTo clip(pDC, band);
    if (CLabourResView* labour = GetLabourPane(); labour != nullptr && setting->m_bPrintLabour) {
        COriginShift shift(pDC, SaturatedInt(static_cast<long long>(x) + m_nTableWidth), y);
        labour->DrawTo(pDC);
    }
    if (CRowFlagHeadView* caption = GetCaptionPane(); caption != nullptr && setting->m_bPrintTable) {
        COriginShift shift(pDC, x, y);
        caption->DrawTo(pDC);
    }
}
