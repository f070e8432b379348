/*
 * Shows a frame's printout on the screen, as one page or as the whole page grid. The factory
 * registered at the end creates the view; SetPrintView then has the frame prepare and paginate its
 * job, and each paint sends pages through OnPrint into a preview context that takes its attributes
 * from the printer and draws on the screen. Page and zoom changes set the page index and the shown
 * grid and clear the cell layout; OnDraw lays a cell out again when it finds its ratio empty. The
 * printer context belongs to m_pPreviewInfo, while m_dcPrint merely wraps it.
 */
#include "shell/PreviewViewEx.h"

#include <algorithm>

#include "platform/core/MessageBox.h"
#include "platform/core/MulDiv.h"
#include "platform/core/SystemMetrics.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/PreviewDC.h"
#include "platform/ui/PrintDevice.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WinApp.h"
#include "viewkit/Frame.h"

IMPLEMENT_DYNCREATE(CPreviewViewEx, CScrollView)

BEGIN_MESSAGE_MAP(CPreviewViewEx, CScrollView)
    ON_COMMAND(ID_PREVIEW_LEFT, OnPageLeft)
    ON_COMMAND(ID_PREVIEW_RIGHT, OnPageRight)
    ON_COMMAND(ID_PREVIEW_UP, OnPageUp)
    ON_COMMAND(ID_PREVIEW_DOWN, OnPageDown)
    ON_COMMAND(ID_PREVIEW_ACTUAL_SIZE, OnZoomActual)
    ON_COMMAND(ID_PREVIEW_ONE_PAGE, OnZoomOnePage)
    ON_COMMAND(ID_PREVIEW_ALL_PAGES, OnZoomAllPages)
    ON_COMMAND(ID_PREVIEW_PAGE_SETUP, OnPageSetup)
    ON_COMMAND(ID_PREVIEW_PRINT_SETUP, OnPrintSetup)
    ON_COMMAND(ID_PREVIEW_PRINT, OnPreviewPrint)
    ON_COMMAND(ID_PREVIEW_CLOSE, OnClosePreview)
    ON_UPDATE_COMMAND_UI(ID_PREVIEW_LEFT, OnUpdatePageLeft)
    ON_UPDATE_COMMAND_UI(ID_PREVIEW_RIGHT, OnUpdatePageRight)
    ON_UPDATE_COMMAND_UI(ID_PREVIEW_UP, OnUpdatePageUp)
    ON_UPDATE_COMMAND_UI(ID_PREVIEW_DOWN, OnUpdatePageDown)
    ON_UPDATE_COMMAND_UI(ID_PREVIEW_ACTUAL_SIZE, OnUpdateZoomActual)
    ON_UPDATE_COMMAND_UI(ID_PREVIEW_ONE_PAGE, OnUpdateZoomOnePage)
    ON_UPDATE_COMMAND_UI(ID_PREVIEW_ALL_PAGES, OnUpdateZoomAllPages)
END_MESSAGE_MAP()

namespace {

// Gap between page cells and around them.
constexpr int kGap = 8;
// No cell is drawn smaller than this; the view scrolls instead.
constexpr int kMinCell = 100;

} // namespace

CPreviewViewEx::CPreviewViewEx()
{
    // One cell to match the starting grid of one row and one column; its empty ratio makes the
    // first paint lay it out.
    m_pageInfo.resize(1);
}

CPreviewViewEx::~CPreviewViewEx()
{
    // The print information owns the printer context.
    m_dcPrint.Detach();
    delete m_pPreviewDC;
    delete m_pPreviewInfo;
    delete m_pPreviewState;
    // Still set only when the view goes without OnPreviewClose, which deletes the bar and clears
    // the pointer.
    if (m_pToolBar) {
        if (m_pToolBar->m_hWnd)
            m_pToolBar->DestroyWindow();
        delete m_pToolBar;
    }
    // The magnifier must not outlive the preview on the screen.
    if (m_hMagnifyCursor)
        SetCursor(AfxLoadCursor(IDC_ARROW));
}

