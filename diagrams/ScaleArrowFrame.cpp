/*
 * Builds the splitter window of the time-scaled arrow diagram and works out how its sheet is
 * divided over printed pages. OnCreateClient makes the panes and sets the two hidden flags; the
 * pane getters turn those flags into splitter positions, and the document, project and print
 * setting are reached through the diagram pane. For printing, BeginPrintMode saves the time scale,
 * the pagination steps fill m_arrPages and m_nPageWidth, and EndPrintMode restores the scale.
 * FitToPages reads m_nPageWidth, so the columns have to be counted before fitting.
 */
#include "diagrams/ScaleArrowFrame.h"

#include <algorithm>
#include <cstdlib>

#include "diagrams/ScaleArrowView.h"
#include "model/Calendar.h"
#include "model/NetPlanDoc.h"
#include "model/VelkoryProject.h"
#include "platform/core/ModalDialogs.h"
#include "platform/core/SystemMetrics.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/PrintInfo.h"
#include "viewkit/CalandarView.h"
#include "viewkit/DiagramRowHeight.h"
#include "viewkit/ScaleArrowPageSetupDlgArgs.h"
#include "viewkit/SidePanes.h"

IMPLEMENT_DYNCREATE(CScaleArrowFrame, CFrame)

namespace {

constexpr int kRows = 4;
constexpr int kColumns = 2;
// Row numbers as the splitter is created. Once the labour row is hidden, index 2 means the bottom
// ruler, so the getters choose between these two by the flag.
constexpr int kLabourRow = 2;
constexpr int kBottomRow = 3;
constexpr int kPaneWidth = 100;
constexpr int kInitialLabourHeight = 130;
// Room of the title block and of the page-number line on a page.
constexpr int kTitleBlockHeight = 80;
constexpr int kPageNumberHeight = 18;

// Takes the height from the model because it is needed before any pane exists to be measured.
// Without a document or a time scale the height is 0.
int RulerHeight(const CNetPlanDoc* doc)
{
    const CCalendar* scale = doc != nullptr ? doc->GetProject().GetTimeScale() : nullptr;
    return scale != nullptr ? scale->GetScaleSize(TRUE).cy : 0;
}

} // namespace

CScaleArrowFrame::CScaleArrowFrame() = default;
CScaleArrowFrame::~CScaleArrowFrame() = default;

BOOL CScaleArrowFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // The style is replaced, not added to, so whatever the caller put in cs.style is dropped.
    cs.style = WS_CHILD | WS_VISIBLE | WS_MAXIMIZE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
    return CFrame::PreCreateWindow(cs);
}

