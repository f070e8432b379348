// The main project's schedule (both passes, auxiliary works, logic levels)
// and the work ordering on a 10 000-work project whose works lie scattered
// between their arrows and nodes, as an entered project's do. Between
// iterations the caches are flushed with the clock stopped: in an edit the
// schedule runs after steps that walk far more memory than the cache holds,
// so its loads are cold.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/GeneratedProject.h"
#include "engine/NetworkSupport.h"
#include "model/CalendarData.h"
#include "model/PosRelat.h"
#include "model/PreRelat.h"
#include "model/SpacialDay.h"
#include "model/VelkoryProject.h"

namespace {

// Works "1".."n", each after one or two of the thirty works before it (now
// and then SS or FF with a lag), every twentieth an auxiliary work. With
// bWeekends the calendar rests on Saturdays and Sundays and has a few
// holidays; otherwise every day works.
std::unique_ptr<CVelkoryject> MakeProject(int works, bool bWeekends)
{
    auto project = std::make_unique<CVelkoryject>();
    project->InitNewProject();
    project->m_planInfo.SetPlanStart(COleDateTime(2024, 1, 1, 0, 0, 0));
    CCalendarData* calendar = project->FindCalendar("1");
    if (bWeekends) {
        for (auto& pattern : calendar->m_nWeekPatterns) {
            pattern[0] = 0;
            pattern[6] = 0;
        }
        for (int month = 1; month <= 12; ++month) {
            auto* day = new CSpacialDay;
            day->m_date = COleDateTime(2024, month, 10, 0, 0, 0);
            day->m_bWorking = 0;
            calendar->m_arrSpecialDays.Add(day);
        }
    }
    std::mt19937 random(static_cast<unsigned>(works));
    std::vector<CWork*> all;
    for (int i = 0; i < works; ++i) {
        auto* work = new CWork;
        work->m_strCode = std::to_string(i + 1).c_str();
        const double days = 1.0 + static_cast<double>(random() % 10);
        work->m_time.m_spanPlanDuration = COleDateTimeSpan(days);
        work->m_time.m_spanRemaining = COleDateTimeSpan(days);
        work->SetCalendarCode("1");
        if (i % 20 == 19)
            work->m_nType = CWork::typeAuxiliary;
        AddRandomPredecessors(*work, i, random, [&all](int k) { return all[static_cast<size_t>(k)]; });
        for (INT_PTR r = 0; r < work->m_arrPredecessors.GetSize(); ++r) {
            const CPreRelat* relation = work->m_arrPredecessors.GetAt(r);
            relation->m_pWork->m_arrSuccessors.Add(new CPosRelat(work, relation->m_nType, relation->m_spanLag));
        }
        project->AddWorkToMap(work);
        NetworkSupport::AddWorkArrow(*project, work);
        all.push_back(work);
    }
    project->BuildWorkOrder();
    project->CalculateSchedule();
    return project;
}

// Walks a buffer several times the size of the last-level cache.
void FlushCaches()
{
    static std::vector<char> buffer(256u << 20, 1);
    static unsigned sum = 0;
    for (std::size_t i = 0; i < buffer.size(); i += 64) {
        buffer[i] = static_cast<char>(buffer[i] + 1);
        sum += static_cast<unsigned char>(buffer[i]);
    }
    benchmark::DoNotOptimize(sum);
}

template <class Step>
void RunCold(benchmark::State& state, Step&& step)
{
    auto project = MakeProject(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        FlushCaches();
        state.ResumeTiming();
        step(*project);
    }
    state.counters["plan days"] = project->m_planInfo.m_dtPlanEnd.m_dt - project->m_planInfo.m_dtPlanStart.m_dt;
    state.counters["levels"] = project->m_planInfo.m_nLevelCount;
}

void BM_CalculateSchedule(benchmark::State& state)
{
    RunCold(state, [](CVelkoryject& project) { project.CalculateSchedule(); });
}
BENCHMARK(BM_CalculateSchedule)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

void BM_ForwardPass(benchmark::State& state)
{
    RunCold(state, [](CVelkoryject& project) { benchmark::DoNotOptimize(project.ForwardPass()); });
}
BENCHMARK(BM_ForwardPass)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

void BM_BackwardPass(benchmark::State& state)
{
    RunCold(state, [](CVelkoryject& project) { benchmark::DoNotOptimize(project.BackwardPass()); });
}
BENCHMARK(BM_BackwardPass)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

void BM_ScheduleAuxiliaryWorks(benchmark::State& state)
{
    RunCold(state, [](CVelkoryject& project) { project.ScheduleAuxiliaryWorks(); });
}
BENCHMARK(BM_ScheduleAuxiliaryWorks)->Args({10000, 0})->Unit(benchmark::kMillisecond);

void BM_ComputeLogicLevels(benchmark::State& state)
{
    RunCold(state, [](CVelkoryject& project) { benchmark::DoNotOptimize(project.ComputeLogicLevels(0)); });
}
BENCHMARK(BM_ComputeLogicLevels)->Args({10000, 0})->Unit(benchmark::kMillisecond);

void BM_BuildWorkOrder(benchmark::State& state)
{
    RunCold(state, [](CVelkoryject& project) { benchmark::DoNotOptimize(project.BuildWorkOrder()); });
}
BENCHMARK(BM_BuildWorkOrder)->Args({10000, 0})->Unit(benchmark::kMillisecond);

} // namespace