void CPreviewViewEx::SetPreviewParts(CFrame* pOrigFrame, CFrame* pPrintFrame, CPrintPreviewState* pState,
                                     CToolBar* pToolBar)
{
    // The frame to print (pPrintFrame) is remembered only once its job is
    // prepared: a frame that refused is never told to end a job.
    m_pOrigFrame = pOrigFrame;
    // From here on the view owns the state and the tool bar and deletes both; the frames are only
    // borrowed.
    m_pPreviewState = pState;
    m_pToolBar = pToolBar;
}

// Preparing the job supplies the printer context, which must be attached to m_dcPrint and to the
// preview context before Paginate measures with it. On FALSE m_pPrintFrame stays null, and OnDraw
// and both setup commands then return without doing anything.
BOOL CPreviewViewEx::SetPrintView(CFrame* pPrintFrame)
{
    m_pPreviewInfo = new CPrintInfo;
    m_pPreviewInfo->m_bPreview = TRUE;
    m_pPreviewDC = new CPreviewDC;
    if (!pPrintFrame->OnPreparePrinting(m_pPreviewInfo))
        return FALSE;
    // Only a frame whose job was prepared is ever told to end it.
    m_pPrintFrame = pPrintFrame;
    m_dcPrint.Attach(m_pPreviewInfo->m_hPrinterDC);
    m_dcPrint.m_bPrinting = TRUE;
    m_pPreviewDC->SetAttribDC(m_dcPrint.m_hDC);

    m_pPrintFrame->BeginPrintMode();
    Paginate();
    ReadPrinterPpi();
    // Read after Paginate, since OnBeginPrinting is handed the print information and can still set
    // its page range there.
    m_nMinPage = m_pPreviewInfo->GetMinPage();
    SetCurrentPage(0, TRUE);
    return TRUE;
}

void CPreviewViewEx::Paginate()
{
    // Whatever the frame selects into the printer context while it measures is undone afterwards,
    // so it does not carry over into the drawing of the pages.
    const int saved = m_dcPrint.SaveDC();
    {
        // The preview context borrows this screen context as its output and has to release it
        // before the block ends and the context is gone.
        CClientDC screen(this);
        m_pPreviewDC->SetOutputDC(screen.m_hDC);
        m_pPrintFrame->OnBeginPrinting(m_pPreviewDC, m_pPreviewInfo, &m_nPageCols, &m_nPageRows);
        m_pPreviewDC->ReleaseOutputDC();
    }
    m_dcPrint.RestoreDC(saved);
    // A grid without columns or rows still shows (an empty) page.
    m_nPageCols = std::max(m_nPageCols, 1);
    m_nPageRows = std::max(m_nPageRows, 1);
    // The whole grid follows the new page count at once. m_pageInfo still has its old size here,
    // so a caller must go on to SetCurrentPage with TRUE or to ZoomChanged, which resize it.
    if (m_nZoomState == ZOOM_ALL_PAGES) {
        m_nShownRows = static_cast<UINT>(m_nPageRows);
        m_nShownCols = static_cast<UINT>(m_nPageCols);
    }
}

void CPreviewViewEx::ReadPrinterPpi()
{
    // Belongs to the attached printer context, so it is read again after another one is attached;
    // PositionPage and OnDraw convert printer pixels with it.
    m_sizePrinterPPI = CSize(m_dcPrint.GetDeviceCaps(LOGPIXELSX), m_dcPrint.GetDeviceCaps(LOGPIXELSY));
}

void CPreviewViewEx::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    // A provisional extent; PositionPage sets the real one when the first cell is laid out.
    SetScrollSizes(MM_TEXT, CSize(1000, 1000));
}

void CPreviewViewEx::ClearLayout()
{
    // The new cells have a ratio with cx 0, the mark on which OnDraw calls PositionPage. The
    // vector also takes the size of the shown grid, so this must follow every change of
    // m_nShownRows or m_nShownCols.
    m_pageInfo.assign(static_cast<std::size_t>(m_nShownRows) * m_nShownCols, PreviewPageInfo{});
}

