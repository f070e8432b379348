/*
 * Runs the recalculation steps one after another on a generated project and adds up the wall time
 * of each under a numbered name. All steps work on the same project, so a step sees what those
 * before it left there. After the loop the sums become mean milliseconds per iteration.
 */
#include "bench/ChainSteps.h"

#include <chrono>
#include <map>
#include <string>

#include "bench/GeneratedProject.h"
#include "engine/ProjectTree.h"
#include "model/Calendar.h"
#include "model/VelkoryProject.h"

void TimeChainSteps(benchmark::State& state, GeneratedProject& generated)
{
    generated.DropSnapshots();
    CVelkoryject& project = generated.project;
    std::map<std::string, double> seconds;
    // The first use of a name starts its sum at zero, and later iterations add to it.
    auto timed = [&seconds](const char* name, auto&& step) {
        const auto start = std::chrono::steady_clock::now();
        step();
        seconds[name] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // Read once, so every iteration runs the same steps. When it is off, counters 6 and 7 do not
    // appear.
    const BOOL bStagger = project.m_planSetting.m_arrowSetting.GetStaggerNodes();
    for (auto _ : state) {
        timed("1 work order", [&] { project.BuildWorkOrder(); });
        timed("2 schedule", [&] { project.CalculateSchedule(); });
        timed("3 flat works", [&] {
            project.m_arrFlatWorks.RemoveAll();
            ProjectTree::CollectFlatWorks(project, project.m_arrFlatWorks);
        });
        timed("4 display network", [&] { project.RebuildDisplayNetwork(); });
        timed("5 dates to network", [&] { project.TransferDatesToNetwork(); });
        if (bStagger) {
            timed("6 stagger nodes", [&] { project.StaggerNodesByDate(); });
            timed("7 stagger lines", [&] { project.StaggerLinesByDate(); });
        }
        timed("8 position nodes", [&] { project.PositionNodesOnTimeScale(); });
        timed("9 number nodes", [&] { project.NumberNodes(); });
        timed("10 undo snapshot", [&] { project.PushUndoSnapshot(); });
        // Drops the snapshot just pushed, off the clock, so that they don't pile up over the
        // iterations.
        state.PauseTiming();
        generated.DropSnapshots();
        state.ResumeTiming();
    }
    // Seconds to mean milliseconds: 0.5 s over 10 iterations gives 50.
    for (const auto& step : seconds)
        state.counters[step.first] = 1000.0 * step.second / static_cast<double>(state.iterations());
    if (const CCalendar* scale = project.GetTimeScale()) {
        state.counters["widened dates A"] = static_cast<double>(scale->GetExtendsA().GetSize());
        state.counters["widened dates B"] = static_cast<double>(scale->GetExtendsB().GetSize());
    }
}
