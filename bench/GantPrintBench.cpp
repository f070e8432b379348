// Printing the bar chart of a project of 10 000 works (bench/LargeDocument.h)
// through its frame: the pagination into page rows with the column count,
// as every print and preview starts (goal: under 5 ms), and one page from
// the middle of the sheet drawn on an A4 printer of 150 dots per inch
// (goal: under 50 ms). A page draws only the rows of its band: the work
// table and the chart walk the rows in the clip box, and the chart's grid
// lines run only over it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/LargeDocument.h"
#include "charts/GantFrame.h"
#include "model/GantPrintSetting.h"
#include "model/GantViewDoc.h"
#include "model/NetPlanDoc.h"
#include "model/VelkoryProject.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/FakePrinter.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/WinApp.h"

namespace {

// The bar-chart frame on the large project inside a main frame, as the
// program opens it.
class PrintedChart {
public:
    explicit PrintedChart(int count) : m_doc(LargeDocument(count))
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        EnsureGuiApplication();
        m_doc->GetProject().GetGantViewDoc().Rebuild();
        main = new CMDIFrameWnd;
        main->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, RECT{0, 0, 1200, 900});
        app.m_pMainWnd = main;
        CCreateContext context;
        context.m_pCurrentDoc = m_doc.get();
        gant = new CGantFrame;
        gant->Create(nullptr, "gant", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, CFrameWnd::rectDefault, main,
                     &context);
        main->MDIActivate(gant);
        gant->InitialUpdateFrame(m_doc.get(), TRUE);
        m_doc->GetProject().m_gantPrintSetting.m_nFitPagesWide = 0;
    }
    ~PrintedChart()
    {
        main->DestroyWindow();
        app.m_pMainWnd = nullptr;
    }

    CWinApp app{"Velkory"};
    CMainFrameServicesStub frame;
    CMDIFrameWnd* main = nullptr;
    CGantFrame* gant = nullptr;

private:
    std::unique_ptr<CNetPlanDoc> m_doc;
};

FakePrinterSetup A4At150()
{
    FakePrinterSetup setup;
    setup.dpiX = setup.dpiY = 150;
    setup.paperWidth = 1240;
    setup.paperHeight = 1754;
    setup.offsetX = setup.offsetY = 25;
    return setup;
}

void BM_GantPagination(benchmark::State& state)
{
    PrintedChart chart(static_cast<int>(state.range(0)));
    CFakePrinter printer(A4At150());
    CDC dc;
    dc.Attach(printer.CreatePrinterDC());
    CPrintInfo info;
    int columns = 0, rows = 0;
    chart.gant->OnBeginPrinting(&dc, &info, &columns, &rows);
    for (auto _ : state) {
        chart.gant->CountPages(&columns, &rows);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["page rows"] = rows;
    state.counters["page columns"] = columns;
}
BENCHMARK(BM_GantPagination)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GantPrintOnePage(benchmark::State& state)
{
    PrintedChart chart(static_cast<int>(state.range(0)));
    CFakePrinter printer(A4At150());
    CDC dc;
    dc.Attach(printer.CreatePrinterDC());
    CPrintInfo info;
    int columns = 0, rows = 0;
    chart.gant->OnBeginPrinting(&dc, &info, &columns, &rows);
    // The first page of the middle page row. The printer's own work (a new
    // page image for every job and page) is left out of the timing.
    info.m_nCurPage = static_cast<UINT>(rows / 2 * columns + 1);
    for (auto _ : state) {
        state.PauseTiming();
        dc.StartDoc("bench");
        dc.StartPage();
        state.ResumeTiming();
        chart.gant->OnPrepareDC(&dc, &info);
        info.m_rectDraw = CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        dc.DPtoLP(&info.m_rectDraw);
        chart.gant->OnPrint(&dc, &info);
        state.PauseTiming();
        dc.EndPage();
        dc.EndDoc();
        state.ResumeTiming();
    }
    state.counters["page rows"] = rows;
    state.counters["display rows"] = chart.gant->GetPages()[static_cast<size_t>(rows / 2)].nRowsHeight;
    state.counters["ink"] = printer.CountInkPixels(0);
}
BENCHMARK(BM_GantPrintOnePage)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
