// Ordering and both scheduling passes on large random networks with about two
// relations per work, every relation type and a weekend calendar.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/BaseProject.h"
#include "model/CalendarData.h"
#include "model/PosRelat.h"
#include "model/PreRelat.h"
#include "model/Work.h"

namespace {

std::unique_ptr<CBaseProject> RandomProject(int works)
{
    auto project = std::make_unique<CBaseProject>();
    project->InitNewProject();
    project->m_planInfo.SetPlanStart(COleDateTime(2024, 3, 4, 0, 0, 0));
    CCalendarData* calendar = project->FindCalendar("1");
    for (auto& pattern : calendar->m_nWeekPatterns) {
        pattern[0] = 0;
        pattern[6] = 0;
    }

    std::mt19937 random(works);
    std::vector<CWork*> list;
    list.reserve(static_cast<size_t>(works));
    for (int i = 0; i < works; ++i) {
        auto* work = new CWork;
        work->m_strCode = std::to_string(i + 1).c_str();
        work->m_time.m_spanPlanDuration = COleDateTimeSpan(static_cast<double>(1 + random() % 10));
        project->AddWorkToMap(work);
        list.push_back(work);
    }
    // Predecessors come from a window of recent works, so the network has
    // long paths as real plans do, and there is no loop.
    for (int i = 1; i < works; ++i) {
        for (int r = 0; r < 2; ++r) {
            const int window = std::min(i, 50);
            CWork* predecessor = list[static_cast<size_t>(i - 1 - static_cast<int>(random() % window))];
            CWork* successor = list[static_cast<size_t>(i)];
            const int type = static_cast<int>(random() % 4);
            const COleDateTimeSpan lag(static_cast<double>(static_cast<int>(random() % 5) - 1));
            successor->m_arrPredecessors.Add(new CPreRelat(predecessor, type, lag));
            predecessor->m_arrSuccessors.Add(new CPosRelat(successor, type, lag));
        }
    }
    return project;
}

void OrderAndSchedule(benchmark::State& state)
{
    const auto project = RandomProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(project->BuildWorkOrder());
        project->m_planInfo.m_dtPlanEnd = project->ForwardPass();
        benchmark::DoNotOptimize(project->BackwardPass());
    }
    state.counters["plan days"] = project->m_planInfo.m_dtPlanEnd.m_dt - project->m_planInfo.m_dtPlanStart.m_dt;
}

} // namespace

BENCHMARK(OrderAndSchedule)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
