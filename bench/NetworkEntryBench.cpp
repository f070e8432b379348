// Entering works into the arrow network on both generated shapes
// (bench/ProjectShape.h):
//  - a whole project built as `prjtool build` builds it, every work through
//    the operation that adds a work, with its predecessors from the dialog;
//  - the benchmarks' own entry of a generated project (bench/GeneratedProject);
//  - one more work entered into a generated project, and, for comparison on
//    the same project, one whole recalculation chain (work order, schedule,
//    display network, layout and undo snapshot).
// Entering the large dense projects takes long: run them by name, under nice.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "bench/ChainSteps.h"
#include "bench/GeneratedProject.h"
#include "engine/EditSupport.h"
#include "engine/ProjectTrace.h"
#include "engine/SplitWalk.h"
#include "model/NetPlanDoc.h"
#include "model/PreRelat.h"
#include "model/VelkoryProject.h"
#include "model/WorkDialogArgs.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ModalDialogs.h"
#include "tools/prjtool/ProjectBuild.h"
#include "tools/prjtool/ProjectDescription.h"

namespace {

ProjectShape ShapeOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? ProjectShape::sparse : ProjectShape::dense;
}

// The description of the benchmark's shape at that size, or false with the
// benchmark skipped.
bool DescribeInto(benchmark::State& state, int works, ProjectDescription& description, std::string& error)
{
    if (ParseProjectDescription(DescribeShape(ShapeOf(state), works), description, error))
        return true;
    state.SkipWithError(error.c_str());
    return false;
}

