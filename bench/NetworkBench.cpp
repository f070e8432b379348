// The local regeneration of the arrow network on a large plan: a network of
// 1 000 or 10 000 works (each after one or two recent works, now and then
// with a lag or another relation type) grown work by work through the
// regeneration, then timed one relation change at a time: a relation between
// two random works is added and deleted again, two changes per iteration.
// The same network, scheduled, is also timed through a full re-layout, the
// overlap resolution of the relation arrows and single area tests.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/CalendarData.h"
#include "model/RelatLine.h"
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

// A scheduled, laid-out network whose display network is built, ready for
// the controller's row operations.
struct LaidOutNetwork : GrownNetwork {
    explicit LaidOutNetwork(int works) : GrownNetwork(works)
    {
        driver.Schedule();
        project.Relayout();
        project.RebuildDisplayNetwork();
    }
};

struct Spot {
    int row;
    int y;
    int placed;
};

std::vector<Spot> SaveSpots(const CBaseProject& project)
{
    std::vector<Spot> spots;
    for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i) {
        const CNode* node = project.m_arrNodes.GetAt(i);
        spots.push_back({node->m_nRow, node->m_nY, node->m_bPlaced});
    }
    for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
        const CLine* line = project.m_arrLines.GetAt(i);
        spots.push_back({line->m_nRow, line->m_nY, line->m_bPlaced});
    }
    return spots;
}

void RestoreSpots(CBaseProject& project, const std::vector<Spot>& spots)
{
    size_t k = 0;
    for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i, ++k) {
        CNode* node = project.m_arrNodes.GetAt(i);
        node->m_nRow = spots[k].row;
        node->m_nY = spots[k].y;
        node->m_bPlaced = spots[k].placed;
    }
    for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i, ++k) {
        CLine* line = project.m_arrLines.GetAt(i);
        line->m_nRow = spots[k].row;
        line->m_nY = spots[k].y;
        line->m_bPlaced = spots[k].placed;
    }
}

// Every relation arrow of the network asks the area test for each row
// between its ends; the rows are put back after each run, since the
// resolution may insert rows.
void BM_ResolveRowOverlaps(benchmark::State& state)
{
    LaidOutNetwork net(static_cast<int>(state.range(0)));
    const std::vector<Spot> spots = SaveSpots(net.project);
    for (auto _ : state) {
        net.project.ResolveRowOverlaps();
        state.PauseTiming();
        RestoreSpots(net.project, spots);
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(net.project.m_arrNodes.GetSize());
    state.counters["lines"] = static_cast<double>(net.project.m_arrLines.GetSize());
}

// The free row left of an x, as the entry of an unconnected work asks it
// once per work: a different x of the network each time.
void BM_FreeYLeftOf(benchmark::State& state)
{
    LaidOutNetwork net(static_cast<int>(state.range(0)));
    std::vector<int> xs;
    for (INT_PTR i = 0; i < net.project.m_arrNodes.GetSize(); i += 13)
        xs.push_back(net.project.m_arrNodes.GetAt(i)->m_nX);
    size_t next = 0;
    long long sum = 0;
    for (auto _ : state) {
        sum += net.project.GetFreeYLeftOf(xs[next]);
        next = (next + 1) % xs.size();
    }
    benchmark::DoNotOptimize(sum);
}

// The floor of the overlap resolution: one walk over the network reading
// what the resolution reads of every element (a relation arrow's class, its
// ends' rows and x, every node's and arrow's row), without deciding anything.
void BM_NetworkWalk(benchmark::State& state)
{
    LaidOutNetwork net(static_cast<int>(state.range(0)));
    const CVelkoryject& project = net.project;
    for (auto _ : state) {
        long long sum = 0;
        for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i) {
            const CNode* node = project.m_arrNodes.GetAt(i);
            sum += node->m_nRow + node->m_nY + node->m_bPlaced;
        }
        for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
            const CLine* line = project.m_arrLines.GetAt(i);
            sum += line->m_nRow + line->m_nY + line->m_bPlaced;
            if (line->IsKindOf(RUNTIME_CLASS(CRelatLine)))
                sum += line->m_pFromNode->m_nRow + line->m_pFromNode->m_nX + line->m_pToNode->m_nRow +
                       line->m_pToNode->m_nX;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// One area test as the row moves ask it: the band of an arrow of the
// network on another row, a different arrow each time.
void BM_IsAreaOccupied(benchmark::State& state)
{
    LaidOutNetwork net(static_cast<int>(state.range(0)));
    const int s = net.project.m_planSetting.m_arrowSetting.GetLayerSpacing();
    std::vector<CRect> bands;
    for (INT_PTR i = 0; i < net.project.m_arrLines.GetSize() && bands.size() < 256; i += 7) {
        const CLine* line = net.project.m_arrLines.GetAt(i);
        const int y = (line->m_nRow + 1 + static_cast<int>(net.random() % 3)) * s;
        CRect band(line->m_pFromNode->m_nX, y, line->m_pToNode->m_nX, y);
        band.NormalizeRect();
        band.InflateRect(-2, 2);
        bands.push_back(band);
    }
    size_t next = 0;
    size_t occupied = 0;
    for (auto _ : state) {
        occupied += net.project.IsAreaOccupied(bands[next], nullptr, nullptr) ? 1 : 0;
        next = (next + 1) % bands.size();
    }
    benchmark::DoNotOptimize(occupied);
    state.counters["occupied"] = static_cast<double>(occupied) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(BM_ResolveRowOverlaps)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeYLeftOf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NetworkWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsAreaOccupied)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Relayout)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelationChange)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