BOOL CScaleArrowFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // The document comes from the creation context: GetPlanDoc goes through the diagram pane,
    // which is not there yet. A null document is tolerated and gives rulers and labour row a
    // height of 0.
    auto* doc = pContext != nullptr ? dynamic_cast<CNetPlanDoc*>(pContext->m_pCurrentDoc) : nullptr;
    const int ruler = RulerHeight(doc);
    const int diagram = DiagramRowHeightForScreen(GetSystemMetrics(SM_CYSCREEN));

    if (!m_wndSplitter.CreateStatic(this, kRows, kColumns, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return FALSE;

    // Views looked up by name need no header here. An unregistered name gives null, which the loop
    // below treats as a failed pane.
    CRuntimeClass* head = CRuntimeClass::FromName(kRowFlagHeadViewName);
    const struct {
        CRuntimeClass* pClass;
        int height;
    } panes[kRows][kColumns] = {
        {{head, ruler}, {RUNTIME_CLASS(CCalandarView), ruler}},
        {{CRuntimeClass::FromName(kRowFlagTableViewName), diagram}, {RUNTIME_CLASS(CScaleArrowView), diagram}},
        {{head, kInitialLabourHeight}, {CRuntimeClass::FromName(kLabourResViewName), kInitialLabourHeight}},
        {{head, ruler}, {RUNTIME_CLASS(CCalandarView), ruler}},
    };
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            const auto& pane = panes[row][col];
            if (pane.pClass == nullptr ||
                !m_wndSplitter.CreateView(row, col, pane.pClass, SIZE{kPaneWidth, pane.height}, pContext)) {
                // Destroying the splitter takes the panes already made with it, so a failure
                // halfway leaves no partial grid behind.
                m_wndSplitter.DestroyWindow();
                return FALSE;
            }
        }
    }

    m_wndSplitter.EnableTopDivider(FALSE);
    m_wndSplitter.EnableBottomDivider(FALSE);

    // The static casts hold because the table above puts a CCalandarView at (0, 1) and (3, 1);
    // change both together. All of this set-up uses the original row numbers, so it has to come
    // before any row or column is hidden.
    auto* topRuler = static_cast<CCalandarView*>(m_wndSplitter.GetPane(0, 1));
    topRuler->SetUseExtends(1);
    topRuler->SetTopRuler(1);
    auto* bottomRuler = static_cast<CCalandarView*>(m_wndSplitter.GetPane(kBottomRow, 1));
    bottomRuler->SetUseExtends(1);
    bottomRuler->SetTopRuler(0);
    if (auto* caption = dynamic_cast<IRowFlagHeadPane*>(m_wndSplitter.GetPane(kLabourRow, 0))) {
        caption->SetHeaderMode(0);
        caption->SetInGantFrame(0);
    }
    auto* labour = dynamic_cast<ILabourPane*>(m_wndSplitter.GetPane(kLabourRow, 1));
    if (labour != nullptr)
        labour->SetInGantFrame(0);

    // The flags are copied once, here, and each pane getter depends on them. Hiding or showing a
    // row or column later without updating them would make the getters return the wrong pane.
    const IMainFrameServices* mainFrame = GetMainFrameServices();
    m_bLabourRowHidden = mainFrame != nullptr ? mainFrame->IsLabourHidden() : FALSE;
    if (m_bLabourRowHidden) {
        // After hiding, the bottom ruler is found at this index, so the row gets the ruler's
        // height and not the chart's.
        m_wndSplitter.SetRowInfo(kLabourRow, ruler, 0);
        m_wndSplitter.HideRow(kLabourRow);
    } else {
        // The height stored in the plan replaces the 130 used to create the row.
        const int labourHeight = doc != nullptr ? doc->GetProject().m_planSetting.m_labourCurveSetting.m_nLayerHeight : 0;
        m_wndSplitter.SetRowInfo(kLabourRow, labourHeight, 0);
        m_wndSplitter.SetRowInfo(kBottomRow, ruler, 0);
        m_wndSplitter.ShowRow();
    }

    m_bTableColumnHidden = mainFrame != nullptr ? mainFrame->IsRowFlagHidden() : FALSE;
    m_wndSplitter.SetColumnInfo(0, kPaneWidth, 0);
    // The scroll bars belong to the diagram, which is at (1, 0) with the column hidden and at (1,
    // 1) otherwise.
    if (m_bTableColumnHidden) {
        m_wndSplitter.HideColumn(0);
        m_wndSplitter.SetPaneScrollBars(1, 0, TRUE, TRUE);
    } else {
        m_wndSplitter.SetColumnInfo(1, kPaneWidth, 0);
        m_wndSplitter.ShowColumn();
        m_wndSplitter.SetPaneScrollBars(1, 1, TRUE, TRUE);
        if (labour != nullptr)
            labour->SetOwnCaption(0);
    }

    if (IMainFrameServices* services = GetMainFrameServices(); services != nullptr && services->IsNavigatorVisible())
        services->InvalidateNavigator();
    return TRUE;
}

void CScaleArrowFrame::OnCaptureChanged(CWnd* pWnd)
{
    if (IMainFrameServices* services = GetMainFrameServices(); services != nullptr && services->IsNavigatorVisible())
        services->InvalidateNavigator();
    CFrame::OnCaptureChanged(pWnd);
}

// Row and column are the current positions, after any hiding. The result is null before the
// splitter window exists and for a pane that is not a CNetPlanView, so callers must test it.
CNetPlanView* CScaleArrowFrame::PaneAt(int row, int col) const
{
    if (m_wndSplitter.m_hWnd == nullptr)
        return nullptr;
    return dynamic_cast<CNetPlanView*>(m_wndSplitter.GetPane(row, col));
}

CNetPlanView* CScaleArrowFrame::GetDiagramPane() const
{
    return PaneAt(1, m_bTableColumnHidden ? 0 : 1);
}

CCalandarView* CScaleArrowFrame::GetTopRuler() const
{
    return dynamic_cast<CCalandarView*>(PaneAt(0, m_bTableColumnHidden ? 0 : 1));
}

