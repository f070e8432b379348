// Rebuilding the outline of a large project: every work placed under its
// groups, the groups and works sorted, the display rows listed. Goal: 50 000
// works grouped by two classification codes in under 200 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "model/Code.h"
#include "model/GantViewDoc.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"

namespace {

struct LargeProject {
    explicit LargeProject(int nWorks)
    {
        project.InitNewProject();
        doc.SetProject(&project);
        doc.SetDefaults();
        const CCode* pCrews = project.FindCode("班组");
        const CCode* pParts = project.FindCode("分部工程");
        for (int i = 0; i < nWorks; ++i) {
            auto* pWork = new CWork;
            // Codes in a scattered order, so the sort has work to do.
            pWork->m_strCode = std::to_string((i * 7919) % nWorks + 1).c_str();
            for (INT_PTR c = 0; c < project.m_arrCodes.GetSize(); ++c) {
                const CCode* pCode = project.m_arrCodes.GetAt(c);
                const CCode* pValues = pCode == pCrews ? pCrews : pParts;
                // Every 97th work has no value: the "没有设定" groups.
                const CString value = i % 97 == 0 ? CString()
                                                   : pValues->m_arrValues.GetAt((i / (c + 1)) % pValues->m_arrValues.GetSize())
                                                         ->m_strValueCode;
                pWork->AddWorkCode(pCode->m_strName, value);
            }
            project.AddWorkToMap(pWork);
        }
    }

    CVelkoryject project;
    CGantViewDoc doc;
};

void BM_RebuildGroupedByTwoCodes(benchmark::State& state)
{
    LargeProject large(static_cast<int>(state.range(0)));
    large.doc.SetGroupingOn(TRUE);
    for (auto _ : state) {
        large.doc.Rebuild();
        benchmark::DoNotOptimize(large.doc.GetRowCount());
    }
    state.counters["rows"] = large.doc.GetRowCount();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RebuildGroupedByTwoCodes)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_RebuildUngrouped(benchmark::State& state)
{
    LargeProject large(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        large.doc.Rebuild();
        benchmark::DoNotOptimize(large.doc.GetRowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RebuildUngrouped)->Arg(50000)->Unit(benchmark::kMillisecond);

// One work taken out of a rebuilt outline and put back, as deleting and
// undoing a single work does between rebuilds.
void BM_RemoveAndAddOneWork(benchmark::State& state)
{
    LargeProject large(static_cast<int>(state.range(0)));
    large.doc.SetGroupingOn(TRUE);
    large.doc.Rebuild();
    CWork* pWork = large.project.FindWork("25000");
    for (auto _ : state) {
        large.doc.RemoveWork(pWork);
        large.doc.AddWork(pWork);
    }
}
BENCHMARK(BM_RemoveAndAddOneWork)->Arg(50000)->Unit(benchmark::kMicrosecond);

} // namespace
