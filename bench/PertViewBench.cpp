// The precedence view on a generated project of 50 000 works, headless: a
// screen repaint of a 1600 x 1000 visible part where the boxes stand
// thickest (goal under 16 ms), and the hit test under a moving pointer over
// that part, per point (goal under 1 ms): it runs on every pointer move.
// Generating the project takes minutes.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "bench/GeneratedProject.h"
#include "diagrams/PertView.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MainFrameServices.h"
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

struct Shown {
    std::unique_ptr<GeneratedProject> generated;
    std::unique_ptr<CFrameWnd> frame;
    BenchPertView* view = nullptr;
    CPoint busiest{0, 0};
};

// The part of the drawing, on a grid of parts of the client's size, that
// holds the most boxes.
CPoint BusiestPart(const BenchPertView& view, const CVelkoryject& project, int cx, int cy)
{
    std::map<std::pair<int, int>, int> boxes;
    for (INT_PTR i = 0; i < project.m_arrFlatWorks.GetSize(); ++i) {
        CPoint centre;
        if (view.GetBoxCentre(project.m_arrFlatWorks.GetAt(i), FALSE, 0, 0, centre))
            ++boxes[{std::max(0, centre.x) / cx, std::max(0, centre.y) / cy}];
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

// The views live as long as the process, as the toolkit's application does.
Shown& ShownProject(int works, int cx, int cy)
{
    [[maybe_unused]] static auto* services = new CMainFrameServicesStub;
    static auto* shown = new std::map<int, Shown>;
    Shown& s = (*shown)[works];
    if (s.view == nullptr) {
        EnsureGuiApplication();
        RegisterActiveBoxDrawing();
        s.generated = std::make_unique<GeneratedProject>(works);
        s.generated->DropSnapshots();
        s.frame = std::make_unique<CFrameWnd>();
        s.frame->m_bAutoDelete = FALSE;
        s.frame->Create(nullptr, "bench", WS_OVERLAPPEDWINDOW, RECT{0, 0, cx + 40, cy + 60});
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(BenchPertView);
        s.view = static_cast<BenchPertView*>(s.frame->CreateView(&context, AFX_IDW_PANE_FIRST));
        s.view->MoveWindow(0, 0, cx, cy);
        s.view->Bind(&s.generated->project);
        s.view->OnInitialUpdate();
        s.busiest = BusiestPart(*s.view, s.generated->project, cx, cy);
    }
    s.view->ScrollTo(s.busiest);
    return s;
}

void BM_PertRepaint(benchmark::State& state)
{
    Shown& s = ShownProject(static_cast<int>(state.range(0)), 1600, 1000);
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
BENCHMARK(BM_PertRepaint)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_PertHitTest(benchmark::State& state)
{
    Shown& s = ShownProject(static_cast<int>(state.range(0)), 1600, 1000);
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
