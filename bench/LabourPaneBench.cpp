// The labour pane under the chart of a generated 10 000-work project (every
// work with its own labour, weekends off): its update, which computes the
// curve, and one paint of a 1000 x 130 pane scrolled to the middle of the
// scale. A paint computes the curve again only when the works changed; the
// reference paint computes it every time, as a paint would without that
// check. The outline's corners outside the paint's clip are left out.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "bench/GeneratedProject.h"
#include "charts/LabourResView.h"
#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/NetPlanDoc.h"
#include "model/Work.h"
#include "platform/core/Archive.h"
#include "platform/core/MemFile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MainFrameServices.h"
#include "viewkit/PlanSplitterWnd.h"

namespace {

constexpr int kPaneWidth = 1000;
constexpr int kPaneHeight = 130;

class LabourOnLargeProject {
public:
    explicit LabourOnLargeProject(int works)
    {
        // The pane needs the toolkit, never a screen.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        EnsureGuiApplication();
        doc.m_bAutoDelete = FALSE;
        doc.LoadFromBytes(GeneratedBytes(works));

        host.CreateEx(0, nullptr, "bench", WS_OVERLAPPED, RECT{0, 0, kPaneWidth, kPaneHeight}, nullptr, 0);
        splitter.CreateStatic(&host, 1, 1);
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        splitter.CreateView(0, 0, RUNTIME_CLASS(CLabourResView), SIZE{kPaneWidth, kPaneHeight}, &context);
        splitter.SetPaneScrollBars(0, 0, TRUE, FALSE);
        splitter.MoveWindow(0, 0, kPaneWidth, kPaneHeight);
        splitter.RecalcLayout();
        pane = static_cast<CLabourResView*>(splitter.GetPane(0, 0));
        pane->SetInGantFrame(1);
        pane->OnInitialUpdate();
        pane->SendMessage(WM_HSCROLL, MakeScrollWParam(SB_THUMBPOSITION, pane->GetDrawingSize().cx / 2));

        target.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(kPaneWidth, kPaneHeight, 1, 32, nullptr);
        target.SelectObject(&bitmap);
    }

    CMainFrameServicesStub frame;
    CNetPlanDoc doc;
    CWnd host;
    CPlanSplitterWnd splitter;
    CLabourResView* pane = nullptr;
    CDC target;
    CBitmap bitmap;

private:
    static std::vector<BYTE> GeneratedBytes(int works)
    {
        GeneratedProject generated(works);
        CVelkoryject& project = generated.project;
        for (auto& pattern : project.FindCalendar("1")->m_nWeekPatterns) {
            pattern[0] = 0;
            pattern[6] = 0;
        }
        std::mt19937 random(11);
        for (int i = 0; i < works; ++i)
            generated.Work(i + 1)->m_nLabour = static_cast<int>(random() % 20) + 1;
        project.BuildWorkOrder();
        project.CalculateSchedule();
        project.Recalculate(FALSE);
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

// Lives as long as the process, as the toolkit's application does.
LabourOnLargeProject& SharedPane(int works)
{
    static LabourOnLargeProject* pane = new LabourOnLargeProject(works);
    return *pane;
}

void BM_LabourPaneUpdate(benchmark::State& state)
{
    LabourOnLargeProject& p = SharedPane(static_cast<int>(state.range(0)));
    for (auto _ : state)
        p.pane->OnUpdate(nullptr, 0, nullptr);
    state.counters["records"] = static_cast<double>(p.doc.GetProject().m_arrLabourCurve.GetSize());
}
BENCHMARK(BM_LabourPaneUpdate)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LabourPanePaint(benchmark::State& state)
{
    LabourOnLargeProject& p = SharedPane(static_cast<int>(state.range(0)));
    const int before = p.pane->GetCurveComputations();
    for (auto _ : state)
        p.pane->OnDraw(&p.target);
    state.counters["computed"] = p.pane->GetCurveComputations() - before;
}
BENCHMARK(BM_LabourPanePaint)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same paint with the curve computed first every time.
void BM_LabourPanePaintComputingEachTime(benchmark::State& state)
{
    LabourOnLargeProject& p = SharedPane(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        p.doc.GetProject().ComputeLabourCurve();
        p.pane->OnDraw(&p.target);
    }
}
BENCHMARK(BM_LabourPanePaintComputingEachTime)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