// nPage counts from 0 within the page range, whatever number the range starts with. An index that
// is too high is cut to the last one instead of being refused.
void CPreviewViewEx::SetCurrentPage(UINT nPage, BOOL bClearRatios)
{
    const UINT maxPage = m_pPreviewInfo ? m_pPreviewInfo->GetMaxPage() : 0;
    // The numbers are unsigned: without the test a range that ends before it starts would wrap to
    // a huge index.
    const UINT last = maxPage >= m_nMinPage ? maxPage - m_nMinPage : 0;
    m_nCurrentPage = std::min(nPage, last);
    if (bClearRatios)
        ClearLayout();
    Invalidate(TRUE);
}

void CPreviewViewEx::SetZoomState(UINT nNewState, UINT, CPoint)
{
    // Choosing the state already in force keeps the layout and the scroll position.
    if (m_nZoomState == nNewState)
        return;
    m_nZoomState = nNewState;
    ZoomChanged();
}

void CPreviewViewEx::ZoomChanged()
{
    if (m_nZoomState == ZOOM_ALL_PAGES) {
        m_nShownRows = static_cast<UINT>(m_nPageRows);
        m_nShownCols = static_cast<UINT>(m_nPageCols);
        // With the grid starting at page 0 a cell's index is also its page index, which
        // OnLButtonDown relies on.
        m_nCurrentPage = 0;
    } else {
        m_nShownRows = m_nShownCols = 1;
    }
    // Also clears the layout, since the ratios were worked out for the former state.
    SetCurrentPage(m_nCurrentPage, TRUE);
}

// The room one page gets: the client area less the gaps, divided by the shown grid. With three
// columns in a width of 800 the gaps take 8 * 3 + 8 = 32, which leaves 768 / 3 = 256 for each
// cell.
CSize CPreviewViewEx::CalcPageDisplaySize()
{
    CRect client;
    GetClientRect(&client);
    int width = client.Width();
    const int height = client.Height();
    if (m_pPreviewInfo && m_pPreviewInfo->GetMaxPage() < 0xFFFF &&
        m_pPreviewInfo->GetMaxPage() != m_pPreviewInfo->GetMinPage())
        width -= GetSystemMetrics(SM_CXVSCROLL);
    const int cols = static_cast<int>(std::max<UINT>(m_nShownCols, 1));
    const int rows = static_cast<int>(std::max<UINT>(m_nShownRows, 1));
    return CSize(std::max((width - (kGap * cols + kGap)) / cols, kMinCell),
                 std::max((height - (kGap * rows + kGap)) / rows, kMinCell));
}

// Returns a fraction, cx over cy, rather than a size. The height is fitted first; if the page is
// then too wide, the width decides. A page of 1123 x 794 in a window of 500 x 600 would be 849
// wide at 600/794, so the ratio becomes 500/1123.
CSize CPreviewViewEx::CalcScaleRatio(CSize windowSize, CSize actualSize)
{
    CSize ratio(windowSize.cy, actualSize.cy);
    if (actualSize.cy > 0 && MulDiv(actualSize.cx, ratio.cx, ratio.cy) > windowSize.cx)
        ratio = CSize(windowSize.cx, actualSize.cx);
    return ratio;
}

void CPreviewViewEx::PositionPage(UINT nCell)
{
    if (nCell >= m_pageInfo.size())
        return;
    PreviewPageInfo& info = m_pageInfo[nCell];
    const CSize windowSize = CalcPageDisplaySize();
    int screenX = 96, screenY = 96;
    {
        CClientDC dc(this);
        screenX = dc.GetDeviceCaps(LOGPIXELSX);
        screenY = dc.GetDeviceCaps(LOGPIXELSY);
    }
    // A resolution of 0 would make the divisions below fail, so it counts as 1.
    const int printerX = std::max(1, static_cast<int>(m_sizePrinterPPI.cx));
    const int printerY = std::max(1, static_cast<int>(m_sizePrinterPPI.cy));
    // Printer pixels become screen pixels of the same physical length: 4960 at 600 per inch give
    // 794 on a screen with 96 per inch.
    info.sizeUnscaled = CSize(MulDiv(m_dcPrint.GetDeviceCaps(PHYSICALWIDTH), screenX, printerX),
                              MulDiv(m_dcPrint.GetDeviceCaps(PHYSICALHEIGHT), screenY, printerY));
    info.sizeZoomOutRatio = CalcScaleRatio(windowSize, info.sizeUnscaled);
    // Sets rectScreen at the top left of the view; the scroll sizes and the cell offset below are
    // built on it.
    SetScaledSize(nCell);

    if (m_nZoomState != ZOOM_ALL_PAGES) {
        SetScrollSizes(MM_TEXT, CSize(info.rectScreen.Width() + 2 * kGap, info.rectScreen.Height() + 2 * kGap),
                       windowSize);
    } else {
        // Every cell gets the same step, because all are scaled from the same paper and the same
        // window share.
        m_nCellStepX = info.rectScreen.Width() + kGap;
        m_nCellStepY = info.rectScreen.Height() + kGap;
        // Cells run row by row: in a grid of three columns cell 4 lands in column 1, row 1, both
        // counted from 0.
        const int col = static_cast<int>(nCell % m_nShownCols);
        const int row = static_cast<int>(nCell / m_nShownCols);
        info.rectScreen.OffsetRect(col * m_nCellStepX, row * m_nCellStepY);
        SetScrollSizes(MM_TEXT, CSize(static_cast<int>(m_nShownCols) * m_nCellStepX,
                                      static_cast<int>(m_nShownRows) * m_nCellStepY));
    }
}

