// What the undo list costs over a long session: successive duration drags
// on a generated project (bench/ProjectShape.h), each ending with its undo
// snapshot, with the heap in use measured before and after, and the peak
// resident size of the whole process. Arguments: works, shape (0 sparse,
// 1 dense), edits. The peak is the process's own: run this benchmark alone.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include "bench/GeneratedProject.h"
#include "model/VelkoryProject.h"

namespace {

double HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd);
}

double PeakResidentBytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

void BM_UndoSession(benchmark::State& state)
{
    const int works = static_cast<int>(state.range(0));
    const int edits = static_cast<int>(state.range(2));
    for (auto _ : state) {
        state.PauseTiming();
        GeneratedProject generated(works, state.range(1) == 0 ? ProjectShape::sparse : ProjectShape::dense);
        generated.DropSnapshots();
        generated.project.PushUndoSnapshot();
        const CString code = generated.Work(generated.middle)->m_strCode;
        const double before = HeapInUse();
        state.ResumeTiming();
        for (int i = 0; i < edits; ++i)
            generated.project.SetWorkDurationByDrag(code, COleDateTimeSpan(2.0 + i % 3));
        state.PauseTiming();
        state.counters["bytes per edit"] = (HeapInUse() - before) / edits;
        state.counters["snapshots"] = static_cast<double>(generated.project.m_arrUndo.GetSize());
        state.counters["peak RSS MB"] = PeakResidentBytes() / (1024.0 * 1024.0);
        state.ResumeTiming();
    }
}
// The short session is one that full copies of the project also afforded.
BENCHMARK(BM_UndoSession)
    ->Args({10000, 0, 50})
    ->Args({10000, 0, 1000})
    ->Args({10000, 1, 1000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