void BM_PrjtoolBuild(benchmark::State& state)
{
    const int works = static_cast<int>(state.range(1));
    ProjectDescription description;
    std::string error;
    if (!DescribeInto(state, works, description, error))
        return;
    for (auto _ : state) {
        auto doc = std::make_unique<CNetPlanDoc>();
        doc->m_bAutoDelete = FALSE;
        if (!BuildProject(*doc, description, error))
            state.SkipWithError(error.c_str());
        // Closing the document is not part of the build.
        state.PauseTiming();
        state.counters["nodes"] = static_cast<double>(doc->GetProject().m_arrNodes.GetSize());
        state.counters["lines"] = static_cast<double>(doc->GetProject().m_arrLines.GetSize());
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["works"] = works;
}
BENCHMARK(BM_PrjtoolBuild)
    ->Args({0, 1000})
    ->Args({1, 500})
    ->Args({1, 1000})
    ->Args({1, 2000})
    ->Args({1, 4000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// How the time of one entered work grows with the size of the network it is
// entered into, within one build, so that the machine's load weighs alike on
// both figures: the mean time per entry over the tenth of the entries that
// ends halfway and over the last tenth, and their ratio. A time per entry
// that grows as the network does gives a ratio near 2; a step whose cost
// grows faster than the works it re-enters shows as more. Each figure is
// split at the layout: the entry up to it (the work order, the schedule and
// the local regeneration) and the layout with the numbering after it, whose
// walks cover the whole network as every recalculation's do.
class EntryTimes : public IProjectTrace {
public:
    explicit EntryTimes(int works) : m_works(works), m_previous(SetProjectTrace(this)) {}
    ~EntryTimes() override { SetProjectTrace(m_previous); }
    EntryTimes(const EntryTimes&) = delete;
    EntryTimes& operator=(const EntryTimes&) = delete;

    void Step(const char* pszStep) override
    {
        const std::string_view step = pszStep;
        const auto now = std::chrono::steady_clock::now();
        if ((step == "CollectFlatWorks" || step == "RebuildDisplayNetwork") && !m_inLayout) {
            m_inLayout = true;
            m_beforeLayout = std::chrono::duration<double, std::milli>(now - m_since).count();
        } else if (step == "UpdateAllViews") {
            const double whole = std::chrono::duration<double, std::milli>(now - m_since).count();
            Window* window = WindowOf(m_entered++);
            if (window != nullptr) {
                window->entries += 1;
                window->beforeLayout += m_inLayout ? m_beforeLayout : whole;
                window->layout += m_inLayout ? whole - m_beforeLayout : 0;
            }
            m_since = now;
            m_inLayout = false;
        }
    }
    void Report(benchmark::State& state) const
    {
        auto mean = [](double sum, int entries) { return entries > 0 ? sum / entries : 0.0; };
        const double half = mean(m_half.beforeLayout + m_half.layout, m_half.entries);
        const double end = mean(m_end.beforeLayout + m_end.layout, m_end.entries);
        state.counters["ms/entry at half"] = half;
        state.counters["ms/entry at end"] = end;
        state.counters["of which layout at half"] = mean(m_half.layout, m_half.entries);
        state.counters["of which layout at end"] = mean(m_end.layout, m_end.entries);
        state.counters["growth"] = half > 0 ? end / half : 0.0;
    }

private:
    struct Window {
        int entries = 0;
        double beforeLayout = 0;
        double layout = 0;
    };
    Window* WindowOf(int entry)
    {
        const int tenth = std::max(m_works / 10, 1);
        if (entry >= m_works / 2 - tenth && entry < m_works / 2)
            return &m_half;
        if (entry >= m_works - tenth)
            return &m_end;
        return nullptr;
    }

    int m_works;
    IProjectTrace* m_previous;
    int m_entered = 0;
    bool m_inLayout = false;
    double m_beforeLayout = 0;
    Window m_half;
    Window m_end;
    std::chrono::steady_clock::time_point m_since = std::chrono::steady_clock::now();
};

void BM_EntryCostAlongBuild(benchmark::State& state)
{
    const int works = static_cast<int>(state.range(1));
    ProjectDescription description;
    std::string error;
    if (!DescribeInto(state, works, description, error))
        return;
    for (auto _ : state) {
        auto doc = std::make_unique<CNetPlanDoc>();
        doc->m_bAutoDelete = FALSE;
        {
            EntryTimes times(works);
            if (!BuildProject(*doc, description, error))
                state.SkipWithError(error.c_str());
            times.Report(state);
        }
        state.PauseTiming();
        state.counters["lines"] = static_cast<double>(doc->GetProject().m_arrLines.GetSize());
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EntryCostAlongBuild)
    ->Args({1, 2000})
    ->Args({1, 4000})
    ->Args({1, 8000})
    ->Args({1, 12000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The node numbering of a project built as `prjtool build` builds it: its
// nodes stand in the order the entries left them, far from their time
// order, which is what every entered work's numbering sorts.
void BM_NumberEnteredNodes(benchmark::State& state)
{
    const int works = static_cast<int>(state.range(1));
    ProjectDescription description;
    std::string error;
    auto doc = std::make_unique<CNetPlanDoc>();
    doc->m_bAutoDelete = FALSE;
    if (!ParseProjectDescription(DescribeShape(ShapeOf(state), works), description, error) ||
        !BuildProject(*doc, description, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    CVelkoryject& project = doc->GetProject();
    for (auto _ : state)
        project.NumberNodes();
    state.counters["nodes"] = static_cast<double>(project.m_arrDisplayNodes.GetSize());
}
BENCHMARK(BM_NumberEnteredNodes)->Args({1, 1000})->Args({1, 2000})->Unit(benchmark::kMillisecond);

void BM_GenerateProject(benchmark::State& state)
{
    for (auto _ : state) {
        auto generated = std::make_unique<GeneratedProject>(static_cast<int>(state.range(1)), ShapeOf(state));
        state.PauseTiming();
        state.counters["lines"] = static_cast<double>(generated->project.m_arrLines.GetSize());
        generated.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GenerateProject)->Args({0, 10000})->Args({1, 2000})->Iterations(1)->Unit(benchmark::kMillisecond);

GeneratedProject& SharedProject(ProjectShape shape, int works)
{
    static std::map<std::pair<ProjectShape, int>, std::unique_ptr<GeneratedProject>> projects;
    std::unique_ptr<GeneratedProject>& slot = projects[{shape, works}];
    if (!slot)
        slot = std::make_unique<GeneratedProject>(works, shape);
    return *slot;
}

// A new work after two of the last works of the project, as the dense shape
// links them (one FS, one SS with a lag); the dialog gives it those
// relations. With the clock stopped the work goes again.
void BM_EnterOneWork(benchmark::State& state)
{
    const int works = static_cast<int>(state.range(1));
    GeneratedProject& generated = SharedProject(ShapeOf(state), works);
    generated.DropSnapshots();
    CVelkoryject& project = generated.project;
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const CString first = generated.Work(works - 3 - k % 50)->m_strCode;
        const CString second = generated.Work(works - 60 - k % 100)->m_strCode;
        ++k;
        CModalDialogRegistry dialog;
        dialog.Register(IDD_WORK_INFO, [&](CDialogArgs& args) -> INT_PTR {
            CWork* work = static_cast<CWorkDialogArgs&>(args).m_pWork;
            work->m_time.m_spanPlanDuration = COleDateTimeSpan(4.0);
            work->m_time.m_spanRemaining = COleDateTimeSpan(4.0);
            work->m_arrPredecessors.Add(new CPreRelat(project.FindWork(first), relationFS, COleDateTimeSpan(0.0)));
            work->m_arrPredecessors.Add(new CPreRelat(project.FindWork(second), relationSS, COleDateTimeSpan(2.0)));
            return IDOK;
        });
        IModalDialogs* previous = SetModalDialogs(&dialog);
        state.ResumeTiming();
        CWork* added = project.AddNewWork(-1);
        state.PauseTiming();
        SetModalDialogs(previous);
        if (added == nullptr) {
            state.SkipWithError("the work was refused");
            break;
        }
        const CString code = added->m_strCode;
        generated.DropSnapshots();
        project.DeleteWork(code, TRUE);
        generated.DropSnapshots();
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(project.m_arrNodes.GetSize());
    state.counters["lines"] = static_cast<double>(project.m_arrLines.GetSize());
}
BENCHMARK(BM_EnterOneWork)
    ->Args({0, 10000})
    ->Args({1, 4000})
    ->Args({1, 5000})
    ->Unit(benchmark::kMillisecond);

// The local regeneration alone, as an edit of the relations of one work in
// the middle of the project runs it: the works around the work's start node
// are collected, rebuilt and installed, and the arrays compacted. In the
// dense shape that is most of the network, which every entered work
// regenerates as well. The network stays the same network, only rebuilt.
void BM_RegenerateAroundWork(benchmark::State& state)
{
    const int works = static_cast<int>(state.range(1));
    GeneratedProject& generated = SharedProject(ShapeOf(state), works);
    generated.DropSnapshots();
    CVelkoryject& project = generated.project;
    const CWork* work = generated.Work(works / 2);
    double reentered = 0;
    for (auto _ : state) {
        CWorkPtrArray finishSide;
        CWorkPtrArray startSide;
        CNode* start = EditSupport::StartNodeOf(project, work);
        project.CollectAffectedWorks(start, start, finishSide, startSide);
        project.RegenerateNetwork(finishSide, startSide);
        project.CompactNetwork(project.m_arrLines, project.m_arrNodes);
        reentered = static_cast<double>(finishSide.GetSize() + startSide.GetSize());
    }
    state.counters["works re-entered"] = reentered;
    state.counters["nodes"] = static_cast<double>(project.m_arrNodes.GetSize());
}
BENCHMARK(BM_RegenerateAroundWork)->Args({1, 2000})->Args({1, 5000})->Unit(benchmark::kMillisecond);

void BM_RecalculationChain(benchmark::State& state)
{
    GeneratedProject& generated = SharedProject(ShapeOf(state), static_cast<int>(state.range(1)));
    generated.DropSnapshots();
    CVelkoryject& project = generated.project;
    for (auto _ : state) {
        project.BuildWorkOrder();
        project.CalculateSchedule();
        project.Recalculate(TRUE);
        state.PauseTiming();
        generated.DropSnapshots();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecalculationChain)
    ->Args({0, 10000})
    ->Args({0, 100000})
    ->Args({1, 4000})
    ->Args({1, 5000})
    ->Unit(benchmark::kMillisecond);

// The same chain with every walk on the calling thread alone, as a project
// below the size where the independent walks split over threads runs it:
// the difference to BM_RecalculationChain is what the split saves.
void BM_RecalculationChainOneThread(benchmark::State& state)
{
    const long previous = SplitWalk::SetThreadedFrom(LONG_MAX);
    BM_RecalculationChain(state);
    SplitWalk::SetThreadedFrom(previous);
}
BENCHMARK(BM_RecalculationChainOneThread)->Args({0, 100000})->Unit(benchmark::kMillisecond);

// The same chain step by step, each step's mean time in milliseconds as a
// counter, in the order the recalculation runs them.
void BM_RecalculationChainSteps(benchmark::State& state)
{
    TimeChainSteps(state, SharedProject(ShapeOf(state), static_cast<int>(state.range(1))));
}
BENCHMARK(BM_RecalculationChainSteps)
    ->Args({0, 10000})
    ->Args({0, 100000})
    ->Args({1, 5000})
    ->Unit(benchmark::kMillisecond);

void BM_RecalculationChainStepsOneThread(benchmark::State& state)
{
    const long previous = SplitWalk::SetThreadedFrom(LONG_MAX);
    BM_RecalculationChainSteps(state);
    SplitWalk::SetThreadedFrom(previous);
}
BENCHMARK(BM_RecalculationChainStepsOneThread)->Args({0, 100000})->Unit(benchmark::kMillisecond);

} // namespace
