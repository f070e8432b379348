// The time-scaled arrow view on generated projects, headless: an update
// that lays out every work's pieces again (10 000 works), and a screen
// repaint of a 1600 x 1000 visible part where the diagram is busiest
// (50 000 works; 10 000 as a quicker figure). Goal: each under 16 ms.
// The hit test under a moving pointer over that busiest part (10 000
// works), per point: it runs on every pointer move.
// Generating the 50 000-work project takes minutes.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ShownDiagram.h"
#include "diagrams/ScaleArrowView.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"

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

using Shown = ShownDiagram<BenchScaleArrowView>;

Shown& Open(int works) { return ShownProject<BenchScaleArrowView>(works, 1600, 1000); }

CPoint Busiest(const Shown& s)
{
    return BusiestPart(s.generated->project, 1600, 1000, [](const CNode& node) { return CPoint(node.m_nX, node.m_nY); });
}

void BM_ScaleArrowUpdate(benchmark::State& state)
{
    Shown& s = Open(static_cast<int>(state.range(0)));
    for (auto _ : state)
        s.view->OnUpdate(nullptr, 0, nullptr);
    state.counters["works"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ScaleArrowUpdate)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ScaleArrowRepaint(benchmark::State& state)
{
    Shown& s = Open(static_cast<int>(state.range(0)));
    s.view->ScrollTo(Busiest(s));
    // The window's surface, as a paint of the whole client area gets it.
    const int inked = RepaintAndCountInk(state, *s.view, 1600, 1000);
    state.counters["inked"] = static_cast<double>(inked);
    state.counters["works"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ScaleArrowRepaint)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_ScaleArrowHitTest(benchmark::State& state)
{
    Shown& s = Open(static_cast<int>(state.range(0)));
    s.view->ScrollTo(Busiest(s));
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
