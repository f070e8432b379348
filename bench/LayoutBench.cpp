// The steps of the diagram relayout that every edit runs, one by one, on
// a generated 10 000-work project laid out as the edit benchmark's is: the
// node times, the staggering, the positions and the numbering.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "bench/GeneratedProject.h"
#include "model/VelkoryProject.h"

namespace {

// Google Benchmark may call a function several times while it settles the iteration count, so a
// project is generated once per size and kept. The benchmarks share that object, and each starts
// from the layout the earlier runs left.
GeneratedProject& SharedLayoutProject(int works)
{
    static std::map<int, std::unique_ptr<GeneratedProject>> projects;
    // A size not asked for before gets a null slot here, which the test below takes as the sign to
    // generate.
    std::unique_ptr<GeneratedProject>& slot = projects[works];
    if (!slot)
        slot = std::make_unique<GeneratedProject>(works);
    return *slot;
}

void BM_LayoutTransferDates(benchmark::State& state)
{
    // Fetched ahead of the loop, so that generating the project stays out of the measured time.
    CVelkoryject& project = SharedLayoutProject(static_cast<int>(state.range(0))).project;
    for (auto _ : state)
        project.TransferDatesToNetwork();
}

void BM_LayoutStagger(benchmark::State& state)
{
    CVelkoryject& project = SharedLayoutProject(static_cast<int>(state.range(0))).project;
    for (auto _ : state) {
        // Both passes run in each iteration, so the figure is their sum.
        project.StaggerNodesByDate();
        project.StaggerLinesByDate();
    }
}

void BM_LayoutPositions(benchmark::State& state)
{
    CVelkoryject& project = SharedLayoutProject(static_cast<int>(state.range(0))).project;
    for (auto _ : state)
        project.PositionNodesOnTimeScale();
}

void BM_LayoutNumbering(benchmark::State& state)
{
    CVelkoryject& project = SharedLayoutProject(static_cast<int>(state.range(0))).project;
    for (auto _ : state)
        project.NumberNodes();
}

void BM_LayoutWhole(benchmark::State& state)
{
    CVelkoryject& project = SharedLayoutProject(static_cast<int>(state.range(0))).project;
    for (auto _ : state)
        project.RelayoutDiagrams();
}

// By default the benchmarks run in the order registered here, so this one normally generates the
// project the others reuse.
BENCHMARK(BM_LayoutTransferDates)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutStagger)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutPositions)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutNumbering)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutWhole)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