// Both flags count: with everything shown the ruler is at (3, 1), with only the labour row hidden
// at (2, 1), and with both hidden at (2, 0).
CCalandarView* CScaleArrowFrame::GetBottomRuler() const
{
    return dynamic_cast<CCalandarView*>(PaneAt(m_bLabourRowHidden ? kLabourRow : kBottomRow, m_bTableColumnHidden ? 0 : 1));
}

CNetPlanView* CScaleArrowFrame::GetHeadPane() const
{
    return m_bTableColumnHidden ? nullptr : PaneAt(0, 0);
}

CNetPlanView* CScaleArrowFrame::GetTablePane() const
{
    return m_bTableColumnHidden ? nullptr : PaneAt(1, 0);
}

CNetPlanView* CScaleArrowFrame::GetCaptionPane() const
{
    return m_bTableColumnHidden || m_bLabourRowHidden ? nullptr : PaneAt(kLabourRow, 0);
}

CNetPlanView* CScaleArrowFrame::GetLabourPane() const
{
    return m_bLabourRowHidden ? nullptr : PaneAt(kLabourRow, m_bTableColumnHidden ? 0 : 1);
}

// Goes through the diagram pane, so this, GetProject and GetPrintSetting give null until the panes
// have been created.
CNetPlanDoc* CScaleArrowFrame::GetPlanDoc() const
{
    CNetPlanView* diagram = GetDiagramPane();
    return diagram != nullptr ? dynamic_cast<CNetPlanDoc*>(diagram->GetDocument()) : nullptr;
}

CVelkoryject* CScaleArrowFrame::GetProject() const
{
    CNetPlanDoc* doc = GetPlanDoc();
    return doc != nullptr ? &doc->GetProject() : nullptr;
}

// Points into the project, so the pointer is good only as long as the project is, and a change
// made through it changes the plan's own setting.
CScaleArrowPrintSetting* CScaleArrowFrame::GetPrintSetting() const
{
    CVelkoryject* project = GetProject();
    return project != nullptr ? &project->m_scaleArrowPrintSetting : nullptr;
}

// This one height serves as the band height S for the bottom ruler too, both in pagination and in
// drawing.
int CScaleArrowFrame::TopRulerHeight() const
{
    CCalandarView* ruler = GetTopRuler();
    return ruler != nullptr ? ruler->GetDrawingSize().cy : 0;
}

// The table's print switch applies only while the column is shown; its
// bands are reserved whatever the column does.
BOOL CScaleArrowFrame::PrintsTable() const
{
    const CScaleArrowPrintSetting* setting = GetPrintSetting();
    return setting != nullptr && setting->m_bPrintRowFlag && !m_bTableColumnHidden;
}

BOOL CScaleArrowFrame::PrintsLabour() const
{
    const CScaleArrowPrintSetting* setting = GetPrintSetting();
    return setting != nullptr && setting->m_bPrintLabour && !m_bLabourRowHidden;
}

void CScaleArrowFrame::PageSetup()
{
    CScaleArrowPageSetupDlgArgs args;
    args.m_pSetting = GetPrintSetting();
    args.m_nPageRows = m_nPageRows;
    args.m_bTableColumnHidden = m_bTableColumnHidden;
    args.m_bLabourRowHidden = m_bLabourRowHidden;
    if (args.m_pSetting != nullptr)
        RunModalDialog(IDD_SCALE_ARROW_PAGE_SETUP, args);
}

// The layout is recomputed before the views are told, so that they measure the new drawing and not
// the old one.
void CScaleArrowFrame::RefreshTimeScale()
{
    CNetPlanDoc* doc = GetPlanDoc();
    if (doc == nullptr)
        return;
    doc->GetProject().RelayoutDiagrams();
    doc->UpdateTimeScaleViews(nullptr, 0);
}

// FitToPages zooms the scale the screen views also use, so unit and unit width are both kept here
// for EndPrintMode.
void CScaleArrowFrame::BeginPrintMode()
{
    HideNavigatorForPrinting();
    if (CVelkoryject* project = GetProject(); project != nullptr && project->GetTimeScale() != nullptr) {
        m_nSavedUnitWidth = project->GetTimeScale()->GetUnitWidth();
        m_nSavedUnit = project->GetTimeScale()->GetUnit();
    }
}