void CPreviewViewEx::SetScaledSize(UINT nCell)
{
    PreviewPageInfo& info = m_pageInfo[nCell];
    const CSize zoomOut = info.sizeZoomOutRatio;
    // A page that had to shrink to fit is shown at 1:1. One that already fits at full size or
    // larger grows by as much again as the fitting added: 3/2 gives (2 * 3 - 2)/2 = 4/2, so 1.5
    // becomes 2.
    if (m_nZoomState == ZOOM_ACTUAL) {
        if (zoomOut.cy > zoomOut.cx)
            info.sizeScaleRatio = CSize(1, 1);
        else
            info.sizeScaleRatio = CSize(2 * zoomOut.cx - zoomOut.cy, zoomOut.cy);
    } else {
        info.sizeScaleRatio = zoomOut;
    }
    const int den = std::max(1, static_cast<int>(info.sizeScaleRatio.cy));
    // Both sides use the one ratio, which keeps the proportions of the paper.
    const CSize scaled(MulDiv(info.sizeUnscaled.cx, info.sizeScaleRatio.cx, den),
                       MulDiv(info.sizeUnscaled.cy, info.sizeScaleRatio.cx, den));
    info.rectScreen = CRect(kGap, kGap, kGap + scaled.cx, kGap + scaled.cy);
}

CString CPreviewViewEx::PageNumberText() const
{
    CString text;
    if (m_nZoomState == ZOOM_ALL_PAGES) {
        text.Format(" 总: %d × %d 页", m_nPageRows, m_nPageCols);
    } else {
        const int cols = std::max(m_nPageCols, 1);
        // The index becomes a place counted from 1: index 7 in a grid of six columns reads row 2,
        // column 2.
        text.Format(" 第%d行 %d列   总: %d × %d 页", static_cast<int>(m_nCurrentPage) / cols + 1,
                    static_cast<int>(m_nCurrentPage) % cols + 1, m_nPageRows, m_nPageCols);
    }
    return text;
}

