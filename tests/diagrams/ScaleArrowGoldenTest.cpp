// The printed time-scaled diagram of a small project against its golden
// picture: critical and normal works, a milestone, float, a weekend, a
// dummy arrow with a lag of two days, a bridge, the progress front line and
// Chinese labels.

#include "tests/diagrams/GoldenImage.h"
#include "tests/diagrams/ScaleArrowFixture.h"

namespace scalearrowtest {
namespace {

class ScaleArrowGoldenTest : public ScaleArrowFixture {};

TEST_F(ScaleArrowGoldenTest, PrintedDiagramMatchesItsGoldenPicture)
{
    StartOn(Day(2007, 3, 12));
    WeekendsOff();
    DayScale(24);
    builder.Add("S", 1, {}, "开工准备");
    builder.Add("P", 6, {{"S"}}, "基础施工");
    builder.Add("Q", 3, {{"P"}}, "主体结构");
    builder.Add("X", 12, {{"S"}}, "设备采购");
    builder.Add("Y", 3, {{"P"}}, "安装调试");
    builder.Add("Z", 2, {{"Y"}, {"X"}}, "竣工验收");
    builder.Add("M", 0, {{"Q"}}, "封顶");
    builder.Add("W", 2, {{"S"}, {"Q", relationFS, 2}}, "外墙装饰");
    Edit("M", [](CWork& w) { w.m_nType = CWork::typeMilestone; });
    Progress("S", 1);
    Progress("P", 3);
    Progress("X", 5);
    Arrows().m_bFrontLine = TRUE;
    OpenView();

    const CSize size = view->GetDrawingSize();
    FakePrinterSetup setup;
    setup.dpiX = setup.dpiY = 192;
    setup.offsetX = setup.offsetY = 0;
    setup.paperWidth = 2 * (size.cx + 100);
    setup.paperHeight = 2 * (size.cy + 60);
    CFakePrinter printer(setup);
    CDC dc;
    dc.Attach(printer.CreatePrinterDC());
    // Drawing pixels on printer pixels as the diagram frames map them.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(96, 96);
    dc.SetViewportExt(192, 192);
    ASSERT_GT(dc.StartDoc("golden"), 0);
    dc.StartPage();
    view->DrawTo(&dc);
    dc.EndPage();
    dc.EndDoc();
    ASSERT_EQ(printer.GetPageCount(), 1);
    golden::ExpectPageMatches(printer, 0, "scale-arrow-print");
}

} // namespace
} // namespace scalearrowtest