void CScaleArrowFrame::EndPrintMode()
{
    // Put back exactly what fitting changed: zooming back would pass the
    // unit switches and could land on another unit or width.
    if (CVelkoryject* project = GetProject(); project != nullptr && project->GetTimeScale() != nullptr) {
        project->GetTimeScale()->RestoreScale(m_nSavedUnit, m_nSavedUnitWidth);
        RefreshTimeScale();
    }
    // OnPrint draws nothing while the list is empty, so a stale pagination cannot be printed after
    // this.
    m_arrPages.clear();
    RestoreNavigatorAfterPrinting();
}

// Also sets m_nPageWidth, the step from one page column to the next in all page drawing. With an
// outline on every page, each page loses a frame width b on both sides; otherwise the sheet as a
// whole grows by 2b. For a margin width of 1000 and b = 10 that is pages of 980, or pages of 1000
// and a sheet 20 wider. Without a project the count is 1 and m_nPageWidth keeps its old value.
void CScaleArrowFrame::CountPageColumns(int* pColumns)
{
    const CScaleArrowPrintSetting* setting = GetPrintSetting();
    CVelkoryject* project = GetProject();
    CNetPlanView* diagram = GetDiagramPane();
    if (setting == nullptr || project == nullptr || diagram == nullptr) {
        *pColumns = 1;
        return;
    }
    const int b = project->m_planSetting.GetFrameWidth();
    int width = diagram->GetDrawingSize().cx;
    m_nPageWidth = m_rectMarginLP.Width();
    if (setting->m_bBorderEveryPage)
        m_nPageWidth -= 2 * b;
    else
        width += 2 * b;
    // The head pane is null while the column is hidden, so the switch alone adds no width.
    if (setting->m_bPrintRowFlag)
        if (CNetPlanView* head = GetHeadPane())
            width += head->GetDrawingSize().cx;
    *pColumns = CountColumnsFor(width, m_nPageWidth);
}

// Reserves room for the furniture on first, middle and last pages, then cuts the diagram's height
// into strips, one record per page row. It also leaves m_nTitleHeight and m_nTableWidth for the
// drawing steps. Without a project it reports one row but leaves the list empty.
void CScaleArrowFrame::Paginate(int* pRows)
{
    m_arrPages.clear();
    const CScaleArrowPrintSetting* setting = GetPrintSetting();
    CVelkoryject* project = GetProject();
    CNetPlanView* diagram = GetDiagramPane();
    if (setting == nullptr || project == nullptr || diagram == nullptr) {
        *pRows = 1;
        return;
    }
    const CTitlePrintSetting& title = setting->m_title;
    const int S = TopRulerHeight();
    const int D = diagram->GetDrawingSize().cy;
    CNetPlanView* table = GetTablePane();
    const int T = table != nullptr ? table->GetDrawingSize().cx : 0;
    CNetPlanView* labour = GetLabourPane();
    const int L = labour != nullptr ? labour->GetDrawingSize().cy : 0;
    const int b = project->m_planSetting.GetFrameWidth();
    const int s = project->m_planSetting.m_arrowSetting.GetLayerSpacing();

    CPageFurnitureRoom room;
    room.rcMargin = m_rectMarginLP;
    room.nFrameWidth = b;
    room.bOutlineEveryPage = setting->m_bBorderEveryPage;
    if (title.m_bPrintTitle) {
        // A LOGFONT height may be negative, hence the absolute value: -32 gives a title band of
        // 42.
        m_nTitleHeight = std::abs(title.m_lfTitle.lfHeight) + 10;
        room.nTitleHeight = m_nTitleHeight;
    }
    m_nTableWidth = setting->m_bPrintRowFlag ? T : 0;
    // The table's header stands in both bands, so printing the table
    // reserves them whatever the ruler position says.
    const int position = setting->m_nScalePosition;
    // With the table off, position 0 reserves the top band, 1 the bottom band and 2 both.
    room.nTopBand = setting->m_bPrintRowFlag || position == 0 || position == 2 ? S : 0;
    room.nBottomBand = setting->m_bPrintRowFlag || position == 1 || position == 2 ? S : 0;
    room.bBandsEveryPage = setting->m_bScaleEveryPage;
    room.nBlockHeight = kTitleBlockHeight;
    room.nBlockPlace = title.m_nBriefPlace;
    room.nPageNumberHeight = title.m_bPageNumbers ? kPageNumberHeight : 0;
    CRect first, middle, last;
    ReserveFurniture(room, first, middle, last);

    CPageStripInput in;
    in.rcFirst = first;
    in.rcMiddle = middle;
    in.rcLast = last;
    in.nMarginTop = m_rectMarginLP.top;
    in.nDrawingHeight = D;
    in.nRowUnit = s;
    // Half a row of lead, with the spacing raised to 1 first so that the result cannot be
    // negative: 40 gives 20, and 0 or 1 gives 0.
    in.nFirstLead = std::max(1, s) / 2;
    // The labour chart is printed whole under the diagram on the last page
    // row, so it is kept there rather than cut into rows like the diagram.
    in.nTailHeight = setting->m_bPrintLabour && labour != nullptr ? L : 0;
    m_arrPages = CutIntoStrips(in);
    *pRows = static_cast<int>(m_arrPages.size());
}

