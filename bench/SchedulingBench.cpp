// Ordering and both scheduling passes on large random networks with about two
// relations per work, every relation type and a weekend calendar; beside
// them, as the floor to compare with, a forward and a backward pass over the
// same network held in bare arrays (works already in order, day numbers,
// week arithmetic for the weekends). Goal: the program's within ten times
// the bare arrays' at 100 000 works.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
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

// The network of a project in flat arrays: works by position (every
// predecessor before its successor), durations in days, and each work's
// predecessors and successors as ranges of one list.
struct BareNetwork {
    struct Link {
        int work;
        int type;
        int lag;
    };
    std::vector<int> days;
    std::vector<int> firstPredecessor; // size works + 1
    std::vector<Link> predecessors;
    std::vector<int> firstSuccessor;
    std::vector<Link> successors;
};

BareNetwork BareCopy(const CBaseProject& project, int works)
{
    BareNetwork net;
    std::vector<const CWork*> list;
    for (int i = 0; i < works; ++i)
        list.push_back(project.FindWork(std::to_string(i + 1).c_str()));
    auto position = [](const CWork* work) { return std::atoi(work->m_strCode.GetString()) - 1; };
    net.firstPredecessor.push_back(0);
    net.firstSuccessor.push_back(0);
    for (const CWork* work : list) {
        net.days.push_back(static_cast<int>(work->m_time.m_spanPlanDuration.GetTotalDays()));
        for (INT_PTR r = 0; r < work->m_arrPredecessors.GetSize(); ++r) {
            const CPreRelat* relation = work->m_arrPredecessors.GetAt(r);
            net.predecessors.push_back({position(relation->m_pWork), relation->m_nType,
                                        static_cast<int>(relation->m_spanLag.GetTotalDays())});
        }
        for (INT_PTR r = 0; r < work->m_arrSuccessors.GetSize(); ++r) {
            const CPosRelat* relation = work->m_arrSuccessors.GetAt(r);
            net.successors.push_back({position(relation->m_pWork), relation->m_nType,
                                      static_cast<int>(relation->m_spanLag.GetTotalDays())});
        }
        net.firstPredecessor.push_back(static_cast<int>(net.predecessors.size()));
        net.firstSuccessor.push_back(static_cast<int>(net.successors.size()));
    }
    return net;
}

// Day numbers count from a Monday; Saturdays and Sundays rest.
bool IsWorkingDay(int day)
{
    return ((day % 7) + 7) % 7 < 5;
}

int NextWorkingDay(int day)
{
    while (!IsWorkingDay(day))
        ++day;
    return day;
}

// The exclusive end of n working days from a working day.
int AddWorkingDays(int day, int n)
{
    if (n <= 0)
        return day;
    const int weekday = ((day % 7) + 7) % 7;
    const int weeks = (weekday + n - 1) / 5;
    return day - weekday + weeks * 7 + (weekday + n - 1) % 5 + 1;
}

// The start of the n working days that end (exclusively) at a day.
int SubtractWorkingDays(int end, int n)
{
    int day = end;
    while (n > 0) {
        --day;
        if (IsWorkingDay(day))
            --n;
    }
    return day;
}

void BareArrayPasses(benchmark::State& state)
{
    const int works = static_cast<int>(state.range(0));
    const auto project = RandomProject(works);
    const BareNetwork net = BareCopy(*project, works);
    std::vector<int> earlyStart(static_cast<size_t>(works));
    std::vector<int> earlyFinish(static_cast<size_t>(works));
    std::vector<int> lateStart(static_cast<size_t>(works));
    std::vector<int> lateFinish(static_cast<size_t>(works));
    int end = 0;
    for (auto _ : state) {
        end = 0;
        for (int i = 0; i < works; ++i) {
            const auto w = static_cast<size_t>(i);
            int start = 0;
            int finish = 0;
            for (int k = net.firstPredecessor[w]; k < net.firstPredecessor[w + 1]; ++k) {
                const BareNetwork::Link& link = net.predecessors[static_cast<size_t>(k)];
                const auto p = static_cast<size_t>(link.work);
                switch (link.type) {
                case 0: start = std::max(start, earlyFinish[p] + link.lag); break;
                case 1: finish = std::max(finish, earlyFinish[p] + link.lag); break;
                case 2: finish = std::max(finish, earlyStart[p] + link.lag); break;
                default: start = std::max(start, earlyStart[p] + link.lag); break;
                }
            }
            start = NextWorkingDay(start);
            if (finish > AddWorkingDays(start, net.days[w]))
                start = NextWorkingDay(SubtractWorkingDays(finish, net.days[w]));
            earlyStart[w] = start;
            earlyFinish[w] = AddWorkingDays(start, net.days[w]);
            end = std::max(end, earlyFinish[w]);
        }
        for (int i = works - 1; i >= 0; --i) {
            const auto w = static_cast<size_t>(i);
            int finish = end;
            int start = end;
            for (int k = net.firstSuccessor[w]; k < net.firstSuccessor[w + 1]; ++k) {
                const BareNetwork::Link& link = net.successors[static_cast<size_t>(k)];
                const auto s = static_cast<size_t>(link.work);
                switch (link.type) {
                case 0: finish = std::min(finish, lateStart[s] - link.lag); break;
                case 1: finish = std::min(finish, lateFinish[s] - link.lag); break;
                case 2: start = std::min(start, lateFinish[s] - link.lag); break;
                default: start = std::min(start, lateStart[s] - link.lag); break;
                }
            }
            int late = SubtractWorkingDays(finish, net.days[w]);
            if (start < late)
                late = start;
            lateStart[w] = late;
            lateFinish[w] = AddWorkingDays(NextWorkingDay(late), net.days[w]);
        }
        benchmark::DoNotOptimize(earlyStart.data());
        benchmark::DoNotOptimize(lateStart.data());
    }
    state.counters["plan days"] = end;
}

} // namespace

BENCHMARK(OrderAndSchedule)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BareArrayPasses)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
