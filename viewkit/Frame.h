#pragma once
// The base of every diagram frame. It owns the print preview, print and
// image-export commands and the device mapping; the frames paginate and
// draw their whole sheet (every pane, title block and legend together)
// through the protocol of virtual operations below, which the print loop,
// the print preview and the export call.
//
// Drawing units are screen pixels ("drawing pixels"). On a printer or a
// preview context OnPrepareDC maps one drawing pixel onto
// printer-ppi / screen-ppi printer pixels, so a printed sheet has the
// physical size the drawing has on the screen.

#include <functional>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/MDIChildWnd.h"

class CDC;
class CPrintInfo;
class CPrintSetting;
class CRasterImage;
class IFramePreview;

constexpr UINT ID_FILE_EXPORT_IMAGE = 32920;

// The export's save dialog.
extern const char* const kExportDialogTitle;
extern const char* const kExportFilter;

class CFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CFrame)
    DECLARE_MESSAGE_MAP()
public:
    CFrame();
    ~CFrame() override;

    // The print protocol, in slot order.
    // Runs the frame's page-setup dialog.
    virtual void PageSetup() {}
    // MM_ANISOTROPIC, window extent the screen's and viewport extent the
    // printer's pixels per inch; frames then set the page's window origin.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo);
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    // Paginates: stores the printer's pixels per inch and the page geometry,
    // keeps the grid in m_nPageColumns/m_nPageRows, reports it through the
    // two pointers and sets the page range to 0 .. columns x rows.
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, int* pColumns, int* pRows) {}
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {}
    // Save and restore what pagination may change.
    virtual void BeginPrintMode() {}
    virtual void EndPrintMode() {}
    // Draws page m_nCurPage of the print info: row (m-1) / columns, column
    // (m-1) % columns, both from 0.
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo) {}
    // Ends the preview shown by pPreview and destroys it.
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, IFramePreview* pPreview);
    // The whole sheet in drawing pixels, and its drawing at the context's
    // origin, background included.
    virtual CSize GetPictureSize() { return CSize(0, 0); }
    virtual void DrawPicture(CDC* pDC) {}

    // Chooses the printer and makes its context in pInfo->m_hPrinterDC: the
    // default printer for a preview or a direct print, else the print
    // dialog. FALSE when there is no printer or the user cancelled.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);

    // Commands.
    void OnFilePrintPreview();
    void OnFilePrint();
    void OnFileExportImage();
    // Puts the main frame into preview mode with the preview tool bar and a
    // preview view showing this frame. FALSE when nothing could be shown
    // (the state then stays the caller's).
    BOOL DoPrintPreview(CPrintPreviewState* pState);

    BOOL IsPreviewShown() const { return m_bPreviewShown; }

    // The export's proposed name: the document's path without a trailing
    // ".prj" (exactly that, and only on paths longer than 4 characters).
    static CString ExportDefaultName(const CString& docPath);
    // The extension of a path: what follows the last '.' of its name part
    // (empty when there is none).
    static CString PathExtension(const CString& path);
    // The image type of a lower-case extension, -1 for one that is not an
    // image format of the export.
    static int ImageTypeOfExtension(const CString& lowerExt);

    // Filled by the frames' pagination (OnBeginPrinting) and by the preview
    // command; read by the preview and the print loop.
    CRasterImage* m_pExportImage = nullptr;
    bool m_bPreviewShown = false;
    int m_nPageColumns = 1;
    int m_nPageRows = 1;
    int m_nPrinterPpiX = 96;
    int m_nPrinterPpiY = 96;
    int m_nScreenPpiX = 96;
    int m_nScreenPpiY = 96;
    int m_nPageWidth = 0;
    CRect m_rectInset;
    CRect m_rectMarginLP;
    CRect m_rectPrintable;
    CRect m_rectMargin;
    CRect m_rectPaper;

protected:
    // Page geometry of a pagination: the printer's pixels per inch, the
    // paper, the printable area and the margins (millimetres of the print
    // settings) in printer pixels, and the margin rectangle and the insets
    // from the printable area in drawing pixels. Reads the printer through
    // pDC (a printer or a preview context).
    void ReadPageGeometry(CDC* pDC, int leftMm, int topMm, int rightMm, int bottomMm);

    // The navigation bar is hidden while the preview shows and comes back
    // afterwards only if it was shown before.
    void HideNavigatorForPrinting();
    void RestoreNavigatorAfterPrinting();

    // The page grid of a print run for the frames that fit their sheet to
    // a number of pages across: the page geometry from the margins, the
    // pagination (repaginate), and, when the project has works, the fitting
    // (fitToPages) to nFitPagesWide, or without one to as many columns as
    // keep the grid within the preview's 200 pages, after which the columns
    // are counted again (countColumns). The grid is handed out and set as
    // the print dialog's page range.
    struct CFittedGridSteps {
        std::function<void()> repaginate;
        std::function<void(int)> fitToPages;
        std::function<void()> countColumns;
    };
    // Without print settings (null) only the pagination runs.
    void BeginFittedPrinting(CDC* pDC, CPrintInfo* pInfo, int* pColumns, int* pRows, const CPrintSetting* pSetting,
                             int nFitPagesWide, BOOL bHasWorks, const CFittedGridSteps& steps);

    // The main frame whose client the preview takes over.
    CFrameWnd* GetPreviewHost() const;
    // Title of a print job: the active document's title, else the window
    // text, at most 31 bytes (never half a character).
    CString PrintJobTitle() const;

private:
    BOOL m_bNavBarWasVisible = FALSE;
};
