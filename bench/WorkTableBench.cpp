// A screen paint of the work table, 1000 x 700 pixels, scrolled to the
// middle of 50 000 rows with a current row in view: the visible rows and
// columns drawn through the buffer and copied to the window. Goal: under
// 16 ms, a frame of smooth scrolling.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "charts/WorkTableView.h"
#include "model/GantViewDoc.h"
#include "model/NetPlanDoc.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/Messages.h"
#include "viewkit/PlanSplitterWnd.h"

namespace {

class TableOnLargeProject {
public:
    explicit TableOnLargeProject(int nWorks)
    {
        // The table needs the toolkit, never a screen.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        EnsureGuiApplication();
        doc.m_bAutoDelete = FALSE;
        CVelkoryject& project = doc.GetProject();
        project.InitNewProject();
        for (int i = 1; i <= nWorks; ++i) {
            auto* work = new CWork;
            work->m_strCode = std::to_string(i).c_str();
            work->m_info.m_strName = ("工作" + std::to_string(i)).c_str();
            work->m_time.m_dtEarlyStart = project.m_planInfo.GetPlanStart();
            work->m_time.m_dtEarlyFinish = project.m_planInfo.GetPlanStart() + COleDateTimeSpan(5.0);
            project.AddWorkToMap(work);
        }
        project.GetGantViewDoc().Rebuild();

        host.CreateEx(0, nullptr, "bench", WS_OVERLAPPED, RECT{0, 0, 1000, 700}, nullptr, 0);
        splitter.CreateStatic(&host, 1, 1);
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        splitter.CreateView(0, 0, RUNTIME_CLASS(CWorkTableView), SIZE{1000, 700}, &context);
        splitter.SetPaneScrollBars(0, 0, TRUE, TRUE);
        splitter.MoveWindow(0, 0, 1000 + 20, 700 + 20);
        splitter.RecalcLayout();
        table = static_cast<CWorkTableView*>(splitter.GetPane(0, 0));
        table->MoveWindow(0, 0, 1000, 700);
        table->OnInitialUpdate();
        const int middle = project.GetGantViewDoc().GetRowCount() / 2;
        table->SendMessage(WM_VSCROLL, MakeScrollWParam(SB_THUMBPOSITION, middle * 16));
        table->SetCurrentCell(table->GetGeometry().GetFirstVisibleRow() + 5, 2);
        table->UpdateWindow();
    }

    CMainFrameServicesStub frame;
    CNetPlanDoc doc;
    CWnd host;
    CPlanSplitterWnd splitter;
    CWorkTableView* table = nullptr;
};

// Lives as long as the process, as the toolkit's application does.
TableOnLargeProject& SharedTable(int nWorks)
{
    static TableOnLargeProject* table = new TableOnLargeProject(nWorks);
    return *table;
}

void BM_WorkTableScreenPaint(benchmark::State& state)
{
    TableOnLargeProject& large = SharedTable(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        large.table->Invalidate(FALSE);
        large.table->UpdateWindow();
    }
    state.counters["rows"] = large.doc.GetProject().GetGantViewDoc().GetRowCount();
    state.counters["first"] = large.table->GetGeometry().GetFirstVisibleRow();
}
BENCHMARK(BM_WorkTableScreenPaint)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
