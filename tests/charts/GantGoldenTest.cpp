// The printed bar chart of a small grouped project against its golden
// picture: a linked pair over a weekend, one day done, a milestone with the
// end flag on the plan finish, the groups' summary bars, and Chinese labels
// above, below and right of the bars. tests/charts/golden/regenerate.sh
// writes the picture anew.

#include <gtest/gtest.h>

#include "model/GantViewDoc.h"
#include "model/TextShow.h"
#include "model/WorkFieldCatalogue.h"
#include "tests/charts/ChartFixture.h"
#include "tests/diagrams/GoldenImage.h"

namespace {

using charttest::Day;

TEST(GantGolden, PrintedChartMatchesItsGoldenPicture)
{
    charttest::PProject f;
    f.Project().ZoomTimeScale(24);
    f.Add("A", 3, {}, [](CWork& w) { w.m_info.m_strName = "基础施工"; });
    f.Add("B", 4, {{"A"}}, [](CWork& w) { w.m_info.m_strName = "主体结构"; });
    f.Add("M", 0, {{"B"}}, [](CWork& w) {
        w.m_nType = CWork::typeMilestone;
        w.m_info.m_strName = "封顶";
    });
    ASSERT_TRUE(f.Project().SetWorkProgressByDrag("A", COleDateTimeSpan(1.0)));
    f.EditChartSettings([](CGantSeting& s) {
        s.m_labels.GetAt(0)->SetField(FIELD_CODE);
        s.m_labels.GetAt(3)->SetField(FIELD_NAME);
        s.m_bEndMark = TRUE;
    });
    ScriptedDialogs dialogs;
    dialogs.On(IDD_GROUP_SET, [](CDialogArgs& args) -> INT_PTR {
        CGantViewDoc& state = *static_cast<CGroupSetDlgArgs&>(args).m_pDoc;
        state.SetGroupingOn(TRUE);
        for (INT_PTR i = 0; i < state.GetGroupTerms().GetSize(); ++i)
            state.GetGroupTerms().GetAt(i)->m_nSummaryPosition = 0;
        return IDOK;
    });
    ASSERT_EQ(f.Project().GetGantViewDoc().EditGroups(), 1);
    charttest::RollUpGroupDates(f.Project());
    // Rows tall enough for the label bands, as the table's settings make them.
    f.Project().GetGantViewDoc().ApplyTableRowHeight();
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
