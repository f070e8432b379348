// Filling the two-column work combo (code, name) of the relation and
// find-work dialogs with every work of a large project, in the works map's
// order, into a sorted box. Goal: 10 000 works in under 200 ms.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/GeneratedProject.h"
#include "dialogs/MultiColumnCombo.h"
#include "model/Work.h"
#include "platform/ui/GuiApplication.h"

namespace {

// The works map's order of (code, name) pairs.
std::vector<std::vector<CString>> WorkRows(int nWorks)
{
    GeneratedProject generated(nWorks);
    std::vector<std::vector<CString>> rows;
    POSITION pos = generated.project.m_mapWorks.GetStartPosition();
    while (pos != nullptr) {
        CString code;
        CWork* work = nullptr;
        generated.project.m_mapWorks.GetNextAssoc(pos, code, work);
        CString name;
        name.Format("工作%s", static_cast<LPCTSTR>(code));
        rows.push_back({code, name});
    }
    return rows;
}

void BM_FillSortedWorkCombo(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    EnsureGuiApplication();
    const std::vector<std::vector<CString>> rows = WorkRows(static_cast<int>(state.range(0)));
    CWnd host;
    host.CreateEx(0, "#32770", "", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto combo = std::make_unique<CMultiColumnCombo>();
        combo->Create(CBS_DROPDOWN | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS | CBS_SORT | WS_VISIBLE,
                      CRect(10, 10, 160, 200), &host, 1172);
        combo->Init(2, 0, 1);
        combo->SetColumnWidths({50, 150});
        state.ResumeTiming();
        if (state.range(1) != 0) {
            combo->AddRows(rows);
        } else {
            for (const std::vector<CString>& row : rows)
                combo->AddRow(row);
        }
        benchmark::DoNotOptimize(combo->GetCount());
        state.PauseTiming();
        combo.reset();
        state.ResumeTiming();
    }
}
// Second argument: 1 fills through AddRows, 0 through one AddRow per work
// (the reference).
BENCHMARK(BM_FillSortedWorkCombo)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace
