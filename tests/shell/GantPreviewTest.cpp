// The bar-chart frame printed as the program prints it: the print command
// opens the preview, which paginates the frame for the default printer
// (fitting the time scale to the pages across the settings ask for) and
// pages through its grid; closing the preview gives the scale back, and the
// preview's print button prints every page of the sheet.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "charts/GantView.h"
#include "model/Calendar.h"
#include "model/GantPrintSetting.h"
#include "platform/ui/FakePrinter.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/PrintDevice.h"
#include "shell/PreviewViewEx.h"
#include "tests/charts/GantFrameFixture.h"
#include "tests/shell/PreviewTestSupport.h"
#include "viewkit/FramePreview.h"

namespace {

using charttest::Day;

// The project gets 80 works, each after the first linked to work 1, which makes a chart that needs
// more than one row of pages. The preview lays those pages out for the fake printer, so the
// printer must be the default device before a test sends the print command.
class GantPreviewTest : public charttest::GantFrameFixture, public ::testing::Test {
protected:
    GantPreviewTest()
    {
        EnsureGuiApplication();
        RegisterPreviewViewEx();
        // A4 at 96 dots per inch.
        FakePrinterSetup setup;
        // A4 is 210 by 297 mm: 210 / 25.4 * 96 rounds to 794 dots and 297 / 25.4 * 96 to 1123.
        setup.dpiX = setup.dpiY = 96;
        setup.paperWidth = 794;
        setup.paperHeight = 1123;
        setup.offsetX = setup.offsetY = 20;
        printer = std::make_shared<CFakePrinter>(setup);
        SetDefaultPrintDevice(printer);
        NewProject(Day(2024, 1, 1));
        for (int i = 1; i <= 80; ++i)
            Add(std::to_string(i), 30 + i % 7, i > 1 ? std::vector<EditingBuilder::Link>{{"1"}}
                                                     : std::vector<EditingBuilder::Link>{});
    }
    ~GantPreviewTest() override
    {
        // A window that is already gone has no handle and is skipped. Clearing the pointer
        // afterwards leaves nothing dangling for the base fixture, whose destructor runs after
        // this one.
        if (main != nullptr && main->m_hWnd)
            main->DestroyWindow();
        main = nullptr;
        SetDefaultPrintDevice(nullptr);
    }

    // Null means that the first pane holds something other than a preview, which is how the tests
    // tell that the preview has closed.
    CPreviewViewEx* Preview() const { return dynamic_cast<CPreviewViewEx*>(main->GetDlgItem(AFX_IDW_PANE_FIRST)); }
    void Command(UINT id) { main->SendMessage(WM_COMMAND, id, 0); }
    CCalendar& Scale() { return *Project().GetTimeScale(); }
    int ScaleWidth() { return Scale().GetScaleSize(FALSE).cx; }

    std::shared_ptr<CFakePrinter> printer;
};

TEST_F(GantPreviewTest, ThePreviewFitsTheScaleToItsPagesAndGivesItBackWhenClosed)
{
    ASSERT_NE(OpenFrame(), nullptr);
    Project().m_gantPrintSetting.m_nFitPagesWide = 2;
    const int unit = Scale().GetUnit();
    const int width = Scale().GetUnitWidth();
    const int chart = gant->GetChartPane()->GetDrawingSize().cx;

    Command(ID_FILE_PRINT);
    CPreviewViewEx* preview = Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetPageRows(), static_cast<UINT>(gant->m_nPageRows));
    EXPECT_EQ(preview->GetPageCols(), 2u);
    EXPECT_GT(gant->m_nPageRows, 1);
    EXPECT_NE(ScaleWidth(), chart) << "the scale was fitted to two pages";
    // One step fewer than there are rows ends on the last row. With two columns and three rows
    // that is two steps, to page 4 counted from zero, the first page of the last row.
    for (UINT row = 1; row < preview->GetPageRows(); ++row)
        Command(ID_PREVIEW_DOWN);
    EXPECT_EQ(preview->GetCurrentPage(), (preview->GetPageRows() - 1) * 2);
    PaintSettled(preview);

    Command(ID_PREVIEW_CLOSE);
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_EQ(Scale().GetUnit(), unit);
    EXPECT_EQ(Scale().GetUnitWidth(), width);
    EXPECT_EQ(gant->GetChartPane()->GetDrawingSize().cx, chart);
    EXPECT_TRUE(gant->GetPages().empty());
}

TEST_F(GantPreviewTest, ThePreviewsPrintButtonPrintsEveryPageOfTheSheet)
{
    ASSERT_NE(OpenFrame(), nullptr);
    Project().m_gantPrintSetting.m_nFitPagesWide = 0;
    Project().m_gantPrintSetting.m_title.m_bPageNumbers = TRUE;
    Command(ID_FILE_PRINT);
    ASSERT_NE(Preview(), nullptr);
    // Taken while the preview is open, because the frame's page list is empty once printing is
    // over.
    const int pages = gant->m_nPageRows * gant->m_nPageColumns;
    ASSERT_GT(pages, 2);

    // It must exist before the print command is sent, since it answers the print dialog which that
    // command opens.
    AcceptingPrintDialog dialog;
    Command(ID_PREVIEW_PRINT);
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_EQ(dialog.asked, 1);
    // A wrong count stops the test here, before the loop asks the printer for pages by index.
    ASSERT_EQ(printer->GetPageCount(), pages);
    EXPECT_TRUE(printer->IsJobFinished());
    for (int page = 0; page < pages; ++page)
        EXPECT_GT(printer->CountInkPixels(page), 1000) << "page " << page + 1;
    EXPECT_TRUE(gant->GetPages().empty()) << "print mode ended";
}

} // namespace