void CScaleArrowFrame::Repaginate()
{
    Paginate(&m_nPageRows);
    CountPageColumns(&m_nPageColumns);
}

// Changes the unit width one step at a time until a small spare width is left on the last page
// across. A count of 0 or less, or a missing scale, leaves everything as it was.
void CScaleArrowFrame::FitToPages(int nPagesWide)
{
    CVelkoryject* project = GetProject();
    CCalendar* scale = project != nullptr ? project->GetTimeScale() : nullptr;
    if (scale == nullptr || nPagesWide <= 0)
        return;
    const BOOL stagger = project->m_planSetting.m_arrowSetting.GetStaggerNodes();
    CNetPlanView* table = GetTablePane();
    const int tableWidth = table != nullptr ? table->GetDrawingSize().cx : 0;
    const BOOL printsTable = GetPrintSetting()->m_bPrintRowFlag;
    // Gives up when the table alone uses up the pages. A table of 2500 on a margin width of 1000
    // divides to 2, so two pages are refused and three are tried. The width test also guards the
    // division.
    if (printsTable && m_rectMarginLP.Width() > 0 && tableWidth / m_rectMarginLP.Width() >= nPagesWide)
        return;
    const int target = m_nPageWidth * nPagesWide - (printsTable ? tableWidth : 0);
    // Measures the scale afresh on each call, so the loops below see the effect of every Zoom.
    auto room = [&] { return target - scale->GetScaleSize(stagger).cx; };
    const int d = room();
    // A spare width of 21 to 29 is close enough, and the scale is left alone.
    if (d > 20 && d < 30)
        return;
    if (target <= scale->GetMinScaleWidth(stagger))
        return;
    // Too wide: narrow until at least 10 is spare or Zoom refuses. If a step frees 8, a room of -5
    // becomes 3 and then 11, where it stops.
    if (d <= 0) {
        if (scale->Zoom(scale->GetUnitWidth() - 1))
            while (room() < 10 && scale->Zoom(scale->GetUnitWidth() - 1)) {
            }
    } else if (scale->Zoom(scale->GetUnitWidth() + 1)) {
        // Widen until at most 30 is spare; the loop after it steps back if that left less than 20.
        // With 100 spare and 45 used per step, the room goes to 55, then 10, then back to 55.
        while (room() > 30 && scale->Zoom(scale->GetUnitWidth() + 1)) {
        }
        while (room() < 20 && scale->Zoom(scale->GetUnitWidth() - 1)) {
        }
    }
    project->RelayoutDiagrams();
    project->m_bScaleArrowRefresh = TRUE;
    GetPlanDoc()->UpdateTimeScaleViews(nullptr, 0);
}

// The three steps are passed as callbacks that write their results to the frame's members. A
// missing setting gives a fit count of 0, which FitToPages ignores.
void CScaleArrowFrame::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, int* pColumns, int* pRows)
{
    const CScaleArrowPrintSetting* setting = GetPrintSetting();
    const CVelkoryject* project = GetProject();
    BeginFittedPrinting(pDC, pInfo, pColumns, pRows, setting, setting != nullptr ? setting->m_nFitPagesWide : 0,
                        project != nullptr && project->m_mapWorks.GetCount() > 0,
                        {[this] { Repaginate(); }, [this](int n) { FitToPages(n); },
                         [this] { CountPageColumns(&m_nPageColumns); }});
}

void CScaleArrowFrame::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CFrame::OnPrepareDC(pDC, pInfo);
    // A negative origin moves logical (0, 0) inward by the inset: insets of 50 and 40 give an
    // origin of (-50, -40). It follows the base call so that this origin is the one that stays.
    pDC->SetWindowOrg(-m_rectInset.left, -m_rectInset.top);
}
