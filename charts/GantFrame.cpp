/*
 * Builds the chart window's splitter of four rows by two columns and later hides or shows its
 * labour row. Creation runs in a fixed order: all panes are made, then configured by their grid
 * positions, and only then is the labour row hidden or sized, because hiding it renumbers the row
 * below. The later toggles work on the same splitter and hidden flag, and take the ruler height
 * from the document reached through the chart pane.
 */
#include "charts/GantFrame.h"

#include "charts/GantView.h"
#include "charts/LabourResView.h"
#include "charts/RowFlagHeadView.h"
#include "charts/TableHeadView.h"
#include "charts/WorkTableView.h"
#include "model/Calendar.h"
#include "model/NetPlanDoc.h"
#include "model/VelkoryProject.h"
#include "platform/core/SystemMetrics.h"
#include "platform/ui/MainFrameServices.h"
#include "viewkit/CalandarView.h"
#include "viewkit/DiagramRowHeight.h"

IMPLEMENT_DYNCREATE(CGantFrame, CFrame)

namespace {

constexpr int kRows = 4;
constexpr int kColumns = 2;
constexpr int kLabourRow = 2;
constexpr int kBottomRow = 3;
constexpr int kPaneWidth = 100;
// The labour row until the main frame's choice is known.
constexpr int kInitialLabourHeight = 130;
// The labour row when the main frame's toggle shows it again.
constexpr int kShownLabourHeight = 100;

// The height of the document's time-scale header (with its extension
// widths); 0 without a time scale.
int RulerHeight(const CNetPlanDoc* doc)
{
    const CCalendar* scale = doc != nullptr ? doc->GetProject().GetTimeScale() : nullptr;
    return scale != nullptr ? scale->GetScaleSize(TRUE).cy : 0;
}

} // namespace

CGantFrame::CGantFrame() = default;
CGantFrame::~CGantFrame() = default;

int CGantFrame::ChartRowHeight(int nScreenHeight)
{
    return DiagramRowHeightForScreen(nScreenHeight);
}

CNetPlanDoc* CGantFrame::GetPlanDoc() const
{
    // The window handle is tested first, so before the splitter exists the result is null. Pane
    // (1, 1) lies above the labour row and keeps its address whether that row is hidden or not.
    auto* chart = dynamic_cast<CView*>(m_wndSplitter.m_hWnd ? m_wndSplitter.GetPane(1, 1) : nullptr);
    return chart != nullptr ? dynamic_cast<CNetPlanDoc*>(chart->GetDocument()) : nullptr;
}

BOOL CGantFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (!m_wndSplitter.CreateStatic(this, kRows, kColumns, WS_CHILD | WS_VISIBLE | WS_BORDER, AFX_IDW_PANE_FIRST))
        return FALSE;

    auto* doc = pContext != nullptr ? dynamic_cast<CNetPlanDoc*>(pContext->m_pCurrentDoc) : nullptr;
    const int ruler = RulerHeight(doc);
    const int chart = ChartRowHeight(GetSystemMetrics(SM_CYSCREEN));

    CRuntimeClass* tableHead = RUNTIME_CLASS(CTableHeadView);
    // Both panes of a row carry the same height, since they share one splitter row.
    const struct {
        CRuntimeClass* pClass;
        int height;
    } panes[kRows][kColumns] = {
        {{tableHead, ruler}, {RUNTIME_CLASS(CCalandarView), ruler}},
        {{RUNTIME_CLASS(CWorkTableView), chart}, {RUNTIME_CLASS(CGantView), chart}},
        {{RUNTIME_CLASS(CRowFlagHeadView), kInitialLabourHeight},
         {RUNTIME_CLASS(CLabourResView), kInitialLabourHeight}},
        {{tableHead, ruler}, {RUNTIME_CLASS(CCalandarView), ruler}},
    };
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            const auto& pane = panes[row][col];
            if (!m_wndSplitter.CreateView(row, col, pane.pClass, SIZE{kPaneWidth, pane.height}, pContext)) {
                // Destroying the splitter also destroys the panes already created as its children,
                // so a failure leaves no half-built grid.
                m_wndSplitter.DestroyWindow();
                return FALSE;
            }
        }
    }

    m_wndSplitter.EnableTopDivider(FALSE);
    m_wndSplitter.EnableBottomDivider(FALSE);
    m_wndSplitter.SetPaneScrollBars(1, 1, TRUE, TRUE);
    m_wndSplitter.SetPaneScrollBars(1, 0, TRUE, FALSE);

    // These unchecked casts rely on the classes in the table above and on no row being hidden yet;
    // after hiding, (2, 1) would be a ruler, not the labour curve.
    auto* topRuler = static_cast<CCalandarView*>(m_wndSplitter.GetPane(0, 1));
    topRuler->SetUseExtends(0);
    topRuler->SetTopRuler(1);
    auto* bottomRuler = static_cast<CCalandarView*>(m_wndSplitter.GetPane(kBottomRow, 1));
    bottomRuler->SetUseExtends(0);
    bottomRuler->SetTopRuler(0);
    auto* caption = static_cast<CRowFlagHeadView*>(m_wndSplitter.GetPane(kLabourRow, 0));
    caption->SetHeaderMode(0);
    caption->SetInGantFrame(1);
    auto* labour = static_cast<CLabourResView*>(m_wndSplitter.GetPane(kLabourRow, 1));
    labour->SetUseExtends(0);
    labour->SetInGantFrame(1);

    if (const IMainFrameServices* mainFrame = GetMainFrameServices()) {
        m_bLabourHidden = mainFrame->IsLabourHidden();
        if (m_bLabourHidden) {
            // The ruler height goes to row 2 because the bottom row takes that index once the
            // labour row is hidden.
            m_wndSplitter.SetRowInfo(kLabourRow, ruler, 0);
            m_wndSplitter.HideRow(kLabourRow);
        } else {
            // Without a document the labour row gets height 0.
            const int labourHeight =
                doc != nullptr ? doc->GetProject().m_planSetting.m_labourCurveSetting.m_nLayerHeight : 0;
            m_wndSplitter.SetRowInfo(kLabourRow, labourHeight, 0);
            m_wndSplitter.SetRowInfo(kBottomRow, ruler, 0);
            m_wndSplitter.ShowRow();
        }
    }
    return TRUE;
}

void CGantFrame::HideLabourRow()
{
    m_bLabourHidden = TRUE;
    // A second hide would act on row 2 again, which by then is the bottom ruler; the flag is still
    // set.
    if (m_wndSplitter.GetHiddenRow() >= 0)
        return;
    m_wndSplitter.SetRowInfo(kLabourRow, RulerHeight(GetPlanDoc()), 0);
    m_wndSplitter.HideRow(kLabourRow);
}

void CGantFrame::ShowLabourRow()
{
    m_bLabourHidden = FALSE;
    m_wndSplitter.ShowRow();
    // The labour pane is back at (2, 1) only after ShowRow, so the lookup has to follow it.
    if (auto* labour = dynamic_cast<CLabourResView*>(m_wndSplitter.GetPane(kLabourRow, 1))) {
        labour->SetUseExtends(0);
        labour->SetInGantFrame(1);
    }
    if (CNetPlanDoc* doc = GetPlanDoc())
        doc->RefreshTimeScaleViews(nullptr);
    m_wndSplitter.SetRowInfo(kLabourRow, kShownLabourHeight, 0);
    // Row 3 exists again here, and its height is read after the refresh above, from the time scale
    // as it then stands.
    m_wndSplitter.SetRowInfo(kBottomRow, RulerHeight(GetPlanDoc()), 0);
    m_wndSplitter.RecalcLayout();
}
