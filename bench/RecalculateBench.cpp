// The main project's recalculation after an edit (display network,
// relayout with numbering, undo snapshot) on a 10 000-work project, whole
// and step by step; the undo snapshot, the reading of every member it
// compares, and the undo step with its restore, also at 100 000 works.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Prefetch.h"
#include "engine/ProjectTrace.h"
#include "engine/SnapshotImages.h"
#include "model/CalendarData.h"
#include "model/PosRelat.h"
#include "model/PreRelat.h"
#include "model/RelatLine.h"
#include "model/VelkoryProject.h"
#include "model/WorkLine.h"

namespace {

CNode* AddNode(CVelkoryject& project, int row, int spacing)
{
    auto* node = new CNode;
    node->m_nId = static_cast<int>(project.m_arrNodes.GetSize());
    node->m_nRow = row;
    node->m_nY = row * spacing;
    node->m_bPlaced = 1;
    node->m_pProject = &project;
    project.m_arrNodes.Add(node);
    return node;
}

void AddLine(CVelkoryject& project, CLine* line, CNode* from, CNode* to, int row, int spacing)
{
    line->m_nId = static_cast<int>(project.m_arrLines.GetSize());
    line->m_nFromId = from->m_nId;
    line->m_nToId = to->m_nId;
    line->m_nRow = row;
    line->m_nY = row * spacing;
    line->m_bPlaced = 1;
    line->m_pProject = &project;
    project.m_arrLines.Add(line);
    from->AddOutLine(line);
    to->AddInLine(line);
}

// Works "1".."n", each after one or two of the fifty works before it, each
// with its own arrow between its own nodes and a dummy arrow per relation.
// Every node has a row of its own, below the nodes it follows.
std::unique_ptr<CVelkoryject> MakeProject(int works, BOOL bStagger)
{
    auto project = std::make_unique<CVelkoryject>();
    project->InitNewProject();
    project->m_planInfo.SetPlanStart(COleDateTime(2024, 1, 1, 0, 0, 0));
    project->m_planSetting.m_arrowSetting.SetStaggerNodes(bStagger);
    const int s = project->m_planSetting.m_arrowSetting.GetLayerSpacing();
    std::mt19937 random(42);
    std::vector<CWork*> all;
    std::vector<CNode*> ends;
    for (int i = 0; i < works; ++i) {
        auto* work = new CWork;
        work->m_strCode = std::to_string(i + 1).c_str();
        const double days = 1.0 + random() % 10;
        work->m_time.m_spanPlanDuration = COleDateTimeSpan(days);
        work->m_time.m_spanRemaining = COleDateTimeSpan(days);
        project->AddWorkToMap(work);
        CNode* start = AddNode(*project, 2 * i, s);
        CNode* end = AddNode(*project, 2 * i + 1, s);
        auto* arrow = new CWorkLine;
        arrow->m_strWorkCode = work->m_strCode;
        work->m_nLineIndex = static_cast<int>(project->m_arrLines.GetSize());
        AddLine(*project, arrow, start, end, 2 * i, s);
        const int relations = i == 0 ? 0 : 1 + static_cast<int>(random() % 2);
        for (int k = 0; k < relations; ++k) {
            const int back = 1 + static_cast<int>(random() % std::min(i, 50));
            CWork* pred = all[static_cast<size_t>(i - back)];
            bool exists = false;
            for (INT_PTR r = 0; r < work->m_arrPredecessors.GetSize(); ++r)
                exists = exists || work->m_arrPredecessors.GetAt(r)->m_pWork == pred;
            if (exists)
                continue;
            work->m_arrPredecessors.Add(new CPreRelat(pred, relationFS, COleDateTimeSpan(0.0)));
            pred->m_arrSuccessors.Add(new CPosRelat(work, relationFS, COleDateTimeSpan(0.0)));
            AddLine(*project, new CRelatLine, ends[static_cast<size_t>(i - back)], start, 2 * i, s);
        }
        all.push_back(work);
        ends.push_back(end);
    }
    project->FindCalendar("1")->SetRange(project->m_planInfo.m_dtPlanStart, COleDateTimeSpan(1.0));
    project->BuildWorkOrder();
    project->CalculateSchedule();
    project->Recalculate(FALSE);
    return project;
}

void DropSnapshots(CVelkoryject& project)
{
    project.m_arrUndo.DeleteAll();
    project.m_nUndoIndex = -1;
}

// Every snapshot but the newest, which the next snapshot follows as it
// follows the one before in a session (the first snapshot of a project
// copies every record, as after opening it).
void KeepNewestSnapshot(CVelkoryject& project)
{
    for (INT_PTR i = project.m_arrUndo.GetSize() - 2; i >= 0; --i)
        project.m_arrUndo.DeleteAt(i);
    project.m_nUndoIndex = static_cast<int>(project.m_arrUndo.GetSize()) - 1;
}

void BM_Recalculate(benchmark::State& state)
{
    auto project = MakeProject(static_cast<int>(state.range(0)), static_cast<BOOL>(state.range(1)));
    for (auto _ : state) {
        project->Recalculate(TRUE);
        state.PauseTiming();
        DropSnapshots(*project);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Recalculate)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

void BM_RebuildDisplayNetwork(benchmark::State& state)
{
    auto project = MakeProject(static_cast<int>(state.range(0)), FALSE);
    for (auto _ : state)
        project->RebuildDisplayNetwork();
}
BENCHMARK(BM_RebuildDisplayNetwork)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TransferDatesToNetwork(benchmark::State& state)
{
    auto project = MakeProject(static_cast<int>(state.range(0)), FALSE);
    for (auto _ : state)
        project->TransferDatesToNetwork();
}
BENCHMARK(BM_TransferDatesToNetwork)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Stagger(benchmark::State& state)
{
    auto project = MakeProject(static_cast<int>(state.range(0)), TRUE);
    for (auto _ : state) {
        project->StaggerNodesByDate();
        project->StaggerLinesByDate();
    }
}
BENCHMARK(BM_Stagger)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PositionNodes(benchmark::State& state)
{
    auto project = MakeProject(static_cast<int>(state.range(0)), FALSE);
    for (auto _ : state)
        project->PositionNodesOnTimeScale();
}
BENCHMARK(BM_PositionNodes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_NumberNodes(benchmark::State& state)
{
    auto project = MakeProject(static_cast<int>(state.range(0)), FALSE);
    for (auto _ : state)
        project->NumberNodes();
}
BENCHMARK(BM_NumberNodes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole chain every edit ends with: the work order, the schedule, then
// the recalculation with its undo snapshot, which follows the snapshot the
// edit started from; and its first two steps alone.
void BM_RecalculationChainAt(benchmark::State& state)
{
    auto project = MakeProject(static_cast<int>(state.range(0)), FALSE);
    project->PushUndoSnapshot();
    for (auto _ : state) {
        project->BuildWorkOrder();
        project->CalculateSchedule();
        project->Recalculate(TRUE);
        state.PauseTiming();
        KeepNewestSnapshot(*project);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecalculationChainAt)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ChainWorkOrder(benchmark::State& state)
{
    auto project = MakeProject(static_cast<int>(state.range(0)), FALSE);
    for (auto _ : state)
        benchmark::DoNotOptimize(project->BuildWorkOrder());
}
BENCHMARK(BM_ChainWorkOrder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ChainSchedule(benchmark::State& state)
{
    auto project = MakeProject(static_cast<int>(state.range(0)), FALSE);
    for (auto _ : state)
        project->CalculateSchedule();
}
BENCHMARK(BM_ChainSchedule)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The snapshot an edit ends with: the one before it kept, one work's
// duration and dates changed in between, as a drag leaves them.
void BM_PushUndoSnapshot(benchmark::State& state)
{
    auto project = MakeProject(static_cast<int>(state.range(0)), FALSE);
    DropSnapshots(*project);
    project->PushUndoSnapshot();
    CWork* work = project->FindWork(std::to_string(state.range(0) / 2).c_str());
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const COleDateTimeSpan days(2.0 + (k++ % 3));
        work->m_time.m_spanPlanDuration = days;
        work->m_time.m_dtEarlyFinish = work->m_time.m_dtEarlyStart + days;
        state.ResumeTiming();
        project->PushUndoSnapshot();
    }
    state.counters["snapshots"] = static_cast<double>(project->m_arrUndo.GetSize());
}
BENCHMARK(BM_PushUndoSnapshot)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Where an undo step's time goes, from the steps the project traces: the
// restore, the relink by code, the chain (work order, schedule and
// recalculation) and the outline rebuild, each summed over the run.
class StepTimes : public IProjectTrace {
public:
    StepTimes() : m_previous(SetProjectTrace(this)) {}
    ~StepTimes() override { SetProjectTrace(m_previous); }
    StepTimes(const StepTimes&) = delete;
    StepTimes& operator=(const StepTimes&) = delete;

    void Step(const char* pszStep) override
    {
        const std::string step = pszStep;
        if (step == "RestoreSnapshot")
            Enter(&m_restore);
        else if (step == "RelinkRelations")
            Enter(&m_relink);
        else if (step == "BuildWorkOrder")
            Enter(&m_chain);
        else if (step == "RebuildOutline")
            Enter(&m_outline);
        else if (step == "UpdateAllViews")
            Enter(nullptr);
    }
    // Per step, in milliseconds.
    void Report(benchmark::State& state) const
    {
        const double steps = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["restore ms"] = m_restore / steps;
        state.counters["relink ms"] = m_relink / steps;
        state.counters["chain ms"] = m_chain / steps;
        state.counters["outline ms"] = m_outline / steps;
    }

private:
    void Enter(double* part)
    {
        const auto now = std::chrono::steady_clock::now();
        if (m_current != nullptr)
            *m_current += std::chrono::duration<double, std::milli>(now - m_since).count();
        m_current = part;
        m_since = now;
    }

    IProjectTrace* m_previous;
    double m_restore = 0;
    double m_relink = 0;
    double m_chain = 0;
    double m_outline = 0;
    double* m_current = nullptr;
    std::chrono::steady_clock::time_point m_since;
};

// Undo and redo in turn between two snapshots that differ in one work's
// duration: the snapshot restored, then the schedule, the recalculation
// and the outline, as the user's undo runs them. The outline has its rows
// before the first step, as an open document's outline has: every step is
// one a planner's undo makes, none builds the outline from nothing.
void BM_StepUndo(benchmark::State& state)
{
    auto project = MakeProject(static_cast<int>(state.range(0)), FALSE);
    DropSnapshots(*project);
    project->PushUndoSnapshot();
    CWork* work = project->FindWork(std::to_string(state.range(0) / 2).c_str());
    work->m_time.m_spanPlanDuration = work->m_time.m_spanPlanDuration + COleDateTimeSpan(2.0);
    project->BuildWorkOrder();
    project->CalculateSchedule();
    project->Recalculate(TRUE);
    project->GetGantViewDoc().Rebuild();
    StepTimes times;
    int step = -1;
    for (auto _ : state) {
        if (!project->StepUndo(step))
            state.SkipWithError("no snapshot to step to");
        step = -step;
    }
    times.Report(state);
}
BENCHMARK(BM_StepUndo)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The outline an undo step rebuilds, alone: every work's row made again
// over the rows of the rebuild before.
void BM_RebuildOutline(benchmark::State& state)
{
    auto project = MakeProject(static_cast<int>(state.range(0)), FALSE);
    project->GetGantViewDoc().Rebuild();
    for (auto _ : state)
        project->GetGantViewDoc().Rebuild();
}
BENCHMARK(BM_RebuildOutline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The restore alone: the project's base part set to one of two snapshots
// in turn.
void BM_RestoreSnapshot(benchmark::State& state)
{
    auto project = MakeProject(static_cast<int>(state.range(0)), FALSE);
    DropSnapshots(*project);
    CSnapshotTaker taker;
    std::unique_ptr<CProjectSnapshot> first(taker.Take(*project, nullptr));
    CWork* work = project->FindWork(std::to_string(state.range(0) / 2).c_str());
    work->m_time.m_spanPlanDuration = work->m_time.m_spanPlanDuration + COleDateTimeSpan(2.0);
    std::unique_ptr<CProjectSnapshot> second(taker.Take(*project, first.get()));
    int k = 0;
    for (auto _ : state)
        taker.Restore(k++ % 2 == 0 ? *first : *second, *project);
}
BENCHMARK(BM_RestoreSnapshot)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor of a snapshot that compares the project field by field: every
// member it compares read once, nodes, arrows and works in its order and
// with its read-ahead, into one scratch row and body that are thrown away.
void BM_ReadSnapshotMembers(benchmark::State& state)
{
    auto project = MakeProject(static_cast<int>(state.range(0)), FALSE);
    std::vector<SnapshotImages::Word> row(
        std::max({SnapshotImages::NodeWords(), SnapshotImages::LineWords(), SnapshotImages::WorkWords()}));
    std::string body;
    for (auto _ : state) {
        std::size_t read = 0;
        const INT_PTR nodes = project->m_arrNodes.GetSize();
        for (INT_PTR i = 0; i < nodes; ++i) {
            if (i + Prefetch::kAhead < nodes)
                Prefetch::Object<sizeof(CNode)>(project->m_arrNodes.GetAt(i + Prefetch::kAhead));
            SnapshotImages::WriteNode(*project->m_arrNodes.GetAt(i), row.data());
            read += row[0];
        }
        const INT_PTR lines = project->m_arrLines.GetSize();
        for (INT_PTR i = 0; i < lines; ++i) {
            if (i + Prefetch::kAhead < lines)
                Prefetch::Object<sizeof(CWorkLine)>(project->m_arrLines.GetAt(i + Prefetch::kAhead));
            const CLine& line = *project->m_arrLines.GetAt(i);
            SnapshotImages::EncodeLineBody(line, body);
            SnapshotImages::WriteLine(line, row.data());
            read += body.size() + row[0];
        }
        std::vector<CWork*> works;
        works.reserve(static_cast<std::size_t>(project->m_mapWorks.GetCount()));
        POSITION pos = project->m_mapWorks.GetStartPosition();
        while (pos != nullptr) {
            CString key;
            CWork* work = nullptr;
            project->m_mapWorks.GetNextAssoc(pos, key, work);
            works.push_back(work);
        }
        for (std::size_t k = 0; k < works.size(); ++k) {
            if (k + Prefetch::kAhead < works.size())
                Prefetch::Object<sizeof(CWork)>(works[k + Prefetch::kAhead]);
            if (k + 2 < works.size()) {
                Prefetch::Elements<CPreRelat>(works[k + 2]->m_arrPredecessors);
                Prefetch::Elements<CPosRelat>(works[k + 2]->m_arrSuccessors);
            }
            SnapshotImages::EncodeWorkBody(*works[k], body);
            SnapshotImages::WriteWork(*works[k], row.data());
            read += body.size() + row[0];
        }
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_ReadSnapshotMembers)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The first snapshot of a project, as after opening it: every record copied.
void BM_FirstUndoSnapshot(benchmark::State& state)
{
    auto project = MakeProject(static_cast<int>(state.range(0)), FALSE);
    for (auto _ : state) {
        CSnapshotTaker taker;
        std::unique_ptr<CProjectSnapshot> snapshot(taker.Take(*project, nullptr));
        benchmark::DoNotOptimize(snapshot.get());
        state.PauseTiming();
        snapshot.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstUndoSnapshot)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
