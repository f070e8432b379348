#include "viewkit/Frame.h"

#include <algorithm>
#include <memory>

#include "imaging/Dib.h"
#include "imaging/RasterImage.h"
#include "platform/core/FileDialogs.h"
#include "platform/core/MessageBox.h"
#include "platform/core/MulDiv.h"
#include "platform/core/WaitCursor.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/PrintDevice.h"
#include "model/PrintSetting.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WinApp.h"
#include "viewkit/FramePreview.h"

IMPLEMENT_DYNCREATE(CFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CFrame, CMDIChildWnd)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_EXPORT_IMAGE, OnFileExportImage)
END_MESSAGE_MAP()

const char* const kExportDialogTitle = "输出到文件";
const char* const kExportFilter = "bmp-Windows位图(*.bmp)|*.bmp|jpeg文件(*.jpg)|*.jpg|"
                                  "png-便携网络图像(*.png)|*.png|mng文件(*.mng)|*.mng|tiff-标记图象格式(*.tif)|*.tif|";

namespace {

// The class library's own texts around printing.
const char* const kCommandFailed = "命令执行失败。";
const char* const kPrintStartFailed = "无法开始打印作业。";
const char* const kPageDescription = "第 %u 页\n第 %u-%u 页\n";
const char* const kPrintFileTitle = "打印到文件";
const char* const kPrintFileFilter = "打印机文件 (*.prn)|*.prn|所有文件 (*.*)|*.*||";
const char* const kPrintFileExt = "prn";
const char* const kPrintFileName = "Output.prn";

const char* const kConversionFailed = "文件格式转换失败！";
const char* const kSaveFailed = "存储文件失败！";

// Margin of the exported picture around the sheet, in pixels altogether.
constexpr int kExportMargin = 10;

FramePreviewFactory& Factory()
{
    static FramePreviewFactory factory;
    return factory;
}

// No status dialog is shown, so nobody can cancel a job once it started.
BOOL PrintAbortProc(HDC, int) { return TRUE; }

// Runs when the main frame is closed during the preview: the preview is
// its first pane, and closing it ends the preview.
BOOL ClosePreviewProc(CFrameWnd* pMainFrame)
{
    if (auto* preview = dynamic_cast<IFramePreview*>(pMainFrame->GetDlgItem(AFX_IDW_PANE_FIRST)))
        preview->OnPreviewClose();
    return TRUE;
}

} // namespace

FramePreviewFactory SetFramePreviewFactory(FramePreviewFactory factory)
{
    FramePreviewFactory old = std::move(Factory());
    Factory() = std::move(factory);
    return old;
}

CFrame::CFrame() = default;

CFrame::~CFrame()
{
    delete m_pExportImage;
}

void CFrame::OnPrepareDC(CDC* pDC, CPrintInfo*)
{
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(m_nScreenPpiX, m_nScreenPpiY);
    pDC->SetViewportExt(m_nPrinterPpiX, m_nPrinterPpiY);
}

BOOL CFrame::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

