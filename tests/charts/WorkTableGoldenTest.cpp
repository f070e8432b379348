// The printed head and work table of a three-row project with the default
// columns against their golden picture: the outlined Chinese titles, the
// rows with their names, durations and dates, and no current colours.

#include "tests/charts/WorkTablePanes.h"
#include "tests/diagrams/GoldenImage.h"

namespace {

using charttest::TableFixture;

class WorkTableGoldenTest : public ::testing::Test, public TableFixture {};

TEST_F(WorkTableGoldenTest, PrintedHeadAndTableMatchTheirGoldenPicture)
{
    ShowTable(420, 800, 400);
    table->SetCurrentCell(1, 2);
    const CSize head = this->head->GetDrawingSize();
    const CSize rows = table->GetDrawingSize();
    FakePrinterSetup setup;
    setup.dpiX = setup.dpiY = 192;
    setup.offsetX = setup.offsetY = 0;
    setup.paperWidth = 2 * (head.cx + 20);
    setup.paperHeight = 2 * (head.cy + rows.cy + 20);
    CFakePrinter printer(setup);
    CDC dc;
    dc.Attach(printer.CreatePrinterDC());
    // Screen pixels on printer pixels, as the bar-chart frame maps them.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(96, 96);
    dc.SetViewportExt(192, 192);
    ASSERT_GT(dc.StartDoc("golden"), 0);
    dc.StartPage();
    this->head->DrawForPrint(&dc);
    dc.SetWindowOrg(0, -head.cy);
    table->OnDraw(&dc);
    dc.EndPage();
    dc.EndDoc();
    ASSERT_EQ(printer.GetPageCount(), 1);
    golden::ExpectPageMatches(printer, 0, "work-table-print", "tests/charts/golden");
}

} // namespace