void CPreviewViewEx::OnDisplayPageNumber()
{
    const CString text = PageNumberText();
    // Sent rather than posted, because the message carries a pointer into a local string that must
    // live until the main window has handled it.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

// Each cell passes through the same steps: save both contexts, let the frame prepare, lay out if
// needed, draw the sheet, print into it, restore. Any new way out of the loop body must release
// the output context and restore both, as the early exit below does.
void CPreviewViewEx::OnDraw(CDC* pDC)
{
    if (!m_pPrintFrame || !m_dcPrint.m_hDC)
        return;
    CPen outlinePen(PS_SOLID, 2, GetSysColor(COLOR_WINDOWFRAME));
    CPen shadowPen(PS_SOLID, 3, GetSysColor(COLOR_BTNSHADOW));
    // Set before the loop, as the frame can clear it in OnPrepareDC to say that there are no more
    // pages.
    m_pPreviewInfo->m_bContinuePrinting = TRUE;
    const UINT maxPage = m_pPreviewInfo->GetMaxPage();

    for (UINT row = 0; row < m_nShownRows; ++row) {
        for (UINT col = 0; col < m_nShownCols; ++col) {
            const UINT cell = row * m_nShownCols + col;
            if (cell >= m_pageInfo.size())
                break;
            const int savedPrinter = m_dcPrint.SaveDC();
            const int savedPreview = m_pPreviewDC->SaveDC();
            m_pPreviewDC->SetOutputDC(pDC->m_hDC);
            m_pPreviewInfo->m_nCurPage = m_nCurrentPage + m_nMinPage + 1 + cell;
            if (m_nCurrentPage + m_nMinPage + cell <= maxPage)
                m_pPrintFrame->OnPrepareDC(m_pPreviewDC, m_pPreviewInfo);
            // The printable area in device pixels, turned into logical units by DPtoLP; it has to
            // come after OnPrepareDC, which may set the mapping.
            m_pPreviewInfo->m_rectDraw =
                CRect(0, 0, m_dcPrint.GetDeviceCaps(HORZRES), m_dcPrint.GetDeviceCaps(VERTRES));
            m_pPreviewDC->DPtoLP(&m_pPreviewInfo->m_rectDraw);

            if (m_pageInfo[cell].sizeScaleRatio.cx == 0)
                PositionPage(cell);
            // Read after PositionPage, since new scroll sizes can move the position.
            const CPoint scroll = GetScrollPosition();
            pDC->SetViewportOrg(-scroll.x, -scroll.y);

            // The sheet: outline, shadow along the right and bottom, white
            // inside.
            const CRect rect = m_pageInfo[cell].rectScreen;
            CPen* oldPen = pDC->SelectObject(&outlinePen);
            CGdiObject* oldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
            pDC->Rectangle(&rect);
            pDC->SelectObject(&shadowPen);
            pDC->MoveTo(rect.right + 1, rect.top + 3);
            pDC->LineTo(rect.right + 1, rect.bottom + 1);
            pDC->MoveTo(rect.left + 3, rect.bottom + 1);
            pDC->LineTo(rect.right + 1, rect.bottom + 1);
            // The former pen and brush go back before the local pens are destroyed, as a pen must
            // not be deleted while it is selected.
            pDC->SelectObject(oldPen);
            pDC->SelectObject(oldBrush);
            const CRect inside(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
            pDC->FillSolidRect(&inside, RGB(255, 255, 255));

            // No page for this cell: the blank sheet stays, the contexts are unwound and the rest
            // of the row is skipped.
            if (!m_pPreviewInfo->m_bContinuePrinting || m_pPreviewInfo->m_nCurPage > maxPage) {
                m_pPreviewDC->ReleaseOutputDC();
                m_pPreviewDC->RestoreDC(savedPreview);
                m_dcPrint.RestoreDC(savedPrinter);
                // When even the first cell has no page, the preview steps back by one;
                // SetCurrentPage invalidates the view, so it is painted again.
                if (cell == 0 && m_nCurrentPage > 1)
                    SetCurrentPage(m_nCurrentPage - 1, TRUE);
                break;
            }

            OnDisplayPageNumber();
            const CSize ratio = m_pageInfo[cell].sizeScaleRatio;
            int screenPpi = 96;
            {
                CClientDC dc(this);
                screenPpi = dc.GetDeviceCaps(LOGPIXELSX);
            }
            // The cell's ratio scales screen pixels of the page; the preview
            // context scales printer pixels.
            const int num = static_cast<int>(ratio.cx) * screenPpi;
            const int den = std::max(1, static_cast<int>(ratio.cy) * static_cast<int>(m_sizePrinterPPI.cx));
            m_pPreviewDC->SetScaleRatio(num, den);
            const CPoint viewport = pDC->GetViewportOrg();
            // Printing starts inside the paper's unprintable margin, so that margin is scaled and
            // added: 100 printer pixels at 96/600 are 16. The extra 1 steps past the outline, and
            // the viewport origin brings in the scroll position, which rect does not contain.
            const CSize offset(MulDiv(m_dcPrint.GetDeviceCaps(PHYSICALOFFSETX), num, den) + rect.left + 1 + viewport.x,
                               MulDiv(m_dcPrint.GetDeviceCaps(PHYSICALOFFSETY), num, den) + rect.top + 1 + viewport.y);
            m_pPreviewDC->SetTopLeftOffset(offset);
            m_pPreviewDC->ClipToPage();
            m_pPrintFrame->OnPrint(m_pPreviewDC, m_pPreviewInfo);
            m_pPreviewDC->ReleaseOutputDC();
            m_pPreviewDC->RestoreDC(savedPreview);
            m_dcPrint.RestoreDC(savedPrinter);
        }
    }
}

BOOL CPreviewViewEx::OnEraseBkgnd(CDC* pDC)
{
    CRect box;
    pDC->GetClipBox(&box);
    pDC->FillSolidRect(&box, GetSysColor(COLOR_APPWORKSPACE));
    // TRUE tells the system that the background is done, so it is not erased a second time.
    return TRUE;
}

void CPreviewViewEx::OnSize(UINT nType, int cx, int cy)
{
    // The fitted ratios depend on the client area, so every resize makes them stale.
    ClearLayout();
    CScrollView::OnSize(nType, cx, cy);
}

BOOL CPreviewViewEx::FindPageRect(CPoint& point, UINT& nCell)
{
    const CPoint scroll = GetScrollPosition();
    // Cell rectangles ignore scrolling, so the scroll position is added to the client point before
    // the test.
    const CPoint at(point.x + scroll.x, point.y + scroll.y);
    const UINT cells = std::min<UINT>(m_nShownRows * m_nShownCols, static_cast<UINT>(m_pageInfo.size()));
    for (nCell = 0; nCell < cells; ++nCell) {
        const PreviewPageInfo& info = m_pageInfo[nCell];
        // A cell not laid out yet has no usable rectangle and cannot be hit.
        if (info.sizeScaleRatio.cx != 0 && info.rectScreen.PtInRect(at)) {
            const int den = std::max(1, static_cast<int>(info.sizeScaleRatio.cx));
            // The ratio is applied upside down to undo the scaling: at 1/2 a click 100 pixels from
            // the page's left edge becomes 200. Outside every cell the point stays unchanged.
            point.x = MulDiv(at.x - info.rectScreen.left, info.sizeScaleRatio.cy, den);
            point.y = MulDiv(at.y - info.rectScreen.top, info.sizeScaleRatio.cy, den);
            return TRUE;
        }
    }
    return FALSE;
}

void CPreviewViewEx::OnLButtonDown(UINT, CPoint point)
{
    UINT cell = 0;
    if (!FindPageRect(point, cell))
        return;
    switch (m_nZoomState) {
    case ZOOM_ONE_PAGE:
        SetZoomState(ZOOM_ACTUAL, cell, point);
        break;
    case ZOOM_ALL_PAGES: {
        // The page clicked becomes the one shown alone.
        const UINT page = cell;
        // Set here directly, because SetZoomState would keep the current page, 0 in the whole
        // grid, instead of the clicked one.
        m_nZoomState = ZOOM_ONE_PAGE;
        m_nShownRows = m_nShownCols = 1;
        SetCurrentPage(page, TRUE);
        break;
    }
    default:
        SetZoomState(ZOOM_ONE_PAGE, cell, point);
        break;
    }
}

BOOL CPreviewViewEx::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest != HTCLIENT)
        return CScrollView::OnSetCursor(pWnd, nHitTest, message);
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    UINT cell = 0;
    // At actual size a click makes the page smaller again, so the arrow stays there.
    if (m_nZoomState != ZOOM_ACTUAL && FindPageRect(point, cell)) {
        // Loaded on first use and kept; the destructor takes a set handle as the sign to put the
        // arrow back.
        if (!m_hMagnifyCursor)
            m_hMagnifyCursor = AfxLoadCursor(AFX_IDC_MAGNIFY);
        SetCursor(m_hMagnifyCursor);
    } else {
        SetCursor(AfxLoadCursor(IDC_ARROW));
    }
    // TRUE stops further handling, which could replace the cursor just set.
    return TRUE;
}