BOOL CFrame::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (pInfo->GetMinPage() > pInfo->GetMaxPage())
        pInfo->SetMaxPage(pInfo->GetMinPage());
    if (pInfo->m_bPreview || pInfo->m_bDirect || pInfo->m_bDocObject) {
        if (!pInfo->m_hPrinterDC) {
            if (std::shared_ptr<CPrintDevice> device = GetDefaultPrintDevice()) {
                pInfo->m_hPrinterDC = device->CreatePrinterDC();
            } else {
                CPrintDialog dlg(FALSE);
                if (dlg.DoModal() != IDOK)
                    return FALSE;
                pInfo->m_hPrinterDC = dlg.CreatePrinterDC();
            }
        }
        pInfo->SetFromPage(pInfo->GetMinPage());
        pInfo->SetToPage(pInfo->GetMaxPage());
    } else {
        pInfo->SetFromPage(pInfo->GetMinPage());
        pInfo->SetToPage(pInfo->GetMaxPage());
        CPrintDialog dlg(FALSE);
        auto word = [](UINT n) { return static_cast<WORD>(std::min<UINT>(n, 0xFFFF)); };
        dlg.m_pd.nMinPage = word(pInfo->GetMinPage());
        dlg.m_pd.nMaxPage = word(pInfo->GetMaxPage());
        dlg.m_pd.nFromPage = word(pInfo->GetFromPage());
        dlg.m_pd.nToPage = word(pInfo->GetToPage());
        if (dlg.DoModal() != IDOK)
            return FALSE;
        pInfo->m_bPrintToFile = (dlg.m_pd.Flags & PD_PRINTTOFILE) != 0;
        if (dlg.PrintRange()) {
            pInfo->SetFromPage(static_cast<UINT>(dlg.GetFromPage()));
            pInfo->SetToPage(static_cast<UINT>(dlg.GetToPage()));
        }
        if (pInfo->m_hPrinterDC)
            ::DeleteDC(pInfo->m_hPrinterDC);
        pInfo->m_hPrinterDC = dlg.CreatePrinterDC();
    }
    if (!pInfo->m_hPrinterDC)
        return FALSE;
    pInfo->m_strPageDesc = kPageDescription;
    return TRUE;
}

void CFrame::ReadPageGeometry(CDC* pDC, int leftMm, int topMm, int rightMm, int bottomMm)
{
    m_nPrinterPpiX = pDC->GetDeviceCaps(LOGPIXELSX);
    m_nPrinterPpiY = pDC->GetDeviceCaps(LOGPIXELSY);
    const int paperWidth = pDC->GetDeviceCaps(PHYSICALWIDTH);
    const int paperHeight = pDC->GetDeviceCaps(PHYSICALHEIGHT);
    const int offsetX = pDC->GetDeviceCaps(PHYSICALOFFSETX);
    const int offsetY = pDC->GetDeviceCaps(PHYSICALOFFSETY);
    m_rectPaper = CRect(0, 0, paperWidth, paperHeight);
    m_rectPrintable =
        CRect(offsetX, offsetY, offsetX + pDC->GetDeviceCaps(HORZRES), offsetY + pDC->GetDeviceCaps(VERTRES));
    // 25.4 millimetres an inch.
    auto pixels = [](int mm, int ppi) { return MulDiv(mm, ppi * 10, 254); };
    m_rectMargin = CRect(pixels(leftMm, m_nPrinterPpiX), pixels(topMm, m_nPrinterPpiY),
                         paperWidth - pixels(rightMm, m_nPrinterPpiX), paperHeight - pixels(bottomMm, m_nPrinterPpiY));
    const int printerX = std::max(1, m_nPrinterPpiX), printerY = std::max(1, m_nPrinterPpiY);
    auto lpX = [&](int px) { return MulDiv(px, m_nScreenPpiX, printerX); };
    auto lpY = [&](int px) { return MulDiv(px, m_nScreenPpiY, printerY); };
    m_rectMarginLP = CRect(lpX(m_rectMargin.left), lpY(m_rectMargin.top), lpX(m_rectMargin.right),
                           lpY(m_rectMargin.bottom));
    m_rectInset = CRect(lpX(m_rectMargin.left - m_rectPrintable.left), lpY(m_rectMargin.top - m_rectPrintable.top),
                        lpX(m_rectPrintable.right - m_rectMargin.right),
                        lpY(m_rectPrintable.bottom - m_rectMargin.bottom));
}

CFrameWnd* CFrame::GetPreviewHost() const
{
    if (CMDIFrameWnd* mdi = GetMDIFrame())
        return mdi;
    return dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
}

CString CFrame::PrintJobTitle() const
{
    CString title;
    if (CDocument* doc = const_cast<CFrame*>(this)->GetActiveDocument())
        title = doc->GetTitle();
    else
        GetWindowText(title);
    // Cut to 31 bytes without leaving the lead byte of a character behind.
    if (title.GetLength() > 31) {
        int end = 0;
        while (end < title.GetLength()) {
            const int step = static_cast<unsigned char>(title[end]) >= 0x81 ? 2 : 1;
            if (end + step > 31)
                break;
            end += step;
        }
        title = title.Left(end);
    }
    return title;
}

