#pragma once
// The window of the bar chart (横道图): eight panes in a static splitter of
// four rows and two columns. The left column holds the table-like panes, the
// right column the panes that share the time axis:
//
//   row 0   table head            top time-scale ruler
//   row 1   work table            bar chart
//   row 2   labour-row caption    labour curve
//   row 3   table head again      bottom time-scale ruler
//
// The dividers below the head row and above the bottom row stay where they
// are; the row above the bottom row takes the spare height. Table and chart
// share one vertical bar, and each column has its own horizontal bar.
//
// The labour row can be hidden. While it is, the bottom row moves up and is
// addressed as row 2: pane (2, 1) is then the bottom ruler and pane (2, 0)
// the bottom table head.
//
// On paper the frame prints one sheet, cut into pages: the work table at the
// left, the chart right of it along the time axis, the display rows from top
// to bottom and, when printed, the labour curve under the last row; around
// them the outline, the title, the heads and rulers and the title block.

#include <vector>

#include "charts/GantPagination.h"
#include "platform/core/WinTypes.h"
#include "viewkit/Frame.h"
#include "viewkit/PlanSplitterWnd.h"

class CCalandarView;
class CGantPrintSetting;
class CGantView;
class CLabourResView;
class CNetPlanDoc;
class CNetPlanView;
class CRowFlagHeadView;
class CTableHeadView;
class CVelkoryject;
class CWorkTableView;

class CGantFrame : public CFrame {
    DECLARE_DYNCREATE(CGantFrame)
public:
    CGantFrame();
    ~CGantFrame() override;

    // Builds the splitter and its panes and lays the labour row out as the
    // main frame has it. FALSE (and no splitter) when a pane cannot be made.
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

    // The height of the chart row on a screen of this many pixels.
    static int ChartRowHeight(int nScreenHeight);

    CPlanSplitterWnd& GetSplitter() { return m_wndSplitter; }
    BOOL IsLabourHidden() const { return m_bLabourHidden; }

    // The main frame's labour-row toggle. Hiding lets the bottom row move
    // up; showing puts the labour row back 100 pixels high and refreshes the
    // document's time-scaled views. The print settings are the caller's.
    void HideLabourRow();
    void ShowLabourRow();

    // The print protocol.
    void PageSetup() override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, int* pColumns, int* pRows) override;
    void BeginPrintMode() override;
    void EndPrintMode() override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    CSize GetPictureSize() override;
    void DrawPicture(CDC* pDC) override;

    // Pagination into page rows, then the column count.
    void CountPages(int* pColumns, int* pRows);
    // Rebuilds the page records; *pRows becomes their number.
    void Paginate(int* pRows);
    // Sets the page body width and returns the page columns, also in
    // *pColumns.
    int CountPageColumns(int* pColumns);
    // Zooms the time scale so that the sheet is n pages wide, then lays the
    // project out again and updates the time-scaled views.
    void FitToPagesWide(int nPages);
    const std::vector<CGantPageRec>& GetPages() const { return m_arrPages; }

    // The panes wherever the hidden labour row leaves them; null for the
    // labour panes while the row is hidden.
    CTableHeadView* GetHeadPane() const;
    CCalandarView* GetTopRuler() const;
    CWorkTableView* GetTablePane() const;
    CGantView* GetChartPane() const;
    CRowFlagHeadView* GetCaptionPane() const;
    CLabourResView* GetLabourPane() const;
    CCalandarView* GetBottomRuler() const;

    // Set by pagination and by the picture's size.
    int m_nTitleHeight = 0;
    int m_nTableWidth = 0;

private:
    CNetPlanDoc* GetPlanDoc() const;
    CVelkoryject* GetProject() const;
    CGantPrintSetting* GetPrintSetting() const;
    CNetPlanView* PaneAt(int row, int col) const;
    int TopRulerHeight() const;
    int LabourHeight() const;
    // The project has the network and works a labour curve needs.
    BOOL HasLabourCurve() const;

    // Steps of one printed page, each on the part of the page still free.
    void PrintBorder(CDC* pDC);
    void PrintTitle(CDC* pDC);
    void PrintHeads(CDC* pDC);
    void DrawTitleBlock(CDC* pDC);
    void PrintBottomHeads(CDC* pDC);
    void PrintBody(CDC* pDC);
    void PrintLabour(CDC* pDC);
    // The page row that carries the labour band.
    int LabourPageRow() const;
    // Where the sheet's x 0 lies on the page being printed.
    int SheetLeft() const;
    // The sheet's height above page row r.
    int HeightAbove(int r) const;

    // Steps of the picture.
    void DrawPictureHeads(CDC* pDC, CRect& r);
    void DrawPictureTitleBlock(CDC* pDC, CRect& r);
    void DrawPictureBody(CDC* pDC, const CRect& r);
    void DrawPictureLabour(CDC* pDC, const CRect& r);

    std::vector<CGantPageRec> m_arrPages;
    int m_nSavedUnit = 0;
    int m_nSavedUnitWidth = 0;
    // The page being printed and the part of it still free.
    int m_nPageRow = 0;
    int m_nPageColumn = 0;
    CRect m_rcDraw;

    CPlanSplitterWnd m_wndSplitter;
    BOOL m_bLabourHidden = FALSE;
};
