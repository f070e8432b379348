// The time-scaled arrow view on generated projects, headless: an update
// that lays out every work's pieces again (10 000 works), and a screen
// repaint of a 1600 x 1000 visible part in the middle of the diagram
// (50 000 works; 10 000 as a quicker figure). Goal: each under 16 ms.
// Generating the 50 000-work project takes minutes.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "bench/GeneratedProject.h"
#include "diagrams/ScaleArrowView.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MainFrameServices.h"

namespace {

// A view bound to a project that no document holds, scrolled where the
// benchmark says.
class BenchScaleArrowView : public CScaleArrowView {
    DECLARE_DYNCREATE(BenchScaleArrowView)
public:
    void Bind(CVelkoryject* pProject)
    {
        m_pProject = pProject;
        m_pSetting = &pProject->m_planSetting;
    }
    void ScrollTo(CPoint origin) { m_ptOrigin = origin; }
};
IMPLEMENT_DYNCREATE(BenchScaleArrowView, CScaleArrowView)

struct Shown {
    std::unique_ptr<GeneratedProject> generated;
    std::unique_ptr<CFrameWnd> frame;
    BenchScaleArrowView* view = nullptr;
};

// One generated project per size, shown in a view of the given client size.
Shown& ShownProject(int works, int cx, int cy)
{
    static CMainFrameServicesStub services;
    static std::map<int, Shown> shown;
    Shown& s = shown[works];
    if (s.view == nullptr) {
        EnsureGuiApplication();
        s.generated = std::make_unique<GeneratedProject>(works);
        s.generated->DropSnapshots();
        s.frame = std::make_unique<CFrameWnd>();
        s.frame->m_bAutoDelete = FALSE;
        s.frame->Create(nullptr, "bench", WS_OVERLAPPEDWINDOW, RECT{0, 0, cx + 40, cy + 60});
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(BenchScaleArrowView);
        s.view = static_cast<BenchScaleArrowView*>(s.frame->CreateView(&context, AFX_IDW_PANE_FIRST));
        s.view->MoveWindow(0, 0, cx, cy);
        s.view->Bind(&s.generated->project);
        s.view->OnInitialUpdate();
    }
    return s;
}

void BM_ScaleArrowUpdate(benchmark::State& state)
{
    Shown& s = ShownProject(static_cast<int>(state.range(0)), 1600, 1000);
    for (auto _ : state)
        s.view->OnUpdate(nullptr, 0, nullptr);
    state.counters["works"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ScaleArrowUpdate)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ScaleArrowRepaint(benchmark::State& state)
{
    Shown& s = ShownProject(static_cast<int>(state.range(0)), 1600, 1000);
    const CSize size = s.view->GetDrawingSize();
    s.view->ScrollTo(CPoint(std::max(0, size.cx / 2 - 800), std::max(0, size.cy / 2 - 500)));
    // The window's surface, as a paint of the whole client area gets it.
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, 1600, 1000);
    CBitmap* old = screen.SelectObject(&bitmap);
    for (auto _ : state)
        s.view->DrawTo(&screen);
    screen.SelectObject(old);
    state.counters["works"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ScaleArrowRepaint)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
