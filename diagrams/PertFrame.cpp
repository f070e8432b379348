/*
 * Prints the precedence diagram page by page, or draws it whole as one picture. OnBeginPrinting
 * passes the pagination, fitting and column-counting steps to BeginFittedPrinting as callbacks;
 * they leave the strips, page counts and page width in members, which OnPrint then reads for each
 * page. Without strips OnPrint draws nothing. The picture path needs no strips, but DrawPicture
 * relies on the heights GetPictureSize stores. The getters walk from view to document to project
 * to settings and give null as soon as one step fails.
 */
#include "diagrams/PertFrame.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "diagrams/ColumnSpacingFit.h"
#include "diagrams/PertView.h"
#include "model/ActiveBox.h"
#include "model/NetPlanDoc.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"
#include "platform/core/ModalDialogs.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/PrintInfo.h"
#include "viewkit/DrawingScopes.h"
#include "viewkit/PageFurniture.h"
#include "viewkit/PertPageSetupDlgArgs.h"

IMPLEMENT_DYNCREATE(CPertFrame, CFrame)

namespace {

// The height Paginate keeps free for the page number when page numbers are switched on.
constexpr int kPageNumberHeight = 18;

} // namespace

// The active view may be missing or of another class; the window in the first pane is tried then.
// The result can still be null.
CPertView* CPertFrame::GetPertView() const
{
    if (auto* view = dynamic_cast<CPertView*>(GetActiveView()))
        return view;
    return dynamic_cast<CPertView*>(GetDlgItem(AFX_IDW_PANE_FIRST));
}

CNetPlanDoc* CPertFrame::GetPlanDoc() const
{
    CPertView* view = GetPertView();
    return view != nullptr ? dynamic_cast<CNetPlanDoc*>(view->GetDocument()) : nullptr;
}

// The project is a member of the document, so the pointer must not outlive the document.
CVelkoryject* CPertFrame::GetProject() const
{
    CNetPlanDoc* doc = GetPlanDoc();
    return doc != nullptr ? &doc->GetProject() : nullptr;
}

CPertPrintSetting* CPertFrame::GetPrintSetting() const
{
    CVelkoryject* project = GetProject();
    return project != nullptr ? &project->m_pertPrintSetting : nullptr;
}

// A template 100 high gives 118, one 50 high gives 80 because 68 is below the floor. A template
// index out of range or an empty slot also gives 80.
int CPertFrame::ComputeTitleBlockHeight() const
{
    const CVelkoryject* project = GetProject();
    if (project == nullptr)
        return 80;
    const int index = project->m_planSetting.m_pertSetting.m_nTemplateIndex;
    if (index < 0 || index >= project->m_arrBoxTemplates.GetSize() || project->m_arrBoxTemplates.GetAt(index) == nullptr)
        return 80;
    return std::max(80, project->m_arrBoxTemplates.GetAt(index)->GetSize().cy + 18);
}

void CPertFrame::PageSetup()
{
    CPertPageSetupDlgArgs args;
    args.m_pSetting = GetPrintSetting();
    if (args.m_pSetting != nullptr)
        RunModalDialog(IDD_PERT_PAGE_SETUP, args);
}

void CPertFrame::BeginPrintMode()
{
    HideNavigatorForPrinting();
}

// Dropping the strips makes OnPrint return early until Paginate has run again.
void CPertFrame::EndPrintMode()
{
    m_arrPages.clear();
    RestoreNavigatorAfterPrinting();
}

void CPertFrame::CountPageColumns(int* pColumns)
{
    const CPertPrintSetting* setting = GetPrintSetting();
    CVelkoryject* project = GetProject();
    CPertView* view = GetPertView();
    if (setting == nullptr || project == nullptr || view == nullptr) {
        *pColumns = 1;
        return;
    }
    const int b = project->m_planSetting.GetFrameWidth();
    int width = view->GetDrawingSize().cx;
    // The frame takes its width either from each page or from the drawing once. With a margin
    // width of 1000, a frame of 10 and a drawing of 2000, an outline on every page leaves pages of
    // 980 for 2000; otherwise pages of 1000 must hold 2020.
    m_nPageWidth = m_rectMarginLP.Width();
    if (setting->m_bBorderEveryPage)
        m_nPageWidth -= 2 * b;
    else
        width += 2 * b;
    *pColumns = CountColumnsFor(width, m_nPageWidth);
}

