// Flow creation over many sections: the copies are entered without ordering
// the works after each one, so the work order is built once for the lot
// instead of once per copy over an ever larger project.

#include <benchmark/benchmark.h>

#include <string>

#include "model/CalendarData.h"
#include "model/PosRelat.h"
#include "model/PreRelat.h"
#include "model/VelkoryProject.h"
#include "model/WorkLine.h"

namespace {

// A chain of three processes sharing their nodes, as the network holds a
// chain of finish-to-start links.
void BuildChain(CVelkoryject& project, CWorkPtrArray& chain)
{
    // The end node of one work is the start node of the next, so three works add four nodes.
    CNode* previousEnd = nullptr;
    for (int i = 0; i < 3; ++i) {
        auto* work = new CWork;
        work->m_strCode = std::to_string(i + 1).c_str();
        work->m_info.m_strName = ("P" + std::to_string(i)).c_str();
        project.AddWorkToMap(work);
        auto* line = new CWorkLine;
        line->m_pProject = &project;
        // The id is the array size before the line is added, hence the index it is about to get.
        // The work's m_nLineIndex relies on that, and the nodes are numbered the same way.
        line->m_nId = static_cast<int>(project.m_arrLines.GetSize());
        line->m_strWorkCode = work->m_strCode;
        line->m_nRow = 0;
        line->m_nY = 0;
        line->m_bPlaced = 1;
        project.m_arrLines.Add(line);
        work->m_nLineIndex = line->m_nId;
        CNode* start = previousEnd;
        // True only for the first work, as later ones start at the node the previous pass left.
        if (start == nullptr) {
            start = new CNode;
            start->m_pProject = &project;
            start->m_nId = static_cast<int>(project.m_arrNodes.GetSize());
            start->m_nRow = 0;
            start->m_bPlaced = 1;
            project.m_arrNodes.Add(start);
        }
        auto* end = new CNode;
        end->m_pProject = &project;
        end->m_nId = static_cast<int>(project.m_arrNodes.GetSize());
        end->m_nRow = 0;
        end->m_bPlaced = 1;
        project.m_arrNodes.Add(end);
        start->AddOutLine(line);
        end->AddInLine(line);
        // Each link is entered twice, as a successor of the earlier work and as a predecessor of
        // the later one, with the same type and zero lag. Both sides must agree.
        if (!chain.IsEmpty()) {
            CWork* before = chain.GetAt(chain.GetSize() - 1);
            before->m_arrSuccessors.Add(new CPosRelat(work, relationFS, COleDateTimeSpan(0.0)));
            work->m_arrPredecessors.Add(new CPreRelat(before, relationFS, COleDateTimeSpan(0.0)));
        }
        chain.Add(work);
        previousEnd = end;
    }
}

void BM_CreateFlowSegments(benchmark::State& state)
{
    const int sections = static_cast<int>(state.range(0));
    CWordArray durations;
    // Laid out section by section, three entries each: 2, 3, 4, 2, 3, 4 and so on. Process i of
    // section s is at s * 3 + i, and 50 sections give 150 entries.
    for (int s = 0; s < sections; ++s) {
        for (int i = 0; i < 3; ++i)
            durations.Add(static_cast<WORD>(2 + i));
    }
    for (auto _ : state) {
        // Creating the segments changes the project, so each iteration builds a new one with the
        // clock stopped.
        state.PauseTiming();
        CVelkoryject project;
        project.InitNewProject();
        const COleDateTime start(2024, 1, 1, 0, 0, 0);
        project.m_planInfo.SetPlanStart(start);
        // The range is set before the schedule is calculated below, starting on the plan's own
        // start date.
        project.FindCalendar("1")->SetRange(start, COleDateTimeSpan(2000.0));
        CWorkPtrArray chain;
        BuildChain(project, chain);
        // Ordered, scheduled and recalculated beforehand, so the timed call starts from a finished
        // project and does not pay for this first pass.
        project.BuildWorkOrder();
        project.CalculateSchedule();
        project.Recalculate(FALSE);
        state.ResumeTiming();
        project.CreateFlowSegments(chain, durations, sections, 2, 0, 1, 0, TRUE);
        benchmark::DoNotOptimize(project.m_arrWorkOrder.GetSize());
    }
}

} // namespace

// Four times the sections, so the two figures show how the cost grows: a time well over four times
// as long means more than linear growth.
BENCHMARK(BM_CreateFlowSegments)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
