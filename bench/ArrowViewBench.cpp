// The logic arrow view on generated projects, headless: an update (the
// relayout, the drawing size and the indexes the paints read; 10 000
// works), and a screen repaint of a 1600 x 1000 visible part where the
// diagram is busiest (50 000 works, goal under 16 ms; 10 000 as a quicker
// figure). Generating the 50 000-work project takes minutes.

#include <benchmark/benchmark.h>

#include "bench/ShownDiagram.h"
#include "diagrams/ArrowView.h"

namespace {

// A view bound to a project that no document holds, scrolled where the
// benchmark says.
class BenchArrowView : public CArrowView {
    DECLARE_DYNCREATE(BenchArrowView)
public:
    void Bind(CVelkoryject* pProject)
    {
        m_pProject = pProject;
        m_pSetting = &pProject->m_planSetting;
    }
    void ScrollTo(CPoint origin) { m_ptOrigin = origin; }
};
IMPLEMENT_DYNCREATE(BenchArrowView, CArrowView)

using Shown = ShownDiagram<BenchArrowView>;

Shown& Open(int works) { return ShownProject<BenchArrowView>(works, 1600, 1000); }

void BM_ArrowViewUpdate(benchmark::State& state)
{
    Shown& s = Open(static_cast<int>(state.range(0)));
    for (auto _ : state)
        s.view->OnUpdate(nullptr, 0, nullptr);
    state.counters["works"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ArrowViewUpdate)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ArrowViewRepaint(benchmark::State& state)
{
    Shown& s = Open(static_cast<int>(state.range(0)));
    const BenchArrowView& view = *s.view;
    s.view->ScrollTo(BusiestPart(s.generated->project, 1600, 1000,
                                 [&view](const CNode& node) { return view.NodeCentre(node); }));
    const int inked = RepaintAndCountInk(state, *s.view, 1600, 1000);
    state.counters["inked"] = static_cast<double>(inked);
    state.counters["works"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ArrowViewRepaint)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