// ---------------------------------------------------------------------------
// Print preview

void CFrame::OnFilePrintPreview()
{
    // A preview already fills the main frame; a second one would save the
    // first one's state over the frame's own and lose it.
    if (CFrameWnd* host = GetPreviewHost(); host && host->IsInPreviewMode())
        return;
    {
        CClientDC dc(this);
        m_nScreenPpiX = dc.GetDeviceCaps(LOGPIXELSX);
        m_nScreenPpiY = dc.GetDeviceCaps(LOGPIXELSY);
    }
    auto* state = new CPrintPreviewState;
    state->lpfnCloseProc = ClosePreviewProc;
    if (!DoPrintPreview(state)) {
        AfxMessageBox(kCommandFailed);
        delete state;
    }
    m_bPreviewShown = true;
}

BOOL CFrame::DoPrintPreview(CPrintPreviewState* pState)
{
    CFrameWnd* host = GetPreviewHost();
    if (!host || !Factory())
        return FALSE;
    host->OnSetPreviewMode(TRUE, pState);

    auto toolBar = std::make_unique<CToolBar>();
    if (!toolBar->CreateEx(host, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS) ||
        !toolBar->LoadToolBar(IDR_PREVIEW_TOOLBAR)) {
        if (toolBar->m_hWnd)
            toolBar->DestroyWindow();
        host->OnSetPreviewMode(FALSE, pState);
        return FALSE;
    }
    toolBar->SetSizes(CSize(25, 20), CSize(16, 15));

    CCreateContext context;
    context.m_pCurrentFrame = this;
    context.m_pLastView = GetActiveView();
    IFramePreview* preview = Factory()(host, &context);
    if (!preview) {
        toolBar->DestroyWindow();
        host->OnSetPreviewMode(FALSE, pState);
        return FALSE;
    }
    preview->SetPreviewParts(this, this, pState, toolBar.release());
    if (!preview->SetPrintView(this)) {
        // The view owns the state now; closing it undoes everything.
        preview->OnPreviewClose();
        return TRUE;
    }
    host->SetActiveView(preview->GetPreviewView());
    host->RecalcLayout();
    host->UpdateWindow();
    return TRUE;
}

void CFrame::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, IFramePreview* pPreview)
{
    // A preview whose job was never prepared never began the print mode
    // either: there is nothing to end or restore.
    if (CFrame* printFrame = pPreview->GetPrintFrame()) {
        printFrame->OnEndPrinting(pDC, pInfo);
        EndPrintMode();
    }
    CFrameWnd* host = GetPreviewHost();
    if (CMDIFrameWnd* mdi = GetMDIFrame())
        mdi->MDIActivate(this);
    if (host) {
        host->OnSetPreviewMode(FALSE, pPreview->GetPreviewState());
        if (host->GetActiveView() == pPreview->GetPreviewView())
            host->SetActiveView(nullptr, FALSE);
    }
    pPreview->GetPreviewView()->DestroyWindow();
    if (host) {
        host->RecalcLayout();
        host->SetMessageText(AFX_IDS_IDLEMESSAGE);
        host->UpdateWindow();
    }
}

// ---------------------------------------------------------------------------
// Printing

