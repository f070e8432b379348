#pragma once
// The window of the time-scaled arrow diagram: eight panes in a static
// splitter of four rows and two columns,
//
//   row 0   row-annotation header    top time-scale ruler
//   row 1   row-annotation table     the diagram
//   row 2   labour-row caption       labour curve
//   row 3   header beside the ruler  bottom time-scale ruler
//
// and the print protocol for the whole assembly: pages of the sheet cut
// into strips of whole diagram rows, the time scale fitted to a number of
// pages across, each page drawn with its share of outline, title, rulers,
// title block, diagram and labour band, and the whole sheet as one picture.
//
// The main frame may hide the annotation column and the labour row. The
// splitter then renumbers the panes that remain, so the frame finds its
// panes by the two flags it copied when it made them: with the column
// hidden the diagram is (1, 0), and with the labour row hidden the bottom
// ruler is in row 2.

#include <vector>

#include "diagrams/PageStrips.h"
#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"
#include "viewkit/Frame.h"
#include "viewkit/PlanSplitterWnd.h"

class CCalandarView;
class CNetPlanDoc;
class CNetPlanView;
class CScaleArrowPrintSetting;
class CVelkoryject;

class CScaleArrowFrame : public CFrame {
    DECLARE_DYNCREATE(CScaleArrowFrame)
public:
    CScaleArrowFrame();
    ~CScaleArrowFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Builds the splitter and its panes; FALSE (and no splitter) when a pane
    // cannot be made.
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void OnCaptureChanged(CWnd* pWnd) override;

    void PageSetup() override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, int* pColumns, int* pRows) override;
    void BeginPrintMode() override;
    void EndPrintMode() override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    CSize GetPictureSize() override;
    void DrawPicture(CDC* pDC) override;

    // Steps of the pagination.
    void CountPageColumns(int* pColumns);
    void Paginate(int* pRows);
    void Repaginate();
    // Zooms the time scale so that the diagram fills the pages across
    // without running over.
    void FitToPages(int nPagesWide);

    CPlanSplitterWnd& GetSplitter() { return m_wndSplitter; }
    const std::vector<CScaleArrowPageRec>& GetPages() const { return m_arrPages; }
    BOOL IsLabourRowHidden() const { return m_bLabourRowHidden; }
    BOOL IsTableColumnHidden() const { return m_bTableColumnHidden; }

    // The panes, wherever the hidden row and column put them; null for a
    // pane that is hidden.
    CNetPlanView* GetDiagramPane() const;
    CCalandarView* GetTopRuler() const;
    CCalandarView* GetBottomRuler() const;
    CNetPlanView* GetHeadPane() const;
    CNetPlanView* GetTablePane() const;
    CNetPlanView* GetCaptionPane() const;
    CNetPlanView* GetLabourPane() const;

    int m_nTitleHeight = 0;
    int m_nTableWidth = 0;

private:
    CNetPlanDoc* GetPlanDoc() const;
    CVelkoryject* GetProject() const;
    CScaleArrowPrintSetting* GetPrintSetting() const;
    CNetPlanView* PaneAt(int row, int col) const;
    int TopRulerHeight() const;
    BOOL PrintsTable() const;
    BOOL PrintsLabour() const;
    BOOL HasLabourBand() const;
    // The pane drawn with its drawing's origin at (x, y) of the page.
    void DrawPaneAt(CDC* pDC, CNetPlanView* pPane, int x, int y);
    void DrawRulerAt(CDC* pDC, CCalandarView* pRuler, int x, int y, int nWidth);
    void RefreshTimeScale();

    // Steps of one printed page.
    void DrawBorder(CDC* pDC, CPrintInfo* pInfo);
    void DrawTitle(CDC* pDC, CPrintInfo* pInfo);
    void DrawTopScale(CDC* pDC, CPrintInfo* pInfo);
    void DrawTitleBlock(CDC* pDC, CPrintInfo* pInfo);
    void DrawDiagramStrip(CDC* pDC, CPrintInfo* pInfo);
    void DrawLabourBand(CDC* pDC, CPrintInfo* pInfo);

    int m_nSavedUnitWidth = 0;
    std::vector<CScaleArrowPageRec> m_arrPages;
    CPlanSplitterWnd m_wndSplitter;
    int m_nSavedUnit = 0;
    BOOL m_bLabourRowHidden = FALSE;
    BOOL m_bTableColumnHidden = FALSE;
    // The page being printed: row and column of the grid, and the part of
    // the page still free for the next step.
    int m_nPageRow = 0;
    int m_nPageColumn = 0;
    CRect m_rcDraw;
};