// ---------------------------------------------------------------------------
// Commands

void CPreviewViewEx::OnPageLeft()
{
    // Stops at the start of a row instead of going on to the end of the row above: with six
    // columns index 6 stays. Paginate keeps the column count at 1 or more, so the remainder is
    // defined.
    if (m_nCurrentPage % static_cast<UINT>(m_nPageCols) != 0)
        SetCurrentPage(m_nCurrentPage - 1, TRUE);
}

void CPreviewViewEx::OnPageRight()
{
    // The mirror case: with six columns index 5 ends its row and stays.
    if ((m_nCurrentPage + 1) % static_cast<UINT>(m_nPageCols) != 0)
        SetCurrentPage(m_nCurrentPage + 1, TRUE);
}

void CPreviewViewEx::OnPageUp()
{
    if (m_nCurrentPage > static_cast<UINT>(m_nPageCols) - 1)
        SetCurrentPage(m_nCurrentPage - static_cast<UINT>(m_nPageCols), TRUE);
}

void CPreviewViewEx::OnPageDown()
{
    // The product is the first index of the last row. In a 6 x 6 grid it is 30, so 29 moves to 35
    // and 30 stays.
    if (m_nCurrentPage < static_cast<UINT>((m_nPageRows - 1) * m_nPageCols))
        SetCurrentPage(m_nCurrentPage + static_cast<UINT>(m_nPageCols), TRUE);
}

