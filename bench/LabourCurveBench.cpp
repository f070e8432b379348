// The computed labour curve of a main project with many works spread over
// a few years: one sort of the works' positions and one sweep, so the time
// grows with the works, not with works times positions.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "model/CalendarData.h"
#include "model/VelkoryProject.h"

namespace {

void BM_ComputeLabourCurve(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    CVelkoryject project;
    project.InitNewProject();
    const COleDateTime start(2024, 1, 1, 0, 0, 0);
    project.m_planInfo.SetPlanStart(start);
    project.FindCalendar("1")->SetRange(start, COleDateTimeSpan(1200.0));
    std::mt19937 rng(7);
    for (int i = 0; i < count; ++i) {
        auto* work = new CWork;
        work->m_strCode = ("W" + std::to_string(i)).c_str();
        work->m_time.m_dtEarlyStart = start + COleDateTimeSpan(static_cast<double>(rng() % 1000));
        work->m_time.m_dtEarlyFinish = work->m_time.m_dtEarlyStart + COleDateTimeSpan(static_cast<double>(rng() % 60));
        work->m_nLabour = static_cast<int>(rng() % 30);
        project.AddWorkToMap(work);
        // The flat list is derived data; the curve reads only it.
        project.m_arrFlatWorks.Add(work);
    }
    for (auto _ : state) {
        project.ComputeLabourCurve();
        benchmark::DoNotOptimize(project.m_arrLabourCurve.GetSize());
    }
}

} // namespace

BENCHMARK(BM_ComputeLabourCurve)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
