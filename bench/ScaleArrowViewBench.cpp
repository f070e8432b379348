// The time-scaled arrow view on generated projects, headless: an update
// that lays out every work's pieces again (10 000 works), and a screen
// repaint of a 1600 x 1000 visible part where the diagram is busiest
// (50 000 works; 10 000 as a quicker figure). Goal: each under 16 ms.
// The hit test under a moving pointer over that busiest part (10 000
// works), per point: it runs on every pointer move.
// Generating the 50 000-work project takes minutes.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "bench/GeneratedProject.h"
#include "diagrams/ScaleArrowView.h"
#include "model/Node.h"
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
// The views live as long as the process, as the toolkit's application does:
// the window registry may be gone before static objects are destroyed.
Shown& ShownProject(int works, int cx, int cy)
{
    [[maybe_unused]] static auto* services = new CMainFrameServicesStub;
    static auto* shown = new std::map<int, Shown>;
    Shown& s = (*shown)[works];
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

// The corner of the part of the drawing, on a grid of parts of that size,
// that holds the most nodes: the generated networks are spread thin over a
// large drawing, and most parts show only legs passing through.
CPoint BusiestPart(const CVelkoryject& project, int cx, int cy)
{
    std::map<std::pair<int, int>, int> nodes;
    for (INT_PTR i = 0; i < project.m_arrDisplayNodes.GetSize(); ++i) {
        const CNode* node = project.m_arrDisplayNodes.GetAt(i);
        ++nodes[{std::max(0, node->m_nX) / cx, std::max(0, node->m_nY) / cy}];
    }
    std::pair<int, int> busiest{0, 0};
    int most = -1;
    for (const auto& [part, count] : nodes) {
        if (count > most) {
            most = count;
            busiest = part;
        }
    }
    return CPoint(busiest.first * cx, busiest.second * cy);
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
    s.view->ScrollTo(BusiestPart(s.generated->project, 1600, 1000));
    // The window's surface, as a paint of the whole client area gets it.
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, 1600, 1000);
    CBitmap* old = screen.SelectObject(&bitmap);
    for (auto _ : state)
        s.view->DrawTo(&screen);
    // What the paint put on the surface, one pixel in sixteen: a repaint
    // that drew nothing would be fast for the wrong reason.
    int inked = 0;
    for (int y = 0; y < 1000; y += 4) {
        for (int x = 0; x < 1600; x += 4)
            inked += screen.GetPixel(x, y) != RGB(255, 255, 255) ? 1 : 0;
    }
    screen.SelectObject(old);
    state.counters["inked"] = static_cast<double>(inked);
    state.counters["works"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ScaleArrowRepaint)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_ScaleArrowHitTest(benchmark::State& state)
{
    Shown& s = ShownProject(static_cast<int>(state.range(0)), 1600, 1000);
    s.view->ScrollTo(BusiestPart(s.generated->project, 1600, 1000));
    // Points on a grid over the client area, rows every 5 pixels so that
    // many of them lie on arrows.
    std::vector<CPoint> points;
    for (int y = 0; y < 1000; y += 5)
        points.emplace_back((y * 37) % 1600, y);
    CHitState hit;
    hit.Reset();
    long long found = 0;
    for (auto _ : state) {
        for (const CPoint& p : points) {
            s.view->HitTest(p.x, p.y, hit);
            found += hit.m_nKind != CHitState::kNothing ? 1 : 0;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(points.size()));
    state.counters["hit"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.counters["points"] = static_cast<double>(points.size());
}
BENCHMARK(BM_ScaleArrowHitTest)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
