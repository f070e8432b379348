// The printed bar chart of a small grouped project against its golden
// picture: a linked pair over a weekend, one day done, a milestone with the
// end flag on the plan finish, the groups' summary bars, and Chinese labels
// above, below and right of the bars. tests/charts/golden/regenerate.sh
// writes the picture anew.

#include <gtest/gtest.h>

#include "tests/charts/SmallGroupedChart.h"
#include "tests/diagrams/GoldenImage.h"

namespace {

TEST(GantGolden, PrintedChartMatchesItsGoldenPicture)
{
    charttest::SmallGroupedChart f;
    ASSERT_TRUE(f.Enter());
    f.ShowChart();

    const CSize size = f.view->GetDrawingSize();
    FakePrinterSetup setup;
    setup.dpiX = setup.dpiY = 192;
    setup.offsetX = setup.offsetY = 0;
    setup.paperWidth = 2 * 420;
    setup.paperHeight = 2 * (size.cy + 20);
    CFakePrinter printer(setup);
    CDC dc;
    dc.Attach(printer.CreatePrinterDC());
    // Drawing pixels on printer pixels as the bar-chart frame maps them.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(96, 96);
    dc.SetViewportExt(192, 192);
    ASSERT_GT(dc.StartDoc("golden"), 0);
    dc.StartPage();
    f.view->DrawTo(&dc);
    dc.EndPage();
    dc.EndDoc();
    ASSERT_EQ(printer.GetPageCount(), 1);
    golden::ExpectPageMatches(printer, 0, "gant-print", "tests/charts/golden");
}

} // namespace
