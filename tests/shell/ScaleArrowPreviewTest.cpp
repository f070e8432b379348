// The time-scaled arrow frame printed as the program prints it: the first
// print command opens the preview, which paginates the frame for the
// default printer and pages through its grid; the preview's print button
// prints the whole sheet, and print mode gives the time scale back.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/FakePrinter.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/PrintDevice.h"
#include "shell/PreviewViewEx.h"
#include "tests/diagrams/GoldenImage.h"
#include "tests/diagrams/ScaleArrowFrameFixture.h"
#include "tests/shell/PreviewTestSupport.h"
#include "tests/support/gui/PixelProbe.h"

namespace {

class ScaleArrowPreviewTest : public scalearrowframe::ScaleArrowFrameFixture {
protected:
    ScaleArrowPreviewTest()
    {
        EnsureGuiApplication();
        RegisterPreviewViewEx();
        printer = std::make_shared<CFakePrinter>(SheetPrinter());
        SetDefaultPrintDevice(printer);
    }
    ~ScaleArrowPreviewTest() override
    {
        if (main != nullptr && main->m_hWnd)
            main->DestroyWindow();
        main = nullptr;
        SetDefaultPrintDevice(nullptr);
    }

    CPreviewViewEx* Preview() const { return dynamic_cast<CPreviewViewEx*>(main->GetDlgItem(AFX_IDW_PANE_FIRST)); }
    void Command(UINT id) { main->SendMessage(WM_COMMAND, id, 0); }
    // The shown page's cell as the preview paints it.
    std::vector<COLORREF> PaintedPage(int& inked)
    {
        CPreviewViewEx* preview = Preview();
        PaintSettled(preview);
        const CRect cell = preview->GetPageInfo()[0].rectScreen;
        const CPoint scroll = preview->GetScrollPosition();
        PixelProbe probe(*preview->GetSurface());
        std::vector<COLORREF> pixels;
        for (int y = cell.top - scroll.y; y < cell.bottom - scroll.y; ++y)
            for (int x = cell.left - scroll.x; x < cell.right - scroll.x; ++x)
                pixels.push_back(probe.At(x, y));
        inked = probe.CountNot(RGB(255, 255, 255), cell.left - scroll.x, cell.top - scroll.y, cell.right - scroll.x,
                               cell.bottom - scroll.y);
        return pixels;
    }

    std::shared_ptr<CFakePrinter> printer;
};

TEST_F(ScaleArrowPreviewTest, ThePreviewPagesThroughTheGridAndItsPrintButtonPrintsTheSheet)
{
    ASSERT_NE(OpenEveryPieceSheet(), nullptr);
    const int unit = Scale().GetUnit();
    const int width = Scale().GetUnitWidth();

    Command(ID_FILE_PRINT);
    CPreviewViewEx* preview = Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(arrows->IsPreviewShown());
    EXPECT_EQ(printer->GetPageCount(), 0) << "the first print only shows";
    const UINT rows = preview->GetPageRows();
    const UINT columns = preview->GetPageCols();
    EXPECT_EQ(rows, static_cast<UINT>(arrows->m_nPageRows));
    EXPECT_EQ(columns, static_cast<UINT>(arrows->m_nPageColumns));
    ASSERT_GT(rows * columns, 1u);

    // Row by row, there and back along each row: every page is drawn, and
    // unlike the one before it.
    std::vector<COLORREF> before;
    for (UINT row = 0; row < rows; ++row) {
        if (row > 0)
            Command(ID_PREVIEW_DOWN);
        for (UINT step = 0; step < columns; ++step) {
            if (step > 0)
                Command(row % 2 == 0 ? ID_PREVIEW_RIGHT : ID_PREVIEW_LEFT);
            const UINT column = row % 2 == 0 ? step : columns - 1 - step;
            SCOPED_TRACE(testing::Message() << "page row " << row << ", column " << column);
            ASSERT_EQ(preview->GetCurrentPage(), row * columns + column);
            int inked = 0;
            const std::vector<COLORREF> page = PaintedPage(inked);
            EXPECT_GT(inked, 1000);
            EXPECT_NE(page, before);
            before = page;
        }
    }

    AcceptingPrintDialog dialog;
    Command(ID_PREVIEW_PRINT);
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_EQ(dialog.asked, 1);
    ASSERT_EQ(printer->GetPageCount(), static_cast<int>(rows * columns));
    EXPECT_TRUE(printer->IsJobFinished());
    for (int page = 0; page < printer->GetPageCount(); ++page)
        EXPECT_GT(printer->CountInkPixels(page), 1000) << "page " << page + 1;
    // The same first page as the frame's protocol prints on its own.
    golden::ExpectPageMatches(*printer, 0, "scale-arrow-frame-first-page");
    EXPECT_EQ(Scale().GetUnit(), unit);
    EXPECT_EQ(Scale().GetUnitWidth(), width);
    EXPECT_TRUE(arrows->GetPages().empty()) << "print mode ended";
}

} // namespace
