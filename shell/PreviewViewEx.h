#pragma once
// The print preview of the diagram frames. A diagram paginates into a grid
// of pages (rows x columns), so the preview shows pages by their place in
// the grid: one page fitted into the view, one page enlarged, or the whole
// grid at once. It drives the frame through the frame's print protocol.

#include <vector>

#include "platform/core/Geometry.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/View.h"
#include "viewkit/FramePreview.h"

class CCmdUI;
class CFrame;
class CPreviewDC;
class CPrintInfo;
class CToolBar;
struct CPrintPreviewState;

// The magnifier shown over a page that a click enlarges.
constexpr UINT AFX_IDC_MAGNIFY = 30978;

class CPreviewViewEx : public CScrollView, public IFramePreview {
    DECLARE_DYNCREATE(CPreviewViewEx)
    DECLARE_MESSAGE_MAP()
public:
    // Zoom states.
    enum : UINT { ZOOM_ACTUAL = 0, ZOOM_ONE_PAGE = 1, ZOOM_ALL_PAGES = 2 };

    // Layout of one page cell.
    struct PreviewPageInfo {
        CRect rectScreen;       // the page in view coordinates
        CSize sizeUnscaled;     // the physical page in screen pixels
        CSize sizeScaleRatio;   // drawing ratio; cx 0 until laid out
        CSize sizeZoomOutRatio; // the ratio that fits the page into its cell
    };

    CPreviewViewEx();
    ~CPreviewViewEx() override;

    // IFramePreview.
    CView* GetPreviewView() override { return this; }
    void SetPreviewParts(CFrame* pOrigFrame, CFrame* pPrintFrame, CPrintPreviewState* pState,
                         CToolBar* pToolBar) override;
    BOOL SetPrintView(CFrame* pPrintFrame) override;
    CFrame* GetPrintFrame() const override { return m_pPrintFrame; }
    CPrintPreviewState* GetPreviewState() const override { return m_pPreviewState; }
    void OnPreviewClose() override;

    void SetCurrentPage(UINT nPage, BOOL bClearRatios);
    void SetZoomState(UINT nNewState, UINT nPage, CPoint point);
    void ZoomChanged();
    CSize CalcPageDisplaySize();
    void SetScaledSize(UINT nCell);
    // The cell under a point of the client area (the point then holds page
    // coordinates); FALSE outside every cell.
    BOOL FindPageRect(CPoint& point, UINT& nCell);
    virtual CSize CalcScaleRatio(CSize windowSize, CSize actualSize);
    virtual void PositionPage(UINT nCell);
    // Writes the current page's place in the grid to the status bar.
    virtual void OnDisplayPageNumber();
    // The status text of the current state.
    CString PageNumberText() const;

    UINT GetZoomState() const { return m_nZoomState; }
    UINT GetCurrentPage() const { return m_nCurrentPage; }
    UINT GetPageRows() const { return m_nPageRows; }
    UINT GetPageCols() const { return m_nPageCols; }
    UINT GetShownRows() const { return m_nShownRows; }
    UINT GetShownCols() const { return m_nShownCols; }
    const std::vector<PreviewPageInfo>& GetPageInfo() const { return m_pageInfo; }
    CPrintInfo* GetPreviewInfo() const { return m_pPreviewInfo; }
    CToolBar* GetToolBar() const { return m_pToolBar; }

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;

    // Commands of the preview tool bar.
    void OnPageLeft();
    void OnPageRight();
    void OnPageUp();
    void OnPageDown();
    void OnZoomActual();
    void OnZoomOnePage();
    void OnZoomAllPages();
    void OnPageSetup();
    void OnPrintSetup();
    void OnPreviewPrint();
    void OnClosePreview();
    void OnUpdatePageLeft(CCmdUI* pCmdUI);
    void OnUpdatePageRight(CCmdUI* pCmdUI);
    void OnUpdatePageUp(CCmdUI* pCmdUI);
    void OnUpdatePageDown(CCmdUI* pCmdUI);
    void OnUpdateZoomActual(CCmdUI* pCmdUI);
    void OnUpdateZoomOnePage(CCmdUI* pCmdUI);
    void OnUpdateZoomAllPages(CCmdUI* pCmdUI);

private:
    // The frame paginates again on the preview context; the grid it reports
    // is never narrower than one column or row.
    void Paginate();
    // Every cell of the shown grid is laid out again before it is drawn.
    void ClearLayout();
    void ReadPrinterPpi();

    CFrame* m_pOrigFrame = nullptr;
    CFrame* m_pPrintFrame = nullptr;
    CPreviewDC* m_pPreviewDC = nullptr;
    CDC m_dcPrint;
    CPrintPreviewState* m_pPreviewState = nullptr;
    CToolBar* m_pToolBar = nullptr;
    std::vector<PreviewPageInfo> m_pageInfo;
    UINT m_nZoomState = ZOOM_ONE_PAGE;
    UINT m_nCurrentPage = 0;
    int m_nPageRows = 6;
    int m_nPageCols = 6;
    UINT m_nShownRows = 1;
    UINT m_nShownCols = 1;
    UINT m_nMinPage = 0;
    int m_nCellStepX = 0;
    int m_nCellStepY = 0;
    HCURSOR m_hMagnifyCursor = nullptr;
    CSize m_sizePrinterPPI;
    CPrintInfo* m_pPreviewInfo = nullptr;
};

// Registers the preview's tool bar and texts and makes it the view that the
// diagram frames' preview command creates.
void RegisterPreviewViewEx();
