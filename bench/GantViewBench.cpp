// A full refresh of the bar chart on a generated 10 000-work project, as
// every edit ends with it: the rows laid out, every bar cut into its pieces
// (rest days shown, weekends off), the links and the front line. Goal: the
// whole refresh under 50 ms. The steps are timed one by one as well, for
// their shares of the whole. Beside it a screen paint of a 1000 x 700 chart
// scrolled to the middle of a 50 000-work project, links and rest days
// shown. Goal: under 16 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/GeneratedProject.h"
#include "bench/LargeDocument.h"
#include "charts/GantRowLayout.h"
#include "charts/GantRowWalk.h"
#include "charts/GantView.h"
#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/GantSeting.h"
#include "model/NetPlanDoc.h"
#include "model/Work.h"
#include "platform/core/Archive.h"
#include "platform/core/MemFile.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MainFrameServices.h"
#include "viewkit/PlanSplitterWnd.h"

namespace {

// The generated project with weekends off, a third of the way through (the
// works that end in the first forty days finished, those started by then
// half done), opened as a document and shown in a bar chart.
class ChartOnLargeProject {
public:
    explicit ChartOnLargeProject(int works)
    {
        // The chart needs the toolkit, never a screen.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        EnsureGuiApplication();
        doc.m_bAutoDelete = FALSE;
        doc.LoadFromBytes(GeneratedBytes(works));

        host.CreateEx(0, nullptr, "bench", WS_OVERLAPPED, RECT{0, 0, 800, 600}, nullptr, 0);
        splitter.CreateStatic(&host, 1, 1);
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        splitter.CreateView(0, 0, RUNTIME_CLASS(CGantView), SIZE{800, 600}, &context);
        splitter.SetPaneScrollBars(0, 0, TRUE, TRUE);
        splitter.MoveWindow(0, 0, 800, 600);
        splitter.RecalcLayout();
        view = static_cast<CGantView*>(splitter.GetPane(0, 0));
        view->OnInitialUpdate();
    }