void CPreviewViewEx::OnZoomActual() { SetZoomState(ZOOM_ACTUAL, m_nCurrentPage, CPoint(0, 0)); }
void CPreviewViewEx::OnZoomOnePage() { SetZoomState(ZOOM_ONE_PAGE, m_nCurrentPage, CPoint(0, 0)); }
void CPreviewViewEx::OnZoomAllPages() { SetZoomState(ZOOM_ALL_PAGES, m_nCurrentPage, CPoint(0, 0)); }

void CPreviewViewEx::OnPageSetup()
{
    if (!m_pPrintFrame)
        return;
    m_pPrintFrame->PageSetup();
    Paginate();
    m_nCurrentPage = 0;
    // Called directly, since SetZoomState would return early on an unchanged state and leave the
    // old cells.
    ZoomChanged();
}

void CPreviewViewEx::OnPrintSetup()
{
    if (!m_pPrintFrame)
        return;
    CPrintDialog dlg(TRUE);
    dlg.DoModal();
    // Whatever the answer, the preview follows the program's printer.
    std::shared_ptr<CPrintDevice> device = dlg.GetPrintDevice();
    if (!device)
        device = GetDefaultPrintDevice();
    if (!device)
        return;
    // The new context is made before the old one is given up, so a failure leaves the preview on
    // its present printer.
    HDC hDC = device->CreatePrinterDC();
    if (!hDC)
        return;
    // Detached first, so that m_dcPrint does not hold a deleted handle; m_pPreviewInfo owns the
    // context and then takes the new one.
    m_dcPrint.Detach();
    if (m_pPreviewInfo->m_hPrinterDC)
        ::DeleteDC(m_pPreviewInfo->m_hPrinterDC);
    m_pPreviewInfo->m_hPrinterDC = hDC;
    m_dcPrint.Attach(hDC);
    m_dcPrint.m_bPrinting = TRUE;
    m_pPreviewDC->SetAttribDC(hDC);
    Paginate();
    ReadPrinterPpi();
    m_nCurrentPage = 0;
    ZoomChanged();
}

void CPreviewViewEx::OnPreviewPrint()
{
    // Closing destroys this view: nothing of it is touched afterwards.
    CWnd* main = AfxGetMainWnd();
    OnPreviewClose();
    if (main)
        main->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
}

void CPreviewViewEx::OnClosePreview() { OnPreviewClose(); }

void CPreviewViewEx::OnPreviewClose()
{
    if (m_pToolBar) {
        m_pToolBar->DestroyWindow();
        delete m_pToolBar;
        // Cleared so that the destructor does not delete the bar again.
        m_pToolBar = nullptr;
    }
    // The frame that opened the preview ends it and is handed this view; a caller must not use
    // members after this.
    if (m_pOrigFrame)
        m_pOrigFrame->OnEndPrintPreview(m_pPreviewDC, m_pPreviewInfo, CPoint(0, 0), this);
    else
        DestroyWindow();
}