void CPertFrame::Paginate(int* pRows)
{
    // Cleared before the checks, so a failed pagination reports one row but leaves no old strips
    // to print.
    m_arrPages.clear();
    const CPertPrintSetting* setting = GetPrintSetting();
    CVelkoryject* project = GetProject();
    CPertView* view = GetPertView();
    if (setting == nullptr || project == nullptr || view == nullptr) {
        *pRows = 1;
        return;
    }
    const CTitlePrintSetting& title = setting->m_title;
    m_nTitleBlockHeight = ComputeTitleBlockHeight();

    CPageFurnitureRoom room;
    room.rcMargin = m_rectMarginLP;
    room.nFrameWidth = project->m_planSetting.GetFrameWidth();
    room.bOutlineEveryPage = setting->m_bBorderEveryPage;
    if (title.m_bPrintTitle) {
        // lfHeight may be negative in a LOGFONT, hence the absolute value: -24 reserves 34.
        m_nTitleHeight = std::abs(title.m_lfTitle.lfHeight) + 10;
        room.nTitleHeight = m_nTitleHeight;
    }
    room.nBlockHeight = m_nTitleBlockHeight;
    room.nBlockPlace = title.m_nBriefPlace;
    room.nPageNumberHeight = title.m_bPageNumbers ? kPageNumberHeight : 0;
    CRect first, middle, last;
    ReserveFurniture(room, first, middle, last);

    // Strips start half a row gap down, where a row's box begins less two
    // pixels, and then take whole row pitches.
    CPageStripInput in;
    in.rcFirst = first;
    in.rcMiddle = middle;
    in.rcLast = last;
    in.nMarginTop = m_rectMarginLP.top;
    in.nDrawingHeight = view->GetDrawingSize().cy;
    in.nRowUnit = view->GetRowPitch();
    in.nFirstLead = project->m_planSetting.m_pertSetting.m_nRowSpacing / 2 - 2;
    m_arrPages = CutIntoStrips(in);
    *pRows = static_cast<int>(m_arrPages.size());
}

void CPertFrame::Repaginate()
{
    // Both results go into members, which OnPrint uses to turn a page number into a row and a
    // column.
    Paginate(&m_nPageRows);
    CountPageColumns(&m_nPageColumns);
}

// Needs m_nPageWidth, so CountPageColumns must have run before. A count of zero or less means no
// fitting.
void CPertFrame::FitToPages(int nPagesWide)
{
    CVelkoryject* project = GetProject();
    CPertView* view = GetPertView();
    if (project == nullptr || view == nullptr || nPagesWide <= 0)
        return;
    CPertSeting& setting = project->m_planSetting.m_pertSetting;
    CColumnSpacingFit fit;
    // The width to fill: pages 980 wide and 2 across give 1960. The product is taken in 64 bits.
    fit.nTarget = static_cast<long long>(m_nPageWidth) * nPagesWide;
    fit.nBoxWidth = view->GetGrid().cx;
    for (INT_PTR i = 0; i < project->m_arrWorkOrder.GetSize(); ++i) {
        const CWork* work = project->m_arrWorkOrder.GetAt(i);
        // The highest end level among the works tells the fit how many columns the diagram spans.
        if (work != nullptr)
            fit.nLevels = std::max<long long>(fit.nLevels, work->m_time.m_nEndLevel);
    }
    const int spacing = setting.GetColumnSpacing();
    const int fitted = fit.Fit(spacing);
    // An unchanged spacing saves the relayout and the update of the views.
    if (fitted == spacing)
        return;
    // The new spacing must be stored before the relayout, and the views are updated after it, so
    // that they show the new places.
    setting.SetColumnSpacing(fitted);
    project->RelayoutDiagrams();
    GetPlanDoc()->UpdateTimeScaleViews(nullptr, 0);
}

void CPertFrame::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, int* pColumns, int* pRows)
{
    const CPertPrintSetting* setting = GetPrintSetting();
    const CVelkoryject* project = GetProject();
    // Missing settings count as no fitting, and a missing project as one without works, so this
    // call needs no check of its own.
    BeginFittedPrinting(pDC, pInfo, pColumns, pRows, setting, setting != nullptr ? setting->m_nFitPagesWide : 0,
                        project != nullptr && project->m_mapWorks.GetCount() > 0,
                        {[this] { Repaginate(); }, [this](int n) { FitToPages(n); },
                         [this] { CountPageColumns(&m_nPageColumns); }});
}

void CPertFrame::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CFrame::OnPrepareDC(pDC, pInfo);
    // A negative window origin moves logical 0, 0 inward by the inset. It is set after the base
    // class call, so that call cannot replace it.
    pDC->SetWindowOrg(-m_rectInset.left, -m_rectInset.top);
}