void CFrame::OnFilePrint()
{
    // The sheet is printed at the screen's size, and the screen's pixels
    // per inch are read by the preview: the first print shows the preview.
    if (!m_bPreviewShown) {
        OnFilePrintPreview();
        return;
    }
    CPrintInfo info;
    if (!OnPreparePrinting(&info))
        return;

    CString output;
    if (info.m_bPrintToFile) {
        output = kPrintFileName;
        if (!PromptForSaveFile(kPrintFileTitle, kPrintFileFilter, kPrintFileExt, output))
            return;
    }
    const CString title = PrintJobTitle();

    CDC dc;
    dc.Attach(info.m_hPrinterDC);
    dc.m_bPrinting = TRUE;
    // The preview brackets its pagination with the print mode; a direct
    // print paginates just the same way.
    BeginPrintMode();
    OnBeginPrinting(&dc, &info, &m_nPageColumns, &m_nPageRows);
    dc.SetAbortProc(PrintAbortProc);

    CWnd* mainWnd = AfxGetMainWnd();
    if (mainWnd)
        mainWnd->EnableWindow(FALSE);

    auto finish = [&] {
        if (mainWnd)
            mainWnd->EnableWindow(TRUE);
        OnEndPrinting(&dc, &info);
        EndPrintMode();
        dc.Detach(); // the print info deletes it
    };

    DOCINFO docInfo{sizeof(DOCINFO), title.GetString(), info.m_bPrintToFile ? output.GetString() : nullptr, nullptr,
                    0};
    if (dc.StartDoc(&docInfo) <= 0) {
        finish();
        AfxMessageBox(kPrintStartFailed);
        return;
    }

    const UINT minPage = info.GetMinPage(), maxPage = info.GetMaxPage();
    const UINT from = std::clamp(info.GetFromPage(), minPage, std::max(minPage, maxPage));
    const UINT to = std::clamp(info.GetToPage(), minPage, std::max(minPage, maxPage));
    const int step = to >= from ? 1 : -1;
    bool error = false;
    for (long page = from;; page += step) {
        // Page 0 and below lie outside the grid of pages.
        if (page >= 1) {
            info.m_nCurPage = static_cast<UINT>(page);
            OnPrepareDC(&dc, &info);
            if (!info.m_bContinuePrinting)
                break;
            const CRect device(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
            CRgn clip;
            clip.CreateRectRgnIndirect(&device);
            dc.SelectClipRgn(&clip);
            info.m_rectDraw = device;
            dc.DPtoLP(&info.m_rectDraw);
            if (dc.StartPage() <= 0) {
                error = true;
                break;
            }
            OnPrint(&dc, &info);
            if (dc.EndPage() <= 0 || !dc.QueryAbort()) {
                error = true;
                break;
            }
        }
        if (page == static_cast<long>(to))
            break;
    }
    if (!error)
        dc.EndDoc();
    else
        dc.AbortDoc();
    finish();
}

// ---------------------------------------------------------------------------
// Export to an image file

CString CFrame::ExportDefaultName(const CString& docPath)
{
    if (docPath.GetLength() > 4 && docPath.Right(4) == ".prj")
        return docPath.Left(docPath.GetLength() - 4);
    return docPath;
}

CString CFrame::PathExtension(const CString& path)
{
    // '.' and '/' are never trail bytes of a two-byte character.
    const int dot = path.ReverseFind('.');
    if (dot < 0 || dot < path.ReverseFind('/'))
        return CString();
    return path.Mid(dot + 1);
}

int CFrame::ImageTypeOfExtension(const CString& lowerExt)
{
    struct Entry {
        const char* ext;
        int type;
    };
    static const Entry kTypes[] = {
        {"bmp", RASTER_BMP}, {"gif", RASTER_GIF},  {"jpg", RASTER_JPEG}, {"jpeg", RASTER_JPEG},
        {"png", RASTER_PNG}, {"ico", RASTER_ICO},  {"tif", RASTER_TIFF}, {"tiff", RASTER_TIFF},
    };
    for (const Entry& e : kTypes)
        if (lowerExt == e.ext)
            return e.type;
    return -1;
}

void CFrame::OnFileExportImage()
{
    CString path;
    if (CDocument* doc = GetActiveDocument())
        path = ExportDefaultName(doc->GetPathName());
    if (!PromptForSaveFile(kExportDialogTitle, kExportFilter, kPrintFileExt, path))
        return;

    CClientDC clientDC(this);
    CDC memDC;
    if (!memDC.CreateCompatibleDC(&clientDC))
        return;

    const CSize picture = GetPictureSize();
    const long long width = static_cast<long long>(picture.cx) + kExportMargin;
    const long long height = static_cast<long long>(picture.cy) + kExportMargin;
    std::unique_ptr<CDib> dib;
    if (width > 0 && height > 0 && width <= 0x7FFFFFFF && height <= 0x7FFFFFFF)
        dib = std::make_unique<CDib>(static_cast<int>(width), static_cast<int>(height), 24);
    // A sheet too large for memory cannot be exported, and says so.
    if (!dib || !dib->CreateDibSection()) {
        AfxMessageBox(kSaveFailed);
        return;
    }
    {
        CBitmap section;
        CDC drawDC;
        if (!section.AttachDib(*dib) || !drawDC.CreateCompatibleDC(&memDC))
            return;
        CBitmap* old = drawDC.SelectObject(&section);
        // The margin around the sheet is paper, not the section's zeroes.
        drawDC.FillSolidRect(0, 0, static_cast<int>(width), static_cast<int>(height), RGB(255, 255, 255));
        DrawPicture(&drawDC);
        drawDC.SelectObject(old);
    }
    if (!dib->WriteBmpFile(path))
        return;
    dib.reset();

    if (PathExtension(path) == "bmp")
        return;

    struct ImageRelease {
        CFrame* frame;
        ~ImageRelease()
        {
            delete frame->m_pExportImage;
            frame->m_pExportImage = nullptr;
        }
    } release{this};

    {
        CWaitCursor wait;
        delete m_pExportImage;
        m_pExportImage = new CRasterImage(path, RASTER_BMP);
    }
    if (!m_pExportImage->IsValid()) {
        AfxMessageBox(kConversionFailed);
        return;
    }
    CString ext = PathExtension(path);
    ext.MakeLower();
    if (ext.IsEmpty()) {
        AfxMessageBox(kSaveFailed);
        return;
    }
    const int type = ImageTypeOfExtension(ext);
    if (type < 0)
        return; // other formats keep the bitmap's data
    BOOL saved;
    {
        CWaitCursor wait;
        saved = m_pExportImage->Save(path, type);
    }
    if (!saved)
        AfxMessageBox(kSaveFailed);
}

void CFrame::BeginFittedPrinting(CDC* pDC, CPrintInfo* pInfo, int* pColumns, int* pRows, const CPrintSetting* pSetting,
                                 int nFitPagesWide, BOOL bHasWorks, const CFittedGridSteps& steps)
{
    // The preview shows at most this many pages; fitting tries to stay
    // within.
    constexpr int kMaxPages = 200;
    if (pSetting != nullptr)
        ReadPageGeometry(pDC, pSetting->m_nLeftMargin, pSetting->m_nTopMargin, pSetting->m_nRightMargin,
                         pSetting->m_nBottomMargin);
    CFrame::OnBeginPrinting(pDC, pInfo, pColumns, pRows);
    steps.repaginate();
    if (pSetting != nullptr && bHasWorks) {
        if (nFitPagesWide > 0) {
            steps.fitToPages(nFitPagesWide);
        } else if (m_nPageColumns * m_nPageRows > kMaxPages) {
            // Page rows beyond the cap leave no column to fit to: the grid
            // then stands as it is.
            const int columns = kMaxPages / m_nPageRows;
            if (columns > 0)
                steps.fitToPages(columns);
        }
        steps.countColumns();
    }
    *pColumns = m_nPageColumns;
    *pRows = m_nPageRows;
    pInfo->SetMinPage(0);
    pInfo->SetMaxPage(static_cast<UINT>(m_nPageColumns * m_nPageRows) & 0xFFFF);
}

void CFrame::HideNavigatorForPrinting()
{
    if (IMainFrameServices* services = GetMainFrameServices()) {
        m_bNavBarWasVisible = services->IsNavigatorVisible();
        services->ShowNavigator(FALSE);
    }
}

void CFrame::RestoreNavigatorAfterPrinting()
{
    if (IMainFrameServices* services = GetMainFrameServices(); services != nullptr && m_bNavBarWasVisible)
        services->ShowNavigator(TRUE);
}
