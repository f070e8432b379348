// The local regeneration of the arrow network on a large plan: a network of
// 1 000 or 10 000 works (each after one or two recent works, now and then
// with a lag or another relation type) grown work by work through the
// regeneration, then timed one relation change at a time: a relation between
// two random works is added and deleted again, two changes per iteration.
// The same network, scheduled, is also timed through a full re-layout.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/CalendarData.h"
#include "model/VelkoryProject.h"

// The benchmark program links the model only, not the test support library,
// so the driver that the tests use is compiled in here.
#include "tests/support/NetworkTestDriver.cpp"

namespace {

struct GrownNetwork {
    explicit GrownNetwork(int works) : random(static_cast<unsigned>(works))
    {
        project.InitNewProject();
        project.m_planInfo.SetPlanStart(COleDateTime(2024, 1, 1, 0, 0, 0));
        project.FindCalendar("1")->SetRange(COleDateTime(2024, 1, 1, 0, 0, 0), COleDateTimeSpan(3000.0));
        for (int i = 0; i < works; ++i) {
            std::vector<NetworkTestDriver::Link> predecessors;
            codes.push_back("W" + std::to_string(i));
            if (i > 0) {
                const int links = 1 + static_cast<int>(random() % 2);
                for (int k = 0; k < links; ++k) {
                    const int window = std::min(i, 30);
                    const int pred = i - 1 - static_cast<int>(random() % window);
                    bool seen = false;
                    for (const auto& link : predecessors)
                        seen = seen || codes[static_cast<size_t>(pred)] == link.code;
                    if (seen)
                        continue;
                    NetworkTestDriver::Link link{codes[static_cast<size_t>(pred)].c_str()};
                    if (random() % 8 == 0) {
                        link.type = static_cast<int>(random() % 4);
                        link.lagDays = static_cast<double>(random() % 3);
                    }
                    predecessors.push_back(link);
                }
            }
            driver.AddWork(codes.back(), 1.0 + static_cast<double>(random() % 10), predecessors);
        }
    }

    CVelkoryject project;
    NetworkTestDriver driver{project};
    std::vector<std::string> codes;
    std::mt19937 random;
};

void BM_RelationChange(benchmark::State& state)
{
    const int works = static_cast<int>(state.range(0));
    GrownNetwork net(works);
    for (auto _ : state) {
        // An earlier work before a later one: never a loop.
        const int a = static_cast<int>(net.random() % static_cast<unsigned>(works - 1));
        const int b = a + 1 + static_cast<int>(net.random() % static_cast<unsigned>(std::min(works - 1 - a, 60)));
        const std::string& pred = net.codes[static_cast<size_t>(a)];
        const std::string& succ = net.codes[static_cast<size_t>(b)];
        if (net.driver.AddRelation(pred, succ))
            net.driver.DeleteRelation(pred, succ);
    }
    state.counters["nodes"] = static_cast<double>(net.project.m_arrNodes.GetSize());
    state.counters["lines"] = static_cast<double>(net.project.m_arrLines.GetSize());
    state.SetItemsProcessed(2 * state.iterations());
}

// The whole re-layout of a scheduled network: every placement asks the row
// tests several times, so their cost decides whether this stays near-linear.
void BM_Relayout(benchmark::State& state)
{
    GrownNetwork net(static_cast<int>(state.range(0)));
    net.driver.Schedule();
    for (auto _ : state)
        net.project.Relayout();
    state.counters["nodes"] = static_cast<double>(net.project.m_arrNodes.GetSize());
    state.counters["lines"] = static_cast<double>(net.project.m_arrLines.GetSize());
}

} // namespace

BENCHMARK(BM_Relayout)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelationChange)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
