// The precedence view on a generated project of 50 000 works, headless: a
// screen repaint of a 1600 x 1000 visible part where the boxes stand
// thickest (goal under 16 ms), and the hit test under a moving pointer over
// that part, per point (goal under 1 ms): it runs on every pointer move.
// Generating the project takes minutes.

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "bench/ShownDiagram.h"
#include "diagrams/PertView.h"
#include "viewkit/ActiveBoxDrawing.h"

namespace {

// A view bound to a project that no document holds, scrolled where the
// benchmark says.
class BenchPertView : public CPertView {
    DECLARE_DYNCREATE(BenchPertView)
public:
    void Bind(CVelkoryject* pProject)
    {
        m_pProject = pProject;
        m_pSetting = &pProject->m_planSetting;
    }
    void ScrollTo(CPoint origin) { m_ptOrigin = origin; }
};
IMPLEMENT_DYNCREATE(BenchPertView, CPertView)

using Shown = ShownDiagram<BenchPertView>;

// The part of the drawing, on a grid of parts of the client's size, that
// holds the most boxes.
CPoint BusiestPart(const BenchPertView& view, const CVelkoryject& project, int cx, int cy)
{
    std::map<std::pair<int, int>, int> boxes;
    for (INT_PTR i = 0; i < project.m_arrFlatWorks.GetSize(); ++i) {
        CPoint centre;
        if (view.GetBoxCentre(project.m_arrFlatWorks.GetAt(i), FALSE, 0, 0, centre))
            ++boxes[{std::max(0, static_cast<int>(centre.x)) / cx, std::max(0, static_cast<int>(centre.y)) / cy}];
    }
    std::pair<int, int> busiest{0, 0};
    int most = -1;
    for (const auto& [part, count] : boxes) {
        if (count > most) {
            most = count;
            busiest = part;
        }
    }
    return CPoint(busiest.first * cx, busiest.second * cy);
}

// Shown and scrolled to its busiest part.
Shown& Open(int works)
{
    RegisterActiveBoxDrawing();
    Shown& s = ShownProject<BenchPertView>(works, 1600, 1000);
    static std::map<int, CPoint>* busiest = new std::map<int, CPoint>;
    if (busiest->count(works) == 0)
        (*busiest)[works] = BusiestPart(*s.view, s.generated->project, 1600, 1000);
    s.view->ScrollTo((*busiest)[works]);
    return s;
}

void BM_PertRepaint(benchmark::State& state)
{
    Shown& s = Open(static_cast<int>(state.range(0)));
    const int inked = RepaintAndCountInk(state, *s.view, 1600, 1000);
    state.counters["inked"] = static_cast<double>(inked);
    state.counters["works"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PertRepaint)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_PertHitTest(benchmark::State& state)
{
    Shown& s = Open(static_cast<int>(state.range(0)));
    // Points on a grid over the client area, rows every 5 pixels, so that
    // they fall on boxes, tabs, links and empty ground.
    std::vector<CPoint> points;
    for (int y = 0; y < 1000; y += 5)
        points.emplace_back((y * 37) % 1600, y);
    CHitState hit;
    long long found = 0;
    for (auto _ : state) {
        for (const CPoint& p : points) {
            s.view->HitTest(p.x, p.y, hit);
            found += hit.m_nKind != CPertView::hitNothing ? 1 : 0;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(points.size()));
    state.counters["hit"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.counters["points"] = static_cast<double>(points.size());
}
BENCHMARK(BM_PertHitTest)->Arg(50000)->Unit(benchmark::kMicrosecond);

} // namespace
