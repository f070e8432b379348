#pragma once
// A diagram frame for tests: its sheet is a grid of numbered cells, each
// filled with a colour of its own, on white. It paginates the sheet onto
// pages of the printer's paper less fixed margins and records every call
// of the print protocol it receives.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/WinApp.h"
#include "viewkit/Frame.h"

class CSheetFrame : public CFrame {
public:
    static constexpr int kCell = 100;

    // The sheet in drawing pixels.
    CSize sheet{800, 600};
    // Margins in millimetres, as the print settings default them.
    int marginLeft = 18;
    int marginTop = 15;
    int marginRight = 15;
    int marginBottom = 15;
    // Reported as the grid instead of the pagination's when set (>= 0).
    int forcedColumns = -1;
    int forcedRows = -1;
    BOOL refusePrinting = FALSE;
    // Prepares the job with a first page of 0, as a frame whose pages are
    // counted from 0 would.
    BOOL prepareFromPageZero = FALSE;
    // What page setup does to the sheet.
    CSize sheetAfterPageSetup{0, 0};

    std::vector<std::string> calls;
    std::vector<UINT> printedPages;
    // Whether the main window took input while each page was printed (print
    // jobs only, not the preview).
    std::vector<bool> mainEnabledWhilePrinting;
    CSize body; // one page's share of the sheet, drawing pixels

    static COLORREF CellColour(int column, int row)
    {
        return RGB(30 + 25 * (column % 9), 30 + 25 * (row % 9), 160);
    }

    // The cell at a point of the sheet; white outside it.
    COLORREF SheetColourAt(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= sheet.cx || y >= sheet.cy)
            return RGB(255, 255, 255);
        return CellColour(x / kCell, y / kCell);
    }

    void DrawSheet(CDC* pDC)
    {
        pDC->FillSolidRect(0, 0, sheet.cx, sheet.cy, RGB(255, 255, 255));
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(0, 0, 0));
        for (int row = 0; row * kCell < sheet.cy; ++row) {
            for (int column = 0; column * kCell < sheet.cx; ++column) {
                const int right = std::min(sheet.cx, (column + 1) * kCell);
                const int bottom = std::min(sheet.cy, (row + 1) * kCell);
                pDC->FillSolidRect(column * kCell, row * kCell, right - column * kCell, bottom - row * kCell,
                                   CellColour(column, row));
                CString number;
                number.Format("%d", row * 100 + column);
                pDC->TextOut(column * kCell + 40, row * kCell + 40, number);
            }
        }
    }

    void PageSetup() override
    {
        calls.push_back("PageSetup");
        if (sheetAfterPageSetup.cx > 0)
            sheet = sheetAfterPageSetup;
    }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        calls.push_back("OnPreparePrinting");
        if (prepareFromPageZero)
            pInfo->SetMinPage(0);
        return refusePrinting ? FALSE : CFrame::OnPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, int* pColumns, int* pRows) override
    {
        calls.push_back("OnBeginPrinting");
        ReadPageGeometry(pDC, marginLeft, marginTop, marginRight, marginBottom);
        body = CSize(m_rectMarginLP.Width(), m_rectMarginLP.Height());
        m_nPageWidth = body.cx;
        const int columns = forcedColumns >= 0 ? forcedColumns : std::max(1, (sheet.cx + body.cx - 1) / body.cx);
        const int rows = forcedRows >= 0 ? forcedRows : std::max(1, (sheet.cy + body.cy - 1) / body.cy);
        m_nPageColumns = columns;
        m_nPageRows = rows;
        *pColumns = columns;
        *pRows = rows;
        pInfo->SetMinPage(0);
        pInfo->SetMaxPage(static_cast<UINT>(columns * rows));
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { calls.push_back("OnEndPrinting"); }
    void BeginPrintMode() override { calls.push_back("BeginPrintMode"); }
    void EndPrintMode() override { calls.push_back("EndPrintMode"); }

    // Row and column of a page (1-based page number).
    CPoint PageCell(UINT page) const
    {
        const int columns = std::max(1, m_nPageColumns);
        const int index = static_cast<int>(page) - 1;
        return CPoint(index % columns, index / columns);
    }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override
    {
        CFrame::OnPrepareDC(pDC, pInfo);
        const CPoint cell = PageCell(pInfo->m_nCurPage);
        // The page's share of the sheet starts at the margin.
        pDC->SetWindowOrg(cell.x * body.cx - m_rectInset.left, cell.y * body.cy - m_rectInset.top);
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        printedPages.push_back(pInfo->m_nCurPage);
        if (!pInfo->m_bPreview)
            if (CWnd* main = AfxGetMainWnd())
                mainEnabledWhilePrinting.push_back(main->IsWindowEnabled() != FALSE);
        const CPoint cell = PageCell(pInfo->m_nCurPage);
        pDC->IntersectClipRect(cell.x * body.cx, cell.y * body.cy, (cell.x + 1) * body.cx, (cell.y + 1) * body.cy);
        DrawSheet(pDC);
    }
    CSize GetPictureSize() override { return sheet; }
    void DrawPicture(CDC* pDC) override { DrawSheet(pDC); }
};