    CMainFrameServicesStub frame;
    CNetPlanDoc doc;
    CWnd host;
    CPlanSplitterWnd splitter;
    CGantView* view = nullptr;

private:
    static std::vector<BYTE> GeneratedBytes(int works)
    {
        GeneratedProject generated(works);
        CVelkoryject& project = generated.project;
        for (auto& pattern : project.FindCalendar("1")->m_nWeekPatterns) {
            pattern[0] = 0;
            pattern[6] = 0;
        }
        project.BuildWorkOrder();
        project.CalculateSchedule();
        const COleDateTime checkDate = project.m_planInfo.m_dtPlanStart + COleDateTimeSpan(40.0);
        POSITION pos = project.m_mapWorks.GetStartPosition();
        while (pos != nullptr) {
            CString code;
            CWork* work = nullptr;
            project.m_mapWorks.GetNextAssoc(pos, code, work);
            CTimeInfo& time = work->m_time;
            if (time.m_dtEarlyFinish <= checkDate) {
                time.m_bStarted = time.m_bFinished = 1;
                time.m_spanRemaining = COleDateTimeSpan(0.0);
            } else if (time.m_dtEarlyStart < checkDate) {
                time.m_bStarted = 1;
                time.m_spanRemaining = time.m_spanPlanDuration * 0.5;
            }
        }
        project.CalculateSchedule();
        project.Recalculate(FALSE);
        project.GetGantViewDoc().Rebuild();
        project.m_planSetting.m_gantSetting.m_bRestDays = 1;
        generated.DropSnapshots();

        CMemFile file;
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        ar << DWORD(1) << DWORD(0);
        project.Serialize(ar);
        ar << DWORD(0);
        ar.Close();
        return file.Detach();
    }
};

// Lives as long as the process, as the toolkit's application does: the
// window registry may be gone before static objects are destroyed.
ChartOnLargeProject& SharedChart(int works)
{
    static ChartOnLargeProject* chart = new ChartOnLargeProject(works);
    return *chart;
}

void BM_GantRefresh(benchmark::State& state)
{
    ChartOnLargeProject& chart = SharedChart(static_cast<int>(state.range(0)));
    for (auto _ : state)
        chart.view->OnUpdate(nullptr, 0, nullptr);
    state.counters["rows"] = chart.doc.GetProject().GetGantViewDoc().GetRowCount();
    state.counters["links"] = static_cast<double>(chart.view->GetLinks().GetSize());
    state.counters["points"] = static_cast<double>(chart.view->GetFrontPoints().GetSize());
}
BENCHMARK(BM_GantRefresh)->Arg(10000)->Unit(benchmark::kMillisecond);

// The bar centre of every row, as the refresh records it.
void BM_GantRowLayout(benchmark::State& state)
{
    ChartOnLargeProject& chart = SharedChart(static_cast<int>(state.range(0)));
    const CGantViewDoc& rows = chart.doc.GetProject().GetGantViewDoc();
    for (auto _ : state) {
        const CGantRowLayouter layouter(*chart.view->GetGantSetting());
        WalkGantRows(rows, [&](int, const CSuperNode& row, int yTop, int nHeight) {
            if (IsBarRow(row))
                row.GetWork()->m_extra[1].m_nBarY = layouter.GetBarY(yTop, nHeight);
        });
    }
}
BENCHMARK(BM_GantRowLayout)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GantBarPieces(benchmark::State& state)
{
    ChartOnLargeProject& chart = SharedChart(static_cast<int>(state.range(0)));
    const CGantViewDoc& rows = chart.doc.GetProject().GetGantViewDoc();
    for (auto _ : state) {
        WalkGantRows(rows, [&](int, const CSuperNode& row, int, int) {
            if (IsBarRow(row))
                chart.view->BuildBarSegments(row.GetWork(), row.GetWork()->m_extra[1]);
        });
    }
}
BENCHMARK(BM_GantBarPieces)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GantLinks(benchmark::State& state)
{
    ChartOnLargeProject& chart = SharedChart(static_cast<int>(state.range(0)));
    CGantLinkRecArray links;
    for (auto _ : state)
        chart.view->BuildLinks(links);
    state.counters["links"] = static_cast<double>(links.GetSize());
}
BENCHMARK(BM_GantLinks)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GantFrontLine(benchmark::State& state)
{
    ChartOnLargeProject& chart = SharedChart(static_cast<int>(state.range(0)));
    for (auto _ : state)
        chart.view->BuildFrontLine();
    state.counters["points"] = static_cast<double>(chart.view->GetFrontPoints().GetSize());
    state.counters["corners"] = static_cast<double>(chart.view->GetFrontLine().size());
}
BENCHMARK(BM_GantFrontLine)->Arg(10000)->Unit(benchmark::kMillisecond);

// The hit test, as every move of the pointer runs it, with the chart
// scrolled to its bottom: over the body of the last work's bar (range 1)
// and over empty ground, where the links are tested too (range 0).
void BM_GantHitTest(benchmark::State& state)
{
    ChartOnLargeProject& chart = SharedChart(10000);
    CGantView& view = *chart.view;
    view.OnVScroll(SB_BOTTOM, 0, nullptr);
    CPoint at(5, 5);
    if (state.range(0) == 1) {
        const CGantViewDoc& rows = chart.doc.GetProject().GetGantViewDoc();
        const CWork* last = nullptr;
        WalkGantRows(rows, [&](int, const CSuperNode& row, int, int) {
            if (row.GetKind() == CSuperNode::kindWork && row.GetWork() != nullptr)
                last = row.GetWork();
        });
        const CCalendar& scale = *chart.doc.GetProject().GetTimeScale();
        const int xs = scale.DateToX(last->m_time.m_dtEarlyStart, FALSE);
        const int xf = scale.DateToX(last->m_time.m_dtEarlyFinish, FALSE);
        at = CPoint((xs + xf) / 2 - view.GetScrollOrigin().x, last->m_extra[1].m_nBarY - view.GetScrollOrigin().y);
        view.OnHScroll(SB_THUMBPOSITION, static_cast<UINT>(std::max(0, at.x - 200)), nullptr);
        at.x -= view.GetHScrollPos();
    }
    int kind = 0;
    for (auto _ : state)
        kind = view.HitTest(at.x, at.y).nKind;
    state.counters["kind"] = kind;
    view.OnVScroll(SB_TOP, 0, nullptr);
    view.OnHScroll(SB_LEFT, 0, nullptr);
}
BENCHMARK(BM_GantHitTest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A chart of many works (bench/LargeDocument.h) in a 1000 x 700 pane, on a
// calendar resting on weekends, every third work half done, rest days and
// links shown.
class PaintedChart {
public:
    explicit PaintedChart(int count) : m_doc(LargeDocument(count)), doc(*m_doc)
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        EnsureGuiApplication();
        CVelkoryject& project = doc.GetProject();
        for (auto& pattern : project.FindCalendar("1")->m_nWeekPatterns) {
            pattern[0] = 0;
            pattern[6] = 0;
        }
        for (INT_PTR i = 0; i < project.m_arrFlatWorks.GetSize(); i += 3) {
            CTimeInfo& time = project.m_arrFlatWorks.GetAt(i)->m_time;
            time.m_bStarted = 1;
            time.m_spanRemaining = time.m_spanPlanDuration * 0.5;
        }
        project.BuildWorkOrder();
        project.CalculateSchedule();
        project.Recalculate(FALSE);
        project.GetGantViewDoc().Rebuild();
        project.m_planSetting.m_gantSetting.m_bRestDays = 1;
        project.m_planSetting.m_gantSetting.m_bRelationLines = 1;

        host.CreateEx(0, nullptr, "bench", WS_OVERLAPPED, RECT{0, 0, 1200, 900}, nullptr, 0);
        splitter.CreateStatic(&host, 1, 1);
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        splitter.CreateView(0, 0, RUNTIME_CLASS(CGantView), SIZE{1000, 700}, &context);
        splitter.MoveWindow(0, 0, 1000, 700);
        splitter.RecalcLayout();
        view = static_cast<CGantView*>(splitter.GetPane(0, 0));
        view->OnInitialUpdate();
        // The scroll bars take their room: grow the splitter until the pane
        // is 1000 x 700.
        CRect client;
        view->GetClientRect(&client);
        splitter.MoveWindow(0, 0, 2000 - client.Width(), 1400 - client.Height());
        splitter.RecalcLayout();
    }

private:
    std::unique_ptr<CNetPlanDoc> m_doc;

public:
    CMainFrameServicesStub frame;
    CNetPlanDoc& doc;
    CWnd host;
    CPlanSplitterWnd splitter;
    CGantView* view = nullptr;
};

// The whole client area painted as the screen paints it after an
// invalidation, scrolled to the middle of the chart: grid, plan lines,
// links, rows, front line.
void BM_GantScreenPaint(benchmark::State& state)
{
    static PaintedChart* chart = new PaintedChart(static_cast<int>(state.range(0)));
    CGantView& view = *chart->view;
    const CSize size = view.GetDrawingSize();
    view.OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(size.cy / 2), nullptr);
    view.OnHScroll(SB_THUMBPOSITION, static_cast<UINT>(size.cx / 2), nullptr);
    CRect client;
    view.GetClientRect(&client);
    if (view.GetVScrollPos() == 0 || view.GetHScrollPos() == 0 || client.Width() != 1000 || client.Height() != 700) {
        state.SkipWithError("the chart is not a 1000 x 700 pane scrolled to its middle");
        return;
    }
    view.UpdateWindow();
    for (auto _ : state) {
        view.Invalidate(FALSE);
        view.UpdateWindow();
    }
    state.counters["rows"] = chart->doc.GetProject().GetGantViewDoc().GetRowCount();
    state.counters["links"] = static_cast<double>(view.GetLinks().GetSize());
    state.counters["works"] = static_cast<double>(chart->doc.GetProject().m_arrFlatWorks.GetSize());
}
BENCHMARK(BM_GantScreenPaint)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
