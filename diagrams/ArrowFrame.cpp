/*
 * Prepares the logic arrow diagram for printing: it cuts the drawing into rows and columns of
 * pages and can change the logic line length so that a wanted number of pages across is filled.
 * The view gives the drawing's size and the document's project the settings, both looked up afresh
 * on each call. CountPageColumns leaves in m_nPageWidth the width that FitToPages aims at, so it
 * has to run first. The page strips live in m_arrPages until print mode ends.
 */
#include "diagrams/ArrowFrame.h"

#include <algorithm>
#include <cstdlib>

#include "diagrams/ArrowView.h"
#include "diagrams/ColumnSpacingFit.h"
#include "model/NetPlanDoc.h"
#include "model/VelkoryProject.h"
#include "platform/core/ModalDialogs.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/PrintInfo.h"
#include "viewkit/ArrowPageSetupDlgArgs.h"

IMPLEMENT_DYNCREATE(CArrowFrame, CFrame)

namespace {

// Room of the title block and of the page-number line on a page.
constexpr int kTitleBlockHeight = 80;
constexpr int kPageNumberHeight = 18;

} // namespace

CArrowFrame::CArrowFrame() = default;
CArrowFrame::~CArrowFrame() = default;

CArrowView* CArrowFrame::GetArrowView() const
{
    // Null when the first pane is missing or holds another kind of view. The getters below pass
    // that null on, so a print setting that is not null proves that view, document and project
    // exist.
    return dynamic_cast<CArrowView*>(GetDlgItem(AFX_IDW_PANE_FIRST));
}

CNetPlanDoc* CArrowFrame::GetPlanDoc() const
{
    CArrowView* view = GetArrowView();
    return view != nullptr ? dynamic_cast<CNetPlanDoc*>(view->GetDocument()) : nullptr;
}

CVelkoryject* CArrowFrame::GetProject() const
{
    CNetPlanDoc* doc = GetPlanDoc();
    return doc != nullptr ? &doc->GetProject() : nullptr;
}

CArrowPrintSetting* CArrowFrame::GetPrintSetting() const
{
    CVelkoryject* project = GetProject();
    return project != nullptr ? &project->m_arrowPrintSetting : nullptr;
}

void CArrowFrame::PageSetup()
{
    CArrowPageSetupDlgArgs args;
    args.m_pSetting = GetPrintSetting();
    if (args.m_pSetting != nullptr)
        RunModalDialog(IDD_ARROW_PAGE_SETUP, args);
}

void CArrowFrame::BeginPrintMode()
{
    HideNavigatorForPrinting();
}

void CArrowFrame::EndPrintMode()
{
    // The line length a fit changed stays: it is the document's setting.
    m_arrPages.clear();
    RestoreNavigatorAfterPrinting();
}

void CArrowFrame::CountPageColumns(int* pColumns)
{
    const CArrowPrintSetting* setting = GetPrintSetting();
    CArrowView* view = GetArrowView();
    if (setting == nullptr || view == nullptr) {
        *pColumns = 1;
        return;
    }
    // The outline costs 2b on every page or once for the whole drawing. With margins 1000 wide, b
    // = 10 and a drawing of 1960, the first way sets 1960 against 980, the second 1980 against
    // 1000.
    const int b = GetProject()->m_planSetting.GetFrameWidth();
    int width = view->GetDrawingSize().cx;
    m_nPageWidth = m_rectMarginLP.Width();
    if (setting->m_bBorderEveryPage)
        m_nPageWidth -= 2 * b;
    else
        width += 2 * b;
    *pColumns = CountColumnsFor(width, m_nPageWidth);
}

