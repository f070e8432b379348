#pragma once
// What a print job or a preview tells the drawing code about the pages.

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/DeviceContext.h"

class CPrintInfo {
public:
    CPrintInfo();
    // Deletes the printer context the job was prepared with.
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    // The range the user chose; starts as minimum .. maximum.
    void SetFromPage(UINT nFromPage) { m_nFromPage = nFromPage; }
    void SetToPage(UINT nToPage) { m_nToPage = nToPage; }
    UINT GetFromPage() const { return m_nFromPage; }
    UINT GetToPage() const { return m_nToPage; }

    // The page being drawn (1-based).
    UINT m_nCurPage = 1;
    // Cleared by the drawing code when no page remains.
    BOOL m_bContinuePrinting = TRUE;
    BOOL m_bPreview = FALSE;
    BOOL m_bDirect = FALSE;
    BOOL m_bDocObject = FALSE;
    // The job goes to a file rather than to the printer.
    BOOL m_bPrintToFile = FALSE;
    // Pages the preview shows at once.
    UINT m_nNumPreviewPages = 1;
    // The usable area of the current page, in logical units.
    CRect m_rectDraw;
    void* m_lpUserData = nullptr;
    CString m_strPageDesc;
    // The printer context chosen when the job was prepared (owned: whoever
    // attaches it to a CDC detaches it again before the print info goes).
    HDC m_hPrinterDC = nullptr;

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
    UINT m_nFromPage = 1;
    UINT m_nToPage = 0xFFFF;
};
