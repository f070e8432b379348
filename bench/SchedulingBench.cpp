// Ordering and both scheduling passes on large random networks with about two
// relations per work, every relation type and a weekend calendar; beside
// them, as the floor to compare with, a forward and a backward pass over the
// same network held in bare arrays (works already in order, day numbers,
// week arithmetic for the weekends). Goal: the program's within ten times
// the bare arrays' at 100 000 works.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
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

// The three steps of OrderAndSchedule one by one, each on a scheduled project.
void ScheduledStep(benchmark::State& state, int step)
{
    const auto project = RandomProject(static_cast<int>(state.range(0)));
    project->BuildWorkOrder();
    project->m_planInfo.m_dtPlanEnd = project->ForwardPass();
    project->BackwardPass();
    for (auto _ : state) {
        switch (step) {
        case 0: benchmark::DoNotOptimize(project->BuildWorkOrder()); break;
        case 1: benchmark::DoNotOptimize(project->ForwardPass()); break;
        default: benchmark::DoNotOptimize(project->BackwardPass()); break;
        }
    }
}

void WorkOrderOnly(benchmark::State& state)
{
    ScheduledStep(state, 0);
}

void ForwardPassOnly(benchmark::State& state)
{
    ScheduledStep(state, 1);
}

void BackwardPassOnly(benchmark::State& state)
{
    ScheduledStep(state, 2);
}

// The network of a project in flat arrays: works by position (every
// predecessor before its successor), durations in days, and each work's
// predecessors and successors as ranges of one list. Day numbers count from
// the plan start.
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

int Position(const CWork* work)
{
    return std::atoi(work->m_strCode.GetString()) - 1;
}

BareNetwork BareCopy(const CBaseProject& project, int works)
{
    BareNetwork net;
    std::vector<const CWork*> list;
    for (int i = 0; i < works; ++i)
        list.push_back(project.FindWork(std::to_string(i + 1).c_str()));
    net.firstPredecessor.push_back(0);
    net.firstSuccessor.push_back(0);
    for (const CWork* work : list) {
        net.days.push_back(static_cast<int>(work->m_time.m_spanPlanDuration.GetTotalDays()));
        for (INT_PTR r = 0; r < work->m_arrPredecessors.GetSize(); ++r) {
            const CPreRelat* relation = work->m_arrPredecessors.GetAt(r);
            net.predecessors.push_back({Position(relation->m_pWork), relation->m_nType,
                                        static_cast<int>(relation->m_spanLag.GetTotalDays())});
        }
        for (INT_PTR r = 0; r < work->m_arrSuccessors.GetSize(); ++r) {
            const CPosRelat* relation = work->m_arrSuccessors.GetAt(r);
            net.successors.push_back({Position(relation->m_pWork), relation->m_nType,
                                      static_cast<int>(relation->m_spanLag.GetTotalDays())});
        }
        net.firstPredecessor.push_back(static_cast<int>(net.predecessors.size()));
        net.firstSuccessor.push_back(static_cast<int>(net.successors.size()));
    }
    return net;
}