void CArrowFrame::Paginate(int* pRows)
{
    // Cleared before the early return too, so without a setting or view the row count is 1 while
    // the list is empty.
    m_arrPages.clear();
    const CArrowPrintSetting* setting = GetPrintSetting();
    CArrowView* view = GetArrowView();
    if (setting == nullptr || view == nullptr) {
        *pRows = 1;
        return;
    }
    const CVelkoryject& project = *GetProject();
    const CTitlePrintSetting& title = setting->m_title;
    const int s = project.m_planSetting.m_arrowSetting.GetLayerSpacing();

    CPageFurnitureRoom room;
    room.rcMargin = m_rectMarginLP;
    room.nFrameWidth = project.m_planSetting.GetFrameWidth();
    room.bOutlineEveryPage = setting->m_bBorderEveryPage;
    if (title.m_bPrintTitle) {
        // lfHeight may be negative, which in a LOGFONT asks for a character height, so its size
        // alone counts: -24 reserves 34.
        m_nTitleHeight = std::abs(title.m_lfTitle.lfHeight) + 10;
        room.nTitleHeight = m_nTitleHeight;
    }
    room.nBlockHeight = kTitleBlockHeight;
    room.nBlockPlace = title.m_nBriefPlace;
    room.nPageNumberHeight = title.m_bPageNumbers ? kPageNumberHeight : 0;
    CRect first, middle, last;
    // Works out the free area of the first, middle and last page, which the strip cutter needs
    // apart because they carry different furniture.
    ReserveFurniture(room, first, middle, last);

    CPageStripInput in;
    in.rcFirst = first;
    in.rcMiddle = middle;
    in.rcLast = last;
    in.nMarginTop = m_rectMarginLP.top;
    in.nDrawingHeight = view->GetDrawingSize().cy;
    in.nRowUnit = s;
    // Half a row, 20 for a spacing of 40; the max keeps a negative spacing from giving a negative
    // lead.
    in.nFirstLead = std::max(1, s) / 2;
    m_arrPages = CutIntoStrips(in);
    *pRows = static_cast<int>(m_arrPages.size());
}

void CArrowFrame::Repaginate()
{
    Paginate(&m_nPageRows);
    CountPageColumns(&m_nPageColumns);
}

void CArrowFrame::FitToPages(int nPagesWide)
{
    CVelkoryject* project = GetProject();
    CArrowView* view = GetArrowView();
    if (project == nullptr || view == nullptr || nPagesWide <= 0)
        return;
    // The drawing is (largest level + 1) line lengths wide, and a relayout
    // moves nodes between rows, never between levels: the width of every
    // length is known without laying the diagram out again.
    long long columns = 0;
    const CNodePtrArray& nodes = project->m_arrDisplayNodes;
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        const CNode* node = nodes.GetAt(i);
        // Deleted nodes stay in the array but must not widen the count. Levels start at 0, so a
        // largest level of 4 makes 5 columns.
        if (node != nullptr && !node->m_bDeleted)
            columns = std::max<long long>(columns, static_cast<long long>(node->m_nLevel) + 1);
    }
    // No live node, so there is no width to fit.
    if (columns <= 0)
        return;
    CArrowSetting& arrows = project->m_planSetting.m_arrowSetting;
    // Taken in long long so that neither product can overflow an int.
    const long long target = static_cast<long long>(m_nPageWidth) * nPagesWide;
    const long long room = target - columns * arrows.GetLogicLineLength();
    // Two pages of 1000 and 5 columns of 395 leave 2000 - 1975 = 25 free, so the length stays.
    // Exactly 20 or 30 free is fitted again.
    if (room > 20 && room < 30)
        return;
    // The length must be set before the relayout, which places the nodes by it, and the views
    // follow last.
    arrows.SetLogicLineLength(FitLinearWidth(target, columns, 0, arrows.GetLogicLineLength()));
    project->RelayoutDiagrams();
    CNetPlanDoc* doc = GetPlanDoc();
    doc->UpdateTimeScaleViews(nullptr, 0);
    // The view's indexes follow the new width, or the printed strips would
    // show the diagram as it stood before.
    view->OnUpdate(nullptr, 0, nullptr);
}

void CArrowFrame::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, int* pColumns, int* pRows)
{
    const CArrowPrintSetting* setting = GetPrintSetting();
    const CVelkoryject* project = GetProject();
    // Hands the pagination steps over as callbacks. Without a setting the pages across are 0, a
    // value for which FitToPages does nothing.
    BeginFittedPrinting(pDC, pInfo, pColumns, pRows, setting, setting != nullptr ? setting->m_nFitPagesWide : 0,
                        project != nullptr && project->m_mapWorks.GetCount() > 0,
                        {[this] { Repaginate(); }, [this](int n) { FitToPages(n); },
                         [this] { CountPageColumns(&m_nPageColumns); }});
}

void CArrowFrame::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CFrame::OnPrepareDC(pDC, pInfo);
    // Set after the base class's preparation so that this origin holds. Logical (0, 0) then lands
    // the inset's left and top inside the page, and drawing code need not add the inset.
    pDC->SetWindowOrg(-m_rectInset.left, -m_rectInset.top);
}