// The four paging buttons follow the limits of their commands and are also grey in the whole grid,
// which has to stay at page 0.
void CPreviewViewEx::OnUpdatePageLeft(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoomState != ZOOM_ALL_PAGES && m_nCurrentPage % static_cast<UINT>(m_nPageCols) != 0);
}

void CPreviewViewEx::OnUpdatePageRight(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoomState != ZOOM_ALL_PAGES && (m_nCurrentPage + 1) % static_cast<UINT>(m_nPageCols) != 0);
}

void CPreviewViewEx::OnUpdatePageUp(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoomState != ZOOM_ALL_PAGES && m_nCurrentPage > static_cast<UINT>(m_nPageCols) - 1);
}

void CPreviewViewEx::OnUpdatePageDown(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoomState != ZOOM_ALL_PAGES &&
                   m_nCurrentPage < static_cast<UINT>((m_nPageRows - 1) * m_nPageCols));
}

void CPreviewViewEx::OnUpdateZoomActual(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_nZoomState == ZOOM_ACTUAL); }
void CPreviewViewEx::OnUpdateZoomOnePage(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_nZoomState == ZOOM_ONE_PAGE); }
void CPreviewViewEx::OnUpdateZoomAllPages(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_nZoomState == ZOOM_ALL_PAGES); }

// ---------------------------------------------------------------------------

void RegisterPreviewViewEx()
{
    // A 0 in the list separates groups of buttons.
    AfxRegisterToolBar(IDR_PREVIEW_TOOLBAR,
                       {ID_PREVIEW_LEFT, ID_PREVIEW_RIGHT, 0, ID_PREVIEW_UP, ID_PREVIEW_DOWN, 0, ID_PREVIEW_ACTUAL_SIZE,
                        ID_PREVIEW_ONE_PAGE, ID_PREVIEW_ALL_PAGES, 0, ID_PREVIEW_PRINT_SETUP, ID_PREVIEW_PAGE_SETUP, 0,
                        ID_PREVIEW_PRINT, 0, ID_PREVIEW_CLOSE});
    struct Prompt {
        UINT id;
        const char* text;
    };
    // The text before the line break is the status bar prompt, the text after it the button's tip.
    static const Prompt kPrompts[] = {
        {ID_PREVIEW_LEFT, "打印的当前页的左边一页\n左一页"},
        {ID_PREVIEW_RIGHT, "打印的当前页的右边一页\n右一页"},
        {ID_PREVIEW_UP, "打印的当前页的上边一页\n上一页"},
        {ID_PREVIEW_DOWN, "打印的当前页的下边一页\n下一页"},
        {ID_PREVIEW_ACTUAL_SIZE, "放大页面为实际大小\n放大镜"},
        {ID_PREVIEW_ONE_PAGE, "只显示一页\n单页显示"},
        {ID_PREVIEW_ALL_PAGES, "多页显示，所有页\n多页显示"},
        {ID_PREVIEW_PRINT_SETUP, "打印机的设置\n打印设置"},
        {ID_PREVIEW_PAGE_SETUP, "要打印的页面设置\n页面设置"},
        {ID_PREVIEW_PRINT, "开始打印\n打印"},
        {ID_PREVIEW_CLOSE, "关闭打印预览\n关闭"},
    };
    for (const Prompt& p : kPrompts)
        AfxRegisterString(p.id, p.text);
    CString idle;
    // Registered only if no idle text exists yet, so one set earlier by the shell is kept.
    if (!AfxLoadString(AFX_IDS_IDLEMESSAGE, idle))
        AfxRegisterString(AFX_IDS_IDLEMESSAGE, "如需帮助，请按F1键");

    // CreateView builds the class named in the context, so that is set first. The result is null
    // when the view cannot be created, and the caller has to expect that.
    SetFramePreviewFactory([](CFrameWnd* pMainFrame, CCreateContext* pContext) -> IFramePreview* {
        pContext->m_pNewViewClass = RUNTIME_CLASS(CPreviewViewEx);
        auto* view = dynamic_cast<CPreviewViewEx*>(pMainFrame->CreateView(pContext, AFX_IDW_PANE_FIRST));
        if (view)
            view->OnInitialUpdate();
        return view;
    });
}