// The project is used without a null check, so a caller must have one; OnPrint and DrawPicture
// both return early otherwise.
void CPertFrame::DrawSampleBox(CDC* pDC, int x1, int x2, int top, int bottom) const
{
    const CRect caption = TitleBlockRow(x1, x2, top, 0);
    CRect text = caption;
    pDC->DrawText(CString("图框示例"), &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    const CVelkoryject* project = GetProject();
    const int index = project->m_planSetting.m_pertSetting.m_nTemplateIndex;
    if (index < 0 || index >= project->m_arrBoxTemplates.GetSize() || project->m_arrBoxTemplates.GetAt(index) == nullptr)
        return;
    const CActiveBox& chosen = *project->m_arrBoxTemplates.GetAt(index);
    // A new object of the template's own class takes its contents, so clearing the work and moving
    // the origin leave the project's template alone.
    std::unique_ptr<CActiveBox> box(static_cast<CActiveBox*>(chosen.GetRuntimeClass()->CreateObject()));
    if (box == nullptr)
        return;
    *box = chosen;
    box->SetWork(nullptr);
    const CSize size = box->GetSize();
    // Centred between x1 and x2, and between top + 16 and bottom to stay under the caption. For x1
    // = 0, x2 = 200 and a width of 80 the box starts at 60.
    box->SetOrigin((x1 + x2) / 2 - size.cx / 2, (top + 16 + bottom) / 2 - size.cy / 2);
    box->Draw(pDC, RGB(0, 0, 0), 1);
}

void CPertFrame::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CPertPrintSetting* setting = GetPrintSetting();
    CVelkoryject* project = GetProject();
    if (setting == nullptr || project == nullptr || m_arrPages.empty())
        return;
    const CPagePlace place = PagePlaceOf(pInfo->m_nCurPage, m_nPageColumns, m_nPageRows);
    // A page past the last strip stays blank instead of indexing beyond m_arrPages.
    if (place.nRow >= static_cast<int>(m_arrPages.size()))
        return;
    m_nPageRow = place.nRow;
    m_nPageColumn = place.nColumn;
    m_rcDraw = CRect(pInfo->m_rectDraw.left + m_rectInset.left, pInfo->m_rectDraw.top + m_rectInset.top,
                     pInfo->m_rectDraw.right - m_rectInset.right, pInfo->m_rectDraw.bottom - m_rectInset.bottom);
    // The clip object lives to the end of the method, so it covers the outline, the title, the
    // title block and the strip alike.
    CClipTo clip(pDC, m_rcDraw);
    const CPlanSetting& plan = project->m_planSetting;
    const CTitlePrintSetting& title = setting->m_title;
    DrawPageOutline(pDC, m_rcDraw, place, setting->m_bBorderEveryPage, plan.GetFrameWidth(), plan.GetFrameColor());
    // Worked out again because Paginate sets it only when the title is printed, while the call
    // below takes it in either case.
    m_nTitleHeight = std::abs(title.m_lfTitle.lfHeight) + 10;
    DrawPageTitle(pDC, m_rcDraw, place, m_nPageWidth, m_nTitleHeight, title);
    m_nTitleBlockHeight = ComputeTitleBlockHeight();
    DrawPageTitleBlock(pDC, m_rcDraw, place, m_nTitleBlockHeight, *project, title,
                       [this](CDC* dc, int x1, int x2, int top, int bottom) { DrawSampleBox(dc, x1, x2, top, bottom); });

    // The strip: the view drawn shifted by the page column and the strips
    // above, a black line under the last page row.
    DrawPageStrip(pDC, m_rcDraw, m_arrPages, m_nPageRow, m_nPageRows, m_nPageColumn, m_nPageWidth, GetPertView());
}

// Also stores the title and title block heights that DrawPicture reads, so it must run before the
// drawing does.
CSize CPertFrame::GetPictureSize()
{
    CVelkoryject* project = GetProject();
    CPertView* view = GetPertView();
    const CPertPrintSetting* setting = GetPrintSetting();
    if (project == nullptr || view == nullptr || setting == nullptr)
        return CSize(0, 0);
    const int b = project->m_planSetting.GetFrameWidth();
    const CSize drawing = view->GetDrawingSize();
    const int width = drawing.cx - 10 + 2 * b;
    int height = drawing.cy;
    if (!setting->m_title.m_strTitle.IsEmpty()) {
        m_nTitleHeight = std::abs(setting->m_title.m_lfTitle.lfHeight) + 10;
        height += m_nTitleHeight;
    }
    m_nTitleBlockHeight = ComputeTitleBlockHeight();
    height += m_nTitleBlockHeight;
    CRect client;
    view->GetClientRect(&client);
    // The picture is at least as large as the view's client area, even for a small diagram.
    return CSize(std::max(width, client.Width()), std::max(height, client.Height()));
}

void CPertFrame::DrawPicture(CDC* pDC)
{
    CVelkoryject* project = GetProject();
    CPertView* view = GetPertView();
    const CPertPrintSetting* setting = GetPrintSetting();
    if (project == nullptr || view == nullptr || setting == nullptr)
        return;
    const CPlanSetting& plan = project->m_planSetting;
    // Five of the later calls depend on this one for the heights or for the rectangle built from
    // its size, so it stays first.
    const CSize size = GetPictureSize() + CSize(10, 10);
    CRect r = DrawPictureGround(pDC, size);
    CClipTo whole(pDC, r);
    DrawPictureOutline(pDC, r, plan.GetFrameWidth(), plan.GetFrameColor());
    DrawPictureTitle(pDC, r, m_nTitleHeight, setting->m_title);
    ::DrawTitleBlock(pDC, r, m_nTitleBlockHeight, *project, setting->m_title,
                     [this](CDC* dc, int x1, int x2, int top, int bottom) { DrawSampleBox(dc, x1, x2, top, bottom); });
    // The view is sent to 0, 0 before it draws and is not scrolled back here.
    view->SendMessage(WM_DIAGRAM_SCROLLTO, 0, 0);
    // Clip and shift use r as the outline, title and title block calls left it, so they must
    // follow those calls.
    CClipTo clip(pDC, r);
    COriginShift shift(pDC, r.left, r.top);
    view->DrawTo(pDC);
}