// Week arithmetic for a calendar whose Saturdays and Sundays rest; day 0 is a
// Monday, weekday 0 Monday .. 6 Sunday. Durations are at least one day.
int FloorDiv(int a, int b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

int Weekday(int day)
{
    return day - FloorDiv(day, 7) * 7;
}

// The exclusive end of n working days counted from a day, which may rest.
int AddWorkingDays(int day, int n)
{
    const int weekday = Weekday(day);
    if (weekday >= 5)
        day += 7 - weekday;
    const int from = Weekday(day);
    return day - from + (from + n - 1) / 5 * 7 + (from + n - 1) % 5 + 1;
}

// Walking back n working days from an exclusive end: the start of the
// earliest of them, moved back over the rest days just before it.
int SubtractWorkingDays(int end, int n)
{
    int last = end - 1;
    const int weekday = Weekday(last);
    if (weekday >= 5)
        last -= weekday - 4;
    const int k = Weekday(last) - (n - 1);
    const int first = last - Weekday(last) + FloorDiv(k, 5) * 7 + (k - FloorDiv(k, 5) * 5);
    return Weekday(first) == 0 ? first - 2 : first;
}

struct BareSchedule {
    std::vector<int> earlyStart;
    std::vector<int> earlyFinish;
    std::vector<int> lateStart;
    std::vector<int> lateFinish;
    std::vector<int> freeFloat;
    std::vector<char> critical;
    int end = 0;

    explicit BareSchedule(std::size_t works)
        : earlyStart(works), earlyFinish(works), lateStart(works), lateFinish(works), freeFloat(works),
          critical(works)
    {
    }
};

// The program's passes over this network: every date a whole day, no
// constraints, no progress and no planned starts, so a neighbour's effective
// dates are its early dates. A candidate start of an FS or SS relation decides
// the finish only through the later start, since adding working days keeps
// the order of whole days; FF and SF finishes can stretch a work.
void BarePasses(const BareNetwork& net, BareSchedule& schedule)
{
    const int works = static_cast<int>(net.days.size());
    int end = 0;
    for (int i = 0; i < works; ++i) {
        const auto w = static_cast<std::size_t>(i);
        const int days = net.days[w];
        int start = 0;
        int finish = 0;
        for (int k = net.firstPredecessor[w]; k < net.firstPredecessor[w + 1]; ++k) {
            const BareNetwork::Link& link = net.predecessors[static_cast<std::size_t>(k)];
            const auto p = static_cast<std::size_t>(link.work);
            switch (link.type) {
            case relationFS: start = std::max(start, schedule.earlyFinish[p] + link.lag); break;
            case relationSS: start = std::max(start, schedule.earlyStart[p] + link.lag); break;
            default: {
                const int f = (link.type == relationFF ? schedule.earlyFinish[p] : schedule.earlyStart[p]) + link.lag;
                if (f > finish) {
                    finish = f;
                    start = std::max(start, SubtractWorkingDays(f, days));
                }
                break;
            }
            }
        }
        schedule.earlyStart[w] = start;
        schedule.earlyFinish[w] = std::max(finish, AddWorkingDays(start, days));
        end = std::max(end, schedule.earlyFinish[w]);
    }
    for (int i = works - 1; i >= 0; --i) {
        const auto w = static_cast<std::size_t>(i);
        const int days = net.days[w];
        const int earlyStart = schedule.earlyStart[w];
        const int earlyFinish = schedule.earlyFinish[w];
        int finish = end;
        int freeFloat = end - earlyFinish;
        for (int k = net.firstSuccessor[w]; k < net.firstSuccessor[w + 1]; ++k) {
            const BareNetwork::Link& link = net.successors[static_cast<std::size_t>(k)];
            const auto s = static_cast<std::size_t>(link.work);
            switch (link.type) {
            case relationFS:
                finish = std::min(finish, schedule.lateStart[s] - link.lag);
                freeFloat = std::min(freeFloat, schedule.earlyStart[s] - link.lag - earlyFinish);
                break;
            case relationFF:
                finish = std::min(finish, schedule.lateFinish[s] - link.lag);
                freeFloat = std::min(freeFloat, schedule.earlyFinish[s] - link.lag - earlyFinish);
                break;
            case relationSS:
                finish = std::min(finish, AddWorkingDays(schedule.lateStart[s] - link.lag, days));
                freeFloat = std::min(freeFloat, schedule.earlyStart[s] - link.lag - earlyStart);
                break;
            default:
                finish = std::min(finish, AddWorkingDays(schedule.lateFinish[s] - link.lag, days));
                freeFloat = std::min(freeFloat, schedule.earlyFinish[s] - link.lag - earlyStart);
                break;
            }
        }
        schedule.lateFinish[w] = finish;
        schedule.lateStart[w] = std::max(SubtractWorkingDays(finish, days), earlyStart);
        schedule.freeFloat[w] = std::min(std::max(freeFloat, 0), finish - earlyFinish);
        schedule.critical[w] = finish - earlyFinish <= 0 ? 1 : 0;
    }
    schedule.end = end;
}

// The first work whose dates, floats or critical flag differ between the
// program's schedule and the bare arrays', or an empty text.
std::string FirstDifference(const CBaseProject& project, const BareSchedule& schedule, int works)
{
    const double origin = project.m_planInfo.m_dtPlanStart.m_dt;
    auto day = [origin](const COleDateTime& date) { return static_cast<int>(std::lround(date.m_dt - origin)); };
    auto days = [](const COleDateTimeSpan& span) { return static_cast<int>(std::lround(span.m_span)); };
    for (int i = 0; i < works; ++i) {
        const CWork* work = project.FindWork(std::to_string(i + 1).c_str());
        const CTimeInfo& time = work->m_time;
        const auto w = static_cast<std::size_t>(i);
        const int finish = schedule.lateFinish[w];
        if (day(time.m_dtEarlyStart) != schedule.earlyStart[w] || day(time.m_dtEarlyFinish) != schedule.earlyFinish[w] ||
            day(time.m_dtLateStart) != schedule.lateStart[w] || day(time.m_dtLateFinish) != finish ||
            days(time.m_spanFreeFloat) != schedule.freeFloat[w] ||
            days(time.m_spanTotalFloat) != finish - schedule.earlyFinish[w] || work->m_nCritical != schedule.critical[w])
            return "work " + std::to_string(i + 1) + " is scheduled differently";
    }
    if (day(project.m_planInfo.m_dtPlanEnd) != schedule.end)
        return "the plan ends on another day";
    return {};
}

void BareArrayPasses(benchmark::State& state)
{
    const int works = static_cast<int>(state.range(0));
    const auto project = RandomProject(works);
    const BareNetwork net = BareCopy(*project, works);
    BareSchedule schedule(static_cast<std::size_t>(works));
    // The floor means something only when it computes the program's schedule.
    project->BuildWorkOrder();
    project->m_planInfo.m_dtPlanEnd = project->ForwardPass();
    project->BackwardPass();
    BarePasses(net, schedule);
    const std::string difference = FirstDifference(*project, schedule, works);
    if (!difference.empty()) {
        state.SkipWithError(difference.c_str());
        return;
    }
    for (auto _ : state) {
        BarePasses(net, schedule);
        benchmark::DoNotOptimize(schedule.earlyStart.data());
        benchmark::DoNotOptimize(schedule.lateStart.data());
    }
    state.counters["plan days"] = schedule.end;
}

} // namespace

BENCHMARK(OrderAndSchedule)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(WorkOrderOnly)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ForwardPassOnly)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BackwardPassOnly)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BareArrayPasses)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
