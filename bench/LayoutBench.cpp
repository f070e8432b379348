// The steps of the diagram relayout that every edit runs, one by one, on
// a generated 10 000-work project laid out as the edit benchmark's is: the
// node times, the staggering, the positions and the numbering.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <string>

#include "engine/NetworkSupport.h"
#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/Line.h"
#include "model/Node.h"
#include "model/PosRelat.h"
#include "model/PreRelat.h"
#include "model/VelkoryProject.h"
#include "model/WorkLine.h"

namespace {

COleDateTimeSpan Days(double days)
{
    return COleDateTimeSpan(days);
}

// Works "1".."n", each after one or two of the thirty works before it
// (now and then SS or FF, with a lag), entered the way the work insertion
// enters them: the mirrored relations, the work's own arrow, the local
// regeneration around its relations and a row left of its end. The whole
// project is scheduled and laid out once at the end.
class LayoutProject {
public:
    explicit LayoutProject(int works) : m_random(static_cast<unsigned>(works))
    {
        project.InitNewProject();
        project.m_planInfo.SetPlanStart(COleDateTime(2024, 1, 1, 0, 0, 0));
        project.FindCalendar("1")->SetRange(COleDateTime(2024, 1, 1, 0, 0, 0), COleDateTimeSpan(3000.0));
        for (int i = 0; i < works; ++i)
            Enter(i);
        project.m_nNextWorkCode = works + 1;
        project.BuildWorkOrder();
        project.CalculateSchedule();
        project.Recalculate(TRUE);
    }

    CVelkoryject project;

private:
    void Enter(int i)
    {
        auto* work = new CWork;
        work->m_strCode = std::to_string(i + 1).c_str();
        const double days = 1.0 + static_cast<double>(m_random() % 10);
        work->m_time.m_spanPlanDuration = Days(days);
        work->m_time.m_spanRemaining = Days(days);
        work->SetCalendarCode("1");
        const int links = i == 0 ? 0 : 1 + static_cast<int>(m_random() % 2);
        for (int k = 0; k < links; ++k) {
            const int pred = i - static_cast<int>(m_random() % static_cast<unsigned>(std::min(i, 30)));
            CWork* predecessor = project.FindWork(std::to_string(pred).c_str());
            bool seen = false;
            for (INT_PTR r = 0; r < work->m_arrPredecessors.GetSize(); ++r)
                seen = seen || work->m_arrPredecessors.GetAt(r)->m_pWork == predecessor;
            if (seen)
                continue;
            int type = relationFS;
            double lag = 0.0;
            if (m_random() % 8 == 0) {
                type = m_random() % 2 == 0 ? relationSS : relationFF;
                lag = static_cast<double>(m_random() % 3);
            }
            work->m_arrPredecessors.Add(new CPreRelat(predecessor, type, Days(lag)));
        }
        project.AddWorkToMap(work);
        for (INT_PTR r = 0; r < work->m_arrPredecessors.GetSize(); ++r) {
            CPreRelat* relation = work->m_arrPredecessors.GetAt(r);
            relation->m_pWork->m_arrSuccessors.Add(new CPosRelat(work, relation->m_nType, relation->m_spanLag));
        }
        NetworkSupport::AddWorkArrow(project, work);

        // Preliminary dates from the predecessors, for the new nodes' x.
        COleDateTime start = project.m_planInfo.m_dtPlanStart;
        for (INT_PTR r = 0; r < work->m_arrPredecessors.GetSize(); ++r) {
            const CPreRelat* relation = work->m_arrPredecessors.GetAt(r);
            const COleDateTime bound = relation->m_pWork->m_time.m_dtEarlyFinish + relation->m_spanLag;
            if (start < bound)
                start = bound;
        }
        work->m_time.m_dtEarlyStart = start;
        work->m_time.m_dtEarlyFinish = start + work->m_time.m_spanPlanDuration;

        CWorkPtrArray finishSide;
        CWorkPtrArray startSide;
        for (INT_PTR r = 0; r < work->m_arrPredecessors.GetSize(); ++r) {
            const CPreRelat* relation = work->m_arrPredecessors.GetAt(r);
            const CLine* predArrow = project.m_arrLines.GetAt(relation->m_pWork->m_nLineIndex);
            const CLine* ownArrow = project.m_arrLines.GetAt(work->m_nLineIndex);
            const int t = relation->m_nType;
            CNode* predNode = t == relationFS || t == relationFF ? predArrow->m_pToNode : predArrow->m_pFromNode;
            CNode* ownNode = t == relationFS || t == relationSS ? ownArrow->m_pFromNode : ownArrow->m_pToNode;
            project.CollectAffectedWorks(predNode, ownNode, finishSide, startSide);
        }
        if (finishSide.GetSize() != 0 || startSide.GetSize() != 0) {
            project.RegenerateNetwork(finishSide, startSide);
            project.CompactNetwork(project.m_arrLines, project.m_arrNodes);
        }
        CLine* line = project.m_arrLines.GetAt(work->m_nLineIndex);
        const int s = project.m_planSetting.m_arrowSetting.GetLayerSpacing();
        for (CNode* node : {line->m_pFromNode, line->m_pToNode}) {
            if (!node->m_bPlaced) {
                project.ComputeNodeTime(node);
                node->m_nX = project.GetTimeScale()->DateToX(node->m_dtEvent, FALSE);
            }
        }
        const int row = project.GetFreeYLeftOf(line->m_pToNode->m_nX) / s;
        line->m_nRow = row;
        line->m_nY = row * s;
        line->m_bPlaced = 1;
        for (CNode* node : {line->m_pFromNode, line->m_pToNode}) {
            if (!node->m_bPlaced) {
                node->SetRow(row, s);
                node->m_bPlaced = 1;
            }
        }
    }

    std::mt19937 m_random;
};

LayoutProject& SharedLayoutProject(int works)
{
    static std::map<int, std::unique_ptr<LayoutProject>> projects;
    std::unique_ptr<LayoutProject>& slot = projects[works];
    if (!slot)
        slot = std::make_unique<LayoutProject>(works);
    return *slot;
}

void BM_LayoutTransferDates(benchmark::State& state)
{
    CVelkoryject& project = SharedLayoutProject(static_cast<int>(state.range(0))).project;
    for (auto _ : state)
        project.TransferDatesToNetwork();
}

void BM_LayoutStagger(benchmark::State& state)
{
    CVelkoryject& project = SharedLayoutProject(static_cast<int>(state.range(0))).project;
    for (auto _ : state) {
        project.StaggerNodesByDate();
        project.StaggerLinesByDate();
    }
}

void BM_LayoutPositions(benchmark::State& state)
{
    CVelkoryject& project = SharedLayoutProject(static_cast<int>(state.range(0))).project;
    for (auto _ : state)
        project.PositionNodesOnTimeScale();
}

void BM_LayoutNumbering(benchmark::State& state)
{
    CVelkoryject& project = SharedLayoutProject(static_cast<int>(state.range(0))).project;
    for (auto _ : state)
        project.NumberNodes();
}

void BM_LayoutWhole(benchmark::State& state)
{
    CVelkoryject& project = SharedLayoutProject(static_cast<int>(state.range(0))).project;
    for (auto _ : state)
        project.RelayoutDiagrams();
}

BENCHMARK(BM_LayoutTransferDates)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutStagger)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutPositions)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutNumbering)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutWhole)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
